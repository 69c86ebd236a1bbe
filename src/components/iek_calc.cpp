#include "components/iek_calc.h"

#include "math/power.h"

namespace kv::iek {

long double ShieldedInductance(double d, double l, double l0, double screen_d, double screen_h) {
  const double across = static_cast<double>(Power(d / static_cast<long double>(screen_d), 3));
  const double along = static_cast<double>(Power(l / (2.0L * screen_h), 2));
  return l0 * (1.0L - across) * (1.0L - along);
}

}  // namespace kv::iek
