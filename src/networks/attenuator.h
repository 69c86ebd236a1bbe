// Resistive attenuators matched on both sides to one resistance: the attenuation in both of its forms
// and the resistor values of the T, Π, bridged T, H, O and bridged H circuits, all in four exact
// decimals.
#pragma once

#include <array>
#include <string>

#include "base/numbers.h"

namespace kv::attenuator {

// A resistor of infinite value: an open circuit.
inline constexpr Fixed4 kInfinity = Fixed4::FromRaw(999999999999990000);

// R(1) .. R(11); element 0 is not used. R(11), half of R(5), is each of the bridged H's four series
// resistors: the balanced form halves every series element of the bridged T.
using Resistors = std::array<Fixed4, 12>;
inline constexpr int kResistorCount = 11;

// The attenuation in decibels of a voltage ratio k > 1.
Fixed4 Decibels(Fixed4 k);
// The voltage ratio of an attenuation of a decibels.
Fixed4 Ratio(Fixed4 a);

// R(i) for the resistance z and a ratio k > 1. R(8) to R(11) halve R(1), R(6), R(4) and R(5) of `r`,
// so those four come after the others. RunError(kOverflow) for a value beyond four decimals' range or
// a division of zero by zero.
Fixed4 Resistor(int i, Fixed4 z, Fixed4 k, const Resistors& r);
// R(i) for the ratio 1: series resistors 0, shunt resistors open.
Fixed4 ResistorWithoutLoss(int i);

// The text a resistor value is shown with: at most five characters of the number, then "к", "М" or
// "Г" for thousands, millions and milliards (cut, not rounded); "нет" beyond 10^12 ohms.
std::string ResistorText(Fixed4 x);

}  // namespace kv::attenuator
