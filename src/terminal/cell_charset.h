// How the cells' characters are written to a terminal whose character set is of one byte a character
// (a KOI8-R, ISO-8859-5, CP866 or CP1251 locale): the set's own bytes; the box and block characters it
// lacks from the terminal's line-drawing set, else as ASCII; other characters it lacks as an ASCII
// look-alike or "?". No terminal calls.
#pragma once

#include <array>
#include <string>

#include "base/charset.h"

namespace kv {

struct Glyph {
  char byte = '?';
  bool line_drawing = false;  // a character of the terminal's line-drawing set
  bool operator==(const Glyph&) const = default;
};

class CellCharset {
 public:
  // `acsc`: the terminal's line-drawing pairs (terminfo acsc: a VT100 line-drawing character, then the
  // terminal's own for it); empty when the terminal has no line-drawing set.
  CellCharset(EightBitCharset set, const std::string& acsc);

  // One byte for each character, so that every cell stays one column.
  Glyph For(char32_t ch) const;
  const EightBitCharset& set() const { return set_; }

 private:
  EightBitCharset set_;
  std::array<char, 128> line_drawing_{};  // by VT100 character: the terminal's, 0 when none
};

}  // namespace kv
