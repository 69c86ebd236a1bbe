// Complex-number conversion, typed as a user types it.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-М> \"п\" ";  // Математика -> Пересчет комплексных чисел
const char* kForm = "P_K_C";

// i presses of Tab: the focus goes through the fields in index order, then the exit button.
std::string TabTo(int i) {
  std::string keys;
  for (int k = 0; k < i; ++k) keys += "<Tab> ";
  return keys;
}

std::string Bs(int n) {
  std::string keys;
  for (int k = 0; k < n; ++k) keys += "<BS> ";
  return keys;
}

// x, y | modulus, angle after cos, angle after sin | polar modulus, angle | 1/Z | n | Z^n.
using Fields = std::array<std::string, 12>;

struct PkcCase {
  const char* name;
  std::string keys;  // after opening; the focus starts in field 0
  Fields fields;
  bool notice = false;                  // Frame4 "Z = +Z,-Z" visible
  std::vector<std::string> messages{};  // error texts shown
};

std::vector<std::string> Texts(const Played& run) {
  std::vector<std::string> t;
  for (int i = 0; i < 12; ++i) t.push_back(run.Text(kForm, "Text1", i));
  return t;
}

class PkcCases : public ::testing::TestWithParam<PkcCase> {};

TEST_P(PkcCases, ShowsAllFormsOfZ) {
  const PkcCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(Texts(run), std::vector<std::string>(c.fields.begin(), c.fields.end()));
  EXPECT_EQ(run.Control(kForm, "Frame4")["visible"].get<bool>(), c.notice);
  std::vector<std::string> shown;
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Ошибка!");
    shown.push_back(m["text"]);
  }
  EXPECT_EQ(shown, c.messages);
  EXPECT_TRUE(run.state["running"].get<bool>());
}

// Z = 3 + j4 typed in the algebraic form (field 1 holds "0" once field 0 has computed).
const std::string k3j4 = "\"3\" <Enter> <BS> \"4\" ";

