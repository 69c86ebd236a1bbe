// The formula of the multi-layer coil.
#pragma once

#include "base/numbers.h"

namespace kv::rmsk {

// The inductance in µH of a coil of mean diameter d, width b and thickness t (mm) with n turns:
// 0.08 d² n² / (3d + 9b + 10t), numerator and denominator to four decimals first; 0 when the sizes give
// no positive denominator. RunError(kOverflow) beyond four decimals' range.
Fixed4 Inductance(double d, double b, double t, double n);

}  // namespace kv::rmsk
