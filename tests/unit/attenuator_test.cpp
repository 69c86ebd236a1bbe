/*
 * Holds the attenuator calculations to tables of expected texts, raw values and error codes. V
 * turns the plain numbers of the tables into four-decimal values before they reach the
 * calculation. Resistors are worked out in ascending order into one array, because later ones are
 * taken from earlier results, and both the value and the overflow tests rely on that order. The
 * other tests cover the case without loss, the conversions between ratio and decibels, and the
 * short text of a resistance.
 */
#include "networks/attenuator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/extended_literal.h"
#include "support/run_error.h"

namespace kv::attenuator {
namespace {

using testing::ErrorCode;
constexpr int kNone = testing::kNoError;

Fixed4 V(Extended x) {
  return Fixed4::FromDouble(x);
}

// The eleven values in order, each from the ones before, as texts.
std::array<std::string, kResistorCount> AllResistors(Fixed4 z, Fixed4 k) {
  Resistors r{};
  std::array<std::string, kResistorCount> texts;
  for (int i = 1; i <= kResistorCount; ++i) {
    // Stored before the next step, since some resistors are taken from already rounded ones: for Z
    // 500000000 and K 3, R(6) is 666666666.6667 and R(9) is half of that, 333333333.3334, where
    // half the unrounded value would end in .3333.
    r[i] = Resistor(i, z, k, r);
    texts[i - 1] = Fixed4Text(r[i]);
  }
  return texts;
}

TEST(AttenuatorTest, ResistorValues) {
  const struct {
    Extended z, k;
    std::array<std::string, kResistorCount> r;
  } cases[] = {
      {75,
       10,
       {"61.3636", "8.3333", "15.1515", "675", "75", "371.25", "91.6667", "30.6818", "185.625", "337.5",
        "37.5"}},
      {600,
       100,
       {"588.1188", "6.0606", "12.0012", "59400", "600", "29997", "612.1212", "294.0594", "14998.5", "29700",
        "300"}},
      // K^2 - 1 and Z(K^2 - 1) in double precision; R(8) halves the double of 74.9999, just below
      // 37.49995.
      {75,
       1000000,
       {"74.9999", ".0001", ".0002", "74999925", "75", "37500000", "75.0002", "37.4999", "18750000",
        "37499962.5", "37.5"}},
      {500000000,
       3,
       {"250000000", "250000000", "375000000", "1000000000", "500000000", "666666666.6667", "1000000000",
        "125000000", "333333333.3334", "500000000", "250000000"}},
      // R(10) halves the double of 74.6475, just below 37.32375.
      {75,
       1.9953_ext,
       {"24.9215", "75.3542", "100.3934", "74.6475", "75", "56.0296", "225.7083", "12.4608", "28.0148",
        "37.3237", "37.5"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllResistors(V(c.z), V(c.k)), c.r) << c.z << " " << c.k;
}

TEST(AttenuatorTest, ResistorOverflows) {
  const struct {
    Extended z, k;
    int first_failing;  // the first R(i) beyond the range, 0 for none
  } cases[] = {
      {1000000000, 1000000, 1},       // (K - 1) Z
      {1, 500000000000000, 3},        // Z K 2
      {50000000000, 1.0001_ext, 7},   // (K + 1) Z / (K - 1), the others still in range
      {0, 0, 6},                      // 0 / 0 once everything has been zeroed
      {922337203685477, 1.5_ext, 2},  // Z / (K - 1)
  };
  for (const auto& c : cases) {
    Resistors r{};
    int failing = 0;
    // Stops at the first error, as a failed R(i) leaves a zero in r that later ones could read.
    // With Z 50000000000 and K 1.0001, R(2) is 500000000000000 and fits, but R(7) comes to about
    // 1000050000000000.
    for (int i = 1; i <= kResistorCount && failing == 0; ++i) {
      const int code = ErrorCode([&] { r[i] = Resistor(i, V(c.z), V(c.k), r); });
      if (code != kNone) {
        EXPECT_EQ(code, err::kOverflow);
        failing = i;
      }
    }
    EXPECT_EQ(failing, c.first_failing) << c.z << " " << c.k;
  }
}

TEST(AttenuatorTest, WithoutLossSeriesResistorsAreShortAndShuntsOpen) {
  // Without loss K is 1, so a formula such as Z / (K - 1) would divide by zero; these values are
  // therefore fixed ones.
  for (int i = 1; i <= 10; ++i) {
    const bool shunt = i == 2 || i == 3 || i == 7;
    EXPECT_EQ(ResistorWithoutLoss(i), shunt ? kInfinity : Fixed4()) << i;
  }
  EXPECT_EQ(kInfinity.raw(), 999999999999990000);
}

TEST(AttenuatorTest, DecibelsAndRatio) {
  const struct {
    Extended k;
    const char* a;
  } decibels[] = {{10, "20"},       {100, "40"},
                  {2, "6.0206"},    {1.0001_ext, ".0009"},
                  {1000000, "120"}, {922337203685477, "299.2978"}};
  // Twenty times the decimal logarithm of K, rounded: 1.0001 gives about .00087, so .0009.
  for (const auto& c : decibels) EXPECT_EQ(Fixed4Text(Decibels(V(c.k))), c.a) << c.k;

  const struct {
    Extended a;
    const char* k;
  } ratios[] = {{0, "1"},
                {6, "1.9953"},
                {20, "10"},
                {40, "100"},
                {120, "1000000"},
                {.0009_ext, "1.0001"},
                {280, "100000000000000"}};
  // Ten to the power a / 20, rounded to four decimals, so 6 gives 1.9953 and not 2.
  for (const auto& c : ratios) EXPECT_EQ(Fixed4Text(Ratio(V(c.a))), c.k) << c.a;

  // Beyond four decimals' range, and beyond a double.
  EXPECT_EQ(ErrorCode([] { Ratio(V(300)); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { Ratio(V(100000)); }), err::kOverflow);
}

TEST(AttenuatorTest, ResistorTexts) {
  const struct {
    // In ten-thousandths: 299970000 is 29997, scaled to 29.997 and cut to four digits. One unit
    // above 10000000000000000 no number is shown any more.
    int64_t raw;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, ".0001"},
      {60606, "6.060"},  // cut, not rounded
      {9999999, "999.9"},
      {10000000, "1к"},
      {13333333, "1.333к"},
      {594000000, "59.4к"},
      {299970000, "29.99к"},
      {9999999999, "999.9к"},
      {10000000000, "1М"},
      {749999250000, "74.99М"},
      {9999999999999, "999.9М"},
      {10000000000000, "1Г"},
      {10000000000000000, "1000Г"},
      {9999999999999999, "1000Г"},  // 999.9999999999999 has sixteen digits: rounded to fifteen first
      {10000000000000001, "нет"},
      {kInfinity.raw(), "нет"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResistorText(Fixed4::FromRaw(c.raw)), c.text) << c.raw;
}

}  // namespace
}  // namespace kv::attenuator
