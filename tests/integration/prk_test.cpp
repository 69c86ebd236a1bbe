// The parallel resonant circuit, typed as a user types it.
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Ч> \"п\" <Enter> ";  // Четырехполюсники -> Параллельный резонансный контур
const char* kForm = "P_R_K";
constexpr int kFields = 12;
const char* kInf = "бесконечность";

// Text1(0) .. Text1(11): L µH, RL Ω, GL mS, C pF, RC Ω, GC mS; F0 MHz, BW kHz, Q, damping, Rs Ω, Rp Ω.
using Fields = std::vector<std::string>;

struct PrkCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the inductance field
  Fields fields;
  std::vector<Message> messages{};
};

void PrintTo(const PrkCase& c, std::ostream* os) {
  *os << c.name;
}

class PrkCases : public ::testing::TestWithParam<PrkCase> {};

TEST_P(PrkCases, ComputesTheCircuit) {
  const PrkCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  for (int i = 0; i < kFields; ++i)
    EXPECT_EQ(run.Text(kForm, "Text1", i), c.fields[i]) << "Text1(" << i << ")";
  EXPECT_EQ(run.Shown(), c.messages);
}

const Message kOverflow{"Ошибка!", "Overflow"};
// 10 µH with 1 Ω and 100 pF.
#define FIRST_USE "\"10\" <Enter> \"1\" <Enter> <Enter> \"100\""
// The same with a lossless capacitor: its conductance typed as 0 (the focus stays in that field).
#define LOSSLESS_CAPACITOR FIRST_USE " <Enter> <Enter> \"0\""

