#include "math/power.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "base/numbers.h"
#include "support/run_error.h"

namespace kv {
namespace {

using testing::ErrorCode;
constexpr int kNone = testing::kNoError;

TEST(PowerTest, Values) {
  const struct {
    long double x, n, value;
  } cases[] = {
      {2, 10, 1024},       {2, 0.5L, std::sqrt(2.0L)},
      {10, 20, 1e20L},     {4, -0.5L, 0.5L},
      {7, 0, 1},           {0, 0, 1},
      {-5, 0, 1},          {0, 3, 0},
      {0, 0.5L, 0},        {-8, 3, -512},
      {-8, 2, 64},         {-2, -1, -0.5L},
      {-2, -2, 0.25L},     {1, 1e300L, 1},
      {0.5L, 1e300L, 0},    // too small for a double is 0, not an error
      {10, -400, 1e-400L},  // likewise once stored as a double
      {-0.5L, 1e300L, 0},   // so large a double is whole and even
  };
  for (const auto& c : cases) {
    long double r = Power(c.x, c.n);
    EXPECT_EQ(static_cast<double>(r), static_cast<double>(c.value)) << c.x << " ^ " << c.n;
  }
}

TEST(PowerTest, Errors) {
  const struct {
    long double x, n;
    int code;
  } cases[] = {
      {0, -1, err::kIllegalFunctionCall},
      {0, -0.5L, err::kIllegalFunctionCall},
      {-8, 0.5L, err::kIllegalFunctionCall},
      {-8, 1.0L / 3, err::kIllegalFunctionCall},
      {10, 400, err::kOverflow},
      {-10, 309, err::kOverflow},
      {2, 1e9L, err::kOverflow},
      {0.1L, -400, err::kOverflow},
      {DBL_MAX, 1, kNone},
      {DBL_MAX, 2, err::kOverflow},
      {INFINITY, 1, err::kOverflow},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorCode([&] { Power(c.x, c.n); }), c.code) << c.x << " ^ " << c.n;
}

TEST(DivideTest, QuotientsAndErrors) {
  EXPECT_EQ(Divide(6, 3), 2);
  EXPECT_EQ(Divide(1, -4), -0.25L);
  EXPECT_EQ(ErrorCode([] { Divide(1, 0); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorCode([] { Divide(0, 0); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { Divide(1, 1e-320L); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { Divide(1e-320L, 1e10L); }), kNone);
}

}  // namespace
}  // namespace kv