INSTANTIATE_TEST_SUITE_P(
    Forms, PkcCases,
    ::testing::Values(
        // Field 0 is rewritten while field 1 is typed in; an empty exponent reads 0, so Z^n = 1.
        PkcCase{"Algebraic",
                k3j4,
                {"3", "4", "5", "53.1301", "53.1301", "5", "53.1301", ".12", "-.16", "0", "1", "0"}},
        PkcCase{"Square",
                k3j4 + TabTo(8) + "<BS> \"2\"",
                {"3", "4", "5", "53.1301", "53.1301", "5", "53.1301", ".12", "-.16", "2", "-7", "24"}},
        PkcCase{"NegativeReal",
                "\"-1\" <Enter> <BS> \"0\"",
                {"-1", "0", "1", "180", "180", "1", "180", "-1", "0", "0", "1", "0"}},
        // 225 degrees folds to -135.
        PkcCase{"ThirdQuadrant",
                "\"-1\" <Enter> <BS> \"-1\"",
                {"-1", "-1", "1.4142", "-135", "-135", "1.4142", "-135", "-.5", ".5", "0", "1", "0"}},
        PkcCase{"SecondQuadrant",
                "\"-1\" <Enter> <BS> \"1\"",
                {"-1", "1", "1.4142", "135", "135", "1.4142", "135", "-.5", "-.5", "0", "1", "0"}},
        PkcCase{"FirstQuadrant",
                "\"1\" <Enter> <BS> \"1\"",
                {"1", "1", "1.4142", "45", "45", "1.4142", "45", ".5", "-.5", "0", "1", "0"}},
        PkcCase{"ImaginaryAxis",
                "\"0\" <Enter> <BS> \"-2\"",
                {"0", "-2", "2", "-90", "-90", "2", "-90", "0", ".5", "0", "1", "0"}},
        PkcCase{"Polar",
                TabTo(5) + "\"1\" <Tab> <BS> \"60\" " + TabTo(3) + "<BS> \"3\"",
                {".5", ".866", "1", "60", "60", "1", "60", ".5", "-.866", "3", "-1", "0"}},
        // The angle typed after sin; the modulus field keeps the modulus.
        PkcCase{"TrigonometricSin",
                TabTo(2) + "\"2\" <Tab> <Tab> <BS> \"90\"",
                {"0", "2", "2", "90", "90", "2", "90", "0", "-.5", "0", "1", "0"}},
        // A new modulus keeps the angle.
        PkcCase{"TrigonometricModulus",
                k3j4 + "<Enter> <BS> \"10\"",
                {"6", "8", "10", "53.1301", "53.1301", "10", "53.1301", ".06", "-.08", "0", "1", "0"}},
        // A modulus of 0 or below is ignored.
        PkcCase{"ZeroModulusIgnored",
                k3j4 + "<Enter> <BS> \"0\"",
                {"3", "4", "0", "53.1301", "53.1301", "5", "53.1301", ".12", "-.16", "0", "1", "0"}},
        PkcCase{"NegativePolarModulusIgnored",
                k3j4 + TabTo(4) + "<BS> \"-2\"",
                {"3", "4", "5", "53.1301", "53.1301", "-2", "53.1301", ".12", "-.16", "0", "1", "0"}},
        PkcCase{"Reciprocal",
                TabTo(7) + "\".2\" <Tab> <BS> \".4\"",
                {"1", "-2", "2.2361", "-63.435", "-63.435", "2.2361", "-63.435", ".2", ".4", "0", "1", "0"}},
        PkcCase{"ReciprocalOfNegative",
                TabTo(7) + "\"-1\" <Tab> <BS> \"-1\"",
                {"-.5", ".5", ".7071", "135", "135", ".7071", "135", "-1", "-1", "0", "1", "0"}},
        // 1/Z = 0: the modulus stays (.2 from 1/Z = 5), the angle becomes 0.
        PkcCase{"ReciprocalOfZero",
                TabTo(7) + "\"5\" <BS> \"0\"",
                {".2", "0", ".2", "0", "0", ".2", "0", "0", "0", "0", "1", "0"}},
        PkcCase{"SquareRoot",
                TabTo(9) + "\"2\" <Tab> <BS> \"-4\" <Tab> <BS> \"0\"",
                {"0", "2", "2", "90", "90", "2", "90", "0", "-.5", "2", "-4", "0"},
                true},
        PkcCase{"CubeRoot",
                TabTo(9) + "\"3\" <Tab> <BS> \"8\"",
                {"2", "0", "2", "0", "0", "2", "0", ".5", "0", "3", "8", "0"},
                true},
        // An exponent of 0 or below gives n = 0 and Z = 0.
        PkcCase{"RootWithNegativeExponent",
                k3j4 + TabTo(8) + "<BS> \"-2\" <Tab> " + Bs(6) + "\"4\"",
                {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "4", "-.0384"},
                true},
        // Texts that do not sort after "-" compute nothing; Enter still moves on.
        PkcCase{"LoneMinus", "\"-\" <Enter>", {"-", "", "", "", "", "", "", "", "", "", "", ""}},
        PkcCase{"PlusSign", "\"+5\" <Enter>", {"+5", "", "", "", "", "", "", "", "", "", "", ""}},
        PkcCase{"LeadingBlank", "\" 5\"", {" 5", "", "", "", "", "", "", "", "", "", "", ""}},
        PkcCase{"PointComputes", "\".5\"", {".5", "0", ".5", "0", "0", ".5", "0", "2", "0", "0", "1", "0"}},
        PkcCase{"LetterReadsZero", "\"ы\"", {"ы", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "0"}},
        PkcCase{"EscIsAnyKey",
                k3j4 + "<Esc>",
                {"3", "4", "5", "53.1301", "53.1301", "5", "53.1301", ".12", "-.16", "0", "1", "0"}},
        // Beyond the four-decimal range: the message, the results emptied, the inputs left as typed.
        PkcCase{"PartBeyondRange",
                "\"1e15\" <Enter>",
                {"1e15", "0", "", "", "", "", "", "", "", "0", "", ""},
                false,
                {"Overflow"}},
        PkcCase{"ModulusBeyondRange",
                "\"9e14\" <Enter> <BS> \"9e14\" <Enter>",
                {"900000000000000", "9e14", "", "", "", "", "", "", "", "0", "", ""},
                false,
                {"Overflow"}},
        // The value before the failed one stays: back to 1e1 everything follows again.
        PkcCase{"BackInRange",
                "\"1e15\" <Enter> <BS>",
                {"1e1", "0", "10", "0", "0", "10", "0", ".1", "0", "0", "1", "0"},
                false,
                {"Overflow"}},
        PkcCase{"PowerBeyondRange",
                "\"10\" <Enter> " + TabTo(8) + "<BS> \"40\" <Enter>",
                {"10", "0", "10", "0", "0", "10", "0", ".1", "0", "40", "", ""},
                false,
                {"Overflow"}},
        // 1.0001^9e9 is beyond even the double range.
        PkcCase{"PowerBeyondDoubleRange",
                "\"1.0001\" " + TabTo(9) + "<BS> \"9e9\" <Enter>",
                {"1.0001", "0", "1.0001", "0", "0", "1.0001", "0", ".9999", "0", "9e9", "", ""},
                false,
                {"Overflow"}},
        // The angle times the exponent: 100 * 1e13 is beyond the range.
        PkcCase{"AngleTimesExponentBeyondRange",
                TabTo(5) + "\"1\" <Tab> <BS> \"100\" " + TabTo(3) + "<BS> \"1e13\" <Enter>",
                {"-.1736", ".9848", "1", "100", "100", "1", "100", "-.1736", "-.9848", "1e13", "", ""},
                false,
                {"Overflow"}},
        // Z = 0 to a negative power has no value.
        PkcCase{"ZeroToNegativePower",
                TabTo(9) + "\"-2\" <Enter>",
                {"0", "0", "0", "0", "0", "0", "0", "0", "0", "-2", "", ""},
                false,
                {"Illegal function call"}},
        // s^(1/n) for a small n: the root's inputs stay, everything else is emptied.
        PkcCase{"RootBeyondRange",
                TabTo(9) + "\".001\" <Tab> <BS> \"10\" <Enter>",
                {"", "", "", "", "", "", "", "", "", ".001", "10", "0"},
                true,
                {"Overflow"}}),
    kv::testing::CaseName());

