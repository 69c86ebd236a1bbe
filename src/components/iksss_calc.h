// The formulas of the iron-core coil: L = 4π·10⁻⁹ · μ · N² · S / l, with the permeability either a
// constant or following from the alternating ampere-turns per centimetre.
#pragma once

#include <optional>

#include "base/numbers.h"

namespace kv::iksss {

// The most ampere-turns per centimetre the current-dependent permeability holds for.
inline constexpr double kMaxAmpereTurns = 0.5;

// μ = 2000 · aw + μ0 for aw ampere-turns per centimetre, to four decimals.
Fixed4 Permeability(double ampere_turns);

// L = X / Y with X = 4π·N²·10⁻⁹ and Y = l / (μ·S), both in single precision, for the turns N, the
// magnetic path l, the permeability μ and the cross-section S. None without a positive Y.
// RunError(kOverflow) for X or Y beyond single precision.
std::optional<Extended> Inductance(double turns, double path, double permeability, double section);

}  // namespace kv::iksss
