#include "math/din_calc.h"

#include <cmath>

#include "base/numbers.h"

namespace kv::din {

namespace {

constexpr double kMaxRatio = 1e300;
constexpr double kMaxDecibels = 6000;
constexpr double kMaxNepers = 691;
// log10(e) held in single precision.
constexpr long double kLog10E = 0.4342945f;
static_assert(static_cast<double>(kLog10E) == 0.4342944920063019);

// Four exact decimals, as a Fixed4 holds them.
double Round4(long double v) {
  return Fixed4::FromDouble(v).ToDouble();
}

// The decibels shown for nepers computed or typed: rounded to four decimals.
double DecibelsOfNepers(double nepers) {
  return Round4(kLog10E * static_cast<long double>(nepers) * 20);
}

double NepersOfRatio(double ratio, int k) {
  return static_cast<double>(std::log(static_cast<long double>(ratio)) * k / 20);
}

// A computed ratio kept as a double: none when it overflows or underflows to 0.
bool Keep(long double r, double& ratio) {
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
  if (std::fabs(decibels) > kMaxDecibels ||
      !Keep(std::pow(10.0L, static_cast<long double>(decibels) / k), ratio))
    return {};
  return {Outcome::kShown, ratio, decibels, NepersOfRatio(ratio, k)};
}

Conversion FromNepers(double nepers, int k) {
  double ratio = 0;
  if (std::fabs(nepers) > kMaxNepers || !Keep(std::exp(static_cast<long double>(nepers) * 20 / k), ratio))
    return {};
  return {Outcome::kShown, ratio, DecibelsOfNepers(nepers), nepers};
}

}  // namespace kv::din
