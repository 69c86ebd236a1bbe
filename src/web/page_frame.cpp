/*
 * Keeps one RGBA pixel buffer in step with what is to be shown and reports which part of it
 * changed. PaintScreen compares the cells with its copy of the last screen and hands those that
 * differ to PaintCell, which turns glyph bits into pixels. PaintPicture overwrites the same
 * buffer, so the next PaintScreen repaints the full screen.
 */
#include "web/page_frame.h"

#include <algorithm>

#include "toolkit/font.h"
#include "toolkit/picture_image.h"

namespace kv {
namespace {

// The caret: the two bottom rows of its cell in the cell's text colour.
constexpr int kCursorTop = 14;

}  // namespace

// The buffer has the height of a picture, so both kinds of frame fit: 640 * 480 * 4 = 1,228,800
// bytes.
PageFrame::PageFrame() : pixels_(static_cast<size_t>(kScreenWidth) * GraphicsScreen::kHeight * 4, 255) {}

void PageFrame::PaintCell(int row, int col, const Cell& cell, bool cursor) {
  const GlyphRows& glyph = Glyph(cell.ch);
  const Rgb fore = kScreenPalette[cell.fore & 15], back = kScreenPalette[cell.back & 15];
  // Row 2, column 3 starts at pixel 2 * 16 * 640 + 3 * 8 = 20504, which is byte 82016.
  uint8_t* line =
      pixels_.data() + (static_cast<size_t>(row) * kCellHeight * kScreenWidth + col * kCellWidth) * 4;
  for (int y = 0; y < kCellHeight; ++y, line += kScreenWidth * 4) {
    const unsigned bits = cursor && y >= kCursorTop ? 0xFFu : glyph[static_cast<size_t>(y)];
    uint8_t* p = line;
    for (int x = 0; x < kCellWidth; ++x, p += 4) {
      const Rgb& c = (bits & (0x80u >> x)) ? fore : back;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
}

PixelRect PageFrame::PaintScreen(const CellScreen& screen) {
  if (showing_picture_) {
    showing_picture_ = false;
    picture_.reset();
    whole_ = true;
  }
  int top = kScreenRows, bottom = -1, left = kScreenCols, right = -1;
  auto mark = [&](int r, int c) {
    top = std::min(top, r);
    bottom = std::max(bottom, r);
    left = std::min(left, c);
    right = std::max(right, c);
  };
  const bool cursor = screen.cursor_visible && CellScreen::Inside(screen.cursor_row, screen.cursor_col);
  const bool cursor_moved =
      cursor != cursor_shown_ ||
      (cursor && (screen.cursor_row != cursor_row_ || screen.cursor_col != cursor_col_));
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const bool on_cursor = cursor && r == screen.cursor_row && c == screen.cursor_col;
      const bool was_cursor = cursor_shown_ && r == cursor_row_ && c == cursor_col_;
      const Cell& cell = screen.At(r, c);
      // Moving the cursor changes no cell, so the cell it left and the one it enters are painted
      // even when their contents are the same as before.
      if (!whole_ && cell == last_.At(r, c) && !(cursor_moved && (on_cursor || was_cursor))) continue;
      PaintCell(r, c, cell, on_cursor);
      last_.At(r, c) = cell;
      mark(r, c);
    }
  }
  whole_ = false;
  cursor_shown_ = cursor;
  cursor_row_ = screen.cursor_row;
  cursor_col_ = screen.cursor_col;
  // One rectangle spans the painted cells: (2, 3) and (4, 10) give x 24, y 32, width 64, height
  // 48. A bottom still at -1 means none was painted.
  if (bottom < 0) return {};
  return {left * kCellWidth, top * kCellHeight, (right - left + 1) * kCellWidth,
          (bottom - top + 1) * kCellHeight};
}

PixelRect PageFrame::PaintPicture(const GraphicsScreen& picture) {
  if (showing_picture_ && picture_ && *picture_ == picture) return {};
  const std::vector<uint8_t> rgba = PictureRgba(picture, PictureInk::kScreen);
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  showing_picture_ = true;
  picture_ = picture;
  return {0, 0, GraphicsScreen::kWidth, GraphicsScreen::kHeight};
}

}  // namespace kv
