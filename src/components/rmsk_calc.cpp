/*
 * Divides 0.08·d²·n² by 3d + 9b + 10t, both first brought to four decimals.
 */
#include "components/rmsk_calc.h"

#include "base/power.h"

namespace kv::rmsk {

namespace {

constexpr Extended kFactor = 0.08f;

}  // namespace

Fixed4 Inductance(double d, double b, double t, double n) {
  // The squares are double-precision powers.
  const double d2 = static_cast<double>(Power(d, 2)), n2 = static_cast<double>(Power(n, 2));
  const Fixed4 numerator = ToFixed4(Extended(d2) * n2 * kFactor);
  const Fixed4 denominator = ToFixed4(Extended(d) * 3 + b * Extended(9.0) + t * Extended(10.0));
  // Tested after rounding: a sum such as 0.00001 has become zero and gives 0 here, not a division
  // by zero.
  if (denominator <= Fixed4()) return Fixed4();
  return ToFixed4(ToExtended(numerator) / ToExtended(denominator));
}

}  // namespace kv::rmsk
