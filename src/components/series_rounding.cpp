#include "components/series_rounding.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kv {

namespace {

constexpr Fixed4 V(int64_t tenths) {
  return Fixed4::FromRaw(tenths * 1000);
}

const std::array kE3{V(10), V(22), V(47), V(100)};
const std::array kE6{V(10), V(15), V(22), V(33), V(47), V(68), V(100)};
const std::array kE12{V(10), V(12), V(15), V(18), V(22), V(27), V(33),
                      V(39), V(47), V(56), V(68), V(82), V(100)};
const std::array kE24{V(10), V(11), V(12), V(13), V(15), V(16), V(18), V(20), V(22),
                      V(24), V(27), V(30), V(33), V(36), V(39), V(43), V(47), V(51),
                      V(56), V(62), V(68), V(75), V(82), V(91), V(100)};

constexpr int kDecades = 17;  // 10^0 .. 10^16

// raw / 10000 * 10^p as the nearest double: from 10 upward an integer, exact in a double.
double Candidate(int64_t raw, int p) {
  if (p >= 4) {
    int64_t n = raw;
    for (int i = 4; i < p; ++i) n *= 10;
    return static_cast<double>(n);
  }
  int64_t d = 1;
  for (int i = p; i < 4; ++i) d *= 10;
  return static_cast<double>(raw) / static_cast<double>(d);  // one correctly rounded division
}

std::vector<double> MakeCandidates(std::span<const Fixed4> table) {
  std::vector<double> list;
  const size_t n = table.size() - 1;  // without the closing 10
  for (int p = 0; p < kDecades; ++p)
    for (size_t i = 0; i < n; ++i) list.push_back(Candidate(table[i].raw(), p));
  list.push_back(Candidate(table[n].raw(), kDecades - 1));  // 10 x 10^16
  return list;
}

}  // namespace

std::span<const Fixed4> SeriesTable(ESeries k) {
  switch (k) {
    case ESeries::kE3:
      return kE3;
    case ESeries::kE6:
      return kE6;
    case ESeries::kE12:
      return kE12;
    case ESeries::kE24:
      break;
  }
  return kE24;
}

std::span<const double> SeriesCandidates(ESeries k) {
  static const std::array<std::vector<double>, 4> lists{MakeCandidates(kE3), MakeCandidates(kE6),
                                                        MakeCandidates(kE12), MakeCandidates(kE24)};
  return lists[static_cast<size_t>(k)];
}

std::span<const double> PreferredSeries::Candidates() const {
  if (!in_force_) return {};
  return SeriesCandidates(*in_force_);
}

double PreferredSeries::SeriesNearest(double x) const {
  const auto c = Candidates();
  if (c.empty() || !(x >= 1)) return x;  // NaN too
  // A candidate is strictly nearer than the one before it exactly when x lies above their midpoint.
  // Two doubles within a factor of ten add exactly in extended precision, so the test is exact.
  const Extended twice = Extended(2.0) * x;
  for (size_t i = 1; i < c.size(); ++i)
    if (!(twice > Extended(c[i - 1]) + c[i])) return c[i - 1];
  return c.back();
}

double PreferredSeries::SeriesAtOrAbove(double x) const {
  for (double c : Candidates())
    if (c >= x) return c;
  return x;
}

double PreferredSeries::SeriesAtOrBelow(double x) const {
  const auto c = Candidates();
  if (c.empty() || !(x >= c.front())) return x;
  double best = c.front();
  for (double v : c) {
    if (v > x) break;
    best = v;
  }
  return best;
}

}  // namespace kv
