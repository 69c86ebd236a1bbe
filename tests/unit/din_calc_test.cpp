#include "math/din_calc.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "base/numbers.h"

namespace kv::din {
namespace {

struct Texts {
  std::string ratio{}, decibels{}, nepers{};  // all empty when the fields are emptied
  bool beep = false;
  bool operator==(const Texts&) const = default;
};

void PrintTo(const Texts& t, std::ostream* os) {
  *os << "{" << t.ratio << ", " << t.decibels << ", " << t.nepers << (t.beep ? ", beep}" : "}");
}

Texts Shown(const Conversion& c) {
  if (c.outcome != Outcome::kShown) return {.beep = c.outcome == Outcome::kBeep};
  return {NumberText(c.ratio), NumberText(c.decibels), NumberText(c.nepers)};
}

enum class From { kRatio, kDecibels, kNepers };

Conversion Convert(From from, double x, int k) {
  switch (from) {
    case From::kRatio:
      return FromRatio(x, k);
    case From::kDecibels:
      return FromDecibels(x, k);
    case From::kNepers:
      return FromNepers(x, k);
  }
  return {};
}

TEST(DinCalcTest, Conversions) {
  const struct {
    From from;
    double x;
    int k;
    Texts texts;
  } cases[] = {
      {From::kRatio, 2, kVoltages, {"2", "6.0206", ".693147180559945"}},
      {From::kRatio, 2, kPowers, {"2", "3.0103", ".346573590279973"}},
      {From::kRatio, 10, kVoltages, {"10", "20", "2.30258509299405"}},
      {From::kRatio, 1e300, kVoltages, {"1D+300", "6000.0001", "690.775527898214"}},
      // A ratio below the smallest normal double keeps the digits of the double it reads as.
      {From::kRatio, 1e-310, kVoltages, {"9.99999999999997D-311", "-6200.0001", "-713.801378828154"}},
      {From::kRatio, 1e-310, kPowers, {"9.99999999999997D-311", "-3100.0001", "-356.900689414077"}},
      {From::kRatio, 5e-324, kVoltages, {"4.94065645841247D-324", "-6466.1245", "-744.440071921381"}},
      {From::kRatio, std::nextafter(1e300, 1e301), kVoltages, {.beep = true}},
      {From::kRatio, 1e301, kPowers, {.beep = true}},
      {From::kRatio, 0, kVoltages, {.beep = true}},
      {From::kRatio, -5, kVoltages, {.beep = true}},
      // The product nepers * 20 is kept at the 64-bit mantissa before the exponential.
      {From::kNepers, 74.807668, kVoltages, {"3.08004751615811D+32", "649.7712", "74.807668"}},
      {From::kNepers, 511.35403, kVoltages, {"1.19738421335827D+222", "4441.5648", "511.35403"}},
      {From::kNepers, -230.3142, kVoltages, {"9.45831635814818D-101", "-2000.4838", "-230.3142"}},
      {From::kNepers, 1, kPowers, {"7.38905609893065", "8.6859", "1"}},
      {From::kNepers, 691, kVoltages, {"1.25166179173277D+300", "6001.9499", "691"}},
      {From::kNepers, -691.0000001, kVoltages, {}},
      {From::kNepers, 354, kPowers, {"3.02338314427606D+307", "3074.805", "354"}},
      {From::kNepers, -360, kPowers, {"2.03223080241836D-313", "-3126.9203", "-360"}},
      {From::kNepers, 355, kPowers, {}},
      {From::kNepers, -690, kPowers, {}},
      {From::kDecibels, 20, kPowers, {"100", "20", "2.30258509299405"}},
      {From::kDecibels, 6.02, kVoltages, {"1.99986186963274", "6.02", ".693078112991208"}},
      {From::kDecibels, 6000, kVoltages, {"1D+300", "6000", "690.775527898214"}},
      {From::kDecibels, -6000, kVoltages, {"1D-300", "-6000", "-690.775527898214"}},
      {From::kDecibels, 6000.0001, kVoltages, {}},
      {From::kDecibels, 3082, kPowers, {"1.58489319246111D+308", "3082", "354.828362830382"}},
      {From::kDecibels, -3101, kPowers, {"7.94328234724267D-311", "-3101", "-357.015818668727"}},
      {From::kDecibels, 3083, kPowers, {}},
      // Near the smallest subnormal double only a few bits of the ratio remain: nepers follow the ratio
      // kept, not the decibels typed. Below about -3236.1 dB (-372.6 Np) the ratio of powers is 0.
      {From::kDecibels, -3233, kPowers, {"4.94065645841247D-324", "-3233", "-372.220035960691"}},
      {From::kDecibels, -3234, kPowers, {"4.94065645841247D-324", "-3234", "-372.220035960691"}},
      {From::kNepers, -372, kPowers, {"9.88131291682493D-324", "-3231.151", "-372"}},
      {From::kNepers, -373, kPowers, {}},
      {From::kDecibels, -3240, kPowers, {}},
      {From::kDecibels, -6000, kPowers, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(Convert(c.from, c.x, c.k)), c.texts)
        << static_cast<int>(c.from) << " " << c.x << " k=" << c.k;
}

// ---- A reference in quadruple precision ----
// The model: every intermediate result keeps at least the 64-bit mantissa; a value is rounded to a double
// where it is kept, and decibels from nepers to four decimals. The quotient decibels / k is itself a
// 64-bit-mantissa value, so the reference rounds it so before the power.

// A number of the 113 bits of IEEE quadruple precision, every operation rounded to nearest (GNU MPFR:
// the same on every machine, where a quadruple type is not).
class Quad {
 public:
  static constexpr mpfr_prec_t kBits = 113;
  Quad(double x) {  // implicit, as a double converts to a quadruple type
    mpfr_init2(v_, kBits);
    mpfr_set_d(v_, x, MPFR_RNDN);
  }
  Quad(const Quad& q) {
    mpfr_init2(v_, kBits);
    mpfr_set(v_, q.v_, MPFR_RNDN);
  }
  Quad& operator=(const Quad& q) {
    mpfr_set(v_, q.v_, MPFR_RNDN);
    return *this;
  }
  ~Quad() { mpfr_clear(v_); }
  explicit operator double() const { return mpfr_get_d(v_, MPFR_RNDN); }

  friend Quad operator*(const Quad& a, const Quad& b) { return Apply(mpfr_mul, a, b); }
  friend Quad operator/(const Quad& a, const Quad& b) { return Apply(mpfr_div, a, b); }
  friend Quad Exp(const Quad& a) { return Apply(mpfr_exp, a); }
  friend Quad Log(const Quad& a) { return Apply(mpfr_log, a); }
  friend Quad Pow(const Quad& a, const Quad& b) { return Apply(mpfr_pow, a, b); }
  friend Quad Rint(const Quad& a) { return Apply(mpfr_rint, a); }  // ties to even
  // Rounded to the 64-bit mantissa (a normal value within the extended range).
  friend Quad ToExtendedPrecision(const Quad& a) {
    Quad r = a;
    mpfr_prec_round(r.v_, 64, MPFR_RNDN);
    mpfr_prec_round(r.v_, kBits, MPFR_RNDN);  // exact
    return r;
  }

 private:
  template <typename Op, typename... Q>
  static Quad Apply(Op op, const Q&... args) {
    Quad r = 0.0;
    op(r.v_, args.v_..., MPFR_RNDN);
    return r;
  }
  mpfr_t v_;
};

constexpr int kReferenceK[] = {kVoltages, kPowers};

Quad Log10E() {
  return Quad(0.4342945f);
}

double Round4Ref(const Quad& v) {
  return static_cast<double>(Rint(v * 10000) / 10000);
}

Texts ReferenceFromNepers(double nepers, int k) {
  const double ratio = static_cast<double>(Exp(Quad(nepers) * 20 / k));
  if (!(ratio > 0) || std::isinf(ratio) || std::fabs(nepers) > 691) return {};
  return {NumberText(ratio), NumberText(Round4Ref(Log10E() * nepers * 20)), NumberText(nepers)};
}

Texts ReferenceFromDecibels(double decibels, int k) {
  const Quad exponent = ToExtendedPrecision(Quad(decibels) / k);
  const double ratio = static_cast<double>(Pow(10, exponent));
  if (!(ratio > 0) || std::isinf(ratio) || std::fabs(decibels) > 6000) return {};
  const double nepers = static_cast<double>(Log(Quad(ratio)) * k / 20);
  return {NumberText(ratio), NumberText(decibels), NumberText(nepers)};
}

Texts ReferenceFromRatio(double ratio, int k) {
  const double nepers = static_cast<double>(Log(Quad(ratio)) * k / 20);
  return {NumberText(ratio), NumberText(Round4Ref(Log10E() * nepers * 20)), NumberText(nepers)};
}

// A number as a user types it: `decimals` places, read back as the double a field gives.
double Typed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return ReadNumber(text);
}

TEST(DinCalcTest, AgreesWithAQuadruplePrecisionReferenceToTheLastDigit) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> nepers(-691, 691), decibels(-6000, 6000), log_ratio(-323, 300),
      mantissa(1, 10);
  int shown = 0;
  for (int i = 0; i < 300; ++i) {
    const int k = kReferenceK[i % 2];
    const double np = Typed(nepers(random), 6);
    const Texts np_ref = ReferenceFromNepers(np, k);
    EXPECT_EQ(Shown(FromNepers(np, k)), np_ref) << "nepers " << np << " k=" << k;

    const double db = Typed(decibels(random), 5);
    const Texts db_ref = ReferenceFromDecibels(db, k);
    EXPECT_EQ(Shown(FromDecibels(db, k)), db_ref) << "decibels " << db << " k=" << k;

    char text[64];
    // The exponent is drawn first, the mantissa second: sequenced, so the same on every processor.
    const int exponent = static_cast<int>(log_ratio(random));
    std::snprintf(text, sizeof text, "%.14fe%d", mantissa(random), exponent);
    const double ratio = ReadNumber(text);
    EXPECT_EQ(Shown(FromRatio(ratio, k)), ReferenceFromRatio(ratio, k)) << "ratio " << text << " k=" << k;

    shown += !np_ref.ratio.empty() + !db_ref.ratio.empty();
  }
  // Most values are within the range of a double.
  EXPECT_GT(shown, 450);
}

}  // namespace
}  // namespace kv::din
