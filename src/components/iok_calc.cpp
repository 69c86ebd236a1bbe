/*
 * One formula, L = 0.01·d·n² / (l/d + 0.44), is used directly for the inductance and inverted for
 * a design: turns first, then diameter, then length.
 */
#include "components/iok_calc.h"

#include <cmath>

#include "base/numbers.h"
#include "base/power.h"

namespace kv::iok {

namespace {

// Single-precision constants of the formulas.
constexpr Extended kHundredth = 0.01f;
constexpr Extended kShape = 0.44f;
constexpr Extended kThird = 1.0f / 3.0f;

}  // namespace

float Inductance(double d, double l, double n) {
  const Extended dn = Extended(d) * n * n;
  return ToSingle(Divide(dn, l / Extended(d) + kShape) * kHundredth);
}

double DesignTurns(double inductance) {
  return static_cast<double>(Floor(Pow(Extended(7200.0) * inductance, kThird)));
}

float DesignDiameter(double inductance, double turns) {
  const Extended n2 = Extended(turns) * turns;
  // For l = d the divisor is 1.44, so d = 144·L/n² cm, or 1440·L/n² mm.
  return static_cast<float>(ToInt16(Divide(Extended(1440.0) * inductance, n2))) / 10.0f;
}

Extended DesignLength(double inductance, double d, double turns) {
  const Extended d_l = Extended(d);
  // Solved exactly for l, which makes up for the rounded turns and diameter.
  return d_l * (Divide(d_l * turns * turns, inductance) * kHundredth - kShape);
}

}  // namespace kv::iok
