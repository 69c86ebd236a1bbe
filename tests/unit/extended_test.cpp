// The extended type against GNU MPFR at 64 bits with the 80-bit format's exponent range: every operation's
// result must be the correctly rounded one, bit for bit.
#include "base/extended.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kv {
namespace {

// An MPFR number of the format's precision and range; results are rounded and subnormalized like it.
class Reference {
 public:
  // The variable has the format's 64-bit precision, but its exponent range is MPFR's global
  // setting, so results match the format only while the range set by ExtendedTest is in force.
  Reference() { mpfr_init2(v_, 64); }
  ~Reference() { mpfr_clear(v_); }
  // An mpfr_t points to memory of its own; a member-wise copy would share it, and both destructors
  // would release it.
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;
  // MPFR functions write their result straight through this pointer; pass their return value to
  // Finish before calling Get.
  mpfr_ptr get() { return v_; }

  // NaN, infinities and zeros have no significand and exponent to scale, so they are set by kind;
  // other values are built from their magnitude and negated afterwards.
  void Set(Extended x) {
    if (x.IsNaN()) {
      mpfr_set_nan(v_);
    } else if (x.IsInfinite()) {
      mpfr_set_inf(v_, x.SignBit() ? -1 : 1);
    } else if (x.IsZero()) {
      mpfr_set_zero(v_, x.SignBit() ? -1 : 1);
    } else {
      // Bit 63 of the significand weighs 2^Exponent(), so the lowest bit weighs 2^(Exponent() -
      // 63): the value 1 is 2^63 * 2^-63.
      mpfr_set_uj_2exp(v_, x.Significand(), x.Exponent() - 63, MPFR_RNDN);  // exact
      if (x.SignBit()) mpfr_neg(v_, v_, MPFR_RNDN);
    }
  }
  // The MPFR value as an Extended (it is one of them after Finish).
  Extended Get() const {
    if (mpfr_nan_p(v_)) return Extended::NaN();
    // The sign is read before the kinds are told apart, since infinities and zeros carry one too.
    const bool negative = mpfr_signbit(v_) != 0;
    if (mpfr_inf_p(v_)) return Extended::Infinity(negative);
    if (mpfr_zero_p(v_)) return negative ? -Extended() : Extended();
    mpfr_t m;
    mpfr_init2(m, 64);
    const mpfr_exp_t e = mpfr_get_exp(v_);  // v = 0.1... * 2^e
    mpfr_abs(m, v_, MPFR_RNDN);
    // Scaling by 2^(64 - e) turns the magnitude into an integer from 2^63 to 2^64 - 1, which a
    // uint64_t holds exactly. For 1, e is 1, the integer is 2^63, and Round gets 2^63 with a
    // lowest bit of 2^-63.
    mpfr_mul_2si(m, m, 64 - e, MPFR_RNDN);
    const uint64_t significand = mpfr_get_uj(m, MPFR_RNDN);
    mpfr_clear(m);
    return Extended::Round(negative, significand, e - 64, false);
  }
  // Rounds the result of an MPFR operation with ternary value t into the format's range.
  void Finish(int t) { mpfr_subnormalize(v_, mpfr_check_range(v_, t, MPFR_RNDN), MPFR_RNDN); }

 private:
  mpfr_t v_;
};

// MPFR keeps its exponent range in global state, so the suite narrows it once and puts the old
// range back for other users of MPFR. A test that calls Reference::Finish has to belong to this
// fixture.
class ExtendedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_min_ = mpfr_get_emin();
    saved_max_ = mpfr_get_emax();
    mpfr_set_emin(-16444);  // the smallest subnormal, 2^-16445, is 0.1 * 2^-16444
    // MPFR counts exponents for a mantissa in [0.5, 1), one more than the usual count: values with
    // a leading bit of 2^16383 have the MPFR exponent 16384.
    mpfr_set_emax(16384);
  }
  static void TearDownTestSuite() {
    mpfr_set_emin(saved_min_);
    mpfr_set_emax(saved_max_);
  }
  static inline mpfr_exp_t saved_min_, saved_max_;
};

