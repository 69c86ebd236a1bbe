/*
 * Holds the tables, the candidate lists and the searches of PreferredSeries to literal expected
 * values. The first test compares each SeriesTable with captions read from a played screen, the
 * second checks how SeriesCandidates repeats a table over the decades from 1 to 10^17. The
 * remaining tests set a series on a PreferredSeries and then search it, because without a series
 * every search returns its argument. Doubles are compared exactly throughout, so a result must be
 * the very double that the literal denotes.
 */
#include "components/series_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/replay_harness.h"

namespace kv {
namespace {

using S = ESeries;

// Used only in failure messages. The switch has no default, so compilers that check enum switches
// can report a series added later; the last return covers values outside the enum.
const char* Name(S k) {
  switch (k) {
    case S::kE3:
      return "E3";
    case S::kE6:
      return "E6";
    case S::kE12:
      return "E12";
    case S::kE24:
      return "E24";
  }
  return "?";
}

// ---- Tables and candidates ----

// The decade values are those the series card shows ("1.0  1.2 ..."), each followed by 10.
TEST(SeriesTableTest, DecadesAreTheValuesOfTheSeriesCard) {
  const testing::Played card = testing::Play("<A-С> \"р\"");  // Справочники -> Ряды Е3 - Е24
  auto caption = [&](int index) { return card.Text("R_J_A_D_Y", "Label1", index); };
  // The E24 values are spread over two labels. The blank between them keeps the last value of one
  // and the first of the next apart when the text is split at whitespace.
  const struct {
    S k;
    std::string shown;
  } cases[] = {{S::kE3, caption(0)},
               {S::kE6, caption(1)},
               {S::kE12, caption(2)},
               {S::kE24, caption(3) + " " + caption(4)}};
  for (const auto& c : cases) {
    std::vector<Fixed4> expected;
    std::istringstream in(c.shown);
    // Each value must be one digit, one separator and one decimal, since the separator is skipped
    // by position: "2.2" becomes "22", then 22 * 1000 = 22000, which is 2.2 in ten-thousandths.
    for (std::string v; in >> v;)
      expected.push_back(Fixed4::FromRaw(std::stoll(v.substr(0, 1) + v.substr(2)) * 1000));
    expected.push_back(Fixed4::FromInt(10));
    auto table = SeriesTable(c.k);
    EXPECT_EQ(std::vector<Fixed4>(table.begin(), table.end()), expected) << Name(c.k);
  }
}

TEST(SeriesCandidatesTest, SeventeenDecadesAndTheClosingValueStrictlyIncreasing) {
  for (S k : {S::kE3, S::kE6, S::kE12, S::kE24}) {
    auto c = SeriesCandidates(k);
    // The closing 10 is left out of n because it is also the first value of the next decade. For
    // E3 n is 3, giving 17 * 3 + 1 = 52 candidates.
    const size_t n = SeriesTable(k).size() - 1;
    ASSERT_EQ(c.size(), 17 * n + 1) << Name(k);
    EXPECT_EQ(c.front(), 1.0);
    EXPECT_EQ(c.back(), 1e17);
    for (size_t i = 1; i < c.size(); ++i) EXPECT_LT(c[i - 1], c[i]) << Name(k) << " " << i;
    // From 10 upward every candidate is a whole number held exactly.
    for (size_t i = n; i < c.size(); ++i) EXPECT_EQ(c[i], std::floor(c[i])) << Name(k) << " " << i;
  }
  auto e3 = SeriesCandidates(S::kE3);
  const std::vector<double> head(e3.begin(), e3.begin() + 7);
  EXPECT_EQ(head, (std::vector<double>{1, 2.2, 4.7, 10, 22, 47, 100}));
  const std::vector<double> tail(e3.end() - 4, e3.end());
  EXPECT_EQ(tail, (std::vector<double>{1e16, 2.2e16, 4.7e16, 1e17}));
  auto e24 = SeriesCandidates(S::kE24);
  // Index 23 is the last value of the first decade; 24 * 16 + 23 = 407 is the last of the
  // seventeenth, just before the closing 1e17 at 408.
  EXPECT_EQ(e24[23], 9.1);
  EXPECT_EQ(e24[24 * 16 + 23], 9.1e16);
}

// ---- The three searches ----

enum class Op { kNearest, kAtOrAbove, kAtOrBelow };

struct SearchCase {
  S k;
  Op op;
  double x, expected;
};

// kAtOrBelow leaves the switch for the final return, so every path returns a value.
double Search(const PreferredSeries& s, Op op, double x) {
  switch (op) {
    case Op::kNearest:
      return s.SeriesNearest(x);
    case Op::kAtOrAbove:
      return s.SeriesAtOrAbove(x);
    case Op::kAtOrBelow:
      break;
  }
  return s.SeriesAtOrBelow(x);
}

const char* Name(Op op) {
  return op == Op::kNearest ? "Nearest" : op == Op::kAtOrAbove ? "AtOrAbove" : "AtOrBelow";
}

TEST(SeriesSearchTest, Cases) {
  // Infinity is equally far from every finite candidate, so comparing distances alone could not
  // choose one; the expected answer is the largest.
  const double inf = std::numeric_limits<double>::infinity();
  // For E3, 34.5 lies midway between 22 and 47 and goes down, while 34.6 goes up. Near 7.35e16
  // neighbouring doubles are 16 apart, so adding 16 gives the first double above that midpoint.
  const SearchCase cases[] = {
      // Nearest: the smaller of two equally near candidates; below 1 nothing is aligned.
      {S::kE3, Op::kNearest, 3.3, 2.2},
      {S::kE3, Op::kNearest, 34.5, 22},
      {S::kE3, Op::kNearest, 34.6, 47},
      {S::kE24, Op::kNearest, 1000, 1000},
      {S::kE24, Op::kNearest, 0.5, 0.5},
      {S::kE24, Op::kNearest, -7, -7},
      {S::kE24, Op::kNearest, 1e18, 1e17},
      {S::kE24, Op::kNearest, inf, 1e17},
      {S::kE24, Op::kNearest, 1, 1},
      {S::kE24, Op::kNearest, 9.5, 9.1},
      {S::kE24, Op::kNearest, 9.6, 10},
      {S::kE12, Op::kNearest, 2000, 1800},
      {S::kE12, Op::kNearest, 2250, 2200},
      {S::kE12, Op::kNearest, 14400, 15000},
      {S::kE12, Op::kNearest, 617, 560},
      {S::kE12, Op::kNearest, 674, 680},
      {S::kE12, Op::kNearest, 0, 0},
      {S::kE6, Op::kNearest, 1833.3, 1500},
      {S::kE3, Op::kNearest, 7.35e16, 4.7e16},  // the midpoint of 4.7e16 and 1e17
      {S::kE3, Op::kNearest, 7.35e16 + 16, 1e17},
      {S::kE3, Op::kNearest, 9e16, 1e17},
      // At or above: any x up to 1 gives 1; above 10^17 x itself.
      {S::kE3, Op::kAtOrAbove, 2.3, 4.7},
      {S::kE3, Op::kAtOrAbove, 2.2, 2.2},
      {S::kE3, Op::kAtOrAbove, 0.3, 1},
      {S::kE3, Op::kAtOrAbove, -5, 1},
      {S::kE3, Op::kAtOrAbove, 2e17, 2e17},
      {S::kE3, Op::kAtOrAbove, 1e17, 1e17},
      {S::kE3, Op::kAtOrAbove, 5e16, 1e17},
      {S::kE12, Op::kAtOrAbove, 1600, 1800},
      {S::kE12, Op::kAtOrAbove, 1500, 1500},
      {S::kE24, Op::kAtOrAbove, 9.2e15, 1e16},
      // At or below: 10^17 for anything above it; below 1 there is none and x itself is the answer.
      {S::kE3, Op::kAtOrBelow, 2.3, 2.2},
      {S::kE3, Op::kAtOrBelow, 4.7, 4.7},
      {S::kE3, Op::kAtOrBelow, 5e17, 1e17},
      {S::kE3, Op::kAtOrBelow, 1, 1},
      {S::kE3, Op::kAtOrBelow, 9.99, 4.7},
      {S::kE12, Op::kAtOrBelow, 1234, 1200},
      {S::kE12, Op::kAtOrBelow, 1000, 1000},
      {S::kE24, Op::kAtOrBelow, 0.5, 0.5},
      {S::kE24, Op::kAtOrBelow, -3, -3},
      {S::kE24, Op::kAtOrBelow, 0, 0},
  };
  for (const auto& c : cases) {
    // A new object for each row keeps one search from influencing the next.
    PreferredSeries s;
    s.SetSeries(c.k);
    EXPECT_EQ(Search(s, c.op, c.x), c.expected) << Name(c.k) << " " << Name(c.op) << "(" << c.x << ")";
  }
}

// The second round repeats the calls on the same object, so a search that altered the candidates
// or remembered a position would show. The arguments jump between large and small for the same
// reason.
TEST(SeriesSearchTest, TheSameCandidatesEveryTime) {
  PreferredSeries s;
  s.SetSeries(S::kE12);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(s.SeriesNearest(4e16), 3.9e16);
    EXPECT_EQ(s.SeriesAtOrAbove(9e16), 1e17);
    EXPECT_EQ(s.SeriesAtOrBelow(3e17), 1e17);
    EXPECT_EQ(s.SeriesNearest(2000), 1800);
    EXPECT_EQ(s.SeriesAtOrAbove(2.3), 2.7);
  }
}

TEST(SeriesSearchTest, TheSeriesSetLastIsInForce) {
  PreferredSeries s;
  EXPECT_FALSE(s.InForce().has_value());
  // Nothing to align to yet: every value stays.
  EXPECT_EQ(s.SeriesNearest(3.3), 3.3);
  EXPECT_EQ(s.SeriesAtOrAbove(3.3), 3.3);
  EXPECT_EQ(s.SeriesAtOrBelow(3.3), 3.3);
  // 2000 tells the two series apart: E24 contains it, whereas in E3 it lies between 1000 and 2200
  // and is nearer to 2200.
  s.SetSeries(S::kE24);
  EXPECT_EQ(s.SeriesNearest(2000), 2000);
  s.SetSeries(S::kE3);
  EXPECT_EQ(s.InForce(), S::kE3);
  EXPECT_EQ(s.SeriesNearest(2000), 2200);
}

}  // namespace
}  // namespace kv
