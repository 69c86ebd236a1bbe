#include "toolkit/picture_view.h"

#include <algorithm>

#include "base/utf8.h"

namespace kv {

namespace {

constexpr int kDotCols = kScreenCols * 2;
constexpr int kDotRows = kScreenRows * 4;

// Bits of the braille dots by column and row within a cell.
constexpr int kBrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// Whether any pixel of a dot's area is lit. The texts' own pixels are left out: the texts are written
// over the dots as characters.
bool DotLit(const GraphicsScreen& g, const TextCells& texts, int dx, int dy) {
  const int x0 = dx * GraphicsScreen::kWidth / kDotCols, x1 = (dx + 1) * GraphicsScreen::kWidth / kDotCols;
  const int y0 = dy * GraphicsScreen::kHeight / kDotRows, y1 = (dy + 1) * GraphicsScreen::kHeight / kDotRows;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (g.Pixel(x, y) != GraphicsScreen::kBackground && !texts.Covers(x, y)) return true;
  return false;
}

}  // namespace

TextCells::TextCells(const GraphicsScreen& picture) {
  for (const GraphicsText& t : picture.texts()) {
    if (t.row < 1 || t.row > GraphicsScreen::kTextRows) continue;
    const int length = static_cast<int>(FromUtf8(t.text).size());
    for (int c = std::max(t.col, 1); c < t.col + length && c <= GraphicsScreen::kTextCols; ++c)
      cells_[(t.row - 1) * GraphicsScreen::kTextCols + (c - 1)] = true;
  }
}

int PictureTextRow(int text_row) {
  // round((r - 1) * 25 / 30) in whole numbers.
  return ((text_row - 1) * kScreenRows * 2 + GraphicsScreen::kTextRows) / (GraphicsScreen::kTextRows * 2);
}

void RenderPicture(const GraphicsScreen& picture, CellScreen& screen) {
  screen.Clear(0);
  const TextCells texts(picture);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      int bits = 0;
      for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r)
          if (DotLit(picture, texts, col * 2 + c, row * 4 + r)) bits |= kBrailleBit[c][r];
      if (bits) screen.Put(row, col, static_cast<char32_t>(0x2800 + bits), 15, 0);
    }
  }
  for (const GraphicsText& t : picture.texts()) {
    if (t.row < 1) continue;
    screen.PutText(PictureTextRow(t.row), t.col - 1, t.text, 15, 0);
  }
  screen.cursor_visible = false;
}

}  // namespace kv