TEST(Pkc, TheFieldTypedInIsRewrittenOnlyOnEnter) {
  Played run = Play(std::string(kOpen) + "\"1\" <Enter> <BS> \"2.123456\" <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(ControlIn(run.states[0], kForm, "Text1", 1)["text"], "2.123456");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "2.1235");
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "2.3472");
  EXPECT_EQ(run.state["focus"]["index"], 2);
}

TEST(Pkc, TheRootNoticeShowsForThePowerFieldsOnly) {
  // Shown by a key in field 10 or 11, kept by field 9, hidden by the fields before.
  Played run = Play(std::string(kOpen) + TabTo(9) +
                    "\"2\" <Tab> <BS> \"-4\" <State> <S-Tab> <Right> <State> " + TabTo(4) + "\"1\"");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.Control(kForm, "Label10")["text"], "Z = +Z,-Z");
  for (const Json& s : run.states) EXPECT_EQ(ControlIn(s, kForm, "Frame4")["visible"], true);
  EXPECT_FALSE(run.Control(kForm, "Frame4")["visible"].get<bool>());
  EXPECT_EQ(run.Text(kForm, "Text1", 0), "01");
}

TEST(Pkc, TheNoticeIsOnTheScreen) {
  Played run = Play(std::string(kOpen) + TabTo(10) + "\"-4\" <Screen>");
  bool found = false;
  for (const auto& row : run.LastScreenRows()) found = found || row.find("Z = +Z,-Z") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST(Pkc, EnterMovesToTheNextFieldAndWraps) {
  Played run = Play(std::string(kOpen) + TabTo(11) + "<Enter> <State> <Enter>");
  EXPECT_EQ(run.states[0]["focus"]["index"], 0);
  EXPECT_EQ(run.state["focus"]["index"], 1);
}

TEST(Pkc, ValuesSurviveClosingAndReopening) {
  // The exit button: screen rows 15-19, columns 58-68. After reopening, an exponent uses the old Z.
  Played run = Play(std::string(kOpen) + k3j4 + "<Click 17 62> <State> " + kOpen + TabTo(9) + "\"2\"");
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  EXPECT_EQ(Texts(run), (std::vector<std::string>{"3", "4", "5", "53.1301", "53.1301", "5", "53.1301", ".12",
                                                  "-.16", "2", "-7", "24"}));
}

// Six cells of a screen printed by <Screen>, from row `row`, column `col`.
std::string Field(const std::string& screen, int row, int col) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 0; r <= row; ++r) std::getline(in, line);
  return ToUtf8(FromUtf8(line).substr(col, 6));
}

TEST(Pkc, ALongResultIsShownFromItsFirstDigitUnlessItsFieldHasTheFocus) {
  // The angle fields, six cells wide: Text1(3) at screen row 5, column 47; Text1(4) row 5, column 59;
  // Text1(6) row 7, column 47.
  Played run = Play(std::string(kOpen) + k3j4 + "<Screen> " + TabTo(3) + "<Screen> <Click 7 49> <Screen>");
  ASSERT_EQ(run.screens.size(), 3u);
  for (const auto& [row, col] : {std::pair{5, 47}, {5, 59}, {7, 47}})
    EXPECT_EQ(Field(run.screens[0], row, col), "53.130");
  // The focused field shows the part around its caret, at the end of the text.
  EXPECT_EQ(Field(run.screens[1], 5, 59), ".1301 ");
  EXPECT_EQ(Field(run.screens[1], 5, 47), "53.130");
  // A click focuses a field as it is shown.
  EXPECT_EQ(Field(run.screens[2], 7, 47), "53.130");
  EXPECT_EQ(Field(run.screens[2], 5, 59), "53.130");
  EXPECT_EQ(run.state["focus"]["index"], 6);
  for (int i : {3, 4, 6}) EXPECT_EQ(run.Text(kForm, "Text1", i), "53.1301");
}

TEST(Pkc, ExitButtonClosesOnEnter) {
  Played run = Play(std::string(kOpen) + TabTo(12) + "<Enter>");
  EXPECT_FALSE(run.IsOpen(kForm));
}

TEST(Pkc, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "  Программа производит преобразования комплексных чисел, находит\rих обратные (1/Z)  величины и их "
      "степени (Z^n). Ввод комплексных\rчисел возможен в любом их формате, а так же в подстепенном выра-\r"
      "жении (при этом надо учитывать, что корней комплексных чисел два\rи они различаются знаком (ё)).";
  // Screen row 20, column 30: the window's last inside row, below the frames.
  Played run = Play(std::string(kOpen) + "\"3\" <F1> <Enter> <Click 20 30> <Enter>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помощь");
    EXPECT_EQ(m["text"], help);
    EXPECT_EQ(m["type"], 0);
  }
  // F1 is a key like any other: the computation follows the help box.
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "3");
}

}  // namespace
}  // namespace kv::testing
