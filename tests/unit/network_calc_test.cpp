// The formulas of the matching pad and the phase-shifting network, with the numbers their windows show.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "networks/fc_calc.h"
#include "networks/gsfs_calc.h"
#include "networks/pf_calc.h"
#include "networks/psc_calc.h"

namespace kv {
namespace {

TEST(MatchingPad, LeastLossPad) {
  const struct {
    double a, b;
    const char *amin, *r1, *r2, *half_r1;
  } cases[] = {
      {600, 75, "14.7664", "561.2486", "80.1784", "280.6243"},
      {75, 50, "5.7195", "43.3013", "86.6025", "21.65065"},  // the half keeps its five decimals
  };
  for (const auto& c : cases) {
    const psc::Pad pad = psc::DesignPad(c.a, c.b);
    EXPECT_EQ(Fixed4Text(pad.z1), Fixed4Text(ToFixed4(c.a)));
    EXPECT_EQ(Fixed4Text(pad.amin), c.amin) << c.a;
    EXPECT_EQ(Fixed4Text(pad.r1), c.r1) << c.a;
    EXPECT_EQ(Fixed4Text(pad.r2), c.r2) << c.a;
    EXPECT_EQ(NumberText(static_cast<double>(ToExtended(pad.r1) / 2)), c.half_r1) << c.a;
  }
}

TEST(MatchingPad, NoPadForResistancesEqualInFourDecimals) {
  EXPECT_THROW(psc::DesignPad(5.00002, 5.00001), RunError);
  EXPECT_THROW(psc::DesignPad(1, 0.00004), RunError);  // the smaller one is 0 in four decimals
}

std::string Phase(const fc::Network& n) {
  return Fixed4Text(ToFixed4(fc::Degrees(n.phi)));
}

TEST(PhaseNetwork, FromReactanceAndResistance) {
  const struct {
    double x, r;
    const char *phase, *z;
  } cases[] = {
      {100, 100, "45", "141.4214"},
      {-50, 200, "-14.0362", "206.1553"},
      {25, 0, "90", "25"},
      {-25, 0, "-90", "25"},  // the reactance alone, as the inverse gives for -90 degrees
      {0, 0, "0", "0"},
  };
  for (const auto& c : cases) {
    fc::Network n{.x = ToFixed4(c.x), .r = ToFixed4(c.r)};
    fc::FromReactance(n);
    EXPECT_EQ(Phase(n), c.phase) << c.x << " " << c.r;
    EXPECT_EQ(Fixed4Text(n.z), c.z) << c.x << " " << c.r;
  }
}

TEST(PhaseNetwork, FromImpedanceAndPhase) {
  const struct {
    double z, degrees;
    const char *r, *x;
  } cases[] = {
      {100, 30, "86.6025", "50"},
      {100, -60, "50", "-86.6025"},
      {100, 90, "0", "100"},
      {100, -90, "0", "-100"},
  };
  for (const auto& c : cases) {
    fc::Network n{.z = ToFixed4(c.z), .phi = fc::Radians(c.degrees)};
    ASSERT_TRUE(fc::FromImpedance(n)) << c.degrees;
    EXPECT_EQ(Fixed4Text(n.r), c.r) << c.degrees;
    EXPECT_EQ(Fixed4Text(n.x), c.x) << c.degrees;
  }
  fc::Network beyond{.z = ToFixed4(100), .phi = fc::Radians(91)};
  EXPECT_FALSE(fc::FromImpedance(beyond));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(PhaseShiftOscillators, FrequenciesAndResistance) {
  const double c = 10000 / 1e12;  // 10000 pF
  EXPECT_EQ(Fixed4Text(gsfs::TypeOne(c, 10000)), "649.7474");
  EXPECT_EQ(Fixed4Text(gsfs::TypeTwo(c, 10000)), "3898.4842");
  // From F1 = 1000 Hz: R, then F2 from that R.
  const double r1 = gsfs::TypeOne(c, 1000);
  EXPECT_EQ(Fixed4Text(r1), "6497.4737");
  EXPECT_EQ(Fixed4Text(gsfs::TypeTwo(c, r1)), "6000");
  // From F2 = 1000 Hz.
  const double r2 = gsfs::TypeTwo(c, 1000);
  EXPECT_EQ(Fixed4Text(r2), "38984.8419");
  EXPECT_EQ(Fixed4Text(gsfs::TypeOne(c, r2)), "166.6667");
}

TEST(SimplePhaseShifters, ShiftAndResistance) {
  const double cf = 0.1 / 1000000;  // 0.1 µF
  EXPECT_EQ(Fixed4Text(pf::Degrees(pf::PhaseShift(1000, 1000, cf))), "115.7162");
  const std::optional<double> rf = pf::Resistance(pf::Radians(90), 1000, cf);
  ASSERT_TRUE(rf);
  EXPECT_EQ(Fixed4Text(*rf), "1591.5496");
  // Without a frequency (none typed since the start) there is no Rf.
  EXPECT_FALSE(pf::Resistance(pf::Radians(90), 0, cf));
}

}  // namespace
}  // namespace kv
