// Series and parallel connection of two components, typed as a user types it.
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-Р> \"с\" ";  // Радиоэлементы -> Соединение радиоэлементов
const char* kForm = "S_R";

// From a field, Tab reaches the connection group, then the component type; the arrows select.
std::string ChooseKind(int connection, int type) {
  return "<Tab> " + Repeat("<Down>", connection) + "<Tab> " + Repeat("<Down>", type);
}

// Screen cells of the option buttons (window at row 1, column 8).
std::string ClickConnection(int j) {
  return "<Click " + std::to_string(12 + j) + " 11> ";
}
std::string ClickType(int j) {
  return "<Click " + std::to_string(16 + j) + " 11> ";
}
std::string ClickMethod(int j) {
  return "<Click " + std::to_string(12 + j) + " 35> ";
}
std::string ClickSeries(int k) {
  const int row[] = {16, 17, 18, 17, 18};
  const int col[] = {35, 35, 35, 43, 43};
  return "<Click " + std::to_string(row[k]) + " " + std::to_string(col[k]) + "> ";
}

struct Fields {
  std::string part1, part2, total;
};

void ExpectFields(const Played& run, const Fields& f, const std::string& what) {
  EXPECT_EQ(run.Text(kForm, "Text1", 0), f.part1) << what;
  EXPECT_EQ(run.Text(kForm, "Text1", 1), f.part2) << what;
  EXPECT_EQ(run.Text(kForm, "Text1", 2), f.total) << what;
  EXPECT_TRUE(run.Messages().empty()) << what;
}

enum { kParallel, kSeries };
enum { kResistors, kCapacitors, kInductors };

// ---- The total from the two parts ----

struct DirectCase {
  const char* name;
  int connection, type;
  const char* keys;  // typed from the opening, focus in part 1
  Fields expected;
};

void PrintTo(const DirectCase& c, std::ostream* os) {
  *os << c.name;
}

class SrDirect : public ::testing::TestWithParam<DirectCase> {};

