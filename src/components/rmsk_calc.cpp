#include "components/rmsk_calc.h"

#include "math/power.h"

namespace kv::rmsk {

namespace {

constexpr long double kFactor = 0.08f;

}  // namespace

Fixed4 Inductance(double d, double b, double t, double n) {
  // The squares are double-precision powers.
  const double d2 = static_cast<double>(Power(d, 2)), n2 = static_cast<double>(Power(n, 2));
  const Fixed4 numerator = ToFixed4(static_cast<long double>(d2) * n2 * kFactor);
  const Fixed4 denominator = ToFixed4(static_cast<long double>(d) * 3 + b * 9.0L + t * 10.0L);
  if (denominator <= Fixed4()) return Fixed4();
  return ToFixed4(ToLongDouble(numerator) / ToLongDouble(denominator));
}

}  // namespace kv::rmsk