// Two NaNs count as the same whatever their bits. Signs are compared separately because == takes
// -0 and +0 as equal, and a lost sign of zero would pass unnoticed.
bool Same(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
  return a == b && a.SignBit() == b.SignBit();
}

std::string Show(Extended x) {
  if (x.IsNaN()) return "NaN";
  if (x.IsInfinite()) return x.SignBit() ? "-inf" : "+inf";
  if (x.IsZero()) return x.SignBit() ? "-0" : "+0";
  // The hexadecimal part is exact. The decimal in parentheses has passed through a double, so a
  // value beyond the double range reads there as inf or 0.
  char text[80];
  std::snprintf(text, sizeof text, "%s0x%016llxp%d (%.17g)", x.SignBit() ? "-" : "",
                static_cast<unsigned long long>(x.Significand()), x.Exponent() - 63, static_cast<double>(x));
  return text;
}

// A random finite value with a full 64-bit significand and a binary exponent in [low, high].
class RandomValues {
 public:
  // A fixed seed makes a failing value come back on the next run. Ranges are cut with % rather
  // than with the standard distributions, whose results differ between libraries.
  explicit RandomValues(uint64_t seed) : rng_(seed) {}
  Extended Next(int low, int high, bool any_sign = true) {
    // Setting the top bit fills all 64 bits, which makes e the exponent of the value itself. Near
    // -16445 Round then has to drop most of the significand, so subnormal operands arise too.
    const uint64_t significand = rng_() | (uint64_t{1} << 63);
    // The + 1 makes both ends possible: -40 to 40 is a remainder of 81, from 0 to 80.
    const int e = low + static_cast<int>(rng_() % static_cast<uint64_t>(high - low + 1));
    const bool negative = any_sign && (rng_() & 1) != 0;
    return Extended::Round(negative, significand, e - 63, false);
  }
  // A value with few significant bits, whose products and sums fall on ties.
  Extended Short(int bits, int low, int high) {
    // The shift keeps the top `bits` random bits and the OR sets the highest of them, so the
    // length is exact; `bits` must be from 1 to 64. Unlike in Next, e below is the exponent of the
    // lowest bit, not of the highest.
    const uint64_t m = (rng_() >> (64 - bits)) | (uint64_t{1} << (bits - 1));
    const int e = low + static_cast<int>(rng_() % static_cast<uint64_t>(high - low + 1));
    return Extended::Round((rng_() & 1) != 0, m, e, false);
  }
  uint64_t Bits() { return rng_(); }

 private:
  std::mt19937_64 rng_;
};

// The largest finite value, (2^64 - 1) * 2^16320: all significand bits set in the top binade.
Extended Max() {
  return Extended::Round(false, ~uint64_t{0}, 16383 - 63, false);
}
// One unit in the last place of the subnormal range: 2^(-16382 - 63).
Extended MinSubnormal() {
  return Extended::Round(false, 1, -16445, false);
}
Extended MinNormal() {
  return Extended::Round(false, 1, -16382, false);
}
// The positive value significand * 2^lsb, which lets a test place single bits: Bits(3, -65) is
// 2^-64 + 2^-65.
Extended Bits(uint64_t significand, int lsb) {
  return Extended::Round(false, significand, lsb, false);
}

using Binary = std::function<Extended(Extended, Extended)>;
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// The MPFR function takes its destination first and returns the ternary value, the sign of its
// rounding error, which Finish needs.
struct BinaryOperation {
  const char* name;
  Binary ours;
  MpfrBinary reference;
};

