#include "toolkit/picture_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "networks/dbase.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"

namespace kv {
namespace {

GraphicsScreen PhaseShifters() {
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 1000, 1000, 1.59e-7, 2.0196);
  return g;
}

GraphicsScreen Oscillators() {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  return g;
}

TEST(PictureDrawingTest, AtTheScreensSizeItIsTheScreensPixels) {
  for (const GraphicsScreen& g : {PhaseShifters(), Oscillators()}) {
    const PictureBitmap b = DrawPictureAt(g, GraphicsScreen::kWidth, GraphicsScreen::kHeight);
    for (int y = 0; y < GraphicsScreen::kHeight; ++y)
      for (int x = 0; x < GraphicsScreen::kWidth; ++x)
        ASSERT_EQ(b.Lit(x, y), g.Pixel(x, y) != GraphicsScreen::kBackground) << x << "," << y;
  }
}

// Straight lines, points (one of them put out again), texts: at twice the size each screen pixel
// becomes a square of four, letters included.
TEST(PictureDrawingTest, AtTwiceTheSizeEveryPixelIsASquareOfFour) {
  GraphicsScreen g;
  g.Draw("BM 10,20 R200 D100 L50 U30 M 600,90");
  g.Point(300, 300);
  g.Point(301, 300);
  g.PointBackground(301, 300);
  g.Text(5, 10, "Rf= 1000 Ом");
  g.Draw("BM 0,64 R639");  // through the text's row, after it
  g.Text(30, 75, "Гц");
  const PictureBitmap b = DrawPictureAt(g, 1280, 960);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(b.Lit(x, y), g.Pixel(x / 2, y / 2) != GraphicsScreen::kBackground) << x << "," << y;
}

TEST(PictureDrawingTest, CirclesKeepTheirScaledRadius) {
  GraphicsScreen g;
  g.Circle(320, 240, 40);
  const PictureBitmap b = DrawPictureAt(g, 960, 720);  // scale 1.5, lines 2 pixels wide
  int lit = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 960; ++x) {
      if (!b.Lit(x, y)) continue;
      ++lit;
      const double r = std::hypot(x + 0.5 - 480.75, y + 0.5 - 360.75);
      ASSERT_NEAR(r, 60, 2.5) << x << "," << y;
    }
  EXPECT_GT(lit, 2 * 2 * 3.14 * 60 * 0.8);
}

