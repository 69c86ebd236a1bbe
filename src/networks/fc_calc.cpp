/*
 * Converts the network in place between X with R and Z with phase, treating a zero R apart because
 * the phase is then a quarter turn, where the tangent is of no use.
 */
#include "networks/fc_calc.h"

#include <cmath>

namespace kv::fc {

namespace {

// Single-precision pi; a right angle is it divided by the single-precision 2 (exact).
constexpr Extended kPi = 3.1415925f;
constexpr Extended kHalfPi = 3.1415925f / 2.0f;
static_assert(kPi == 3.1415925025939941 && kHalfPi * 2 == kPi);

}  // namespace

void FromReactance(Network& n) {
  if (n.r > Fixed4()) {
    n.phi = static_cast<double>(Atan(ToExtended(n.x) / ToExtended(n.r)));
    n.z = ToFixed4(ToExtended(n.r) / Cos(Extended(n.phi)));
  } else if (n.x > Fixed4()) {
    n.phi = static_cast<double>(kHalfPi);
    n.z = n.x;
  } else if (n.x < Fixed4()) {
    n.phi = static_cast<double>(-kHalfPi);
    n.z = -n.x;
  } else {
    n.phi = 0;
    n.z = Fixed4();
  }
}

bool FromImpedance(Network& n) {
  const Extended phi = n.phi;
  // Exact equality works because kHalfPi has only single-precision digits: it passes through the
  // double phi unchanged, and Radians(90) gives 3.1415925 * 90 / 180, the same value.
  if (Abs(phi) == kHalfPi) {
    n.r = Fixed4();
    n.x = phi > 0 ? n.z : -n.z;
    return true;
  }
  if (Abs(phi) < kHalfPi) {
    n.r = ToFixed4(ToExtended(n.z) * Cos(phi));
    n.x = ToFixed4(ToExtended(n.r) * Tan(phi));  // from the rounded R
    return true;
  }
  return false;
}

Extended Degrees(double radians) {
  return radians / kPi * 180;
}

double Radians(double degrees) {
  return static_cast<double>(kPi * degrees / 180);
}

}  // namespace kv::fc
