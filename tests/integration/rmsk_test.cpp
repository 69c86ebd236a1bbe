// Multi-layer coils, typed as a user types it.
#include "base/utf8.h"
#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Р> \"м\" ";  // Радиоэлементы -> Расчет многослойных катушек
const char* kForm = "R_M_S_K";

// Right-aligned in the 12 columns of the fields and of the result.
std::string Aligned(const std::string& text) {
  return std::string(12 - text.size(), ' ') + text;
}

struct RmskCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the diameter field
  std::string inductance;
  const char* error = nullptr;  // the one error message shown, if any
};

void PrintTo(const RmskCase& c, std::ostream* os) {
  *os << c.name;
}

class RmskCases : public ::testing::TestWithParam<RmskCase> {};

TEST_P(RmskCases, ShowsTheInductanceRightAligned) {
  const RmskCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Label1", 0), c.inductance);
  if (c.error) {
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
    EXPECT_EQ(run.Messages()[0]["text"], c.error);
  } else {
    EXPECT_TRUE(run.Messages().empty());
  }
  EXPECT_TRUE(run.state["running"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RmskCases,
    ::testing::Values(
        RmskCase{"TenByFiveByTwo", "\"10\" <Enter> \"5\" <Enter> \"2\" <Enter> \"100\" <Enter>",
                 Aligned("842.1052")},
        RmskCase{"WholeResult", "\"20\" <Enter> \"10\" <Enter> \"5\" <Enter> \"50\" <Enter>", Aligned("400")},
        // 7248.0798 / 52 is 139.38615 exactly: the quotient kept in extended precision rounds to the even
        // 139.3862, where one rounded to a double first gave 139.3861.
        RmskCase{"QuotientOnTheHalfRoundsToEven", "\"1\" <Enter> \"1\" <Enter> \"4\" <Enter> \"301\" <Enter>",
                 Aligned("139.3862")},
        RmskCase{"AllEmpty", "<Enter>", Aligned("0")},
        RmskCase{"NoPositiveDenominator", "\"-10\" <Enter> <Enter> <Enter> \"5\" <Enter>", Aligned("0")},
        // Tab and a click leave a field as well as Enter does.
        RmskCase{"TabLeavesTheField", "\"10\" <Tab> \"5\" <Tab> \"2\" <Tab> <Tab> \"100\" <Tab>",
                 Aligned("842.1052")},
        // The turns field: window top 3, border, row 7; left 15, border, column 28.
        RmskCase{"ClickLeavesTheField", "\"20\" <Enter> \"10\" <Enter> \"5\" <Enter> \"50\" <Click 5 45>",
                 Aligned("400")},
        // Only decimals are cut to the 12 columns.
        RmskCase{"DecimalsCutToTheColumns", "\"1\" <Enter> <Enter> <Enter> \"21650\" <Enter>",
                 "12499266.387"}),
    kv::testing::CaseName());

// Results that do not fit: the error instead of a wrong number.
INSTANTIATE_TEST_SUITE_P(Errors, RmskCases,
                         ::testing::Values(
                             // 2666666607062.022 has more whole digits than the columns.
                             RmskCase{"WholePartWiderThanTheColumns",
                                      "\"1\" <Enter> <Enter> <Enter> \"1e7\" <Enter>", "", "Overflow"},
                             RmskCase{"NumeratorBeyondFourDecimals",
                                      "\"1e8\" <Enter> <Enter> <Enter> \"1e8\" <Enter>", "", "Overflow"},
                             RmskCase{"DenominatorBeyondFourDecimals", "\"1e15\" <Enter>", "", "Overflow"},
                             RmskCase{"SquareBeyondTheNumberRange", "\"1e200\" <Enter>", "", "Overflow"},
                             RmskCase{"FieldBeyondTheNumberRange", "\"1e400\" <Enter>", "", "Overflow"}),
                         kv::testing::CaseName());

TEST(Rmsk, NothingIsComputedWhileTyping) {
  Played run = Play(std::string(kOpen) +
                    "\"10\" <Enter> <Enter> <Enter> \"100\" <Enter> <End> <BS> <BS> \"20\" <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  Json label;
  for (const auto& w : run.states[0]["windows"])
    for (const auto& c : w["controls"])
      if (w["form"] == kForm && c["name"] == "Label1" && c["index"] == 0) label = c;
  // Diameter 20 typed but not left yet: still the result for 10.
  EXPECT_EQ(label["text"], Aligned("2666.6666"));
  EXPECT_EQ(run.Text(kForm, "Label1", 0), Aligned("5333.3332"));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), Aligned("20"));
}

TEST(Rmsk, FieldsAreTrimmedAndRightAlignedOnLeaving) {
  Played run = Play(std::string(kOpen) + "\"  5  \" <Enter> <Screen>");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), Aligned("5"));
  // Every field is rewritten: the empty ones hold twelve blanks.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), Aligned(""));
  // The whole text shows, the 5 at the field's right edge (row 1 of the window, screen row 5).
  ASSERT_FALSE(run.LastScreenRows().empty());
  EXPECT_NE(run.LastScreenRows()[5].find("намотки :" + std::string(12, ' ') + "5 см"), std::string::npos)
      << run.LastScreenRows()[5];
}

