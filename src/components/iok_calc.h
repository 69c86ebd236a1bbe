// The formulas of the single-layer coil: its inductance, and a coil designed for a wanted inductance.
// Lengths in centimetres, inductances in microhenries.
#pragma once

#include "base/extended.h"

namespace kv::iok {

// The inductance of a coil of diameter d and length l with n turns, in single precision.
// RunError(kDivisionByZero) for l = -0.44 d, RunError(kOverflow) beyond single precision.
float Inductance(double d, double l, double n);

// The whole number of turns of a coil designed for the inductance: its length about its diameter.
double DesignTurns(double inductance);
// The diameter for those turns, in whole millimetres and single precision. RunError for no turns and
// for a diameter beyond the 16-bit range of millimetres.
float DesignDiameter(double inductance, double turns);
// The winding length that gives the inductance with that diameter and those turns.
Extended DesignLength(double inductance, double d, double turns);

}  // namespace kv::iok
