// The two ways of converting doubles to and from decimal texts give the same: the C library's is the one
// the page's build uses, where the C++ library has no floating-point <charconv>.
#include "base/exact_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kv::testing {
namespace {

// Doubles of every kind: edge values, and bit patterns spread over the whole range.
std::vector<double> Doubles() {
  using L = std::numeric_limits<double>;
  std::vector<double> v = {0.0,
                           L::denorm_min(),
                           L::min() - L::denorm_min(),
                           L::min(),
                           L::max(),
                           0.1,
                           1.0 / 3,
                           1e23,
                           5e-324,
                           0.5,
                           1.5,
                           2.5,
                           9007199254740993.0,
                           1e-310,
                           123456.789,
                           3.1415925025939941,
                           1e300};
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const uint64_t bits = state & 0x7FFFFFFFFFFFFFFFu;  // positive
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) v.push_back(d);
  }
  return v;
}

std::string Digits(double x, int places, bool by_printf) {
  char buf[800];
  const char* end = by_printf ? exact::ScientificDigitsByPrintf(x, places, buf, buf + sizeof buf)
                              : exact::ScientificDigits(x, places, buf, buf + sizeof buf);
  return std::string(static_cast<const char*>(buf), end);
}

TEST(ExactDecimal, PrintfWritesTheDigitsCharconvWrites) {
  for (double x : Doubles()) {
    for (int places : {780, 16, 3}) {
      ASSERT_EQ(Digits(x, places, true), Digits(x, places, false)) << x << " at " << places;
    }
  }
}

TEST(ExactDecimal, StrtodReadsWhatCharconvReads) {
  std::vector<std::string> texts = {
      // Exactly between 1 and the next double: ties to even; just above it: up.
      "1.00000000000000011102230246251565404236316680908203125e0",
      "1.00000000000000011102230246251565404236316680908203126e0",
      // Beyond the doubles, and the last ones within them.
      "1e400",
      "1.8e308",
      "1.7976931348623157e308",
      "1e-400",
      "2e-324",
      "3e-324",
      "4.9e-324",
      "2.2250738585072011e-308",
  };
  for (double x : Doubles()) texts.push_back(Digits(x, 16, false));
  for (const std::string& text : texts) {
    double by_strtod = -1, by_charconv = -1;
    const bool in_strtod = exact::ParseDoubleByStrtod(text, by_strtod);
    const bool in_charconv = exact::ParseDouble(text, by_charconv);
    ASSERT_EQ(in_strtod, in_charconv) << text;
    if (in_charconv) {
      ASSERT_EQ(by_strtod, by_charconv) << text;
    }
  }
  double value = 0;
  EXPECT_FALSE(exact::ParseDoubleByStrtod("1e400", value));
  EXPECT_FALSE(exact::ParseDoubleByStrtod("1e-400", value));
  EXPECT_TRUE(exact::ParseDoubleByStrtod("4.9e-324", value));
  EXPECT_EQ(value, std::numeric_limits<double>::denorm_min());
}

}  // namespace
}  // namespace kv::testing
