/*
 * Chooses one byte for a character in a fixed order: the terminal's own set, then its line-drawing
 * set, then an ASCII look-alike, then "?". The constructor prepares the line-drawing lookup once,
 * and For only reads it.
 */
#include "terminal/cell_charset.h"

#include <utility>

namespace kv {
namespace {

// A character the windows draw, its VT100 line-drawing character (0: none) and its ASCII look-alike.
struct Substitute {
  char32_t ch;
  char vt100;
  char ascii;
};

// Double lines are drawn single where only the VT100 set is there.
constexpr Substitute kSubstitutes[] = {
    {U'─', 'q', '-'}, {U'═', 'q', '='}, {U'│', 'x', '|'}, {U'║', 'x', '|'}, {U'┌', 'l', '+'},
    {U'╔', 'l', '+'}, {U'╒', 'l', '+'}, {U'╓', 'l', '+'}, {U'┐', 'k', '+'}, {U'╗', 'k', '+'},
    {U'╕', 'k', '+'}, {U'╖', 'k', '+'}, {U'└', 'm', '+'}, {U'╚', 'm', '+'}, {U'╘', 'm', '+'},
    {U'╙', 'm', '+'}, {U'┘', 'j', '+'}, {U'╝', 'j', '+'}, {U'╛', 'j', '+'}, {U'╜', 'j', '+'},
    {U'├', 't', '+'}, {U'╠', 't', '+'}, {U'╞', 't', '+'}, {U'╟', 't', '+'}, {U'┤', 'u', '+'},
    {U'╣', 'u', '+'}, {U'╡', 'u', '+'}, {U'╢', 'u', '+'}, {U'┬', 'w', '+'}, {U'╦', 'w', '+'},
    {U'╤', 'w', '+'}, {U'╥', 'w', '+'}, {U'┴', 'v', '+'}, {U'╩', 'v', '+'}, {U'╧', 'v', '+'},
    {U'╨', 'v', '+'}, {U'┼', 'n', '+'}, {U'╬', 'n', '+'}, {U'╪', 'n', '+'}, {U'╫', 'n', '+'},
    {U'░', 'a', '#'}, {U'▒', 'a', '#'}, {U'▓', 'a', '#'}, {U'█', '0', '#'}, {U'▀', 0, '"'},
    {U'▄', 0, ','},   {U'▲', '-', '^'}, {U'▼', '.', 'v'}, {U'•', '~', '*'}, {U'∙', '~', '*'},
    {U'·', '~', '.'}, {U'°', 'f', 'o'}, {U'±', 'g', '+'}, {U'π', '{', 'p'}, {U'≤', 'y', '<'},
    {U'≥', 'z', '>'}, {U'—', 0, '-'},   {U'–', 0, '-'},   {U'«', 0, '"'},   {U'»', 0, '"'},
    {U'…', 0, '.'},   {U'№', 0, 'N'},   {U'²', 0, '2'},   {U'⁹', 0, '9'},   {U'⁻', 0, '-'},
    {U'×', 0, 'x'},   {U'µ', 0, 'u'},   {U'μ', 0, 'u'},   {U'Ω', 0, 'W'},   {U'ρ', 0, 'p'},
    {U'¤', 0, '*'},
};

}  // namespace

CellCharset::CellCharset(EightBitCharset set, const std::string& acsc) : set_(std::move(set)) {
  // Takes the string two characters at a time: "qaxb" stores 'a' under 'q' and 'b' under 'x'. An
  // odd last character is ignored, and writing i + 1 on the left keeps an empty string from
  // wrapping below zero.
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto vt100 = static_cast<unsigned char>(acsc[i]);
    // The bound keeps the index inside the 128 entries.
    if (vt100 < 0x80 && acsc[i + 1] != 0) line_drawing_[vt100] = acsc[i + 1];
  }
}

Glyph CellCharset::For(char32_t ch) const {
  // A zero byte means the set lacks the character.
  if (const unsigned char b = set_.Byte(ch)) return Glyph{static_cast<char>(b), false};
  for (const Substitute& s : kSubstitutes) {
    if (s.ch != ch) continue;
    // Without an entry in the terminal's table the ASCII form is used, so '═' becomes '=' when 'q'
    // isn't defined.
    if (s.vt100 && line_drawing_[static_cast<unsigned char>(s.vt100)])
      return Glyph{line_drawing_[static_cast<unsigned char>(s.vt100)], true};
    return Glyph{s.ascii, false};
  }
  return Glyph{};
}

}  // namespace kv
