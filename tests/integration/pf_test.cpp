// The simple phase shifters, typed as a user types them, and their pictures.
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Ч> \"р\" ";  // Четырехполюсники -> Простейшие фазовращатели
const char* kForm = "P_F";
// 1000 Hz, Rf 1000 Ω, Cf 0.1 µF; the focus is left in the Cf field.
const char* kTyped = "\"1000\" <Enter> \"1000\" <Enter> \".1\" ";
// From the Cf field into the phase field, its text deleted.
#define TO_PHASE "<Enter> <BS> <BS> <BS> <BS> <BS> <BS> <BS> <BS> "
// From the Cf field to the buttons.
const char* kToShow = "<Tab> <Tab> ";
const char* kToPrint = "<Tab> <Tab> <Tab> ";

const Message kTooLarge{"Ошибка!", "Данные фазовращатели не обеспечат сдвиг больше 180 градусов!"};

struct PfCase {
  const char* name;
  std::string keys;  // after opening; the focus starts in the frequency field
  std::string f, rf, cf, phase;
  std::vector<Message> messages{};
};

void PrintTo(const PfCase& c, std::ostream* os) {
  *os << c.name;
}

class PfCases : public ::testing::TestWithParam<PfCase> {};

TEST_P(PfCases, ComputesTheShifter) {
  const PfCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), c.f);
  EXPECT_EQ(run.Text(kForm, "Text1", 1), c.rf);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), c.cf);
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.phase);
  EXPECT_EQ(run.Shown(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Shifters, PfCases,
    ::testing::Values(PfCase{"PhaseFromValues", kTyped, "1000", "1000", ".1", "115.7162"},
                      PfCase{"RfFromPhase", std::string(kTyped) + TO_PHASE "\"90\"", "1000", "1591.5496",
                             ".1", "90"},
                      PfCase{"NoShiftIsAnOpenResistor", std::string(kTyped) + TO_PHASE "\"0\"", "1000",
                             "бесконечность", ".1", "0"},
                      // On the way the empty field gave an open resistor, "180" the smallest one.
                      PfCase{"AboveHalfATurn",
                             std::string(kTyped) + TO_PHASE "\"180.0001\" <Enter>",
                             "1000",
                             ".0001",
                             ".1",
                             "",
                             {kTooLarge}},
                      // "180.00004" is 180 to four decimals: allowed.
                      PfCase{"HalfATurnRounded", std::string(kTyped) + TO_PHASE "\"180.00004\"", "1000",
                             ".0001", ".1", "180.00004"},
                      PfCase{"NegativePhaseLeavesRf", std::string(kTyped) + TO_PHASE "\"90\" <Home> \"-\"",
                             "1000", "1591.5496", ".1", "-90"},
                      PfCase{"NegativeValueLeavesThePhase", "\"1000\" <Enter> \"-1000\" <Enter> \".1\"",
                             "1000", "-1000", ".1", ""},
                      PfCase{"EmptyFrequency", "<Enter> \"1000\" <Enter> \".1\"", "", "1000", ".1", ""},
                      // Without values typed first, the phase gives no Rf.
                      PfCase{"PhaseAlone", "<Tab> <Tab> <Tab> \"90\"", "", "", "", "90"},
                      // Enter in the phase field recomputes Rf from the rounded phase.
                      PfCase{"EnterWraps", std::string(kTyped) + "<Enter> <Enter> \"5\"", "10005", "999.9999",
                             ".1", "18.0772"},
                      PfCase{"CommaTypesThePoint", "\"1000\" <Enter> \"1000\" <Enter> \"0,1\"", "1000",
                             "1000", "0.1", "115.7162"}),
    kv::testing::CaseName());

TEST(PfTest, F1ShowsTheHelpThenRecalculates) {
  Played run = Play(std::string(kOpen) + kTyped + "<F1>");
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Помощь");
  EXPECT_EQ(run.Messages()[0]["text"],
            "        Номинал резисторов R не влияет на фазовый сдвиг и может\r"
            "быть любым при условии, что внутреннее сопротивление  источника\r"
            "сигнала намного меньше,а сопротивление нагрузки намного больше,\r"
            "чем сопротивления элементов, входяших в схему фазовращателя.");
  EXPECT_EQ(run.Text(kForm, "Text1", 3), "115.7162");
}

TEST(PfTest, EscDoesNotClose) {
  Played run = Play(std::string(kOpen) + kTyped + "<Esc>");
  EXPECT_TRUE(run.IsOpen(kForm));
}

TEST(PfTest, ThePictureShowsTheValuesUntilAKey) {
  Played run = Play(std::string(kOpen) + kTyped + kToShow + "<Enter> <State> <Screen> \"x\" <State>");
  ASSERT_EQ(run.states.size(), 2u);
  const Json& during = run.states[0]["picture"];
  ASSERT_TRUE(during.is_object());
  std::vector<std::string> texts;
  for (const auto& t : during["texts"]) texts.push_back(t[2]);
  EXPECT_EQ(texts, (std::vector<std::string>{"U1", "U2", "R", "Rf= 1000 Ом", "R", "Cf= .1 мкФ", "F= 1000 Гц",
                                             "Fi= 115.7162 град.", "U1/2", "U1/2", "U2", "Rf= 1000 Ом",
                                             "Cf= .1 мкФ", "F= 1000 Гц", "Fi= 115.7162 град."}));
  EXPECT_EQ(during["texts"][3], Json::parse(R"([7, 27, "Rf= 1000 Ом"])"));
  EXPECT_TRUE(run.states[1]["picture"].is_null());
  // The key that ended the picture typed nothing; the windows are back as they were.
  EXPECT_EQ(run.states[1]["windows"], run.state["windows"]);
  EXPECT_EQ(run.state["focus"]["control"], "Command1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
  EXPECT_TRUE(run.state["printed"].empty());
  // On the cell screen: texts at the nearest cells, lines as braille dots, no window.
  std::vector<std::string> rows = run.LastScreenRows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[6].find("U1"), std::string::npos);
  EXPECT_NE(rows[5].find("Rf= 1000 Ом"), std::string::npos);
  EXPECT_NE(rows[4].find("⠉⠉⠉"), std::string::npos);  // the bridge's top wire at y 80
  EXPECT_EQ(run.screens.back().find("Простейшие"), std::string::npos);
}

TEST(PfTest, NoShiftDrawsTheOpenResistor) {
  Played run = Play(std::string(kOpen) + kTyped + TO_PHASE "\"0\" <Tab> <Enter> <State> <Esc>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["picture"]["texts"][3][2], "Rf= 999999999999 Ом");
  EXPECT_EQ(run.states[0]["picture"]["texts"][7][2], "Fi= 0 град.");
  EXPECT_TRUE(run.IsOpen(kForm));
}

TEST(PfTest, AfterTheErrorThePictureDrawsNoShift) {
  Played run = Play(std::string(kOpen) + kTyped + TO_PHASE "\"181\" <Enter> <Tab> <Enter> <State> \"x\"");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["picture"]["texts"][7][2], "Fi= 0 град.");
  EXPECT_EQ(run.states[0]["picture"]["texts"][3][2], "Rf= 999999999999 Ом");  // the emptied field on the way
}

TEST(PfTest, EnterOnPrintPrintsWithoutAReminder) {
  Played run = Play(std::string(kOpen) + kTyped + kToPrint + "<Enter> <State> \"x\"");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_TRUE(run.states[0]["picture"].is_object());
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_EQ(run.state["printed"].size(), 62u);  // spacing, 60 rows of 8 dots, spacing back
}

TEST(PfTest, APrinterFaultIsReportedAndThePictureStillShown) {
  Played run = Play(std::string(kOpen) + kTyped + kToPrint + "<Enter> <Enter> <State> \"x\"",
                    ReplayOptions{.printer_errors = {0, 27}});
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
  EXPECT_EQ(run.Messages()[0]["text"], "Out of paper");
  EXPECT_EQ(run.state["printed"].size(), 1u);
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_TRUE(run.states[0]["picture"].is_object());
}

TEST(PfTest, TabOnAButtonOnlyMovesTheFocus) {
  Played run = Play(std::string(kOpen) + kTyped + kToShow + "<Tab> <Tab> <State>");
  EXPECT_TRUE(run.states[0]["picture"].is_null());
  EXPECT_EQ(run.state["focus"]["index"], 2);
  EXPECT_TRUE(run.IsOpen(kForm));
}

TEST(PfTest, ButtonsByMouseAndSpace) {
  // Command1(0) at screen row 14, columns 14..31; the picture ends with the next key.
  Played shown = Play(std::string(kOpen) + kTyped + "<Click 14 20> <State> \"x\"");
  ASSERT_EQ(shown.states.size(), 1u);
  EXPECT_TRUE(shown.states[0]["picture"].is_object());
  EXPECT_TRUE(shown.state["printed"].empty());
  Played closed = Play(std::string(kOpen) + kTyped + "<Tab> <Tab> <Tab> <Tab> <Space>");
  EXPECT_FALSE(closed.IsOpen(kForm));
  Played enter = Play(std::string(kOpen) + kTyped + "<Tab> <Tab> <Tab> <Tab> <Enter>");
  EXPECT_FALSE(enter.IsOpen(kForm));
}

TEST(PfTest, ValuesKeptWhenReopened) {
  // The fields open empty; the picture still draws the values of the last calculation.
  Played run = Play(std::string(kOpen) + kTyped + "<Tab> <Tab> <Tab> <Tab> <Enter> " + kOpen +
                    "<Tab> <Tab> <Tab> <Tab> <Enter> <State> \"x\"");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), "");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["picture"]["texts"][7][2], "Fi= 115.7162 град.");
}

}  // namespace
}  // namespace kv::testing

namespace kv::testing {
namespace {

TEST(PfTest, AnRfBeyondFourDecimalsIsAnErrorNotAPicture) {
  // 1 Hz, 1 pF and a shift of 0.0001 degrees: Rf is about 1.8e17 Ω.
  Played run = Play(std::string(kOpen) + "\"1\" <Enter> <Enter> \".000001\" <Enter> \"0.0001\" <Enter> " +
                    "<Click 14 20> <Enter> <State> <Enter>");
  // Typed, recalculated by the button, then the picture's value text.
  ASSERT_EQ(run.Messages().size(), 3u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Ошибка!");
    EXPECT_EQ(m["text"], "Overflow");
  }
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_TRUE(run.states[0]["picture"].is_null());
  EXPECT_TRUE(run.IsOpen(kForm));
}

}  // namespace
}  // namespace kv::testing
