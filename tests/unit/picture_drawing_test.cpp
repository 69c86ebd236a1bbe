#include "toolkit/picture_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "networks/dbase.h"
#include "terminal/picture_output.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"

namespace kv {
namespace {

// The arguments are fixed, so the tests built on this picture see the same lines and texts each
// time.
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
  // Row 5 begins at y = 16 * 4 = 64, so this line crosses the top pixel row of the text's cells.
  // Drawn before the text, it would test a different overlap.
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
      // Distances are taken between pixel centres: the circle's centre (320.5, 240.5) times 1.5 is
      // (480.75, 360.75), and the radius is 40 * 1.5 = 60.
      const double r = std::hypot(x + 0.5 - 480.75, y + 0.5 - 360.75);
      ASSERT_NEAR(r, 60, 2.5) << x << "," << y;
    }
  // About 80% of the circumference times the line width of 2, some 603 pixels; without this an
  // empty bitmap would pass.
  EXPECT_GT(lit, 2 * 2 * 3.14 * 60 * 0.8);
}

// The junction dots of the phase shifters (filled, 5 pixels across on the screen) are solid discs of
// their scaled radius at every size, at least 3 pixels across: never rings.
TEST(PictureDrawingTest, JunctionDotsAreSolidAtEverySize) {
  const GraphicsScreen g = PhaseShifters();
  const std::vector<std::pair<int, int>> dots{{160, 80},  {120, 120}, {200, 120},
                                              {160, 160}, {421, 120}, {501, 120}};
  struct Case {
    const char* cells;
    int width, height;
  };
  for (const Case& c : std::vector<Case>{{"12x24 in 80x25", 768, 576},
                                         {"13x27 in 80x25", 858, 648},
                                         {"7x14 in 160x50", 910, 686},
                                         {"6x12 in 80x24", 366, 276},
                                         {"6x13 in 80x24", 396, 299},
                                         {"9x19 in 80x25", 603, 456},
                                         {"10x20 in 80x25", 640, 480},
                                         {"12x24 in 80x31", 960, 720},
                                         {"10x20 in 120x40, 1000x1000", 1000, 740},
                                         {"17x33 in 200x60", 2560, 1920}}) {
    const PictureBitmap b = DrawPictureAt(g, c.width, c.height);
    const double sx = c.width / 640.0, sy = c.height / 480.0;
    for (auto [dx, dy] : dots) {
      const double x = (dx + 0.5) * sx, y = (dy + 0.5) * sy, r = 2.5 * std::min(sx, sy) - 0.75;
      for (int py = static_cast<int>(y - r) - 1; py <= y + r + 1; ++py)
        for (int px = static_cast<int>(x - r) - 1; px <= x + r + 1; ++px)
          ASSERT_TRUE(std::hypot(px + 0.5 - x, py + 0.5 - y) > r || b.Lit(px, py))
              << c.cells << ": the dot at " << dx << "," << dy << " is dark at " << px << "," << py;
      // At least three pixels across and down through its middle.
      const int mx = static_cast<int>(x), my = static_cast<int>(y);
      int across = 0, down = 0;
      for (int px = mx - 3; px <= mx + 3; ++px) across += b.Lit(px, my);
      for (int py = my - 3; py <= my + 3; ++py) down += b.Lit(mx, py);
      EXPECT_GE(across, 3) << c.cells << " " << dx << "," << dy;
      EXPECT_GE(down, 3) << c.cells << " " << dx << "," << dy;
    }
  }
}

// Any filled figure, such as an arrow head drawn as lines side by side, is filled scaled.
TEST(PictureDrawingTest, FilledFiguresAreFilledScaled) {
  GraphicsScreen g;
  for (int i = 0; i < 8; ++i) g.Line(200, 200 + i, 216 - 2 * i, 200 + i, GraphicsScreen::kForeground);
  for (auto [width, height] :
       std::vector<std::pair<int, int>>{{768, 576}, {858, 648}, {1119, 839}, {2512, 1888}}) {
    const PictureBitmap b = DrawPictureAt(g, width, height);
    const double sx = width / 640.0, sy = height / 480.0;
    // Every pixel well inside the triangle scaled is lit (its thin tip is as thin as a line).
    for (int y = static_cast<int>(200 * sy) + 1; y < static_cast<int>(207 * sy); ++y)
      for (int x = static_cast<int>(200 * sx) + 1; x < static_cast<int>(200 * sx) + 1 + 200; ++x) {
        const double gx = x / sx - 200, gy = y / sy - 200;
        if (gx < 0.5 || gx > 16 - 2 * gy - 4 || gy < 0.5) continue;
        ASSERT_TRUE(b.Lit(x, y)) << width << "x" << height << " " << x << "," << y;
      }
  }
}

