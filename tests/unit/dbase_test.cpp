/*
 * Checks two circuit pictures by what they leave on a GraphicsScreen: the list of texts with their
 * cells, and chosen pixels, where 15 is drawn and 0 is background. The texts show how values reach
 * the picture: the phase shifter's are scaled and rounded, the oscillators' are cut to whole
 * numbers. Pictures are drawn on new screens, so indices into the list count from that picture's
 * first text.
 */
#include "networks/dbase.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

#include "base/numbers.h"

namespace kv {
namespace {

TEST(DbaseTest, PhaseShifterTextsAtTheirCells) {
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 1000, 1000, 0.000001, std::numbers::pi / 2);
  EXPECT_EQ(g.texts(), (std::vector<GraphicsText>{
                           {8, 10, "U1"},
                           {8, 20, "U2"},
                           {7, 17, "R"},
                           {7, 27, "Rf= 1000 Ом"},
                           {9, 17, "R"},
                           {9, 27, "Cf= 1 мкФ"},
                           {12, 14, "F= 1000 Гц"},
                           {13, 14, "Fi= 90 град."},
                           {7, 54, "U1/2"},
                           {9, 54, "U1/2"},
                           {8, 58, "U2"},
                           {7, 65, "Rf= 1000 Ом"},
                           {9, 65, "Cf= 1 мкФ"},
                           {12, 50, "F= 1000 Гц"},
                           {13, 50, "Fi= 90 град."},
                       }));
}

// Fractions are rounded to four decimals: 1591.54943 shows as 1591.5494, and -0.5 radians, about
// -28.64789 degrees, as -28.6479. No zero stands before the point, and the place after "=" holds
// either a space or the minus sign.
TEST(DbaseTest, PhaseShifterValueTexts) {
  struct Case {
    double F, Rf, Cf, Fi;
    const char* rf;
    const char* cf;
    const char* f;
    const char* fi;
  };
  for (const Case& c : std::vector<Case>{
           {1000, 999999999999, 1e-7, 0, "Rf= 999999999999 Ом", "Cf= .1 мкФ", "F= 1000 Гц", "Fi= 0 град."},
           {-5, 1591.54943, 2.2e-9, -0.5, "Rf= 1591.5494 Ом", "Cf= .0022 мкФ", "F=-5 Гц",
            "Fi=-28.6479 град."},
           {1e20, 0, 0, 0, "Rf= 0 Ом", "Cf= 0 мкФ", "F= 1D+20 Гц", "Fi= 0 град."},
       }) {
    GraphicsScreen g;
    DrawPhaseShiftersPicture(g, c.F, c.Rf, c.Cf, c.Fi);
    // Ends the test on a wrong count before the indexing below could read past the end. Index 14
    // is the angle again, under the second circuit.
    ASSERT_EQ(g.texts().size(), 15u);
    EXPECT_EQ(g.texts()[3].text, c.rf);
    EXPECT_EQ(g.texts()[5].text, c.cf);
    EXPECT_EQ(g.texts()[6].text, c.f);
    EXPECT_EQ(g.texts()[7].text, c.fi);
    EXPECT_EQ(g.texts()[14].text, c.fi);
  }
}

TEST(DbaseTest, ValuesWithoutATextStopThePictureBeforeDrawing) {
  GraphicsScreen g;
  EXPECT_THROW(DrawPhaseShiftersPicture(g, 1, 1e16, 1, 0), RunError);
  EXPECT_TRUE(g.texts().empty());
  // The finished picture has this pixel lit, as the key pixel test shows, so 0 here means no line
  // was drawn before the error. The values must therefore be turned into text first.
  EXPECT_EQ(g.Pixel(80, 95), 0);
}

TEST(DbaseTest, PhaseShifterKeyPixels) {
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 1, 1, 1, 1);
  // Terminal circles, junction dots, the capacitor plates, and the right circuit's coils.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{80, 95},
                                                      {83, 98},
                                                      {80, 145},
                                                      {159, 79},
                                                      {161, 81},
                                                      {120, 80},
                                                      {120, 90},
                                                      {116, 90},
                                                      {194, 139},
                                                      {206, 141},
                                                      {159, 161},
                                                      {405, 100},
                                                      {409, 112},
                                                      {417, 100},
                                                      {421, 120},
                                                      {501, 160},
                                                      {141, 120},
                                                      {480, 120}})
    EXPECT_EQ(g.Pixel(x, y), 15) << x << "," << y;
  // (80, 98) is the centre of a circle whose edge is lit at (80, 95) and (83, 98), so a filled
  // circle would fail here.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{80, 98}, {138, 120}, {200, 100}, {401, 108}})
    EXPECT_EQ(g.Pixel(x, y), 0) << x << "," << y;
}

// Capacitance comes in farads and is shown in picofarads, so 1e-8 gives 10000. The frequency
// 649.7474 gives 649, where rounding would also give 650 for 649.7.
TEST(DbaseTest, OscillatorTextsCutValuesDown) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 4700.9, 1e-8, 649.7474, 3898.4842);
  EXPECT_EQ(g.texts(), (std::vector<GraphicsText>{
                           {2, 6, "Тип I"},
                           {12, 6, "R1-R3 = 4700  Ом"},
                           {13, 6, "C1-C3 = 10000  пФ"},
                           {14, 6, "F1 = 649  Гц"},
                           {2, 44, "Тип II"},
                           {12, 44, "R1-R3 = 4700  Ом"},
                           {13, 44, "C1-C3 = 10000  пФ"},
                           {14, 44, "F2 = 3898  Гц"},
                       }));
  // Cutting goes towards minus infinity: -0.5 becomes -1, where dropping the fraction would give
  // 0.
  GraphicsScreen n;
  DrawOscillatorsPicture(n, -0.5, 0, 0, 0);
  EXPECT_EQ(n.texts()[1].text, "R1-R3 =-1  Ом");
}

TEST(DbaseTest, OscillatorKeyPixels) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 1, 1, 1, 1);
  // Both circuits have these points in common, the second 305 pixels to the right: (40, 100) is
  // checked again at (345, 100).
  for (int dx : {0, 305}) {
    // Start and feedback line, the amplifier's tip and input circle, the output terminal, the ground bar.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 100},
                                                        {40, 60},
                                                        {258, 60},
                                                        {240, 100},
                                                        {177, 100},
                                                        {279, 100},
                                                        {114, 150},
                                                        {126, 150},
                                                        {257, 99}})
      EXPECT_EQ(g.Pixel(x + dx, y), 15) << x + dx << "," << y;
  }
  EXPECT_EQ(g.Pixel(59, 94), 15);   // type I: a capacitor plate
  EXPECT_EQ(g.Pixel(355, 96), 15);  // type II: a resistor box
}

}  // namespace
}  // namespace kv
