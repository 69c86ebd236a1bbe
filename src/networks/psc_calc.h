// The formulas of the passive matching two-port: the resistive L pad that matches a larger resistance to
// a smaller one with the least loss.
#pragma once

#include "base/numbers.h"

namespace kv::psc {

struct Pad {
  Fixed4 z1, z2;  // the larger and the smaller resistance, ohms
  Fixed4 amin;    // minimum attenuation, dB
  Fixed4 r1, r2;  // series and shunt resistor of the unbalanced pad, ohms
};

// The pad matching a to b (a > b > 0). RunError for resistances beyond four decimals' range, for
// resistances so close that their four-decimal values are equal (no shunt resistor exists), and for a
// smaller resistance below 0.00005.
Pad DesignPad(double a, double b);

}  // namespace kv::psc
