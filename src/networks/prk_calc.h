// The parallel resonant circuit's arithmetic: the losses in both forms, and the resonant frequency,
// bandwidth, quality factor, damping and equivalent loss resistances in four exact decimals. A coil
// whose conductance is 0 has an infinite resistance and a capacitor whose resistance is 0 an infinite
// conductance; such a loss is infinite through the results.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/numbers.h"

namespace kv::prk {

// What a field shows for an infinite value.
inline constexpr std::string_view kInfinity = "бесконечность";

// Field units to SI units: µH to H, pF to F.
double Henries(double microhenries);
double Farads(double picofarads);

// The reciprocal of a loss in one form: its other form (ohms to siemens and back). 0 and below give an
// infinite value; an infinite one gives 0. RunError(kOverflow) for a reciprocal beyond a double.
double Reciprocal(double x);

// The conductance texts in millisiemens: the coil's in four decimals, the capacitor's as a double.
// RunError(kOverflow) for the coil's beyond four decimals' range.
std::string CoilConductanceText(double siemens);
std::string CapacitorConductanceText(double siemens);

// L and C in H and F, both above 0; rl in Ω and gc in S, each possibly +infinity.
struct Circuit {
  double l = 0, c = 0;
  double rl = 0, gc = 0;
};

// The results in the order they are computed and shown.
enum Result { kFrequency, kBandwidth, kQuality, kDamping, kSeriesResistance, kParallelResistance };

// Computes the results in order and hands each text (MHz, kHz, Q, damping, Ω, Ω) to `show` as soon as
// it is known. RunError(kOverflow) for a value beyond four decimals' range: the results before it
// have been shown, the rest are not.
void Parameters(const Circuit& circuit, const std::function<void(Result, const std::string&)>& show);

}  // namespace kv::prk
