// The preferred-value series E3, E6, E12 and E24 and the three searches that move a value onto the
// series in force: to the nearest value, to the value at or above it, to the value at or below it.
#pragma once

#include <optional>
#include <span>

#include "base/numbers.h"

namespace kv {

enum class ESeries { kE3, kE6, kE12, kE24 };

// The values of one decade, from 1.0 upward, followed by the closing value 10.
std::span<const Fixed4> SeriesTable(ESeries k);

// The candidates of a series: each decade value times 10^p for p = 0 .. 16, then 10^17; strictly
// increasing, every one the double nearest to its exact decimal value.
std::span<const double> SeriesCandidates(ESeries k);

// The series in force and the searches on it. With no series in force every search returns its
// argument.
class PreferredSeries {
 public:
  void SetSeries(ESeries k) { in_force_ = k; }
  std::optional<ESeries> InForce() const { return in_force_; }

  // The candidate nearest to x, the smaller of two equally near ones; x itself below 1 (values
  // below 1 are not aligned).
  double SeriesNearest(double x) const;
  // The smallest candidate at or above x; x itself above 10^17.
  double SeriesAtOrAbove(double x) const;
  // The largest candidate at or below x; x itself below 1, where there is none.
  double SeriesAtOrBelow(double x) const;

 private:
  std::span<const double> Candidates() const;

  std::optional<ESeries> in_force_;
};

}  // namespace kv