TEST(PictureDrawingTest, TheTextScaleIsTheNearestWholeNumber) {
  struct Case {
    int width, height, scale;
  };
  for (const Case& c : std::vector<Case>{{640, 480, 1},
                                         {603, 456, 1},  // 9 x 19 cells in 80 x 25
                                         {366, 276, 1},  // never below 1
                                         {1, 1, 1},
                                         {959, 719, 1},
                                         {960, 720, 2},  // 1.5: the larger
                                         {1280, 960, 2},
                                         {2400, 960, 2},  // the smaller of the two scales
                                         {2512, 1888, 4}})
    EXPECT_EQ(PictureTextScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

struct Box {
  int x, y, width, height;
  bool Meets(const Box& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

// Whether the text's letters, in the font at `scale`, stand at (x, y), and every other pixel of their
// cells is dark but where another text's cells (`others`) reach in.
::testing::AssertionResult TextAt(const PictureBitmap& b, const std::string& text, int x, int y, int scale,
                                  const std::vector<Box>& others) {
  const std::u32string chars = FromUtf8(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const GlyphRows& glyph = Glyph(ScreenGlyph(chars[i]));
    for (int py = 0; py < kGlyphHeight * scale; ++py)
      for (int px = 0; px < kGlyphWidth * scale; ++px) {
        const bool want = glyph[py / scale] & (0x80 >> (px / scale));
        const int bx = x + static_cast<int>(i) * kGlyphWidth * scale + px, by = y + py;
        bool shared = false;
        for (const Box& o : others) shared = shared || o.Meets(Box{bx, by, 1, 1});
        if ((want || !shared) && b.Lit(bx, by) != want)
          return ::testing::AssertionFailure()
                 << "letter " << i << " of \"" << text << "\" at " << bx << "," << by;
      }
  }
  return ::testing::AssertionSuccess();
}

TEST(PictureDrawingTest, TextsAreTheFontsLettersAtTheChosenScale) {
  GraphicsScreen tenth_of_a_microfarad;
  DrawPhaseShiftersPicture(tenth_of_a_microfarad, 1000, 1000, 1e-7, 2.0196);
  // Each picture with the least number of its texts that no other reaches into.
  const std::vector<std::pair<GraphicsScreen, int>> pictures = {
      {PhaseShifters(), 4}, {tenth_of_a_microfarad, 4}, {Oscillators(), 2}};
  for (const auto& [g, least_alone] : pictures) {
    struct Case {
      int width, height, scale;
    };
    // 464 x 348: the letters are larger than their places, and lines run through them.
    for (const Case& c :
         std::vector<Case>{{603, 456, 1}, {464, 348, 1}, {960, 720, 2}, {1119, 839, 2}, {2512, 1888, 4}}) {
      const PictureBitmap b = DrawPictureAt(g, c.width, c.height);
      const double sx = c.width / 640.0, sy = c.height / 480.0;
      std::vector<Box> boxes;
      for (const GraphicsText& t : g.texts()) {
        const int length = static_cast<int>(FromUtf8(t.text).size());
        int x = static_cast<int>(std::lround(8 * (t.col - 1) * sx));
        const int y = static_cast<int>(std::lround(16 * (t.row - 1) * sy));
        // A text whose larger letters would run off the right edge ends at it.
        if (x + length * 8 * c.scale > c.width) x = c.width - length * 8 * c.scale;
        boxes.push_back({x, y, length * 8 * c.scale, 16 * c.scale});
      }
      int alone_texts = 0;
      for (size_t i = 0; i < boxes.size(); ++i) {
        std::vector<Box> others;
        for (size_t j = 0; j < boxes.size(); ++j)
          if (i != j && boxes[i].Meets(boxes[j])) others.push_back(boxes[j]);
        alone_texts += others.empty();
        EXPECT_TRUE(TextAt(b, g.texts()[i].text, boxes[i].x, boxes[i].y, c.scale, others))
            << c.width << "x" << c.height;
      }
      EXPECT_GE(alone_texts, least_alone) << c.width << "x" << c.height;
    }
  }
}

TEST(PictureDrawingTest, TextsLeftOutLeaveTheirPlacesDark) {
  GraphicsScreen at_50_hz;
  DrawPhaseShiftersPicture(at_50_hz, 50, 1000, 1.59e-7, 2.0196);
  struct Case {
    const GraphicsScreen& picture;
    int width, height;
  };
  // 92 x 72: the Linux console's halves of cells at 92x37, where a line runs on past "F= 50 Гц".
  const GraphicsScreen shifters = PhaseShifters();
  for (const Case& c : std::vector<Case>{{shifters, 160, 120}, {at_50_hz, 92, 72}}) {
    const PictureBitmap b = DrawPictureAt(c.picture, c.width, c.height, PictureTexts::kLeftOut);
    const double sx = c.width / 640.0, sy = c.height / 480.0;
    for (const GraphicsText& t : c.picture.texts()) {
      const int length = static_cast<int>(FromUtf8(t.text).size());
      const int y0 = static_cast<int>(std::ceil((t.row - 1) * 16 * sy)),
                y1 = static_cast<int>(t.row * 16 * sy);
      const int x0 = static_cast<int>(std::ceil((t.col - 1) * 8 * sx));
      const int x1 = std::min(static_cast<int>((t.col - 1 + length) * 8 * sx), c.width);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          EXPECT_FALSE(b.Lit(x, y)) << t.text << " " << c.width << "x" << c.height;
    }
  }
  // The lines are there: the top of the bridge, from x = 80 to 160 at y = 70.
  const PictureBitmap b = DrawPictureAt(shifters, 160, 120, PictureTexts::kLeftOut);
  for (int x = 20; x <= 40; ++x) EXPECT_TRUE(b.Lit(x, 17)) << x;
}

TEST(PictureDrawingTest, AnySizeIsDrawnWithoutFault) {
  const GraphicsScreen g = PhaseShifters();
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {1, 480}, {640, 1}, {5, 5}, {6, 6}, {-3, 7}}) {
    const PictureBitmap b = DrawPictureAt(g, w, h);
    EXPECT_EQ(b.width(), std::max(w, 0));
    EXPECT_EQ(b.height(), std::max(h, 0));
  }
}

}  // namespace
}  // namespace kv