// The hard points: ties of every kind, carries into the next binade, the ends of the range.
std::vector<std::pair<Extended, Extended>> HardPairs() {
  const Extended all_ones = Bits(~uint64_t{0}, 0);  // 2^64 - 1
  const Extended half = 0.5;
  std::vector<std::pair<Extended, Extended>> pairs = {
      {all_ones, half},                                   // sum on a tie, rounds up to 2^64
      {Bits(0x8000000000000001u, 0), half},               // sum on a tie below an even neighbour
      {Bits(0x8000000000000001u, 0), 1.5},                // tie rounding up
      {all_ones, -half},                                  // difference exact
      {1, -Bits(1, -65)},                                 // 1 - 2^-65: just below 1
      {1, -Bits(1, -64)},                                 // 1 - 2^-64: exact
      {1, Bits(1, -64)},                                  // 1 + 2^-64: a tie, to 1
      {1, Bits(3, -65)},                                  // 1 + 3 * 2^-65 rounds to 1 + 2^-63
      {1, Bits(1, -200)},                                 // far below the last place
      {1, -Bits(1, -200)},                                // just below 1 after the borrow
      {1, Bits(0x8000000000000001u, -128)},               // 1 - (2^-65 + 2^-128): the borrow, to 1 - 2^-64
      {Bits(0xffffffffu, 0) * 1, Bits(0x100000001u, 0)},  // product 2^64 - 1: exact
      {Bits(0x100000001u, 0), Bits(0x100000001u, 0)},     // product 2^64 + 2^33 + 1: 65 bits, a tie
      {Bits(0x100000003u, 0), Bits(0x100000001u, 0)},
      {Max(), Max()},
      {Max(), 2},
      {Max(), -Max()},
      {Max(), Bits(1, 16319)},  // sum overflows after rounding
      {Max(), Bits(1, 16318)},  // sum: a tie, rounds to the even infinity
      {MinSubnormal(), MinSubnormal()},
      {MinSubnormal(), half},  // product a tie at the bottom: to 0
      {MinSubnormal(), 1.5},   // a tie: to 2 units
      {MinSubnormal(), 0.75},  // to 1 unit
      {MinNormal(), half},
      {MinNormal(), -MinSubnormal()},
      {MinNormal(), MinNormal()},
      {1, 3},
      {2, 3},
      {10, 3},
      {1, Bits(0xffffffffffffffffu, -64)},  // 1 / (1 - 2^-64)
      {0, 5},
      {-0.0, 0.0},
      {-0.0, -0.0},
      {5, 0},
      {0, 0},
      {Extended::Infinity(), Extended::Infinity(true)},
      {Extended::Infinity(), 0},
      {Extended::NaN(), 1},
      {3, -3},
  };
  return pairs;
}

TEST_F(ExtendedTest, ArithmeticIsCorrectlyRounded) {
  const std::vector<BinaryOperation> ops = {
      {"+", [](Extended a, Extended b) { return a + b; }, mpfr_add},
      {"-", [](Extended a, Extended b) { return a - b; }, mpfr_sub},
      {"*", [](Extended a, Extended b) { return a * b; }, mpfr_mul},
      {"/", [](Extended a, Extended b) { return a / b; }, mpfr_div},
  };
  // Each pair goes through all four operations, so one listed for its sum is also a product, a
  // difference and a quotient.
  std::vector<std::pair<Extended, Extended>> pairs = HardPairs();
  RandomValues random(20260101);
  for (int i = 0; i < 4000; ++i) {
    // The order in which the two draws are made is up to the compiler. That does no harm here,
    // since every result is checked against MPFR and not against stored numbers.
    pairs.emplace_back(random.Next(-40, 40), random.Next(-40, 40));
    // Close exponents: cancellation in differences, carries in sums.
    const Extended a = random.Next(0, 1);
    pairs.emplace_back(a, random.Next(-2, 2));
    // A product of two 33-bit numbers has 65 or 66 bits, one or two too many, so ties are
    // frequent.
    pairs.emplace_back(random.Short(33, -40, 40), random.Short(33, -40, 40));
    // Here 40 and 24 bits give a product of 63 or 64 bits, which must come out exact.
    pairs.emplace_back(random.Short(40, 0, 64), random.Short(24, -70, 0));
    // Over the full range products and quotients often overflow or underflow; the next two lines
    // crowd around the subnormal and the largest values.
    pairs.emplace_back(random.Next(-16445, 16383), random.Next(-16445, 16383));
    pairs.emplace_back(random.Next(-16445, -16300), random.Next(-70, 70));
    pairs.emplace_back(random.Next(16300, 16383), random.Next(-70, 70));
  }
  Reference a, b, r;
  for (const BinaryOperation& op : ops) {
    int failures = 0;
    for (const auto& [x, y] : pairs) {
      a.Set(x);
      b.Set(y);
      // A subnormal result is rounded twice, to 64 bits and then to fewer, and the ternary value
      // keeps this equal to one rounding. If the exact result lies a trace above 2.5 units, the
      // first step gives 2.5; without the ternary value the second would see a tie and go to 2
      // instead of 3.
      r.Finish(op.reference(r.get(), a.get(), b.get(), MPFR_RNDN));
      const Extended ours = op.ours(x, y);
      // The count goes up only for a mismatch, because && stops before it otherwise. The first
      // five are printed; the check after the loop reports the total.
      if (!Same(ours, r.Get()) && ++failures <= 5)
        ADD_FAILURE() << Show(x) << " " << op.name << " " << Show(y) << " = " << Show(ours)
                      << ", exactly rounded " << Show(r.Get());
    }
    EXPECT_EQ(failures, 0) << op.name;
  }
}

