/*
 * Checks the wire catalogue, the quantities worked out from a wire's diameter and the search for a
 * wire by its outer diameter. Inputs are given as raw fixed-point integers, so no binary fraction
 * blurs an expected value. Each brand covers a run of the diameter series, and every diameter in
 * such a run must give a usable cross-section. The table rounds to four decimals at each step,
 * while the search computes in single precision, so the two can differ in the last decimal for the
 * same wire.
 */
#include "reference/wires.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// Raw values count ten-thousandths: R(500) is .05 and R(24400) is 2.44.
Fixed4 R(int64_t raw) {
  return Fixed4::FromRaw(raw);
}

// The text has no zero before the point and none at the end, so .0010 is compared as ".001".
std::string T(Fixed4 x) {
  return Fixed4Text(x);
}

// ---- The catalogue ----

TEST(WireCatalogueTest, DiameterSeriesAscendsFromTwoHundredthsToTwoPointFourFour) {
  EXPECT_EQ(WireDiameters.front(), R(200));
  EXPECT_EQ(WireDiameters[4], R(500));    // position 5
  EXPECT_EQ(WireDiameters[28], R(3800));  // position 29
  EXPECT_EQ(WireDiameters[51], R(10000));
  EXPECT_EQ(WireDiameters.back(), R(24400));
  // Strictly ascending, so a duplicate fails too. The search depends on this order, as the first
  // match it meets is the thinnest.
  for (size_t i = 1; i < WireDiameters.size(); ++i) EXPECT_LT(WireDiameters[i - 1], WireDiameters[i]) << i;
}

TEST(WireCatalogueTest, EachBrandRunsOverItsDiameters) {
  const struct {
    int brand;
    const char* name;
    size_t count;
    int64_t first, last;
  } cases[] = {
      {0, "ПЭЛ", 74, 200, 24400},   {1, "ПЭЛШО", 60, 500, 15600},  {2, "ПЭВ-1", 74, 200, 24400},
      {3, "ПЭВ-2", 70, 500, 24400}, {4, "ПЭЛБО", 44, 3800, 21000}, {5, "ПБО", 44, 3800, 21000},
      {6, "ПБД", 46, 3800, 24400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WireBrands[c.brand].name, c.name);
    auto run = BrandDiameters(c.brand);
    // Stops the test on a wrong count, before front and back are called on a run that might be
    // empty.
    ASSERT_EQ(run.size(), c.count);
    EXPECT_EQ(run.front(), R(c.first));
    EXPECT_EQ(run.back(), R(c.last));
  }
  // An index just outside 0 to 6 gives an empty run instead of reading beyond the brands.
  EXPECT_TRUE(BrandDiameters(-1).empty());
  EXPECT_TRUE(BrandDiameters(7).empty());
}

// ---- Derived quantities ----

TEST(WireQuantitiesTest, FourDecimalArithmeticOfTheTable) {
  const struct {
    int brand;
    int64_t d;
    const char *dins, *s, *i, *r, *w;
  } cases[] = {
      {0, 200, ".036", ".0003", ".0006", "58.6667", ".4008"},
      // d·d = .000625 is rounded to .0006 before π is applied; A·d = .02625 rounds half to even.
      {0, 250, ".0412", ".0005", ".001", "35.2", ".5812"},
      {0, 1600, ".183", ".0201", ".0402", ".8756", "18.2702"},
      {0, 10000, "1.065", ".7854", "1.5708", ".0224", "708.9535"},
      {0, 24400, "2.577", "4.6759", "9.3518", ".0038", "4220.1298"},
      {1, 500, ".127", ".002", ".004", "8.8", "3.64"},
      {2, 200, ".0349", ".0003", ".0006", "58.6667", ".4414"},
      // 1.045 · .03 = .03135: the fixed product rounds the tie to the even .0314.
      {2, 300, ".0454", ".0007", ".0014", "25.1429", ".8032"},
      {3, 500, ".077", ".002", ".004", "8.8", "2.079"},
      {4, 3800, ".5603", ".1134", ".2268", ".1552", "115.128"},
      {5, 3800, ".5095", ".1134", ".2268", ".1552", "111.5074"},
      {6, 3800, ".6047", ".1134", ".2268", ".1552", "123.2146"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.brand << " " << T(R(c.d)));
    WireData w = WireQuantities(WireBrands[c.brand], R(c.d));
    EXPECT_EQ(w.d, R(c.d));
    EXPECT_EQ(T(w.Dins), c.dins);
    EXPECT_EQ(T(w.S), c.s);
    EXPECT_EQ(T(w.I), c.i);
    EXPECT_EQ(T(w.R), c.r);
    EXPECT_EQ(T(w.W), c.w);
  }
}

