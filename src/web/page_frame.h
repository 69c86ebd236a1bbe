// The pixels the page shows: the cell screen drawn with the console font in the 16 colours, each
// frame painting only the cells that changed, or a picture of the graphics screen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/cell_screen.h"
#include "toolkit/graphics.h"

namespace kv {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class PageFrame {
 public:
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  static constexpr int kScreenWidth = kScreenCols * kCellWidth;    // 640
  static constexpr int kScreenHeight = kScreenRows * kCellHeight;  // 400

  PageFrame();
  // Paints the cells (and the cursor) that differ from the last screen painted; returns the pixels
  // that changed. After a picture everything is painted.
  PixelRect PaintScreen(const CellScreen& screen);
  // Paints a picture, 640 x 480, unless it is the one painted last.
  PixelRect PaintPicture(const GraphicsScreen& picture);

  const uint8_t* pixels() const { return pixels_.data(); }
  int width() const { return kScreenWidth; }
  int height() const { return showing_picture_ ? GraphicsScreen::kHeight : kScreenHeight; }
  bool showing_picture() const { return showing_picture_; }

 private:
  void PaintCell(int row, int col, const Cell& cell, bool cursor);

  std::vector<uint8_t> pixels_;
  CellScreen last_;
  bool whole_ = true;  // nothing of `last_` is on the pixels
  bool cursor_shown_ = false;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool showing_picture_ = false;
  std::optional<GraphicsScreen> picture_;
};

}  // namespace kv
