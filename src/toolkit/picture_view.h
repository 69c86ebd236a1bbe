// How a picture of the graphics screen is shown on the 80 x 25 cell screen: the pixels as braille
// dots (2 x 4 dots a cell), the texts as characters at the nearest cells, white on black.
#pragma once

#include <array>

#include "toolkit/cell_screen.h"
#include "toolkit/graphics.h"

namespace kv {

// The character cells of the graphics screen that texts were written in.
class TextCells {
 public:
  explicit TextCells(const GraphicsScreen& picture);
  bool Covers(int x, int y) const {
    if (x < 0 || y < 0 || x >= GraphicsScreen::kWidth || y >= GraphicsScreen::kHeight) return false;
    return cells_[(y / 16) * GraphicsScreen::kTextCols + x / 8];
  }

 private:
  std::array<bool, GraphicsScreen::kTextRows * GraphicsScreen::kTextCols> cells_{};
};

void RenderPicture(const GraphicsScreen& picture, CellScreen& screen);

// The cell row of a graphics text row (1..30).
int PictureTextRow(int text_row);

}  // namespace kv
