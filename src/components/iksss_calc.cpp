#include "components/iksss_calc.h"

#include "base/power.h"

namespace kv::iksss {

namespace {

// Single-precision pi.
constexpr Extended kPi = 3.1415925f;
static_assert(kPi == 3.1415925025939941);
// The initial permeability of the steel, as the current-dependent formula holds it.
constexpr double kInitialPermeability = 449.99998807907104;

}  // namespace

Fixed4 Permeability(double ampere_turns) {
  return ToFixed4(2000 * Extended(ampere_turns) + kInitialPermeability);
}

std::optional<Extended> Inductance(double turns, double path, double permeability, double section) {
  const Extended n = turns;
  const float x = ToSingle(4 * kPi * n * n * Power(10, -9));
  const Extended mu_s = Extended(permeability) * section;
  float y = 0;
  if (mu_s > 0) y = ToSingle(path / mu_s);
  if (!(y > 0)) return std::nullopt;
  return Extended(x) / y;
}

}  // namespace kv::iksss