TEST(PictureDrawingTest, TheTextScaleIsTheNearestWholeNumber) {
  struct Case {
    int width, height, scale;
  };
  // The smaller of width / 640 and height / 480 is rounded, halves up, and kept at 1 or more. 2400
  // x 960 gives 3.75 and 2, so 2.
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

using Box = PictureDrawing::Box;

// Whether the text's letters, in the font at `scale`, stand at (x, y); with `alone` (no other text
// reaches into its letters' cells) also every other pixel of their cells dark.
::testing::AssertionResult TextAt(const PictureBitmap& b, const std::string& text, int x, int y, int scale,
                                  bool alone, FontFace face = FontFace::k8x16) {
  const std::u32string chars = FromUtf8(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const GlyphRows& glyph = Glyph(ScreenGlyph(chars[i]), face);
    for (int py = 0; py < FaceHeight(face) * scale; ++py)
      for (int px = 0; px < FaceWidth(face) * scale; ++px) {
        const bool want = glyph[py / scale] & (0x80 >> (px / scale));
        const int bx = x + static_cast<int>(i) * FaceWidth(face) * scale + px, by = y + py;
        if ((want || alone) && b.Lit(bx, by) != want)
          return ::testing::AssertionFailure()
                 << "letter " << i << " of \"" << text << "\" at " << bx << "," << by;
      }
  }
  return ::testing::AssertionSuccess();
}

// Texts with room for them are the 8x16 font's letters at the whole scale nearest the picture's, at
// their places scaled (those crowded by others take smaller letters, below: the rows of F and Fi, and
// of U1/2, U2 and U1/2, which stand one under the other).
TEST(PictureDrawingTest, TextsAreTheFontsLettersAtTheChosenScale) {
  const GraphicsScreen g = PhaseShifters();
  struct Case {
    int width, height, scale;
    size_t at_that_scale;  // the texts with room for it
  };
  for (const Case& c :
       std::vector<Case>{{603, 456, 1, 9}, {960, 720, 2, 8}, {1119, 839, 2, 8}, {2512, 1888, 4, 8}}) {
    const PictureDrawing drawing(g, c.width, c.height);
    const PictureBitmap b = drawing.Band(0, c.height);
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
    size_t at_that_scale = 0;
    for (const PictureTextPlace& p : drawing.texts()) {
      if (p.face != FontFace::k8x16 || p.scale != c.scale) continue;
      ++at_that_scale;
      const size_t i = p.text;
      bool alone = true;
      for (const PictureTextPlace& q : drawing.texts())
        alone = alone && (q.text == i || !boxes[i].Meets({q.x, q.y, q.width, q.height}));
      EXPECT_TRUE(TextAt(b, g.texts()[i].text, boxes[i].x, boxes[i].y, c.scale, alone))
          << c.width << "x" << c.height << " " << g.texts()[i].text;
    }
    EXPECT_GE(at_that_scale, c.at_that_scale) << c.width << "x" << c.height;
  }
}

// The screen's strokes without its texts, drawn again through its own calls.
GraphicsScreen StrokesOnly(const GraphicsScreen& g, const std::vector<bool>& keep) {
  GraphicsScreen out;
  for (size_t i = 0; i < g.strokes().size(); ++i) {
    const GraphicsStroke& st = g.strokes()[i];
    if (!keep[i]) continue;
    switch (st.kind) {
      case GraphicsStroke::Kind::kPoint:
        out.SetPixel(st.x0, st.y0, st.colour);
        break;
      case GraphicsStroke::Kind::kLine:
        out.Line(st.x0, st.y0, st.x1, st.y1, st.colour);
        break;
      case GraphicsStroke::Kind::kCircle:
        if (st.sweep == 6.283185307179586)
          out.Circle(st.x0, st.y0, static_cast<float>(st.radius), st.colour);
        else
          out.Circle(st.x0, st.y0, static_cast<float>(st.radius), st.colour, false,
                     GraphicsScreen::Arc{st.start, st.start + st.sweep});
        break;
      case GraphicsStroke::Kind::kText:
        break;
    }
  }
  return out;
}

// The picture sizes of terminals from 80x24 to 200x60 with cells from 6x12 to 17x33 pixels, in sixels
// within xterm's default limit and without a limit.
std::vector<std::pair<int, int>> GridSizes() {
  std::set<std::pair<int, int>> sizes;
  for (int cw = 6; cw <= 17; ++cw)
    for (int ch : {2 * cw, 2 * cw + 1 + cw % 2})
      for (auto [cols, rows] : std::vector<std::pair<int, int>>{
               {80, 24}, {80, 25}, {100, 30}, {120, 40}, {132, 43}, {160, 50}, {200, 60}})
        for (int most : {0, 1000}) {
          if (ch < 12 || ch > 33) continue;
          TerminalAbilities t;
          t.way = GraphicsWay::kSixel;
          t.cols = cols;
          t.rows = rows;
          t.cell_width = cw;
          t.cell_height = ch;
          t.most_width = t.most_height = most;
          const PictureSize size = PictureSizeFor(t);
          sizes.insert({size.width, size.height});
        }
  return {sizes.begin(), sizes.end()};
}

// At every size of the grid each text is the font's letters in the face and scale its place names,
// whole within the picture, its cells apart from every other text's and from every lit pixel of the
// lines that on the screen stay clear of that text.
TEST(PictureDrawingTest, TextsMeetNoOtherTextAndNoLineTheyKeepClearOfOnTheScreen) {
  const std::vector<std::pair<int, int>> sizes = GridSizes();
  for (const GraphicsScreen& g : {PhaseShifters(), Oscillators()}) {
    // For each text the strokes that stay clear of its cells on the screen.
    std::map<std::vector<bool>, GraphicsScreen> clear_of;
    std::vector<std::vector<bool>> keep_for(g.texts().size());
    // Each stroke's lit pixels on the screen, drawn alone.
    std::vector<std::vector<std::pair<int, int>>> pixels(g.strokes().size());
    for (size_t i = 0; i < g.strokes().size(); ++i) {
      std::vector<bool> one(g.strokes().size(), false);
      one[i] = true;
      const GraphicsScreen alone = StrokesOnly(g, one);
      // Where the stroke can be: about its ends, or its circle.
      const GraphicsStroke& st = g.strokes()[i];
      const int reach = static_cast<int>(st.radius) + 1;
      for (int y = std::max(std::min(st.y0, st.y1) - reach, 0);
           y <= std::min(std::max(st.y0, st.y1) + reach, GraphicsScreen::kHeight - 1); ++y)
        for (int x = std::max(std::min(st.x0, st.x1) - reach, 0);
             x <= std::min(std::max(st.x0, st.x1) + reach, GraphicsScreen::kWidth - 1); ++x)
          if (alone.Pixel(x, y) != 0) pixels[i].emplace_back(x, y);
    }
    for (size_t t = 0; t < g.texts().size(); ++t) {
      const GraphicsText& text = g.texts()[t];
      const Box cells{8 * (text.col - 1), 16 * (text.row - 1),
                      8 * static_cast<int>(FromUtf8(text.text).size()), 16};
      std::vector<bool> keep(g.strokes().size(), false);
      for (size_t i = 0; i < g.strokes().size(); ++i) {
        if (g.strokes()[i].kind == GraphicsStroke::Kind::kText) continue;
        bool touches = false;
        for (auto [x, y] : pixels[i])
          touches = touches ||
                    (x >= cells.x && y >= cells.y && x < cells.x + cells.width && y < cells.y + cells.height);
        keep[i] = !touches;
      }
      keep_for[t] = keep;
      if (!clear_of.count(keep)) clear_of.emplace(keep, StrokesOnly(g, keep));
    }
    for (auto [width, height] : sizes) {
      const PictureDrawing drawing(g, width, height);
      std::map<std::vector<bool>, PictureDrawing> lines;
      const std::vector<PictureTextPlace>& places = drawing.texts();
      ASSERT_EQ(places.size(), g.texts().size());
      for (size_t i = 0; i < places.size(); ++i) {
        const PictureTextPlace& p = places[i];
        const Box box{p.x, p.y, p.width, p.height};
        const std::string where = std::to_string(width) + "x" + std::to_string(height) + " \"" +
                                  g.texts()[p.text].text + "\" " + std::to_string(FaceWidth(p.face)) + "x" +
                                  std::to_string(FaceHeight(p.face)) + "*" + std::to_string(p.scale);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= width && p.y + p.height <= height) << where;
        // The text's rows alone, drawn as a band from its top.
        EXPECT_TRUE(
            TextAt(drawing.Band(p.y, p.height), g.texts()[p.text].text, p.x, 0, p.scale, true, p.face))
            << where;
        for (size_t j = 0; j < places.size(); ++j) {
          if (j == i) continue;
          EXPECT_FALSE(box.Meets({places[j].x, places[j].y, places[j].width, places[j].height}))
              << where << " meets \"" << g.texts()[places[j].text].text << "\"";
        }
        const std::vector<bool>& keep = keep_for[p.text];
        if (!lines.count(keep)) lines.emplace(keep, PictureDrawing(clear_of.at(keep), width, height));
        const PictureBitmap l = lines.at(keep).Band(box.y, box.height);
        int lit = 0;
        for (int y = 0; y < box.height; ++y)
          for (int x = box.x; x < box.x + box.width; ++x) lit += l.Lit(x, y);
        EXPECT_EQ(lit, 0) << where << " meets lines";
      }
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
    // Negative sizes count as 0, so -3 x 7 gives a bitmap 0 wide and 7 high.
    EXPECT_EQ(b.width(), std::max(w, 0));
    EXPECT_EQ(b.height(), std::max(h, 0));
  }
}

}  // namespace
}  // namespace kv
