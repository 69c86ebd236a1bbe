#include "networks/fc_calc.h"

#include <cmath>

namespace kv::fc {

namespace {

// Single-precision pi; a right angle is it divided by the single-precision 2 (exact).
constexpr long double kPi = 3.1415925f;
constexpr long double kHalfPi = 3.1415925f / 2.0f;
static_assert(kPi == 3.1415925025939941 && kHalfPi * 2 == kPi);

}  // namespace

void FromReactance(Network& n) {
  if (n.r > Fixed4()) {
    n.phi = static_cast<double>(std::atan(ToLongDouble(n.x) / ToLongDouble(n.r)));
    n.z = ToFixed4(ToLongDouble(n.r) / std::cos(static_cast<long double>(n.phi)));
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
  const long double phi = n.phi;
  if (std::fabs(phi) == kHalfPi) {
    n.r = Fixed4();
    n.x = phi > 0 ? n.z : -n.z;
    return true;
  }
  if (std::fabs(phi) < kHalfPi) {
    n.r = ToFixed4(ToLongDouble(n.z) * std::cos(phi));
    n.x = ToFixed4(ToLongDouble(n.r) * std::tan(phi));  // from the rounded R
    return true;
  }
  return false;
}

long double Degrees(double radians) {
  return radians / kPi * 180;
}

double Radians(double degrees) {
  return static_cast<double>(kPi * degrees / 180);
}

}  // namespace kv::fc