struct UnaryOperation {
  const char* name;
  std::function<Extended(Extended)> ours;
  int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  std::vector<std::pair<int, int>> exponent_ranges;  // random arguments with binary exponents in these
  // Set for the square root and the logarithms, where a negative argument gives just NaN and half
  // of the random values would test nothing more.
  bool positive_only = false;
  std::vector<Extended> hard;
};

// These wrappers give MPFR's rounding functions the signature of the table's reference column. The
// mode passed in is ignored: ties to even is fixed here, and truncation and floor have no mode.
int Rint(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) {
  return mpfr_rint(r, x, MPFR_RNDN);
}
int Trunc(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) {
  return mpfr_trunc(r, x);
}
int Floor(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t) {
  return mpfr_floor(r, x);
}

TEST_F(ExtendedTest, FunctionsAreCorrectlyRounded) {
  const Extended inf = Extended::Infinity();
  // Every function gets these, also outside its domain: the logarithm of -1 must be NaN on both
  // sides, and the square root of -0 must keep its sign.
  const std::vector<Extended> common = {
      0, -0.0, inf, -inf, Extended::NaN(), 1, -1, Max(), MinSubnormal(), MinNormal(), 0.5, 2};
  // The arguments of exp surround the ends of the range: ln(2^16384) is about 11356.52, so 11356.5
  // is finite and 11356.6 overflows. Half the smallest subnormal has the logarithm -11399.4985, so
  // -11399.5 falls just below it and gives 0. For sin, cos and tan the exponents up to 16383
  // demand a reduction by pi with thousands of its bits; the doubles near pi and pi/2 make the
  // reduced argument tiny.
  const std::vector<UnaryOperation> ops = {
      {"sqrt",
       Sqrt,
       mpfr_sqrt,
       {{-16445, 16383}, {-3, 3}},
       true,
       {4, 2, 3, Bits(0xfffffffffffffffeu, 0), Bits(0x100000001u, 0) * Bits(0x100000001u, 0), -4}},
      {"exp",
       Exp,
       mpfr_exp,
       {{-70, 13}, {-3, 3}},
       false,
       {11356.5, 11356.6, 11357, -11355, -11398, -11399.5, -11400, 1e-30, -1e-30, 88, 709.7, 1000, -745}},
      {"log",
       Log,
       mpfr_log,
       {{-16445, 16383}, {-1, 1}},
       true,
       {1, Bits(0xffffffffffffffffu, -64), Bits(0x8000000000000001u, -63), 10, 1e300, 1e-300, -1}},
      {"log10",
       Log10,
       mpfr_log10,
       {{-16445, 16383}, {-1, 10}},
       true,
       {10, 100, 1000, 1e15, 1e22, 1e-5, 0.1, 3, 6000, 1e300}},
      {"sin",
       Sin,
       mpfr_sin,
       {{-70, 10}, {-2, 2}, {10, 16383}},
       false,
       {1e22, 0x1p63, 1e300, 3.1415925025939941, 1.5707962512969971, 3.141592653589793, 710, 1e-10}},
      {"cos",
       Cos,
       mpfr_cos,
       {{-70, 10}, {-2, 2}, {10, 16383}},
       false,
       {1e22, 0x1p63, 1e300, 1.5707962512969971, 1.5707963267948966, 3.1415925025939941, 1e-10}},
      {"tan",
       Tan,
       mpfr_tan,
       {{-70, 10}, {-2, 2}, {10, 16383}},
       false,
       {1e22, 1.5707963267948966, 1.5707962512969971, 0.7853981633974483, 1e300, 1e-10}},
      {"atan",
       Atan,
       mpfr_atan,
       {{-70, 70}, {-3, 3}, {70, 16383}},
       false,
       {0.125, 0.0625, 0.1875, 1e-20, 1e20, 1.0000001, 0.9999999}},
      {"nearbyint",
       NearbyInt,
       Rint,
       {{-3, 70}},
       false,
       {0.5, 1.5, 2.5, -0.5, -2.5, 0.49999999999999994, 0x1p63}},
      {"trunc", kv::Trunc, Trunc, {{-3, 70}}, false, {0.5, -0.5, -1.5, 0x1p63}},
      {"floor", kv::Floor, Floor, {{-3, 70}}, false, {0.5, -0.5, -1.5, -1, 0x1p63}},
  };
  RandomValues random(42);
  Reference a, r;
  for (const UnaryOperation& op : ops) {
    std::vector<Extended> args = common;
    args.insert(args.end(), op.hard.begin(), op.hard.end());
    for (const auto& [low, high] : op.exponent_ranges)
      for (int i = 0; i < 3000; ++i) args.push_back(random.Next(low, high, !op.positive_only));
    int failures = 0;
    for (const Extended& x : args) {
      a.Set(x);
      r.Finish(op.reference(r.get(), a.get(), MPFR_RNDN));
      const Extended ours = op.ours(x);
      if (!Same(ours, r.Get()) && ++failures <= 5)
        ADD_FAILURE() << op.name << "(" << Show(x) << ") = " << Show(ours) << ", exactly rounded "
                      << Show(r.Get());
    }
    EXPECT_EQ(failures, 0) << op.name;
  }
}

