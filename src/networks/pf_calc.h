// The formulas of the simple phase shifters: the shift of an Rf-Cf arm at a frequency, and the Rf for a
// wanted shift (F in Hz, Rf in ohms, Cf in farads, the shift in radians).
#pragma once

#include <optional>

#include "base/extended.h"

namespace kv::pf {

// 2 · atan(1 / (2π · Rf · Cf · F)), for a positive product.
double PhaseShift(double f, double rf, double cf);
// 1 / (2π · tan(Fi / 2) · Cf · F); none where tan(Fi / 2) · F · Cf is not positive.
std::optional<double> Resistance(double fi, double f, double cf);

// Degrees and radians with the single-precision pi.
Extended Degrees(double radians);
double Radians(double degrees);

}  // namespace kv::pf
