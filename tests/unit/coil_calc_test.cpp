// The formulas of the single-layer and the shielded coil, with the numbers their windows show.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/numbers.h"
#include "components/iek_calc.h"
#include "components/iksss_calc.h"
#include "components/iok_calc.h"
#include "components/rmsk_calc.h"

namespace kv {
namespace {

int ErrorOf(void (*f)()) {
  try {
    f();
  } catch (const RunError& e) {
    return e.code();
  }
  return 0;
}

TEST(SingleLayerCoil, InductanceInFourDecimals) {
  const struct {
    double d, l, n;
    const char* shown;
  } cases[] = {
      {1, 2, 10, ".4098"},   // 1 * 100 / (2 + 0.44) * 0.01
      {1, 0, 10, "2.2727"},  // the length emptied by the 5-6 diameters warning
      {2, 4, 20, "3.2787"},
      {1, 2, 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fixed4Text(iok::Inductance(c.d, c.l, c.n)), c.shown) << c.d << " " << c.l;
}

TEST(SingleLayerCoil, DesignForOneMicrohenry) {
  const double turns = iok::DesignTurns(1);
  EXPECT_EQ(turns, 19);
  const float d = iok::DesignDiameter(1, turns);
  EXPECT_EQ(SingleText(d), ".4");
  // The window reads the diameter back from its field: 0.4 as a double, not the single 0.4.
  EXPECT_EQ(Fixed4Text(iok::DesignLength(1, 0.4, turns)), ".4016");
}

TEST(SingleLayerCoil, ErrorsOfTheFormulas) {
  // The single-precision 0.44 against a length of -0.44 diameters: no denominator.
  EXPECT_EQ(ErrorOf([] { iok::Inductance(1, static_cast<double>(0.44f) * -1, 10); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { iok::Inductance(1e30, 1, 1e10); }), err::kOverflow);
  EXPECT_EQ(ErrorOf([] { iok::DesignDiameter(1e-5, 0); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { iok::DesignDiameter(1e12, 1); }), err::kOverflow);
}

TEST(ShieldedCoil, InductanceInsideTheScreen) {
  const struct {
    double d, l, l0, screen_d, screen_h;
    const char* shown;
  } cases[] = {
      {10, 20, 10, 20, 40, "8.2031"},  // 0.875 * 0.9375 * 10
      {8, 10, 5, 12, 15, "3.1276"},
      {10, 20, 0, 20, 40, "0"},
      {1, 1, 1, 3, 3, ".9362"},  // (1 - 1/27) (1 - 1/36) = 0.93621
      // Near the half of the last decimal: the extended-precision product, not one rounded to a double.
      {1, 1, 9, 2, 3, "7.6563"},
      {1, 1, 11, 2, 5, "9.5287"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fixed4Text(iek::ShieldedInductance(c.d, c.l, c.l0, c.screen_d, c.screen_h)), c.shown)
        << c.shown;
}

TEST(ShieldedCoil, RatioBeyondTheDoubleRangeIsAnOverflow) {
  EXPECT_EQ(ErrorOf([] { iek::ShieldedInductance(1e200, 1, 1, 1e-200, 2); }), err::kOverflow);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(MultiLayerCoil, InductanceInFourDecimals) {
  const struct {
    double d, b, t, n;
    const char* shown;
  } cases[] = {
      {10, 5, 2, 100, "842.1052"},  // 79999.9982 / 95
      {20, 10, 5, 50, "400"},
      {1, 1, 4, 301, "139.3862"},  // 7248.0798 / 52 = 139.38615 exactly, ties to even
      {0, 0, 0, 0, "0"},           // no denominator
      {-10, 1, 1, 5, "0"},         // nor a positive one
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed4Text(rmsk::Inductance(c.d, c.b, c.t, c.n)), c.shown) << c.d;
}

TEST(IronCoreCoil, InductanceAndPermeability) {
  const struct {
    double turns, path, permeability, section;
    const char* shown;
  } cases[] = {
      {1000, 10, 450, 4, "2.2619"},
      {100, 5, 450, 1, ".0113"},
      {1000, 10, 650, 4, "3.2673"},
  };
  for (const auto& c : cases) {
    const std::optional<Extended> l = iksss::Inductance(c.turns, c.path, c.permeability, c.section);
    ASSERT_TRUE(l) << c.shown;
    EXPECT_EQ(Fixed4Text(*l), c.shown);
  }
  // No cross-section or no permeability: no result.
  EXPECT_FALSE(iksss::Inductance(1000, 10, 450, 0));
  EXPECT_FALSE(iksss::Inductance(1000, 10, 0, 4));
  EXPECT_EQ(ErrorOf([] { iksss::Inductance(1e30, 10, 450, 4); }), err::kOverflow);
  // 1 mA through 1000 turns on 10 cm, and the most ampere-turns the formula holds for.
  EXPECT_EQ(Fixed4Text(iksss::Permeability(0.1)), "650");
  EXPECT_EQ(Fixed4Text(iksss::Permeability(iksss::kMaxAmpereTurns)), "1450");
}

}  // namespace
}  // namespace kv
