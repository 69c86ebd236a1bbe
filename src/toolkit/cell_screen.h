// The 80x25 screen of character cells everything is drawn into.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace kv {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// How the screen font draws a character of the program's texts, and back.
char32_t ScreenGlyph(char32_t ch);
char32_t TextChar(char32_t glyph);

struct Cell {
  char32_t ch = U' ';
  uint8_t fore = 7;
  uint8_t back = 0;
  bool operator==(const Cell&) const = default;
};

class CellScreen {
 public:
  CellScreen() { Clear(0); }
  void Clear(uint8_t back);
  Cell& At(int row, int col) { return cells_[row * kScreenCols + col]; }
  const Cell& At(int row, int col) const { return cells_[row * kScreenCols + col]; }
  static bool Inside(int row, int col) {
    return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  }
  // Writes a character, clipped to the screen. Characters the program's screen font draws differently
  // are mapped here: "¤" shows as "²" and "ё" as "±".
  void Put(int row, int col, char32_t ch, uint8_t fore, uint8_t back) {
    if (!Inside(row, col)) return;
    // Plain Latin needs no look-up of the screen font's substitutions.
    At(row, col) = Cell{ch >= 32 && ch < 0x80 ? ch : ScreenGlyph(ch), fore, back};
  }
  // Writes a UTF-8 text from (row, col), at most `width` cells (all when negative). Returns cells written.
  int PutText(int row, int col, const std::string& text, uint8_t fore, uint8_t back, int width = -1);
  void Fill(int row, int col, int height, int width, char32_t ch, uint8_t fore, uint8_t back);
  // Blanks in the given colours over the cells of a rectangle already within the screen.
  void Blank(int row, int col, int height, int width, uint8_t fore, uint8_t back) {
    const Cell blank{U' ', fore, back};
    for (int r = row; r < row + height; ++r) std::fill_n(&cells_[r * kScreenCols + col], width, blank);
  }
  // The row as shown, UTF-8.
  std::string RowText(int row) const;
  // The whole screen as rows joined by newlines.
  std::string Text() const;

  // The text cursor (the caret of the focused text box).
  bool cursor_visible = false;
  int cursor_row = 0;
  int cursor_col = 0;

 private:
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
};

}  // namespace kv
