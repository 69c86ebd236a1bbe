// Powers and roots, typed as a user types them.
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-М> \"с\" ";  // Математика -> Степени и корни
const char* kForm = "S_I_K";

const Message kTooLarge{"Внимание!", "Слишком большое число!"};
const Message kIllegal{"", "Illegal function call"};

struct SikCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the number field
  std::string x, n, y;
  std::vector<Message> messages{};
};

class SikCases : public ::testing::TestWithParam<SikCase> {};

TEST_P(SikCases, ShowsNumberExponentAndAnswer) {
  const SikCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), c.x);
  EXPECT_EQ(run.Text(kForm, "Text1", 1), c.n);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), c.y);
  EXPECT_EQ(run.Shown(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Powers, SikCases,
    ::testing::Values(
        SikCase{"Whole", "\"2\" <Enter> \"10\"", "2", "10", "1024"},
        // 15 significant digits, the trailing zero dropped.
        SikCase{"SquareRoot", "\"2\" <Enter> \"0.5\"", "2", "0.5", "1.4142135623731"},
        SikCase{"Exponent", "\"10\" <Enter> \"20\"", "10", "20", "1D+20"},
        SikCase{"NoLeadingZero", "\"0.5\" <Enter> \"2\"", "0.5", "2", ".25"},
        SikCase{"ZeroExponent", "\"7\" <Enter> \"0\"", "7", "0", "1"},
        SikCase{"ZeroToZero", "\"0\" <Enter> \"0\"", "0", "0", "1"},
        SikCase{"EmptyExponentReadsAsZero", "\"5\"", "5", "", "1"},
        SikCase{"NegativeBaseWholeExponent", "\"-8\" <Enter> \"3\"", "-8", "3", "-512"},
        SikCase{"NegativeExponent", "\"4\" <Enter> \"-0.5\"", "4", "-0.5", ".5"},
        SikCase{"ExponentBeforeNumber", "<Tab> \"3\" <S-Tab> \"2\"", "2", "3", "8"},
        SikCase{"ExponentAloneComputesNothing", "<Tab> \"5\"", "", "5", ""},
        SikCase{"CommaTypesThePoint", "\"2,5\" <Enter> \"2\"", "2.5", "2", "6.25"},
        // Roots: the answer typed last gives the number.
        SikCase{"CubeRoot", "<Tab> \"3\" <Tab> \"8\"", "2", "3", "8"},
        SikCase{"RootWithZeroExponent", "<Tab> \"0\" <Tab> \"8\"", "неопределенность", "0", "8"},
        SikCase{"OddRootOfNegativeWhole", "<Tab> \".5\" <Tab> \"-3\"", "9", ".5", "-3"},
        // Errors other than overflow: the message, then the step after the failed one runs with the
        // previous value (the answer 1 of "0.", the number 0 of "-").
        SikCase{
            "NegativeBaseFractionalExponent", "\"-8\" <Enter> \"0.5\" <Enter>", "-8", "0.5", "1", {kIllegal}},
        SikCase{"ZeroToNegativePower", "\"0\" <Enter> \"-1\" <Enter>", "0", "-1", "1", {kIllegal}},
        SikCase{"RootOfNegative", "<Tab> \"3\" <Tab> \"-8\" <Enter>", "0", "3", "-8", {kIllegal}},
        // Overflow: all fields emptied and the values zeroed; the step after the failed one still
        // writes its result.
        SikCase{"PowerOverflow", "\"10\" <Enter> \"400\" <Enter>", "", "", "0", {kTooLarge}},
        SikCase{"RootOverflow", "<Tab> \".001\" <Tab> \"10\" <Enter>", "0", "", "", {kTooLarge}},
        // The number itself beyond the double range: then the exponent reads 0 from its emptied field.
        SikCase{"NumberOverflow", "\"1e400\" <Enter>", "", "", "1", {kTooLarge}},
        SikCase{"ExponentOverflow", "\"1\" <Enter> \"1e999\" <Enter>", "", "", "1", {kTooLarge}},
        // 1 / n beyond the double range.
        SikCase{"TinyRootExponent", "<Tab> \"1e-320\" <Tab> \"1\" <Enter>", "0", "", "", {kTooLarge}},
        SikCase{"EscDoesNothing", "\"3\" <Enter> \"2\" <Esc>", "3", "2", "9"}),
    kv::testing::CaseName());

TEST(Sik, KeysThatChangeNothingComputeFromTheFieldTypedLast) {
  // The number typed, then Enter with the exponent still empty: the number stays and gives 1.
  Played forward = Play(std::string(kOpen) + "\"2\" <Enter> <State> \"10\" <Left> <Right>");
  ASSERT_EQ(forward.states.size(), 1u);
  EXPECT_EQ(TextIn(forward.states[0], kForm, "Text1", 0), "2");
  EXPECT_EQ(TextIn(forward.states[0], kForm, "Text1", 2), "1");
  EXPECT_EQ(forward.Text(kForm, "Text1", 0), "2");
  EXPECT_EQ(forward.Text(kForm, "Text1", 2), "1024");
  // The answer typed: an arrow key computes the number from it again and leaves the answer as typed.
  Played back = Play(std::string(kOpen) + "<Tab> \"3\" <Tab> \"2\" <Left> <Home>");
  EXPECT_EQ(back.Text(kForm, "Text1", 0), "1.25992104989487");
  EXPECT_EQ(back.Text(kForm, "Text1", 2), "2");
}

TEST(Sik, TheFieldTypedLastIsKeptWhenTheWindowIsReopened) {
  // The answer was typed last; after reopening, an arrow key in the empty window computes the root of
  // the empty answer with the empty exponent.
  Played run = Play(std::string(kOpen) + "<Tab> \"2\" <Tab> \"9\" <Tab> <Enter> " + kOpen + "<Right>");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), "неопределенность");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "");
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "");
}

TEST(Sik, EnterMovesThroughTheThreeFieldsAndWraps) {
  Played run = Play(std::string(kOpen) + "<Enter> <State> <Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.states[1]["focus"]["index"], 2);
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Sik, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "     Возможны прямые и обратные расчеты. Диапазон\rвозможных значений чисел примерно от 10 в "
      "степени\r-300 до 10 в степени +300. Расчет ведется относи-\rтельно последней введенной величины.";
  // Screen row 12, column 20 is free: left of the exit button, below the captions.
  Played run = Play(std::string(kOpen) + "<F1> <Enter> <Click 12 20> <Enter>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помошь");
    EXPECT_EQ(m["text"], help);
    EXPECT_EQ(m["type"], 0);
  }
  EXPECT_TRUE(run.IsOpen(kForm));
}

TEST(Sik, ExitButtonClosesOnEnterAndOnClick) {
  Played by_enter = Play(std::string(kOpen) + "\"2\" <Tab> <Tab> <Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button spans screen rows 11-13, columns 33-45 (window left 15, border, table left 17).
  Played by_click = Play(std::string(kOpen) + "<Click 12 38>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
  EXPECT_TRUE(by_click.state["running"].get<bool>());
}

TEST(Sik, ReopenedWindowShowsEmptyFields) {
  Played run = Play(std::string(kOpen) + "\"2\" <Enter> \"3\" <C-F4> " + kOpen);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

}  // namespace
}  // namespace kv::testing
