/*
 * Checks Power and Divide for their values and for the run errors they raise. Arguments and
 * results are Extended, but a double's range decides: a result too large for it is an error, one
 * too small is not.
 */
#include "base/power.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "base/numbers.h"
#include "support/extended_literal.h"
#include "support/run_error.h"

namespace kv {
namespace {

using testing::ErrorCode;
constexpr int kNone = testing::kNoError;

TEST(PowerTest, Values) {
  const struct {
    Extended x, n, value;
  } cases[] = {
      {2, 10, 1024},
      {2, 0.5_ext, Sqrt(2.0_ext)},
      {10, 20, 1e20_ext},
      {4, -0.5_ext, 0.5_ext},
      {7, 0, 1},
      {0, 0, 1},
      {-5, 0, 1},
      {0, 3, 0},
      {0, 0.5_ext, 0},
      {-8, 3, -512},
      {-8, 2, 64},
      {-2, -1, -0.5_ext},
      {-2, -2, 0.25_ext},
      {1, 1e300_ext, 1},
      {0.5_ext, 1e300_ext, 0},   // too small for a double is 0, not an error
      {10, -400, 1e-400_ext},    // likewise once stored as a double
      {-0.5_ext, 1e300_ext, 0},  // so large a double is whole and even
  };
  for (const auto& c : cases) {
    Extended r = Power(c.x, c.n);
    // Both sides are narrowed to double first, so 1e-400 compares as 0.
    EXPECT_EQ(static_cast<double>(r), static_cast<double>(c.value)) << c.x << " ^ " << c.n;
  }
}

TEST(PowerTest, Errors) {
  const struct {
    // A negative base needs a whole exponent, so -8 to 1/3 is refused although a real root exists.
    // DBL_MAX to the power 1 is just within range.
    Extended x, n;
    int code;
  } cases[] = {
      {0, -1, err::kIllegalFunctionCall},
      {0, -0.5_ext, err::kIllegalFunctionCall},
      {-8, 0.5_ext, err::kIllegalFunctionCall},
      {-8, 1.0_ext / 3, err::kIllegalFunctionCall},
      {10, 400, err::kOverflow},
      {-10, 309, err::kOverflow},
      {2, 1e9_ext, err::kOverflow},
      {0.1_ext, -400, err::kOverflow},
      {DBL_MAX, 1, kNone},
      {DBL_MAX, 2, err::kOverflow},
      {INFINITY, 1, err::kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorCode([&] { Power(c.x, c.n); }), c.code) << c.x << " ^ " << c.n;
}

TEST(DivideTest, QuotientsAndErrors) {
  EXPECT_EQ(Divide(6, 3), 2);
  EXPECT_EQ(Divide(1, -4), -0.25_ext);
  EXPECT_EQ(ErrorCode([] { Divide(1, 0); }), err::kDivisionByZero);
  // Zero by zero counts as overflow, unlike 1 by 0.
  EXPECT_EQ(ErrorCode([] { Divide(0, 0); }), err::kOverflow);
  // The quotient 1e320 is beyond a double's range, while 1e-330 below just vanishes.
  EXPECT_EQ(ErrorCode([] { Divide(1, 1e-320_ext); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { Divide(1e-320_ext, 1e10_ext); }), kNone);
}

}  // namespace
}  // namespace kv
