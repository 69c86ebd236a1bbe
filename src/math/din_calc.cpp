#include "math/din_calc.h"

#include <cmath>

#include "base/numbers.h"

namespace kv::din {

namespace {

constexpr double kMaxRatio = 1e300;
constexpr double kMaxDecibels = 6000;
constexpr double kMaxNepers = 691;
// log10(e) held in single precision.
constexpr Extended kLog10E = 0.4342945f;
static_assert(kLog10E == 0.4342944920063019);

// Four exact decimals, as a Fixed4 holds them.
double Round4(Extended v) {
  return Fixed4::FromDouble(v).ToDouble();
}

// The decibels shown for nepers computed or typed: rounded to four decimals.
double DecibelsOfNepers(double nepers) {
  return Round4(kLog10E * Extended(nepers) * 20);
}

double NepersOfRatio(double ratio, int k) {
  return static_cast<double>(Log(Extended(ratio)) * k / 20);
}

// A computed ratio kept as a double: none when it overflows or underflows to 0.
bool Keep(Extended r, double& ratio) {
  ratio = static_cast<double>(r);
  return ratio > 0 && std::isfinite(ratio);
}

}  // namespace

Conversion FromRatio(double ratio, int k) {
  if (!(ratio > 0 && ratio <= kMaxRatio)) return {Outcome::kBeep};
  const double nepers = NepersOfRatio(ratio, k);
  return {Outcome::kShown, ratio, DecibelsOfNepers(nepers), nepers};
}

Conversion FromDecibels(double decibels, int k) {
  double ratio = 0;
  if (std::fabs(decibels) > kMaxDecibels || !Keep(Pow(Extended(10.0), Extended(decibels) / k), ratio))
    return {};
  return {Outcome::kShown, ratio, decibels, NepersOfRatio(ratio, k)};
}

Conversion FromNepers(double nepers, int k) {
  double ratio = 0;
  if (std::fabs(nepers) > kMaxNepers || !Keep(Exp(Extended(nepers) * 20 / k), ratio)) return {};
  return {Outcome::kShown, ratio, DecibelsOfNepers(nepers), nepers};
}

}  // namespace kv::din
