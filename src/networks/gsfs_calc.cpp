#include "networks/gsfs_calc.h"

#include <cmath>

namespace kv::gsfs {

namespace {

// Single-precision pi (and 2); the square root of 6 as the power 6^0.5.
constexpr long double kPi = 3.1415925f;
constexpr long double kTwo = 2.0f;
const long double kSqrt6 = std::pow(6.0L, 0.5L);

}  // namespace

double TypeOne(double c, double x) {
  return static_cast<double>(1 / (kSqrt6 * kPi * kTwo * c * x));
}

double TypeTwo(double c, double x) {
  return static_cast<double>(kSqrt6 / (kPi * kTwo * c * x));
}

}  // namespace kv::gsfs
