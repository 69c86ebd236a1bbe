#include "networks/gsfs_calc.h"

#include <cmath>

#include "base/extended.h"

namespace kv::gsfs {

namespace {

// Single-precision pi (and 2); the square root of 6 as the power 6^0.5.
constexpr Extended kPi = 3.1415925f;
constexpr Extended kTwo = 2.0f;
const Extended kSqrt6 = Pow(Extended(6.0), 0.5);

}  // namespace

double TypeOne(double c, double x) {
  return static_cast<double>(1 / (kSqrt6 * kPi * kTwo * c * x));
}

double TypeTwo(double c, double x) {
  return static_cast<double>(kSqrt6 / (kPi * kTwo * c * x));
}

}  // namespace kv::gsfs
