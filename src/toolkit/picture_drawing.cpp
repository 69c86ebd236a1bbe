/*
 * Replays the recorded strokes of a graphics screen at another size and collects the result as
 * one-bit pixels. The whole-picture call is a band call over all the rows, so both give the same
 * pixels. Strokes are drawn in the order they were made, their coordinates scaled first and then
 * shifted into the band, while letters are put aside and drawn last. Cutting at the band's edges
 * is left to the bitmap, which ignores what falls outside it.
 */
#include "toolkit/picture_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"
#include "toolkit/raster.h"

namespace kv {

PictureBitmap::PictureBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_((static_cast<size_t>(width_) + 7) / 8),
      bits_(stride_ * height_, 0) {}

void PictureBitmap::Set(int x, int y, bool lit) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& byte = bits_[static_cast<size_t>(y) * stride_ + x / 8];
  // The leftmost pixel is the high bit: x = 10 falls in byte 1 of its row under the mask 0x20.
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = lit ? (byte | bit) : (byte & ~bit);
}

void PictureBitmap::Fill(int x, int y, int width, int height, bool lit) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min<long>(static_cast<long>(x) + width, width_);
  const int y1 = std::min<long>(static_cast<long>(y) + height, height_);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) Set(px, py, lit);
}

int PictureTextScale(int width, int height) {
  // The smaller scale decides, rounded half up: 960 x 720 is 1.5 and gives 2, while 320 x 240 is
  // 0.5 and gives 1.
  const double scale = std::min(static_cast<double>(width) / GraphicsScreen::kWidth,
                                static_cast<double>(height) / GraphicsScreen::kHeight);
  return std::max(1, static_cast<int>(std::floor(scale + 0.5)));
}

namespace {

// A whole number from a scaled coordinate, kept far from the limits of int (the pen may wander far
// off the screen).
int Whole(double v) {
  return static_cast<int>(std::floor(std::clamp(v, -1e7, 1e7) + 0.5));
}

// Maps a screen pixel to the top left of the pen's square centred on it. At twice the size with a
// pen of 2, pixel 1 has its centre at 3 and its square starts at 2.
struct Scaler {
  double sx, sy;
  int pen;  // the lines' width
  // Where the pen's square begins for the centre of a screen pixel.
  int X(int x) const { return Whole((x + 0.5) * sx - pen / 2.0); }
  int Y(int y) const { return Whole((y + 0.5) * sy - pen / 2.0); }
};

struct PlacedText {
  int x, y;
  std::u32string chars;  // only those the screen shows
};

}  // namespace

PictureBitmap DrawPictureAt(const GraphicsScreen& g, int width, int height, PictureTexts texts) {
  return DrawPictureBand(g, width, height, 0, height, texts);
}