TEST(Rmsk, TheDimensionsAreInCentimetres) {
  // The formula's 0.08 is that of dimensions in centimetres: each of D, b and t is labelled "см" right
  // of its field, the turns and the inductance keep their units.
  Played run = Play(std::string(kOpen) + "<Screen>");
  const std::vector<std::string> rows = run.LastScreenRows();
  ASSERT_GE(rows.size(), 14u);
  // Screen row = window top 3 + border + the table's row; the unit at column 41 (screen column 57).
  const struct {
    int row;
    std::string label, unit;
  } expected[] = {
      {5, "Средний диаметр намотки :", "см"},  {7, "Ширина катушки :", "см"},
      {9, "Толщина катушки :", "см"},          {11, "Число витков :", "вит."},
      {13, "Индуктивность катушки :", "мкГн"},
  };
  for (const auto& e : expected) {
    const std::u32string row = FromUtf8(rows[static_cast<size_t>(e.row)]);
    EXPECT_EQ(ToUtf8(row.substr(18, FromUtf8(e.label).size())), e.label) << rows[static_cast<size_t>(e.row)];
    EXPECT_EQ(ToUtf8(row.substr(57, FromUtf8(e.unit).size())), e.unit) << rows[static_cast<size_t>(e.row)];
  }
  for (const std::string& row : rows) EXPECT_EQ(row.find("мм"), std::string::npos) << row;
}

TEST(Rmsk, TheFieldTakingTheFocusHasItsCaretAtTheStart) {
  // The width field holds twelve blanks when the focus arrives: what is typed goes before them.
  Played run = Play(std::string(kOpen) + "\"10\" <Enter> \"5\"");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "5" + Aligned(""));
}

TEST(Rmsk, TextLongerThanTheColumnsIsKeptWhole) {
  // Cutting it to 12 characters would lose the exponent.
  Played run =
      Play(std::string(kOpen) + "\"  1.23456789e-5 \" <Enter> \"1\" <Enter> <Enter> \"1e9\" <Enter>");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), "1.23456789e-5");
  // The result is that of the whole text: 12193262.7276 / 9.
  EXPECT_EQ(run.Text(kForm, "Label1", 0), "1354806.9697");
}

TEST(Rmsk, EnterMovesModuloFourAndEscCloses) {
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> <Enter> <State> <Enter> <State> <Esc>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 3);
  EXPECT_EQ(run.states[1]["focus"]["index"], 0);
  EXPECT_FALSE(run.IsOpen(kForm));
  EXPECT_TRUE(run.state["running"].get<bool>());
}

TEST(Rmsk, ReopeningShowsEmptyFields) {
  Played run = Play(std::string(kOpen) + "\"10\" <Enter> <Esc> " + kOpen);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
  EXPECT_EQ(run.Text(kForm, "Label1", 0), "");
}

TEST(Rmsk, ExitButtonClosesOnEnterAndOnClick) {
  // Tab from the thickness reaches the button (before the turns field in tab order).
  Played by_enter = Play(std::string(kOpen) + "<Tab> <Tab> <Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button: window top 3, border, rows 10 to 12; left 15, border, columns 15 to 31.
  Played by_click = Play(std::string(kOpen) + "\"10\" <Click 15 40>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
  EXPECT_TRUE(by_click.Messages().empty());
}

TEST(Rmsk, NoHelpBox) {
  Played run = Play(std::string(kOpen) + "<F1> <Click 12 50>");
  EXPECT_TRUE(run.Messages().empty());
}

}  // namespace
}  // namespace kv::testing
