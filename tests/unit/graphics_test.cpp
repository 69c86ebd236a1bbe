/*
 * Drives a GraphicsScreen with drawing commands, points, circles and texts, then checks which
 * pixels are non-zero and where the pen stops. In the table-driven part the whole lit set is
 * compared, so a stray dot fails just like a missing one. The pen carries over between calls, so
 * the order of the steps inside a test matters.
 */
#include "toolkit/graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"

namespace kv {
namespace {

using Points = std::set<std::pair<int, int>>;

// Collects coordinates and not colours: a dot drawn in colour 0 does not show up here.
Points Lit(const GraphicsScreen& g) {
  Points p;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y)
    for (int x = 0; x < GraphicsScreen::kWidth; ++x)
      if (g.Pixel(x, y) != 0) p.insert({x, y});
  return p;
}

struct DrawCase {
  const char* name;
  const char* commands;
  Points lit;  // starting with the pen at (10, 10)
  int pen_x, pen_y;
};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, LightsExactlyTheseDotsAndLeavesThePen) {
  const DrawCase& c = GetParam();
  GraphicsScreen g;
  // Colour 0 puts the pen at (10, 10) without lighting it, so a case that only moves can expect an
  // empty set.
  g.Point(10, 10, 0);
  g.Draw(c.commands);
  EXPECT_EQ(Lit(g), c.lit);
  EXPECT_EQ(g.pen_x(), c.pen_x);
  EXPECT_EQ(g.pen_y(), c.pen_y);
}

// In "NR2 D1" the pen returns to (10, 10) after lighting up to (12, 10), so D1 lights (10, 11). In
// "BM+2,3" the sign on the first number makes both relative: (10 + 2, 10 + 3). Off the screen the
// pen still moves, to -3, while only (0, 0) is lit.
INSTANTIATE_TEST_SUITE_P(
    Commands, DrawTest,
    ::testing::Values(DrawCase{"Right", "R2", {{10, 10}, {11, 10}, {12, 10}}, 12, 10},
                      DrawCase{"CountOneWhenOmitted", "U", {{10, 10}, {10, 9}}, 10, 9},
                      DrawCase{"DownThenLeft", "D1 L1", {{10, 10}, {10, 11}, {9, 11}}, 9, 11},
                      DrawCase{"Diagonals", "E1 F1 G1 H1", {{10, 10}, {11, 9}, {12, 10}, {11, 11}}, 10, 10},
                      DrawCase{"MoveOnly", "BR5 R1", {{15, 10}, {16, 10}}, 16, 10},
                      DrawCase{"DrawAndReturn", "NR2 D1", {{10, 10}, {11, 10}, {12, 10}, {10, 11}}, 10, 11},
                      DrawCase{"Absolute", "BM 3,4 R1", {{3, 4}, {4, 4}}, 4, 4},
                      DrawCase{"RelativeSignOnFirst", "BM+2,3 U1", {{12, 13}, {12, 12}}, 12, 12},
                      DrawCase{"RelativeNegative", "BM-1,-2", {}, 9, 8},
                      DrawCase{"LineTo", "M+2,+2", {{10, 10}, {11, 11}, {12, 12}}, 12, 12},
                      DrawCase{"BlanksIgnored", " B R 2 R1 ", {{12, 10}, {13, 10}}, 13, 10},
                      DrawCase{"LowerCase", "r1", {{10, 10}, {11, 10}}, 11, 10},
                      DrawCase{"UnknownSkipped", "X R1 #", {{10, 10}, {11, 10}}, 11, 10},
                      DrawCase{"OffScreenClipped", "BM 0,0 L3", {{0, 0}}, -3, 0}),
    kv::testing::CaseName());