TEST_P(SrDirect, ComputesTheTotal) {
  const DirectCase& c = GetParam();
  // The parts first, then the kind: each option chosen recomputes with the part typed in last.
  Played run = Play(kOpen + c.keys + " " + ClickConnection(c.connection) + ClickType(c.type));
  ExpectFields(run, c.expected, c.name);
  EXPECT_FALSE(run.Control(kForm, "Frame4")["enabled"].get<bool>());
  EXPECT_FALSE(run.Control(kForm, "Frame5")["enabled"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    Laws, SrDirect,
    ::testing::Values(
        DirectCase{
            "ParallelResistors", kParallel, kResistors, "\"100\" <Enter> <BS> \"100\"", {"100", "100", "50"}},
        DirectCase{
            "SeriesResistors", kSeries, kResistors, "\"100\" <Enter> <BS> \"220\"", {"100", "220", "320"}},
        DirectCase{
            "ParallelCapacitors", kParallel, kCapacitors, "\"10\" <Enter> <BS> \"22\"", {"10", "22", "32"}},
        DirectCase{"SeriesCapacitors", kSeries, kCapacitors, "\"10\" <Enter> <BS> \"10\"", {"10", "10", "5"}},
        DirectCase{"ParallelInductors", kParallel, kInductors, "\"3\" <Enter> <BS> \"6\"", {"3", "6", "2"}},
        DirectCase{
            "SeriesInductors", kSeries, kInductors, "\"1.5\" <Enter> <BS> \"2.25\"", {"1.5", "2.25", "3.75"}},
        // The second part empty: the total is 0 and the second part shows the 0 it was read as.
        DirectCase{"PartTwoEmpty", kParallel, kResistors, "\"100\"", {"100", "0", "0"}},
        // Both empty: nothing to divide by, the total held from before (0 at the start) stays.
        DirectCase{"BothEmpty", kParallel, kResistors, "<Right>", {"", "0", "0"}},
        // The comma key types the decimal point.
        DirectCase{
            "CommaTypesThePoint", kParallel, kResistors, "\"1,5\" <Enter> <BS> \"1\"", {"1.5", "1", ".6"}},
        DirectCase{"DisplayFormOfThePart",
                   kSeries,
                   kResistors,
                   "\"2.50\" <Enter> <BS> \"1e3\"",
                   {"2.5", "1e3", "1002.5"}},
        // Parts adding up to 0 or less: the total of 50 from before stays.
        DirectCase{"SumNotPositiveKeepsTheTotal",
                   kParallel,
                   kResistors,
                   "\"100\" <Enter> <BS> \"100\" <Home> \"-\"",
                   {"100", "-100", "50"}},
        DirectCase{"NegativePart",
                   kParallel,
                   kResistors,
                   "\"5\" <Enter> <BS> \"-2\"",
                   {"5", "-2", "-3.33333333333"}},
        // The total keeps 14 characters: fewer digits where the 15 digits would not fit.
        DirectCase{"TotalFitsTheField",
                   kParallel,
                   kResistors,
                   "\"10\" <Enter> <BS> \"5\"",
                   {"10", "5", "3.333333333333"}},
        DirectCase{"LargeTotal",
                   kSeries,
                   kResistors,
                   "\"123456789012345\" <Enter> <BS> \"1\"",
                   {"123456789012345", "1", "1.23456789D+14"}},
        DirectCase{"HugeTotal",
                   kParallel,
                   kResistors,
                   "\"1e20\" <Enter> <BS> \"5e19\"",
                   {"1D+20", "5e19", "3.33333333D+19"}},
        DirectCase{"TinyTotal",
                   kSeries,
                   kCapacitors,
                   "\"3e-20\" <Enter> <BS> \"3e-20\"",
                   {"3D-20", "3e-20", "1.5D-20"}}),
    kv::testing::CaseName());

TEST(Sr, PartShownInExponentFormWhenPlainDoesNotFit) {
  // The second part's plain form .000000012345678 has 16 characters: the same digits with an exponent fit.
  Played run = Play(kOpen + "\"1\" <Enter> <BS> \"1.2345678e-8\" <S-Tab> <End>");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "1.2345678D-08");
  // A part whose display form would lose digits keeps the text typed.
  Played kept = Play(kOpen + "\"1\" <Enter> <BS> \"1234567890123e5\" <S-Tab> <End>");
  EXPECT_EQ(kept.Text(kForm, "Text1", 1), "1234567890123e5");
  EXPECT_EQ(kept.Text(kForm, "Text1", 2), "1");
}

// ---- Two parts for a total ----

struct InverseCase {
  const char* name;
  int connection, type;
  bool precise;
  int series;  // 0 none, 1 E3, 2 E6, 3 E12, 4 E24
  const char* total;
  std::string part1, part2;
};

void PrintTo(const InverseCase& c, std::ostream* os) {
  *os << c.name;
}

class SrInverse : public ::testing::TestWithParam<InverseCase> {};

// Typed total first (that enables the two frames), then the options by keyboard.
TEST_P(SrInverse, SplitsTheTotal) {
  const InverseCase& c = GetParam();
  const std::string keys = "<Tab> <Tab> \"" + std::string(c.total) + "\" " +
                           ChooseKind(c.connection, c.type) + " <Tab> " + (c.precise ? "<Down> " : "") +
                           "<Tab> " + Repeat("<Down>", c.series);
  Played run = Play(kOpen + keys);
  ExpectFields(run, {c.part1, c.part2, c.total}, c.name);
  EXPECT_TRUE(run.Control(kForm, "Frame4")["enabled"].get<bool>());
  EXPECT_TRUE(run.Control(kForm, "Frame5")["enabled"].get<bool>());
}

// The same choices by mouse, options first and the total typed last.
TEST_P(SrInverse, SplitsTheTotalChosenByMouse) {
  const InverseCase& c = GetParam();
  // A key released in the total enables the frames; then the options; then the total itself.
  const std::string keys = "<Tab> <Tab> <End> " + ClickConnection(c.connection) + ClickType(c.type) +
                           ClickMethod(c.precise ? 1 : 0) + ClickSeries(c.series) + "<Click 9 39> \"" +
                           std::string(c.total) + "\"";
  Played run = Play(kOpen + keys);
  ExpectFields(run, {c.part1, c.part2, c.total}, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SrInverse,
    ::testing::Values(
        InverseCase{"ParallelNoSeries", kParallel, kResistors, false, 0, "50", "100", "100"},
        InverseCase{"ParallelNoSeriesPrecise", kParallel, kResistors, true, 0, "50", "100", "100"},
        InverseCase{"SeriesNoSeries", kSeries, kResistors, false, 0, "1000", "500", "500"},
        InverseCase{"CloseE24", kParallel, kResistors, false, 4, "1000", "2000", "2000"},
        // 2000 lies halfway between 1800 and 2200: the smaller wins; its partner 2250 aligns to 2200.
        InverseCase{"CloseE12", kParallel, kResistors, false, 3, "1000", "2200", "1800"},
        InverseCase{"CloseE6", kParallel, kResistors, false, 2, "1000", "1500", "2200"},
        InverseCase{"CloseE3", kParallel, kResistors, false, 1, "1000", "2200", "2200"},
        InverseCase{"PreciseE12", kParallel, kResistors, true, 3, "1600", "15000", "1800"},
        // A total that is itself a series value: one part of that value.
        InverseCase{"PreciseTotalInSeries", kParallel, kResistors, true, 3, "1000", "", "1000"},
        InverseCase{"PreciseTotalInSeries1500", kParallel, kResistors, true, 3, "1500", "", "1500"},
        InverseCase{"CloseZeroTotal", kParallel, kResistors, false, 3, "0", "", "0"},
        InverseCase{"CloseNegativeTotal", kParallel, kResistors, false, 3, "-5", "", "-10"},
        InverseCase{"SeriesCloseE12", kSeries, kResistors, false, 3, "1234", "680", "560"},
        InverseCase{"SeriesPreciseE12", kSeries, kResistors, true, 3, "1234", "33", "1200"},
        InverseCase{"SeriesPreciseRemainderZero", kSeries, kResistors, true, 3, "1000", "0", "1000"},
        // Capacitors add up in parallel and combine as product over sum in series; inductors as resistors.
        InverseCase{"ParallelCapacitors", kParallel, kCapacitors, false, 3, "1234", "680", "560"},
        InverseCase{"SeriesCapacitors", kSeries, kCapacitors, false, 3, "1000", "2200", "1800"},
        InverseCase{"ParallelInductors", kParallel, kInductors, true, 3, "1600", "15000", "1800"},
        InverseCase{"SeriesInductors", kSeries, kInductors, true, 3, "1234", "33", "1200"},
        // Below 1 nothing is aligned.
        InverseCase{"PreciseBelowOne", kParallel, kResistors, true, 3, ".3", ".42857142857143", "1"},
        InverseCase{"PreciseZeroTotal", kParallel, kResistors, true, 3, "0", "0", "1"},
        InverseCase{"CloseSmallTotal", kParallel, kResistors, false, 3, ".2", ".4", ".4"},
        InverseCase{"SumCloseSmallTotal", kSeries, kResistors, false, 3, "1.5", ".75", ".75"},
        // The larger part at or below a total under 1 is the total itself; the rest is 0.
        InverseCase{"SumPreciseBelowOne", kSeries, kResistors, true, 3, ".5", "0", ".5"},
        InverseCase{"SumPreciseNegative", kSeries, kResistors, true, 2, "-4", "0", "-4"},
        // Above 10^17 the series ends.
        InverseCase{"PreciseAboveTheSeries", kParallel, kResistors, true, 1, "2e17", "", "2D+17"},
        InverseCase{"SumCloseAboveTheSeries", kSeries, kResistors, false, 4, "1e20", "1D+17", "1D+17"},
        InverseCase{"NoSeriesHuge", kParallel, kResistors, false, 0, "1e300", "2D+300", "2D+300"},
        InverseCase{"NoSeriesThird", kSeries, kResistors, false, 0, "1e20/3", "5D+19", "5D+19"}),
    kv::testing::CaseName());

TEST(Sr, ChangingTheConnectionRecomputesTheSplit) {
  // Parallel 1000 without a series: 2000 and 2000; series: 500 and 500, the total as typed.
  Played run = Play(kOpen + "<Tab> <Tab> \"1000\" <Tab> <State> <Down> <State> <Up>");
  Played parallel, series;
  parallel.state = run.states.at(0);
  series.state = run.states.at(1);
  ExpectFields(parallel, {"2000", "2000", "1000"}, "parallel");
  ExpectFields(series, {"500", "500", "1000"}, "series");
  ExpectFields(run, {"2000", "2000", "1000"}, "parallel again");
}

TEST(Sr, TheFieldTypedInLastDecidesTheDirection) {
  Played run = Play(kOpen + "\"100\" <Enter> <BS> \"100\" <Enter> <State> <End> <State> <S-Tab> <End>");
  ASSERT_EQ(run.states.size(), 2u);
  // Enter from part 2 left the total field, which was not typed in yet.
  Played before;
  before.state = run.states[0];
  EXPECT_FALSE(before.Control(kForm, "Frame4")["enabled"].get<bool>());
  Played inverse;
  inverse.state = run.states[1];
  EXPECT_TRUE(inverse.Control(kForm, "Frame4")["enabled"].get<bool>());
  EXPECT_TRUE(inverse.Control(kForm, "Frame5")["enabled"].get<bool>());
  ExpectFields(inverse, {"100", "100", "50"}, "inverse");
  EXPECT_FALSE(run.Control(kForm, "Frame4")["enabled"].get<bool>());
  EXPECT_FALSE(run.Control(kForm, "Frame5")["enabled"].get<bool>());
}

TEST(Sr, DisabledFramesAreSkippedByTab) {
  // From the component type Tab goes straight to the exit button while the frames are disabled.
  Played run = Play(kOpen + Repeat("<Tab>", 5) + "<State> <Tab> <Tab> <Tab> \"5\" <Tab> <Tab> <Tab>");
  EXPECT_EQ(run.states.at(0)["focus"]["control"], "Command1");
  EXPECT_EQ(run.state["focus"]["control"], "Option3");
}

TEST(Sr, ArrowsStayWithinTheirOptionGroupAndWrapAroundIt) {
  // The connection's two buttons, then the component type's three: each group wraps on itself.
  struct Case {
    const char* keys;
    const char* focus;
    int index;
    std::vector<int> selected;  // of Option1 to Option4
  };
  const Case cases[] = {
      {"<Tab> <Tab> <Tab> <Down> <Down>", "Option1", 0, {0, 0, 0, 0}},
      {"<Tab> <Tab> <Tab> <Up>", "Option1", 1, {1, 0, 0, 0}},
      {"<Tab> <Tab> <Tab> <Tab> <Up>", "Option2", 2, {0, 2, 0, 0}},
      {"<Tab> <Tab> <Tab> <Tab> <Down> <Down> <Down>", "Option2", 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Played run = Play(kOpen + c.keys);
    EXPECT_EQ(run.state["focus"]["control"], c.focus) << c.keys;
    EXPECT_EQ(run.state["focus"]["index"], c.index) << c.keys;
    for (int group = 0; group < 4; ++group) {
      const std::string name = "Option" + std::to_string(group + 1);
      EXPECT_TRUE(run.Control(kForm, name, c.selected[static_cast<size_t>(group)])["value"].get<bool>())
          << c.keys << ": " << name;
    }
  }
}

TEST(Sr, StateSurvivesClosingAndReopening) {
  // Closed while splitting a total; reopened, the first option chosen splits the (empty) total again.
  Played run = Play(kOpen + "<Tab> <Tab> \"50\" <C-F4> " + kOpen + "<State> " + ClickConnection(kSeries));
  Played reopened;
  reopened.state = run.states.at(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reopened.Text(kForm, "Text1", i), "") << i;
  EXPECT_FALSE(reopened.Control(kForm, "Frame4")["enabled"].get<bool>());
  ExpectFields(run, {"0", "0", ""}, "reopened");
  EXPECT_TRUE(run.Control(kForm, "Frame5")["enabled"].get<bool>());
}

// ---- The length of the entries ----

TEST(Sr, EntriesAreCutToTheirLength) {
  const struct {
    int field;
    const char* keys;
    const char* text;
  } cases[] = {
      {0, "\"12345678901234567890\"", "123456789012345"},
      {1, "<Tab> \"12345678901234567890\"", "123456789012345"},
      {2, "<Tab> <Tab> \"12345678901234567890\"", "12345678901234"},
      // Typed in the middle: the end is cut off; the caret stays where it was.
      {0, "\"123456789012345\" <Home> \"9\" \"8\"", "981234567890123"},
      {0, "\"12345\" <Home> \"9\" <End> \"0\"", "9123450"},
      {0, "\"12345\" <Left> <Left> <BS> \"7\"", "12745"},
  };
  for (const auto& c : cases) {
    Played run = Play(kOpen + c.keys);
    EXPECT_EQ(run.Text(kForm, "Text1", c.field), c.text) << c.keys;
  }
}

// ---- Keys, help and closing ----

TEST(Sr, EnterMovesToTheNextFieldWithWrap) {
  Played run = Play(kOpen + "<Enter> <State> <Enter> <State> <Enter>");
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.states[1]["focus"]["index"], 2);
  EXPECT_EQ(run.state["focus"]["index"], 0);
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
}

TEST(Sr, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "   Программа прямых и обратных расчетов для параллельных\r"
      "и последовательных  соединений радиоэлементов. Резульаты\r"
      "вычислений могут выравниваться по рядам  Е3 - Е24 в диа-\r"
      "пазоне значений 1 -:- 10 в 15 степени.";
  for (const std::string keys : {"<F1>", "<Click 3 60>"}) {
    Played run = Play(kOpen + keys);
    ASSERT_EQ(run.Messages().size(), 1u) << keys;
    EXPECT_EQ(run.Messages()[0]["title"], "Помощь");
    EXPECT_EQ(run.Messages()[0]["text"], help);
    EXPECT_EQ(run.Messages()[0]["type"], 0);
  }
}

TEST(Sr, ExitButtonClosesEscDoesNot) {
  Played esc = Play(kOpen + "\"100\" <Esc>");
  ASSERT_TRUE(esc.IsOpen(kForm));
  EXPECT_EQ(esc.Text(kForm, "Text1", 1), "0");  // Esc is a key like any other: it recomputes
  EXPECT_FALSE(Play(kOpen + "<S-Tab> <Enter>").IsOpen(kForm));
  EXPECT_FALSE(Play(kOpen + "<S-Tab> <Space>").IsOpen(kForm));
  EXPECT_FALSE(Play(kOpen + "<Click 17 62>").IsOpen(kForm));
}

// ---- Values beyond the double range ----

TEST(Sr, ValuesBeyondTheDoubleRangeShowTheErrorAndNoNumber) {
  const struct {
    std::string keys;
    Fields expected;
  } cases[] = {
      // A total beyond the double range.
      {"\"1e308\" <Enter> <BS> \"1e308\" " + ClickConnection(kSeries), {"1D+308", "1e308", ""}},
      // A part beyond it.
      {"\"1e400\"", {"1e400", "", ""}},
      // A total beyond it, and twice a total.
      {"<Tab> <Tab> \"1e400\"", {"", "", "1e400"}},
      {"<Tab> <Tab> \"1e308\"", {"", "", "1e308"}},
  };
  for (const auto& c : cases) {
    Played run = Play(kOpen + c.keys + " <Enter>");  // the Enter answers the message box
    ASSERT_EQ(run.Messages().size(), 1u) << c.keys;
    EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
    EXPECT_EQ(run.Messages()[0]["text"], "Overflow");
    EXPECT_EQ(run.Text(kForm, "Text1", 0), c.expected.part1) << c.keys;
    EXPECT_EQ(run.Text(kForm, "Text1", 2), c.expected.total) << c.keys;
    EXPECT_TRUE(run.state["running"].get<bool>());
  }
}

TEST(Sr, LongResultsShowFromTheirFirstCharacter) {
  Played run = Play(kOpen + "\"10\" <Enter> <BS> \"5\" <Screen>");
  const auto rows = run.LastScreenRows();
  ASSERT_GT(rows.size(), 9u);
  // The total field: screen row 9 from column 39.
  EXPECT_NE(rows[9].find("Общий номинал :        3.333333333333 "), std::string::npos) << rows[9];
  // The total as shown is the one split when the user turns to it: nothing of it is cut.
  Played turned = Play(kOpen + "\"10\" <Enter> <BS> \"5\" <Tab> <End>");
  ExpectFields(turned, {"6.666666666666", "6.666666666666", "3.333333333333"}, "turned to the total");
}

}  // namespace
}  // namespace kv::testing