INSTANTIATE_TEST_SUITE_P(
    Circuits, PrkCases,
    ::testing::Values(
        // An empty capacitor resistance gives no capacitor loss, and its conductance stays empty.
        PrkCase{"FirstUse",
                FIRST_USE,
                {"10", "1", "1000", "100", "", "", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        // A resistance typed and emptied again: no loss, nothing left of the conductance it gave.
        PrkCase{"CapacitorResistanceEmptied",
                FIRST_USE " <Enter> \"5\" <BS>",
                {"10", "1", "1000", "100", "", "", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        // A conductance typed and emptied again: no loss, and the resistance it gave is emptied too.
        PrkCase{"CapacitorConductanceEmptied",
                FIRST_USE " <Enter> <Enter> \"2\" <BS>",
                {"10", "1", "1000", "100", "", "", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        // Blanks are as empty as nothing.
        PrkCase{
            "CapacitorResistanceOfBlanks",
            FIRST_USE " <Enter> \"  \"",
            {"10", "1", "1000", "100", "  ", "", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        PrkCase{
            "LosslessCapacitor",
            LOSSLESS_CAPACITOR,
            {"10", "1", "1000", "100", kInf, "0", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        PrkCase{"CapacitorResistance",
                FIRST_USE " <Enter> \"100000\"",
                {"10", "1", "1000", "100", "100000", ".01", "5.0329", "31.831", "158.1139", ".0063", "2",
                 "50000"}},
        // 0 after 5 Ω: the infinite conductance counts, not the one of 5 Ω.
        PrkCase{"CapacitorResistanceZeroIsInfinite",
                FIRST_USE " <Enter> \"5\" <BS> \"0\"",
                {"10", "1", "1000", "100", "0", kInf, "5.0329", kInf, "0", kInf, kInf, "0"}},
        // 100000 Ω retyped as 0 passes through 1 Ω: nothing of it stays.
        PrkCase{"CapacitorResistanceRetypedAsZero",
                FIRST_USE " <Enter> \"100000\" <BS> <BS> <BS> <BS> <BS> <BS> \"0\"",
                {"10", "1", "1000", "100", "0", kInf, "5.0329", kInf, "0", kInf, kInf, "0"}},
        // Typing over the window's own "бесконечность" replaces it.
        PrkCase{"CoilConductanceGivesItsResistance",
                "<Enter> <Enter> \"2\"",
                {"", "500", "2", "", "", "", "", "", "", "", "", ""}},
        PrkCase{"CoilConductanceZero",
                "<Enter> <Enter> \"2\" <BS> \"0\"",
                {"", kInf, "0", "", "", "", "", "", "", "", "", ""}},
        // The conductance 0 stays as typed when other fields are typed in, and the coil's resistance is
        // infinite, not the 500 Ω of 2 mS.
        PrkCase{"CoilConductanceZeroStays",
                "\"10\" <Enter> <Enter> \"2\" <BS> \"0\" <Enter> \"100\" <Enter> <Enter> \"0\"",
                {"10", kInf, "0", "100", kInf, "0", "5.0329", kInf, "0", kInf, kInf, "0"}},
        // 5 Ω, then its conductance of 200 mS emptied: the coil's resistance is infinite, not the 500 Ω
        // of the "2" passed through.
        PrkCase{
            "CoilConductanceEmptied",
            "\"10\" <Tab> <Tab> <Tab> \"100\" <Enter> <Enter> \"0\" <S-Tab> <S-Tab> <S-Tab> <S-Tab> \"5\" "
            "<Tab> <BS> <BS> <BS>",
            {"10", kInf, "", "100", kInf, "0", "5.0329", kInf, "0", kInf, kInf, "0"}},
        PrkCase{"CoilConductanceEmptiedBesideAnEmptyCapacitorResistance",
                "\"10\" <Tab> <Tab> <Tab> \"100\" <S-Tab> <S-Tab> \"5\" <Tab> <BS> <BS> <BS>",
                {"10", kInf, "", "100", "", "", "5.0329", kInf, "0", kInf, kInf, "0"}},
        // Enter passing the window's own "бесконечность" changes nothing.
        PrkCase{"EnterOverAnUnboundedConductance",
                "<Enter> <Enter> <Enter>",
                {"", "", kInf, "", "", "", "", "", "", "", "", ""}},
        PrkCase{
            "CapacitorConductanceGivesItsResistance",
            "<Tab> <Tab> <Tab> \"100\" <Tab> <Tab> \"0.01\" <S-Tab> <S-Tab> <S-Tab> <S-Tab> <S-Tab> \"10\"",
            {"10", "", kInf, "100", "100000", ".01", "5.0329", "15.9155", "316.2278", ".0032", "1",
             "100000"}},
        PrkCase{"CapacitorConductanceZero",
                "<Tab> <Tab> <Tab> <Tab> <Tab> \"0\"",
                {"", "", kInf, "", kInf, "0", "", "", "", "", "", ""}},
        PrkCase{"Lossless",
                "\"10\" <Tab> <Tab> <Tab> \"100\" <Tab> <Tab> \"0\"",
                {"10", "", kInf, "100", kInf, "0", "5.0329", "0", kInf, "0", "0", kInf}},
        // Without an inductance or a capacitance the results stay as they were.
        PrkCase{"EmptiedInductance",
                LOSSLESS_CAPACITOR " <Enter> <Home> <Del> <Del>",
                {"", "1", "1000", "100", kInf, "0", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        PrkCase{
            "ZeroCapacitance",
            LOSSLESS_CAPACITOR " <S-Tab> <S-Tab> <Home> <Del>",
            {"10", "1", "1000", "00", kInf, "0", "5.0329", "15.9155", "316.2278", ".0032", "1", "100000"}},
        // A frequency below four decimals: no damping can be given, as no Q for no bandwidth.
        PrkCase{
            "FrequencyBelowResolution",
            "<Enter> <Enter> <Enter> \"1e16\" <Enter> <Enter> \"0\" <S-Tab> <S-Tab> <S-Tab> <S-Tab> \"1\" "
            "<S-Tab> \"1e10\"",
            {"1e10", "1", "1000", "1e16", kInf, "0", "0", "0", kInf, kInf, "1", "1"}},
        // A tiny inductance with a large resistance: the damping rate is beyond four decimals' range;
        // the frequency, computed before it, stays, the results after it are emptied.
        PrkCase{
            "DampingRateBeyondRange",
            "<Enter> <Enter> <Enter> \"100\" <Enter> <Enter> \"0\" <S-Tab> <S-Tab> <S-Tab> <S-Tab> \"1000\" "
            "<S-Tab> \"1e-12\" <Enter>",
            {"1e-12", "1000", "1", "100", kInf, "0", "15915495.0741", "", "", "", "", ""},
            {kOverflow}},
        PrkCase{"ConductanceBeyondRange",
                FIRST_USE " <S-Tab> <S-Tab> <End> \"e-12\" <Enter>",
                {"10", "1e-12", "", "100", "", "", "", "", "", "", "", ""},
                {kOverflow}}),
    kv::testing::CaseName());

TEST(Prk, F1ShowsTheHelpAndThenRecalculates) {
  const std::string help =
      "   Активое сопротивление потерь в катушке или\rконденсаторе контура можно вводить как в виде\r"
      "сопротивления, так и в виде проводимости.";
  // 3 Ω gives 333.3333 mS; F1 in that field makes it the field typed last, and the resistance follows
  // from the four-decimal conductance.
  Played run = Play(std::string(kOpen) + "<Enter> \"3\" <Enter> <State> <F1> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Помошь");
  EXPECT_EQ(run.Messages()[0]["text"], help);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "333.3333");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "3.00000030000003");
}

TEST(Prk, HelpOnTheFreeArea) {
  // Screen row 12, column 62: above the exit button, right of the frames.
  Played run = Play(std::string(kOpen) + "<Click 12 62> <Enter>");
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Помошь");
}

TEST(Prk, LongNumbersShowTheirFirstDigits) {
  // 3 mS gives 333.333333333333 Ω, wider than the field.
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> \"3\" <Screen>");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "333.333333333333");
  bool shown = false;
  for (const std::string& row : run.LastScreenRows())
    shown = shown || row.find("индуктивности : 333.333333333 Ом") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST(Prk, LossValuesOfAnEarlierOpeningDoNotCount) {
  // The capacitor's 100000 Ω of the first opening are gone with its field: the empty field is no
  // loss, not the 100000 Ω still kept.
  Played run = Play(std::string(kOpen) + FIRST_USE " <Enter> \"100000\" <C-F4> " + kOpen + FIRST_USE);
  EXPECT_EQ(run.Text(kForm, "Text1", 4), "");
  EXPECT_EQ(run.Text(kForm, "Text1", 5), "");
  EXPECT_EQ(run.Text(kForm, "Text1", 7), "15.9155");
  EXPECT_EQ(run.Text(kForm, "Text1", 11), "100000");
}

TEST(Prk, EnterWrapsOverTheSixInputs) {
  Played run = Play(std::string(kOpen) + "<Tab> <Tab> <Tab> <Tab> <Tab> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 5);
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Prk, ExitButtonClosesOnEnterAndOnClickButEscDoesNot) {
  Played by_enter = Play(std::string(kOpen) + "<S-Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button spans screen rows 13-19, columns 60-68 (window top 1, left 6, border, table 11, 53).
  Played by_click = Play(std::string(kOpen) + "<Click 15 64>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
  Played by_esc = Play(std::string(kOpen) + "\"10\" <Esc>");
  EXPECT_TRUE(by_esc.IsOpen(kForm));
}

}  // namespace
}  // namespace kv::testing