TEST(GraphicsTest, NodeDotFillsAroundThePenAndLeavesItUnchanged) {
  GraphicsScreen g;
  g.Point(100, 100, 0);
  // The first D lights the centre, the strokes up to D2 trace the inner ring, and the rest runs
  // outside it and ends at (101, 102). The last move of -1,-2 therefore brings the pen back to
  // (100, 100).
  g.Draw("D L U2 R2 D2 G L H U2 E R2 F D2 G BM-1,-2");
  EXPECT_EQ(g.pen_x(), 100);
  EXPECT_EQ(g.pen_y(), 100);
  for (int y = 99; y <= 101; ++y)
    for (int x = 99; x <= 101; ++x) EXPECT_EQ(g.Pixel(x, y), 15) << x << "," << y;
}

TEST(GraphicsTest, PointsMoveThePenAndTheBackgroundLeavesNoMark) {
  GraphicsScreen g;
  g.PointBackground(80, 98);
  EXPECT_TRUE(Lit(g).empty());
  EXPECT_EQ(g.pen_x(), 80);
  g.Point(5, 6);
  EXPECT_EQ(g.Pixel(5, 6), 15);
  g.Point(7, 6, 4);
  EXPECT_EQ(g.Pixel(7, 6), 4);
  g.Clear();
  EXPECT_TRUE(Lit(g).empty());
  EXPECT_EQ(g.pen_x(), 0);
}

TEST(GraphicsTest, CircleMovesThePenToItsCentre) {
  GraphicsScreen g;
  g.Point(50, 50, 0);
  // The last argument makes the centre relative to the pen: 50 + 44 = 94 and 50 + 0 = 50. Without
  // it, as in the second circle, the centre is absolute.
  g.Circle(44, 0, 3, 15, true);
  EXPECT_EQ(g.pen_x(), 94);
  EXPECT_EQ(g.pen_y(), 50);
  for (auto [x, y] : Points{{97, 50}, {91, 50}, {94, 47}, {94, 53}}) EXPECT_EQ(g.Pixel(x, y), 15);
  EXPECT_EQ(g.Pixel(94, 50), 0);
  g.Circle(10, 20, 3);
  EXPECT_EQ(g.pen_x(), 10);
  EXPECT_EQ(g.Pixel(13, 20), 15);
}

TEST(GraphicsTest, ArcsRunCounterClockwiseFromStartToEnd) {
  const double pi = 3.1415925f;
  GraphicsScreen right;
  // The start angle is larger than the end, so the arc passes through angle 0 and covers the right
  // half; swapping the two below gives the left half.
  right.Circle(100, 100, 4, 15, false, GraphicsScreen::Arc{pi * 3 / 2, pi / 2});
  EXPECT_EQ(right.Pixel(100, 104), 15);  // start, below (y upwards on the screen)
  EXPECT_EQ(right.Pixel(104, 100), 15);
  EXPECT_EQ(right.Pixel(100, 96), 15);  // end, above
  for (auto [x, y] : Lit(right)) EXPECT_GE(x, 100);

  GraphicsScreen left;
  left.Circle(100, 100, 4, 15, false, GraphicsScreen::Arc{pi / 2, pi * 3 / 2});
  EXPECT_EQ(left.Pixel(96, 100), 15);
  for (auto [x, y] : Lit(left)) EXPECT_LE(x, 100);
}

TEST(GraphicsTest, TextsAreKeptInOrderAtTheirCells) {
  GraphicsScreen g;
  g.Text(8, 10, "U1");
  // NumberAfterText puts a blank after the number, and one before it unless a minus stands there.
  g.Text(7, 27, "Rf=" + GraphicsScreen::NumberAfterText("1000") + "Ом");
  g.Text(9, 1, "x=" + GraphicsScreen::NumberAfterText("-2.5") + "В");
  EXPECT_EQ(g.texts(),
            (std::vector<GraphicsText>{{8, 10, "U1"}, {7, 27, "Rf= 1000 Ом"}, {9, 1, "x=-2.5 В"}}));
}

}  // namespace
}  // namespace kv
