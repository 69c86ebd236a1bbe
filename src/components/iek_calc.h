// The formula of the shielded coil: how much a non-magnetic screen lowers the inductance of a coil.
#pragma once

#include "base/extended.h"

namespace kv::iek {

// L = L0 (1 - (d / D)^3) (1 - (l / 2h)^2): the inductance inside the screen from the coil's diameter d,
// length l and inductance l0 without it, and the screen's diameter D and length h (lengths in one unit,
// D and h not 0). The powers are double-precision values, the rest keeps extended precision.
// RunError(kOverflow) for a power beyond the double range.
Extended ShieldedInductance(double d, double l, double l0, double screen_d, double screen_h);

}  // namespace kv::iek
