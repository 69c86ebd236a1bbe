// A picture of the graphics screen drawn again at the size it is shown, from what it is made of: the
// lines scaled, each text in the screen's font at a whole-number scale, so that no text is ever
// resampled. The front ends that show pictures in pixels share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/graphics.h"

namespace kv {

// White on black, one bit a pixel: rows of (width + 7) / 8 bytes, the leftmost pixel in the high bit
// (as the rows of a 1-bit PNG).
class PictureBitmap {
 public:
  PictureBitmap() = default;
  PictureBitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  size_t stride() const { return stride_; }
  const uint8_t* Row(int y) const { return &bits_[static_cast<size_t>(y) * stride_]; }

  // Outside the bitmap: dark, and nothing is set.
  bool Lit(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (bits_[static_cast<size_t>(y) * stride_ + x / 8] >> (7 - x % 8)) & 1;
  }
  void Set(int x, int y, bool lit);
  // A rectangle, the part inside the bitmap.
  void Fill(int x, int y, int width, int height, bool lit);

  bool operator==(const PictureBitmap&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  std::vector<uint8_t> bits_;
};

enum class PictureTexts {
  kGlyphs,   // in the font
  kLeftOut,  // their places dark: the texts are written over the picture as characters
};

// The width of the lines and the scale of the texts' font in a picture drawn `width` x `height`: the
// whole number nearest to the picture's own scale (the smaller of its two), at least 1.
int PictureTextScale(int width, int height);

// The picture drawn `width` x `height`; at 640 x 480 exactly the screen's own pixels. A text keeps
// its place scaled, moved left where its larger letters would run off the picture.
PictureBitmap DrawPictureAt(const GraphicsScreen& picture, int width, int height,
                            PictureTexts texts = PictureTexts::kGlyphs);
// Only the rows from `top` (`rows` of them) of the picture drawn `width` x `height`, so that a large
// picture can be drawn and sent a band at a time.
PictureBitmap DrawPictureBand(const GraphicsScreen& picture, int width, int height, int top, int rows,
                              PictureTexts texts = PictureTexts::kGlyphs);

}  // namespace kv
