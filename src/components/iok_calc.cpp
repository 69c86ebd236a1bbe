#include "components/iok_calc.h"

#include <cmath>

#include "base/numbers.h"
#include "math/power.h"

namespace kv::iok {

namespace {

// Single-precision constants of the formulas.
constexpr long double kHundredth = 0.01f;
constexpr long double kShape = 0.44f;
constexpr long double kThird = 1.0f / 3.0f;

}  // namespace

float Inductance(double d, double l, double n) {
  const long double dn = static_cast<long double>(d) * n * n;
  return ToSingle(Divide(dn, l / static_cast<long double>(d) + kShape) * kHundredth);
}

double DesignTurns(double inductance) {
  return static_cast<double>(std::floor(std::pow(7200.0L * inductance, kThird)));
}

float DesignDiameter(double inductance, double turns) {
  const long double n2 = static_cast<long double>(turns) * turns;
  return static_cast<float>(ToInt16(Divide(1440.0L * inductance, n2))) / 10.0f;
}

long double DesignLength(double inductance, double d, double turns) {
  const long double d_l = static_cast<long double>(d);
  return d_l * (Divide(d_l * turns * turns, inductance) * kHundredth - kShape);
}

}  // namespace kv::iok
