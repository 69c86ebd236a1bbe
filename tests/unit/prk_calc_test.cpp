#include "networks/prk_calc.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/run_error.h"

namespace kv::prk {
namespace {

using testing::ErrorCode;
constexpr int kNone = testing::kNoError;
constexpr double kInf = std::numeric_limits<double>::infinity();
const std::string kWord(kInfinity);

// The texts shown, in order, and the error that stopped the calculation.
struct Shown {
  std::vector<std::string> texts;
  int error = kNone;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  for (const std::string& t : s.texts) *os << "[" << t << "] ";
  *os << "error " << s.error;
}

Shown Calculate(const Circuit& circuit) {
  Shown shown;
  shown.error = ErrorCode([&] {
    Parameters(circuit, [&](Result r, const std::string& text) {
      EXPECT_EQ(static_cast<size_t>(r), shown.texts.size()) << "results out of order";
      shown.texts.push_back(text);
    });
  });
  return shown;
}

// 10 µH and 100 pF.
constexpr double kL = 10e-6, kC = 100e-12;

TEST(PrkCalcTest, Parameters) {
  const struct {
    const char* name;
    Circuit circuit;
    Shown shown;
  } cases[] = {
      {"lossless capacitor", {kL, kC, 1, 0}, {{"5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}}},
      {"both losses", {kL, kC, 1, 1e-5}, {{"5.0329", "31.831", "158.1139", ".0063", "2", "50000"}}},
      {"lossless", {kL, kC, 0, 0}, {{"5.0329", "0", kWord, "0", "0", kWord}}},
      // An infinite loss in either branch: the damping is infinite, and so are the bandwidth, the damping
      // and the series resistance; Q and the parallel resistance are 0.
      {"open coil", {kL, kC, kInf, 0}, {{"5.0329", kWord, "0", kWord, kWord, "0"}}},
      {"shorted capacitor", {kL, kC, 1, kInf}, {{"5.0329", kWord, "0", kWord, kWord, "0"}}},
      {"both infinite", {kL, kC, kInf, kInf}, {{"5.0329", kWord, "0", kWord, kWord, "0"}}},
      {"negative coil resistance, shorted capacitor",
       {kL, kC, -1, kInf},
       {{"5.0329", kWord, "0", kWord, kWord, "0"}}},
      // 1e4 H and 1e4 F resonate below four decimals of a hertz.
      {"open coil below resolution", {1e4, 1e4, kInf, 0}, {{"0", kWord, "0", kWord, kWord, "0"}}},
      {"damping rate beyond range", {1e-18, kC, 1000, 0}, {{"15915495.0741"}, err::kOverflow}},
      {"frequency beyond range", {1e-18, 1e-18, 1, 0}, {{}, err::kOverflow}},
  };
  for (const auto& c : cases) EXPECT_EQ(Calculate(c.circuit), c.shown) << c.name;
}

TEST(PrkCalcTest, LossForms) {
  const struct {
    double x, reciprocal;
  } reciprocals[] = {{4, .25}, {.25, 4}, {0, kInf}, {-2, kInf}, {kInf, 0}};
  for (const auto& c : reciprocals) EXPECT_EQ(Reciprocal(c.x), c.reciprocal) << c.x;
  EXPECT_EQ(ErrorCode([] { Reciprocal(1e-310); }), err::kOverflow);

  EXPECT_EQ(CoilConductanceText(1 / 3.0), "333.3333");
  EXPECT_EQ(CapacitorConductanceText(1 / 3.0), "333.333333333333");
  EXPECT_EQ(ErrorCode([] { CoilConductanceText(1e12); }), err::kOverflow);
  EXPECT_EQ(Henries(10), 10e-6);
  EXPECT_EQ(Farads(100), 100e-12);
}

}  // namespace
}  // namespace kv::prk
