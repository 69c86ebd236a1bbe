// The formulas of the phase-shift oscillators with a three-section RC ladder: type I (series capacitors,
// resistors to ground) and type II (series resistors, capacitors to ground). Each formula is its own
// inverse: with R it gives the frequency, with the frequency the R (C in farads).
#pragma once

namespace kv::gsfs {

// 1 / (√6 · π · 2 · C · x): the type I frequency for R = x, or the R of a type I frequency x.
double TypeOne(double c, double x);
// √6 / (π · 2 · C · x): the type II frequency for R = x, or the R of a type II frequency x.
double TypeTwo(double c, double x);

}  // namespace kv::gsfs
