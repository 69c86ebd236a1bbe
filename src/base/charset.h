// The locale's character set where it is not UTF-8: sets of one byte a character (KOI8-R, ISO-8859-5,
// CP866, CP1251, ...), read through iconv, for the terminal and for messages on the command line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// The character set of the environment's LC_CTYPE (LC_ALL, LC_CTYPE, LANG), as the C library names it
// ("UTF-8", "KOI8-R", "ANSI_X3.4-1968", ...), without changing the program's locale. "" when the
// environment names no installed locale.
std::string EnvironmentCodeset();

class EightBitCharset {
 public:
  // Nothing for UTF-8, for ASCII (a set without characters above 0x7F), for a set of more bytes a
  // character and for one iconv does not know.
  static std::optional<EightBitCharset> Named(const std::string& codeset);
  // The environment's, where it is such a set.
  static std::optional<EightBitCharset> OfEnvironment();

  const std::string& name() const { return name_; }
  // The characters of the bytes 0x80-0xFF; 0 for a byte that is none (a control, unassigned).
  const std::array<char32_t, 128>& high() const { return high_; }
  // The byte of a character; 0 when the set lacks it. ASCII is itself.
  unsigned char Byte(char32_t ch) const;
  // UTF-8 text in the set; a character it lacks as iconv transliterates it, else "?".
  std::string FromUtf8(std::string_view utf8) const;

 private:
  std::string name_;
  std::array<char32_t, 128> high_{};
  std::vector<std::pair<char32_t, unsigned char>> bytes_;  // by character
};

// UTF-8 text for the command line: in the environment's character set where that is one of one byte a
// character, else as it is.
std::string ForTheEnvironment(std::string_view utf8);

}  // namespace kv