// Besides random values this covers the special cases, such as NaN to the power 0, and exact
// results. An exact halfway point has to be recognized as such: computing an approximation with
// more digits does not settle to which side it rounds.
TEST_F(ExtendedTest, PowerIsCorrectlyRounded) {
  std::vector<std::pair<Extended, Extended>> pairs = {
      {2, 0.5},
      {10, 2},
      {10, -2},
      {10, 300},
      {2, 16383},
      {2, 16384},
      {2, -16445},
      {2, -16446},
      {3, 0.5},
      {-2, 3},
      {-2, 2},
      {-8, 1.0 / 3},
      {8, 0.25},  // an odd power of two: no exact root
      {2, 0.75},
      {0, -1},
      {-0.0, -3},
      {-0.0, 3},
      {0, 2},
      {1, Extended::Infinity()},
      {-1, Extended::Infinity()},
      {0.5, Extended::Infinity()},
      {Extended::Infinity(true), 3},
      {Extended::Infinity(true), -2},
      {7, 0},
      {Extended::NaN(), 0},
      // Exact results of 65 bits: halfway points, ties to even.
      {Bits(0x100000001u, 0), 2},
      {Bits(0x100000003u, 0), 2},
      {Bits(0x200003u, 0), 3},
      {Bits(0x100000001u, 0) * Bits(0x100000001u, 0), 1.5},  // (2^32 + 1)^3
      {Bits(0x10001u, 0) * Bits(0x10001u, 0) * Bits(0x10001u, 0) * Bits(0x10001u, 0), 1.25},
      {1e10, 0.5},
      {6, 0.5},
      {100, 1.5},
      {1.0001, 100000},
      {0.9999, -1e6},
      {1e300, 1e-300},
      {1.5, 27000},
      {1.5, 28000},
      {1.5, -28000},
      {1.000001, 7e9},
  };
  RandomValues random(7);
  for (int i = 0; i < 3000; ++i) {
    // The base is positive because a negative one with a fractional exponent gives just NaN.
    // Negative bases come two lines below, with whole exponents from 0 to 11, where the parity
    // decides the sign.
    pairs.emplace_back(random.Next(-60, 60, false), random.Next(-8, 4));
    pairs.emplace_back(random.Next(-3, 3, false), random.Next(-3, 8));
    pairs.emplace_back(random.Short(20, -10, 10) * (random.Bits() & 1 ? 1 : -1),
                       static_cast<double>(random.Bits() % 12));
  }
  Reference a, b, r;
  int failures = 0;
  for (const auto& [x, y] : pairs) {
    a.Set(x);
    b.Set(y);
    r.Finish(mpfr_pow(r.get(), a.get(), b.get(), MPFR_RNDN));
    const Extended ours = Pow(x, y);
    if (!Same(ours, r.Get()) && ++failures <= 5)
      ADD_FAILURE() << "pow(" << Show(x) << ", " << Show(y) << ") = " << Show(ours) << ", exactly rounded "
                    << Show(r.Get());
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(ExtendedTest, ConversionsRoundToNearestEven) {
  RandomValues random(99);
  // The last entries sit at the ends of double and float. 2^-1075 is half the smallest double and
  // goes to 0, while 3 * 2^-1076 is three quarters of it and goes up; 0x1ffffff * 2^103 is the tie
  // above the largest float and becomes infinity.
  std::vector<Extended> values = {0,
                                  -0.0,
                                  Extended::Infinity(),
                                  Extended::NaN(),
                                  Max(),
                                  MinSubnormal(),
                                  Bits(0x20000000000001u, 0) * 1,  // 2^53 + 1: a tie, to 2^53
                                  Bits(0x60000000000001u, -1),     // 2^53 + 1.5 ...: rounds up
                                  Bits(0x1fffffffffffffu, 971) * 1,
                                  Bits(0x3fffffffffffffu, 970),  // DBL_MAX, its tie
                                  Bits(1, -1075),
                                  Bits(3, -1076),
                                  Bits(1, -1076),
                                  Bits(1, -1024) * 3,
                                  Bits(0x1ffffffu, 103),
                                  Bits(1, -150),
                                  Bits(3, -150)};
  for (int i = 0; i < 5000; ++i) {
    // These exponents reach past both ends of double, and those of the next line past both ends of
    // float, so overflow, subnormals and underflow to 0 all occur.
    values.push_back(random.Next(-1100, 1100));
    values.push_back(random.Next(-160, 130));
  }
  Reference a;
  for (const Extended& x : values) {
    a.Set(x);
    const double d = mpfr_get_d(a.get(), MPFR_RNDN);
    const double ours = static_cast<double>(x);
    // Comparing the bits tells -0 from 0, which == would not; NaNs need to agree in kind only.
    EXPECT_TRUE((std::isnan(d) && std::isnan(ours)) ||
                std::bit_cast<uint64_t>(d) == std::bit_cast<uint64_t>(ours))
        << Show(x) << ": " << ours << " against " << d;
    // Both sides go from 64 bits to float directly. A way through double would round twice and
    // could turn a value near a tie the wrong way.
    const float f = mpfr_get_flt(a.get(), MPFR_RNDN);
    const float our_float = static_cast<float>(x);
    EXPECT_TRUE((std::isnan(f) && std::isnan(our_float)) ||
                std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(our_float))
        << Show(x) << ": " << our_float << " against " << f;
  }
  // Every double is held exactly, and comes back unchanged.
  for (double d : {DBL_MAX, -DBL_MIN, DBL_TRUE_MIN, 0.1, -1e-310, 1.0 / 3}) {
    EXPECT_EQ(static_cast<double>(Extended(d)), d);
    a.Set(Extended(d));
    EXPECT_EQ(mpfr_cmp_d(a.get(), d), 0) << d;
  }
  // The smallest int64_t is written as a difference because 9223372036854775808 does not fit the
  // type. Its magnitude, 2^63, and the largest uint64_t below check the integer conversions at
  // their limits.
  EXPECT_EQ(Extended(int64_t{-9223372036854775807 - 1}).ToInt64(), int64_t{-9223372036854775807 - 1});
  EXPECT_EQ(Extended(uint64_t{18446744073709551615u}), Bits(~uint64_t{0}, 0));
  EXPECT_EQ(Extended(-7).ToInt64(), -7);
}

// A digest of the bits of many results, the same on every machine and compiler (x86-64 with GCC and Clang,
// WebAssembly): a change of any result, or a machine that computes one differently, shows here.
TEST(ExtendedDigest, SameBitsOnEveryMachine) {
  // The digest depends on this seed, on the order of the draws and on the order of the results, so
  // changing any of them calls for a new expected value.
  uint64_t seed = 12345;
  const auto next = [&seed] {  // splitmix64: the same numbers everywhere, unlike the standard engines' uses
    uint64_t z = (seed += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  };
  const auto random = [&next](int low, int high) {
    // The three draws stand in separate statements to fix their order; as arguments of one call
    // they could be made in a different order by another compiler.
    const int e = low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
    const bool negative = (next() & 1) != 0;
    const uint64_t significand = next() | (uint64_t{1} << 63);
    return Extended::Round(negative, significand, e - 63, false);
  };
  uint64_t digest = 1469598103934665603u;  // FNV-1a over the significand, the exponent and the kind
  const auto put = [&digest](Extended x) {
    const uint64_t words[3] = {
        x.Significand(), static_cast<uint64_t>(static_cast<int64_t>(x.Exponent())),
        static_cast<uint64_t>(x.SignBit() * 2 + x.IsNaN() * 4 + x.IsInfinite() * 8 + x.IsZero() * 16)};
    for (uint64_t w : words) {
      // The bytes are taken by shifts, lowest first, so the byte order of the machine does not
      // enter the digest.
      for (int i = 0; i < 8; ++i) {
        digest ^= (w >> (8 * i)) & 0xff;
        digest *= 1099511628211u;
      }
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const Extended a = random(-80, 80);
    const Extended b = random(-80, 80);
    const Extended c = random(-4, 4);
    const Extended y = random(-3, 5);
    // A braced list is evaluated from left to right, so the 17 results of a round enter the digest
    // in the order written. Abs keeps negative arguments from turning the roots, logarithms and
    // powers into NaN.
    for (Extended r : {a + b, a - b, a * b, a / b, Sqrt(Abs(a)), Exp(c), Log(Abs(a)), Log10(Abs(a)),
                       Pow(Abs(c), y), Sin(a), Cos(c), Tan(a), Atan(a), Extended(static_cast<double>(a * b)),
                       Extended(static_cast<float>(a)), NearbyInt(c * 1000), Floor(c * 100)})
      put(r);
  }
  // A mismatch tells that some bit changed, not which one; the comparisons with MPFR above can
  // narrow it down.
  EXPECT_EQ(digest, 0xd2604a5a85606bc4u);
}

TEST_F(ExtendedTest, ComparesAsNumbers) {
  EXPECT_TRUE(Extended(-0.0) == Extended(0));
  EXPECT_TRUE(Extended(-1) < Extended(-0.5));
  EXPECT_TRUE(Extended(1) < Extended::Infinity());
  EXPECT_TRUE(Bits(0x8000000000000001u, -63) > 1);
  EXPECT_FALSE(Extended::NaN() == Extended::NaN());
  // NaN is unordered, so <= must be false as well; it cannot be computed as the negation of >.
  EXPECT_FALSE(Extended::NaN() < 1 || Extended::NaN() > 1 || Extended::NaN() <= 1);
  // Constants are made at compile time.
  static_assert(Extended(3.1415925f) / 2 * 2 == Extended(3.1415925f));
  // 1 + 2^-64 lies halfway between 1 and 1 + 2^-63 and goes to the even 1. Being a static_assert,
  // it also requires the addition to work in constant expressions, or the build stops.
  static_assert(Extended(1) + Extended(0x1p-64) == 1);
}

}  // namespace
}  // namespace kv
