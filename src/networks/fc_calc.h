// The formulas of the phase-shifting network: a reactance X in series and a resistance R across the
// output, the modulus Z of its impedance and the phase shift of the output.
#pragma once

#include "base/numbers.h"

namespace kv::fc {

struct Network {
  Fixed4 x{};      // reactance, ohms (negative for a capacitor)
  Fixed4 r{};      // resistance, ohms
  Fixed4 z{};      // modulus of the impedance, ohms
  double phi = 0;  // phase shift, radians
};

// The phase shift and the impedance from X and R (R not negative). With no resistance the network is
// the reactance alone: a quarter turn either way, as FromImpedance gives for ±90 degrees.
void FromReactance(Network& n);
// R and X from Z and the phase shift; false for a shift beyond ±90 degrees, which this network cannot
// give (nothing changes then).
bool FromImpedance(Network& n);

// Degrees and radians with the single-precision pi.
Extended Degrees(double radians);
double Radians(double degrees);

}  // namespace kv::fc
