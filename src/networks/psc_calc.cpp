#include "networks/psc_calc.h"

#include <cmath>

#include "base/power.h"

namespace kv::psc {

namespace {

// 20 log10(x) is 20 ln(x) times this single-precision log10(e).
constexpr Extended kLog10e = 0.4342945f;
static_assert(kLog10e == 0.4342944920063019);

// x^0.5 as a power, rounded to a double.
double Root(Extended x) {
  return static_cast<double>(Power(x, 0.5));
}

}  // namespace

Pad DesignPad(double a, double b) {
  Pad pad;
  pad.z1 = ToFixed4(a);
  pad.z2 = ToFixed4(b);
  const Extended z1 = ToExtended(pad.z1), z2 = ToExtended(pad.z2);
  const double q = static_cast<double>(Divide(z1, z2));
  const double p = static_cast<double>(1 - Divide(z2, z1));
  pad.amin = ToFixed4(Log(Extended(Root(q)) + Root(q - Extended(1.0))) * kLog10e * 20);
  const double root_p = Root(p);
  pad.r1 = ToFixed4(z1 * root_p);
  pad.r2 = ToFixed4(Divide(z2, root_p));
  return pad;
}

}  // namespace kv::psc
