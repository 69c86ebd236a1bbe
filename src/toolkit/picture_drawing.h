// A picture of the graphics screen drawn again at the size it is shown, from what it is made of: the
// lines scaled, each text in the screen's font at a whole-number scale, so that no text is ever
// resampled. The front ends that show pictures in pixels share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/font_face.h"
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

// The width of the lines in a picture drawn `width` x `height`, and the largest scale of its texts' font:
// the whole number nearest to the picture's own scale (the smaller of its two), at least 1.
int PictureTextScale(int width, int height);

// Where and how one text of a picture is written at a size: a face of the console font at a whole
// scale, its letters' cells `width` x `height` from (x, y).
struct PictureTextPlace {
  size_t text = 0;  // its index in the screen's texts()
  int x = 0, y = 0, width = 0, height = 0;
  FontFace face = FontFace::k8x16;
  int scale = 1;
  std::u32string chars;  // the characters the screen shows
};

// A picture drawn again at `width` x `height`, laid out once and drawn a band of rows at a time.
// Lines keep their scaled places, as wide as PictureTextScale; filled figures (three by three lit
// pixels and more) are filled scaled, at least three pixels across. Each text covers its scaled place
// (grown leftwards where needed) in the largest of 8x16 and 8x14 at the scales from PictureTextScale
// down to 1, then 8x8, then 6x12, whose cells meet no other text's and no line the screen keeps clear
// of that text; texts that crowd each other take one size where they can.
class PictureDrawing {
 public:
  PictureDrawing(const GraphicsScreen& picture, int width, int height,
                 PictureTexts texts = PictureTexts::kGlyphs);

  int width() const { return width_; }
  int height() const { return height_; }
  // The rows from `top` (`rows` of them).
  PictureBitmap Band(int top, int rows) const;
  // The texts as they are written (none when they are left out).
  const std::vector<PictureTextPlace>& texts() const { return places_; }

  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Meets(const Box& o) const {
      return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
  };

 private:
  // One stroke at this size: the pen's squares it sets (or clears), or the cells a text takes.
  struct Mark {
    bool lit = false;
    std::vector<std::pair<int, int>> squares;
    Box bounds;
    int place = -1;            // a text: its index in places_
    std::vector<Box> cleared;  // a text: the cells it clears, at the screen's place and as written
  };

  const GraphicsScreen& picture_;
  int width_, height_;
  int pen_;
  bool exact_;  // the screen's own pixels
  std::vector<Mark> marks_;
  std::vector<Box> filled_;
  std::vector<PictureTextPlace> places_;
};

// The picture drawn `width` x `height` (a PictureDrawing drawn whole); at 640 x 480 exactly the
// screen's own pixels.
PictureBitmap DrawPictureAt(const GraphicsScreen& picture, int width, int height,
                            PictureTexts texts = PictureTexts::kGlyphs);
// Only the rows from `top` (`rows` of them) of the picture drawn `width` x `height` (a PictureDrawing
// made for one band).
PictureBitmap DrawPictureBand(const GraphicsScreen& picture, int width, int height, int top, int rows,
                              PictureTexts texts = PictureTexts::kGlyphs);

}  // namespace kv
