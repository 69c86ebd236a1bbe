/*
 * Fills and reads back the grid of cells. Text goes in through Put, which clips it and swaps in
 * the screen font's glyphs; reading a row back gives those glyphs, not the original characters.
 */
#include "toolkit/cell_screen.h"

#include "base/utf8.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

// Characters of the program's texts that its screen font draws as other glyphs.
struct FontGlyph {
  char32_t text, glyph;
};
constexpr FontGlyph kFontGlyphs[] = {{U'¤', U'²'}, {U'ё', U'±'}};

}  // namespace

char32_t ScreenGlyph(char32_t ch) {
  for (const auto& g : kFontGlyphs)
    if (g.text == ch) return g.glyph;
  // Control characters take up a cell as blanks, so none reaches the grid through Put.
  return ch < 32 ? U' ' : ch;
}

char32_t TextChar(char32_t glyph) {
  for (const auto& g : kFontGlyphs)
    if (g.glyph == glyph) return g.text;
  return glyph;
}

void CellScreen::Clear(uint8_t back) {
  for (auto& c : cells_) c = Cell{U' ', 7, back};
  cursor_visible = false;
}

int CellScreen::PutText(int row, int col, const std::string& text, uint8_t fore, uint8_t back, int width) {
  int n = 0;
  // Each code point takes one cell. Those clipped at the edge still count: five characters from
  // column 78 return 5, though two show.
  for (char32_t ch : FromUtf8(text)) {
    if (width >= 0 && n >= width) break;
    Put(row, col + n, ch, fore, back);
    ++n;
  }
  return n;
}

void CellScreen::Fill(int row, int col, int height, int width, char32_t ch, uint8_t fore, uint8_t back) {
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c) Put(r, c, ch, fore, back);
}

std::string CellScreen::RowText(int row) const {
  std::u32string s;
  for (int c = 0; c < kScreenCols; ++c) s.push_back(At(row, c).ch);
  return ToUtf8(s);
}

std::string CellScreen::Text() const {
  std::string out;
  for (int r = 0; r < kScreenRows; ++r) {
    out += RowText(r);
    out += '\n';
  }
  return out;
}

}  // namespace kv
