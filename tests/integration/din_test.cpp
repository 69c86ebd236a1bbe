// Ratios, decibels and nepers, typed as a user types them.
#include <string>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-М> \"д\" ";  // Математика -> Децибелы и неперы
// Screen places: the option "по мощности", the three fields, the exit button, the free area.
const std::string kPowers = "<Click 13 14> ";
const std::string kRatioField = "<Click 5 42> ";
const std::string kDecibelField = "<Click 7 47> ";
const std::string kNeperField = "<Click 9 47> ";
const std::string kExit = "<Click 13 55> ";
const std::string kFreeArea = "<Click 4 10> ";

const std::string kHint = "По окончании ввода нулей нажмите <ENTER>!";

std::string Ones(int zeros) {
  return "\"1" + std::string(zeros, '0') + "\" ";
}

struct DinCase {
  const char* name;
  std::string keys;  // after opening; the focus is in the ratio field
  std::string ratio, decibels, nepers;
  int bells = 0;
};

void PrintTo(const DinCase& c, std::ostream* os) {
  *os << c.name;
}

class DinCases : public ::testing::TestWithParam<DinCase> {};

TEST_P(DinCases, FillsTheOtherTwoFields) {
  const DinCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen("D_I_N"));
  EXPECT_EQ(run.Text("D_I_N", "Text1", 0), c.ratio);
  EXPECT_EQ(run.Text("D_I_N", "Text1", 1), c.decibels);
  EXPECT_EQ(run.Text("D_I_N", "Text1", 2), c.nepers);
  EXPECT_EQ(run.state["bells"], c.bells);
  EXPECT_TRUE(run.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, DinCases,
    ::testing::Values(
        DinCase{"VoltageRatio2", "\"2\"", "2", "6.0206", ".693147180559945"},
        // Focusing "по мощности" on the empty window beeps once.
        DinCase{"PowerRatio2", kPowers + kRatioField + "\"2\"", "2", "3.0103", ".346573590279973", 1},
        DinCase{"VoltageRatio10IsExactly20dB", "\"10\" <Enter>", "10", "20", "2.30258509299405"},
        DinCase{"PowerRatio100IsExactly20dB", kPowers + kRatioField + "\"100\" <Enter>", "100", "20",
                "2.30258509299405", 1},
        DinCase{"VoltageRatioHalf", "\"0.5\"", ".5", "-6.0206", "-.693147180559945"},
        DinCase{"LargestRatio", Ones(300) + "<Enter>", "1D+300", "6000.0001", "690.775527898214"},
        DinCase{"RatioAboveLargestBeeps", Ones(301) + "<Enter>", "", "", "", 1},
        DinCase{"RatioBeyondADoubleBeeps", Ones(400) + "<Enter>", "", "", "", 1},
        DinCase{"NegativeRatioBeeps", "\"-5\"", "", "", "", 1},
        DinCase{"LetterRatioBeeps", "\"x\"", "", "", "", 1},
        // Below the smallest normal double a ratio keeps the digits of the double it reads as, once the
        // focus leaves it; while it is typed it stays as typed (a digit more would read as another number).
        DinCase{"SubnormalRatio", "\"0." + std::string(309, '0') + "1\" <Tab>", "9.99999999999997D-311",
                "-6200.0001", "-713.801378828154"},
        DinCase{"SubnormalRatioWhileTyped", "\"0." + std::string(309, '0') + "1\"",
                "0." + std::string(309, '0') + "1", "-6200.0001", "-713.801378828154"},
        DinCase{"ZeroThenOneComputesFrom01", "\"01\"", "1", "0", "0"},
        DinCase{"Decibels20AsPowers", kPowers + kDecibelField + "\"20\" <Enter>", "100", "20",
                "2.30258509299405", 1},
        DinCase{"DecibelsShownAsTyped", "<Tab> \"6.02\"", "1.99986186963274", "6.02", ".693078112991208"},
        DinCase{"Nepers1AsPowers", kPowers + kNeperField + "\"1\"", "7.38905609893065", "8.6859", "1", 1},
        DinCase{"Nepers1AsVoltages", "<Tab> <Tab> \"1\"", "2.71828182845905", "8.6859", "1"},
        DinCase{"EmptiedDecibelsEmptyTheOthers", "<Tab> \"5\" <BS>", "", "", ""},
        DinCase{"EmptiedNepersEmptyTheOthers", "<Tab> <Tab> \"5\" <BS>", "", "", ""},
        DinCase{"DecibelsBeyond6000Empty", "<Tab> \"7001\"", "", "", ""},
        DinCase{"NepersBeyond691Empty", "<Tab> <Tab> \"692\"", "", "", ""},
        DinCase{"ArrowAtFirstOpeningBeeps", "<Right>", "", "", "", 1},
        DinCase{"EnterFromEmptyRatioBeeps", "<Enter>", "", "", "", 1},
        // The product nepers * 20 keeps its last bits before the exponential.
        DinCase{"Nepers74AsVoltagesToTheLastDigit", "<Tab> <Tab> \"74.807668\"", "3.08004751615811D+32",
                "649.7712", "74.807668"},
        // Powers: decibels and nepers within their bounds may give a ratio a double cannot hold; such
        // values empty the fields as values beyond the bounds do, without a beep (the one beep is the
        // focusing of "по мощности" on the empty window).
        DinCase{"PowerDecibelsNearTheLargestDouble", kPowers + kDecibelField + "\"3082\"",
                "1.58489319246111D+308", "3082", "354.828362830382", 1},
        DinCase{"PowerDecibelsBeyondADoubleEmpty", kPowers + kDecibelField + "\"3083\"", "", "", "", 1},
        DinCase{"PowerDecibelsGivingASubnormalRatio", kPowers + kDecibelField + "\"-3081\"",
                "7.94328234724281D-309", "-3081", "-354.713233575733", 1},
        DinCase{"PowerDecibels3101GivingASubnormalRatio", kPowers + kDecibelField + "\"-3101\"",
                "7.94328234724267D-311", "-3101", "-357.015818668727", 1},
        DinCase{"PowerDecibelsUnderflowingEmpty", kPowers + kDecibelField + "\"-3301\"", "", "", "", 1},
        DinCase{"PowerNepersNearTheLargestDouble", kPowers + kNeperField + "\"354\"", "3.02338314427606D+307",
                "3074.805", "354", 1},
        DinCase{"PowerNepersBeyondADoubleEmpty", kPowers + kNeperField + "\"355\"", "", "", "", 1},
        DinCase{"PowerNepersUnderflowingEmpty", kPowers + kNeperField + "\"-690\" <Enter>", "", "", "", 1},
        // Changing the option re-reads the field typed in last.
        DinCase{"RatioReReadAsPowers", "\"2\" " + kPowers, "2", "3.0103", ".346573590279973"},
        DinCase{"DecibelsStayWhenReReadAsPowers", "<Tab> \"6\" " + kPowers, "3.98107170553497", "6",
                ".690775527898214"},
        DinCase{"BackToVoltagesByArrow", "\"2\" " + kPowers + "<Up>", "2", "6.0206", ".693147180559945"}),
    kv::testing::CaseName());

