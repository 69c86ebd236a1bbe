// A ratio of two voltages or two powers as a plain ratio, in decibels and in nepers. Each formula runs
// in extended precision (the 64-bit mantissa) and is rounded to a double only where a value is kept.
#pragma once

namespace kv::din {

// Ratio factors: decibels are k times the decimal logarithm of the ratio.
inline constexpr int kVoltages = 20;
inline constexpr int kPowers = 10;

// What the window does with one conversion: show the three values, empty its fields, or beep and empty them.
enum class Outcome { kShown, kEmptied, kBeep };

struct Conversion {
  Outcome outcome = Outcome::kEmptied;
  double ratio = 0, decibels = 0, nepers = 0;  // meaningful when shown
};

// From a typed ratio: a beep above 1e300 and at or below 0. Subnormal ratios are converted too.
Conversion FromRatio(double ratio, int k);
// From typed decibels: emptied beyond ±6000 dB and where the ratio leaves the range of a double
// (above its largest value, or below its smallest subnormal one, as powers allow).
Conversion FromDecibels(double decibels, int k);
// From typed nepers: emptied beyond ±691 Np and, as for decibels, where the ratio leaves a double.
Conversion FromNepers(double nepers, int k);

}  // namespace kv::din
