/*
 * Ties Rf to the shift through the tangent of half the angle, so PhaseShift and Resistance undo
 * each other; 2π·Rf·Cf·F = 1 gives 90 degrees.
 */
#include "networks/pf_calc.h"

#include <cmath>

#include "base/extended.h"

namespace kv::pf {

namespace {

// Single-precision pi, and 2 pi with the single-precision 2.
constexpr Extended kPi = 3.1415925f;
constexpr Extended kTwoPi = 2.0f * 3.1415925f;

}  // namespace

double PhaseShift(double f, double rf, double cf) {
  return static_cast<double>(2 * Atan(1 / (kTwoPi * rf * cf * f)));
}

std::optional<double> Resistance(double fi, double f, double cf) {
  const Extended t = Tan(Extended(fi) / 2);
  // A zero shift, frequency or capacitance ends here, before it can become a zero divisor below.
  if (!(t * f * cf > 0)) return std::nullopt;
  return static_cast<double>(1 / (kTwoPi * t * cf * f));
}

Extended Degrees(double radians) {
  return radians / kPi * 180;
}

double Radians(double degrees) {
  return static_cast<double>(kPi * degrees / 180);
}

}  // namespace kv::pf