TEST(Din, ZerosPointAndMinusShowTheHintAndComputeNothing) {
  const struct {
    std::string keys;
    std::string ratio;
  } hinted[] = {{"\"0\"", "0"},
                {"\"2.\"", "2."},
                {"\"-\"", "-"},
                {"\"20\"", "20"},
                {"\"25\" " + kRatioField + "<Del>", "5"}};
  for (const auto& c : hinted) {
    Played run = Play(kOpen + c.keys);
    EXPECT_EQ(run.Text("D_I_N", "Label9"), kHint) << c.keys;
    EXPECT_EQ(run.Text("D_I_N", "Text1", 0), c.ratio) << c.keys;
    EXPECT_EQ(run.state["bells"], 0) << c.keys;
  }
  Played next = Play(kOpen + "\"0\" \"1\"");
  EXPECT_EQ(next.Text("D_I_N", "Label9"), std::string(41, ' '));
  EXPECT_EQ(next.Text("D_I_N", "Text1", 0), "1");
}

TEST(Din, TheFieldTypedInLastSurvivesClosing) {
  // Decibels were typed last; after reopening an arrow key computes from the empty decibel field,
  // which empties the others without a beep (from the ratio field it would beep).
  Played run = Play(kOpen + "<Tab> \"5\" " + kExit + "<State> " + kOpen + "<Right>");
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  EXPECT_EQ(run.state["bells"], 0);
  EXPECT_EQ(run.Text("D_I_N", "Text1", 1), "");
}

TEST(Din, ReopeningStartsAsVoltagesWithEmptyFields) {
  Played run = Play(kOpen + kPowers + kRatioField + "\"2\" <C-F4> " + kOpen + "<State> \"2\"");
  Played at_opening;
  at_opening.state = run.states.at(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(at_opening.Text("D_I_N", "Text1", i), "");
  EXPECT_TRUE(run.Control("D_I_N", "Option1", 0)["value"].get<bool>());
  EXPECT_EQ(run.Text("D_I_N", "Text1", 1), "6.0206");
}

TEST(Din, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "     Возможны прямые и обратные расчеты. Диапазон\r"
      "возможных значений чисел примерно от 10 в степени\r"
      "-300 до 10 в степени +300. Расчет ведется относи-\r"
      "тельно последней введенной величины.";
  for (const std::string& keys : {std::string("<F1>"), kFreeArea}) {
    Played run = Play(kOpen + keys);
    ASSERT_EQ(run.Messages().size(), 1u) << keys;
    EXPECT_EQ(run.Messages()[0]["title"], "Помошь");
    EXPECT_EQ(run.Messages()[0]["text"], help);
    EXPECT_EQ(run.Messages()[0]["type"], 0);
  }
}

TEST(Din, EnterMovesThroughTheFieldsWithWrap) {
  Played run = Play(kOpen + "<Enter> <State> <Enter> <State> <Enter>");
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.states[1]["focus"]["index"], 2);
  EXPECT_EQ(run.state["focus"]["index"], 0);
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
}

TEST(Din, ExitButtonClosesEscDoesNot) {
  EXPECT_TRUE(Play(kOpen + "\"2\" <Esc>").IsOpen("D_I_N"));
  EXPECT_FALSE(Play(kOpen + kExit).IsOpen("D_I_N"));
  EXPECT_FALSE(Play(kOpen + "<Tab> <Tab> <Tab> <Tab> <Enter>").IsOpen("D_I_N"));
}

}  // namespace
}  // namespace kv::testing