PictureBitmap DrawPictureBand(const GraphicsScreen& g, int width, int height, int top, int rows,
                              PictureTexts texts) {
  constexpr int kW = GraphicsScreen::kWidth, kH = GraphicsScreen::kHeight;
  height = std::max(height, 0);
  // The order matters, as each limit needs the one before: height 100, top 90 and 20 rows leave 10
  // rows.
  top = std::clamp(top, 0, height);
  rows = std::clamp(rows, 0, height - top);
  PictureBitmap band(width, rows);
  if (band.width() == 0 || band.height() == 0) return band;
  // At the screen's own size the finished pixels are copied. With the texts left out they cannot
  // serve, since they already contain the letters.
  if (width == kW && height == kH && texts == PictureTexts::kGlyphs) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < kW; ++x)
        if (g.Pixel(x, top + y) != GraphicsScreen::kBackground) band.Set(x, y, true);
    return band;
  }
  // Drawn in the whole picture's coordinates, kept where they fall in the band.
  struct Shifted {
    PictureBitmap& bits;
    int top;
    void Fill(int x, int y, int w, int h, bool lit) { bits.Fill(x, y - top, w, h, lit); }
  } out{band, top};
  const int k = PictureTextScale(width, height);
  const Scaler s{static_cast<double>(width) / kW, static_cast<double>(height) / kH, k};
  // Plots a k x k square for each point. Background strokes plot dark, and so erase what earlier
  // strokes lit.
  auto stamp = [&](bool lit) { return [&out, k, lit](int x, int y) { out.Fill(x, y, k, k, lit); }; };
  std::vector<PlacedText> placed;
  for (const GraphicsStroke& st : g.strokes()) {
    const bool lit = st.colour != GraphicsScreen::kBackground;
    switch (st.kind) {
      case GraphicsStroke::Kind::kPoint:
        stamp(lit)(s.X(st.x0), s.Y(st.y0));
        break;
      case GraphicsStroke::Kind::kLine:
        ForEachLinePixel(s.X(st.x0), s.Y(st.y0), s.X(st.x1), s.Y(st.y1), stamp(lit));
        break;
      case GraphicsStroke::Kind::kCircle:
        ForEachCirclePixel(s.X(st.x0), s.Y(st.y0), st.radius * s.sx, st.radius * s.sy, st.start, st.sweep,
                           stamp(lit));
        break;
      case GraphicsStroke::Kind::kText: {
        // For a text stroke x0 is an index into the texts, not a coordinate.
        const GraphicsText& t = g.texts()[static_cast<size_t>(st.x0)];
        if (t.row < 1 || t.row > GraphicsScreen::kTextRows) break;
        const std::u32string all = FromUtf8(t.text);
        // The characters in the screen's columns, as the screen writes them.
        const int first = std::max(t.col, 1);
        // "abc" at column -1 gives first 1 and last 1, so only "c" shows; an empty text ends
        // before it begins and is skipped.
        const int last = std::min<long>(static_cast<long>(t.col) + static_cast<long>(all.size()) - 1,
                                        GraphicsScreen::kTextCols);
        if (first > last) break;
        std::u32string shown =
            all.substr(static_cast<size_t>(first - t.col), static_cast<size_t>(last - first + 1));
        const int count = static_cast<int>(shown.size());
        if (texts == PictureTexts::kLeftOut) {
          // Whole adds a half, so taking a half off first makes each edge a plain floor, and
          // neighbouring texts share an edge with neither gap nor overlap.
          const int x0 = Whole((first - 1) * kGlyphWidth * s.sx - 0.5);
          const int x1 = Whole(last * kGlyphWidth * s.sx - 0.5);
          const int y0 = Whole((t.row - 1) * kGlyphHeight * s.sy - 0.5);
          const int y1 = Whole(t.row * kGlyphHeight * s.sy - 0.5);
          out.Fill(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1), false);
          break;
        }
        int x = Whole((first - 1) * kGlyphWidth * s.sx);
        int y = Whole((t.row - 1) * kGlyphHeight * s.sy);
        // Letters larger than the picture's scale would run off it: the text moves left, and up.
        const bool ends_on_screen =
            static_cast<long>(t.col) + static_cast<long>(all.size()) - 1 <= GraphicsScreen::kTextCols;
        // At 960 x 720 k is 2: ten letters at column 71 start at 840 and need 160 pixels, so they
        // move to 800. A text that the screen itself cuts off at the right is not moved.
        if (ends_on_screen && x + count * kGlyphWidth * k > width)
          x = std::max(0, width - count * kGlyphWidth * k);
        if (y + kGlyphHeight * k > height) y = std::max(0, height - kGlyphHeight * k);
        // Each letter fills its cell; the letters themselves come after every stroke, so that the
        // cells of a text never cut into a neighbour's letters.
        out.Fill(x, y, count * kGlyphWidth * k, kGlyphHeight * k, false);
        placed.push_back({x, y, std::move(shown)});
        break;
      }
    }
  }
  for (const PlacedText& t : placed) {
    for (int i = 0; i < static_cast<int>(t.chars.size()); ++i) {
      // Only the lit glyph pixels are drawn, so a line that crossed the text's cells after they
      // were cleared stays visible between the letters.
      const GlyphRows& glyph = Glyph(ScreenGlyph(t.chars[i]));
      const int x0 = t.x + i * kGlyphWidth * k;
      for (int gy = 0; gy < kGlyphHeight; ++gy)
        for (int gx = 0; gx < kGlyphWidth; ++gx)
          if (glyph[gy] & (0x80 >> gx)) out.Fill(x0 + gx * k, t.y + gy * k, k, k, true);
    }
  }
  return band;
}

}  // namespace kv
