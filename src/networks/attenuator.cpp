/*
 * Computes matched attenuator values from a resistance z and a voltage ratio k. Decibels and Ratio
 * convert between the two forms of the attenuation, and Resistor gives one circuit element per
 * call, the later ones halving entries of the caller's array. A ratio of 1 goes to
 * ResistorWithoutLoss instead, and ResistorText turns each value into short text.
 */
#include "networks/attenuator.h"

#include <cmath>

#include "base/power.h"

namespace kv::attenuator {

namespace {

// Four-decimal values enter the divisions and powers as doubles (AsDouble).

constexpr Fixed4 kOne = Fixed4::FromRaw(10000);
constexpr Fixed4 kTwo = Fixed4::FromRaw(20000);

// log10(e) in single precision, as the decibel formula takes it.
constexpr Extended kLog10E = 0.4342945f;
// Dropping the f suffix stops the build, as 0.4342945 is not the float's value.
static_assert(kLog10E == 0.4342944920063019);

std::string Cut(const std::string& text) {
  return text.substr(0, 5);
}

// A value given in ten-thousandths.
constexpr Fixed4 Raw(int64_t raw) {
  return Fixed4::FromRaw(raw);
}

}  // namespace

Fixed4 Decibels(Fixed4 k) {
  return ToFixed4(Log(AsDouble(k)) * kLog10E * 20);
}

Fixed4 Ratio(Fixed4 a) {
  return ToFixed4(Power(10, Divide(AsDouble(a), 20)));
}

Fixed4 Resistor(int i, Fixed4 z, Fixed4 k, const Resistors& r) {
  switch (i) {
    case 1:
      // For z = 50 and k = 2 this is 50 / 3, about 16.67.
      return ToFixed4(Divide(AsDouble((k - kOne) * z), AsDouble(k + kOne)));
    case 2:
      return ToFixed4(Divide(AsDouble(z), AsDouble(k - kOne)));
    case 3:
      return ToFixed4(Divide(AsDouble(z * k * kTwo), Power(AsDouble(k), 2) - 1));
    case 4:
      return (k - kOne) * z;
    case 5:
      return z;
    case 6:
      return ToFixed4(Divide(AsDouble(z) * (Power(AsDouble(k), 2) - 1), AsDouble(k * kTwo)));
    case 7:
      return ToFixed4(Divide(AsDouble((k + kOne) * z), AsDouble(k - kOne)));
    case 8:
      return ToFixed4(AsDouble(r[1]) / 2);
    case 9:
      return ToFixed4(AsDouble(r[6]) / 2);
    case 10:
      return ToFixed4(AsDouble(r[4]) / 2);
    case 11:
      return ToFixed4(AsDouble(r[5]) / 2);
    default:
      return Fixed4();
  }
}

Fixed4 ResistorWithoutLoss(int i) {
  // Resistor divides these three by k - 1 or k^2 - 1, which is zero here.
  return i == 2 || i == 3 || i == 7 ? kInfinity : Fixed4();
}

std::string ResistorText(Fixed4 x) {
  // The limit is 1000 ohms in ten-thousandths; kInfinity passes every limit and ends as "нет".
  if (x < Raw(10000000)) return Cut(Fixed4Text(x));
  if (x <= Raw(9999999999)) return Cut(NumberText(static_cast<double>(AsDouble(x) / 1000))) + "к";
  if (x <= Raw(9999999999999)) return Cut(NumberText(static_cast<double>(AsDouble(x) / 1000000))) + "М";
  if (x <= Raw(10000000000000000))
    return Cut(NumberText(static_cast<double>(AsDouble(x) / 1000000000))) + "Г";
  return "нет";
}

}  // namespace kv::attenuator