TEST(WireQuantitiesTest, EveryWireOfTheCatalogueHasACrossSection) {
  // R(3) is .0003, the cross-section of the thinnest wire, .02. A cross-section of zero would
  // leave the resistance without a value.
  for (int b = 0; b < kWireBrandCount; ++b)
    for (Fixed4 d : BrandDiameters(b)) EXPECT_GE(WireQuantities(WireBrands[b], d).S, R(3)) << b;
}

TEST(WireQuantitiesTest, ADiameterWithoutCrossSectionIsAnOverflowNotAWrongNumber) {
  try {
    // .007 squared is .000049, less than half of the last decimal.
    WireQuantities(WireBrands[0], R(70));  // d·d rounds to 0
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), err::kOverflow);
  }
}

// ---- FindWire ----

TEST(FindWireTest, FirstWireWithinFivePercentWins) {
  // The tolerance is five percent of the target, and the difference must be strictly smaller. A
  // target of zero therefore matches nothing, since its tolerance is zero, and a negative target
  // gives a tolerance no difference can be below.
  const struct {
    const char* why;
    int brand;
    int64_t target;
    bool found;
    int64_t d, dins;
  } cases[] = {
      // Tolerance .01: .17 (.1935) qualifies although .18 (.204) lies closer.
      {"first, not closest", 0, 2000, true, 1700, 1935},
      {"thinnest wire", 0, 360, true, 200, 360},
      {"thickest wire", 0, 25770, true, 24400, 25770},
      {"none of the brand is that thin", 4, 2000, false, 0, 0},
      {"beyond the thickest", 6, 40000, false, 0, 0},
      // Single-precision A and B: 1.045 · .03 + .014 gives .0453, not the table's .0454.
      {"outer diameter in single precision", 2, 453, true, 300, 453},
      // Tolerance .0024 (.0477 · .05 rounded): |.0453 - .0477| = .0024 is not strictly less, and the
      // next wire (.0558) is too far.
      {"difference equal to the tolerance", 2, 477, false, 0, 0},
      {"difference just below the tolerance", 2, 476, true, 300, 453},
      // .121 · .05 = .00605 would round to even .006; the single-precision .05 lies just above it, the
      // tolerance is .0061 and .127 (.006 away) qualifies.
      {"tolerance from the single-precision factor", 1, 1210, true, 500, 1270},
      // Single precision raises the outer diameter too: 1.065 · .41 + .2 gives .6367, the table .6366.
      {"outer diameter rounded up in single precision", 6, 6367, true, 4100, 6367},
      {"target zero", 0, 0, false, 0, 0},
      {"negative target", 0, -2000, false, 0, 0},
      {"brand index below the range", -1, 2000, false, 0, 0},
      {"brand index above the range", 7, 2000, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FoundWire f = FindWire(c.brand, R(c.target));
    EXPECT_EQ(f.found, c.found);
    // When nothing is found, both diameters must be zero, so no values from a rejected wire are
    // left in the result.
    EXPECT_EQ(f.d, R(c.d));
    EXPECT_EQ(f.Dins, R(c.dins));
  }
}

}  // namespace
}  // namespace kv
