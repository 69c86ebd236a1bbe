#include "networks/prk_calc.h"

#include <cmath>
#include <limits>

#include "base/power.h"

namespace kv::prk {

namespace {

// Single-precision pi and the single-precision 2 beside it; their product is exact.
constexpr Extended kTwoPi = 2.0f * 3.1415925f;
static_assert(kTwoPi == 6.2831850051879883);

constexpr Extended kInf = Extended::Infinity();

// A four-decimal quantity that may be infinite.
struct Quantity {
  Fixed4 value;
  bool infinite = false;

  // Four decimals of x; an infinite x stays infinite.
  static Quantity Of(Extended x) {
    if (IsInfinite(x) && x > 0) return {Fixed4(), true};
    return {Fixed4::FromDouble(x)};
  }
  Extended Value() const { return infinite ? kInf : value.ToExtended(); }
  bool Positive() const { return infinite || value > Fixed4(); }
  std::string Text(Extended unit = 1) const {
    return infinite ? std::string(kInfinity) : Fixed4Text(Fixed4::FromDouble(value.ToExtended() / unit));
  }
};

// a / b for a quotient that is positive where it is taken: infinite over finite is infinite, finite over
// infinite is 0.
Extended Quotient(Extended a, Extended b) {
  if (IsInfinite(a) || IsInfinite(b)) return a / b;
  return Divide(a, b);
}

}  // namespace

double Henries(double microhenries) {
  return static_cast<double>(microhenries / Extended(1000000.0));
}

double Farads(double picofarads) {
  return static_cast<double>(picofarads / Extended(1000000000000.0));
}

double Reciprocal(double x) {
  if (x <= 0) return std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return 0;
  return static_cast<double>(Divide(1, x));
}

std::string CoilConductanceText(double siemens) {
  return Fixed4Text(siemens * Extended(1000.0));
}

std::string CapacitorConductanceText(double siemens) {
  return NumberText(static_cast<double>(siemens * Extended(1000.0)));
}

void Parameters(const Circuit& circuit, const std::function<void(Result, const std::string&)>& show) {
  const Extended l = circuit.l, c = circuit.c;
  const Quantity f0 = Quantity::Of(Divide(1, Power(l * c, 0.5) * kTwoPi));
  show(kFrequency, f0.Text(1000000));
  // The damping rate: an infinite loss in either branch makes it infinite.
  const Quantity d = Quantity::Of(circuit.rl / l + circuit.gc / c);
  const Quantity bw = Quantity::Of(d.Value() / kTwoPi);
  show(kBandwidth, bw.Text(1000));
  show(kQuality,
       bw.Positive() ? Quantity::Of(Quotient(f0.Value(), bw.Value())).Text() : std::string(kInfinity));
  // A frequency below four decimals' resolution leaves the damping unbounded, as Q is for no bandwidth.
  show(kDamping,
       f0.Positive() ? Quantity::Of(Quotient(bw.Value(), f0.Value())).Text() : std::string(kInfinity));
  show(kSeriesResistance, Quantity::Of(d.Value() * l).Text());
  // The test of D × C is in double precision; the reciprocal keeps the extended product.
  const Extended dc = d.Value() * c;
  show(kParallelResistance,
       static_cast<double>(dc) > 0 ? Quantity::Of(Quotient(1, dc)).Text() : std::string(kInfinity));
}

}  // namespace kv::prk
