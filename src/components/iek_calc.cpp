/*
 * Scales l0 by two reduction factors: with d half of screen_d and l equal to screen_h, 0.875 *
 * 0.75 = 0.65625 of it remains.
 */
#include "components/iek_calc.h"

#include "base/power.h"

namespace kv::iek {

Extended ShieldedInductance(double d, double l, double l0, double screen_d, double screen_h) {
  const double across = static_cast<double>(Power(d / Extended(screen_d), 3));
  const double along = static_cast<double>(Power(l / (Extended(2.0) * screen_h), 2));
  return l0 * (Extended(1.0) - across) * (Extended(1.0) - along);
}

}  // namespace kv::iek
