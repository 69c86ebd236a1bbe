// The passive matching two-port, typed as a user types it.
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Ч> <Enter> ";  // Четырехполюсники -> Пассивный согласующий четырехполюсник
const char* kForm = "P_S_C";
constexpr int kFields = 12;

using Fields = std::vector<std::string>;  // Text1(0) .. Text1(11)

// The texts of all fields for a pad: the two inputs, then attenuation, R1, R2, Z1, Z2, R1/2, R2, Z1, Z2,
// R1/2 in the order of the field indexes.
Fields Pad(std::string z1_in, std::string z2_in, std::string amin, std::string r1, std::string r2,
           std::string z1, std::string z2, std::string half) {
  return {z1_in, z2_in, amin, r1, r2, z1, z2, half, r2, z1, z2, half};
}
Fields NoResults(std::string z1_in, std::string z2_in) {
  Fields f(kFields, "");
  f[0] = z1_in;
  f[1] = z2_in;
  return f;
}

struct PscCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the Z1 field
  Fields fields;
  int focus;
  std::vector<Message> messages{};
};

void PrintTo(const PscCase& c, std::ostream* os) {
  *os << c.name;
}

class PscCases : public ::testing::TestWithParam<PscCase> {};

TEST_P(PscCases, DesignsThePad) {
  const PscCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  for (int i = 0; i < kFields; ++i)
    EXPECT_EQ(run.Text(kForm, "Text1", i), c.fields[i]) << "Text1(" << i << ")";
  EXPECT_EQ(run.state["focus"]["index"], c.focus);
  EXPECT_EQ(run.Shown(), c.messages);
}

const Message kDivision{"Ошибка!", "Division by zero"};
const Message kOverflow{"Ошибка!", "Overflow"};

INSTANTIATE_TEST_SUITE_P(
    Pads, PscCases,
    ::testing::Values(
        PscCase{"From600To75", "\"600\" <Enter> \"75\"",
                Pad("600", "75", "14.7664", "561.2486", "80.1784", "600", "75", "280.6243"), 1},
        // The halves are shown without the four-decimal rounding.
        PscCase{"From75To50", "\"75\" <Enter> \"50\"",
                Pad("75", "50", "5.7195", "43.3013", "86.6025", "75", "50", "21.65065"), 1},
        // Z1 50 typed while Z2 is 75: once the value is entered the fields are exchanged.
        PscCase{"SmallerZ1ExchangedOnEnter", "<Tab> \"75\" <S-Tab> \"50\" <Enter>",
                Pad("75", "50", "5.7195", "43.3013", "86.6025", "75", "50", "21.65065"), 0},
        // While it is being typed the value stays in its field; the pad is already that of 75 and 50.
        PscCase{"SmallerZ1StaysWhileTyped", "<Tab> \"75\" <S-Tab> \"50\"",
                Pad("50", "75", "5.7195", "43.3013", "86.6025", "75", "50", "21.65065"), 0},
        PscCase{"LargerZ2ExchangedOnEnter", "\"50\" <Enter> \"75\" <Enter>",
                Pad("75", "50", "5.7195", "43.3013", "86.6025", "75", "50", "21.65065"), 0},
        PscCase{"AnyKeyButTypingExchanges", "\"50\" <Enter> \"75\" <Left>",
                Pad("75", "50", "5.7195", "43.3013", "86.6025", "75", "50", "21.65065"), 0},
        // Editing Z1 from 100 to 120 passes values below Z2 without losing a digit.
        PscCase{"EditingPastTheSmallerValue", "\"100\" <Enter> \"75\" <S-Tab> <BS> <BS> \"20\"",
                Pad("120", "75", "6.1905", "73.4847", "122.4745", "120", "75", "36.74235"), 0},
        PscCase{"EqualResistances",
                "\"75\" <Enter> \"75\"",
                {"75", "75", "0", "0", "нет", "75", "75", "0", "нет", "75", "75", "0"},
                1},
        PscCase{"EqualShowsTheTextsTyped",
                "\"75.0\" <Enter> \"75\"",
                {"75.0", "75", "0", "0", "нет", "75.0", "75", "0", "нет", "75.0", "75", "0"},
                1},
        PscCase{"NegativeComputesNothing", "\"600\" <Enter> \"-75\"", NoResults("600", "-75"), 1},
        PscCase{"ZeroComputesNothing", "\"0\" <Enter> \"75\"", NoResults("0", "75"), 1},
        // Equal to four decimals: no shunt resistor exists. Earlier results go.
        PscCase{"EqualToFourDecimals",
                "\"600\" <Enter> \"75\" <S-Tab> <BS> <BS> <BS> \"5.00002\" <Tab> <BS> <BS> \"5\" <Enter>",
                NoResults("5.00002", "5"),
                1,
                {kDivision}},
        PscCase{"SmallerBelowFourDecimals",
                "\"5\" <Enter> \"0.00001\" <Enter>",
                NoResults("5", "0.00001"),
                1,
                {kDivision}},
        PscCase{"BeyondFourDecimalsRange",
                "\"1e15\" <Enter> \"1\" <Enter>",
                NoResults("1e15", "1"),
                1,
                {kOverflow}},
        // Nearly equal large resistances need a shunt resistor beyond the range.
        PscCase{"ShuntBeyondRange",
                "\"900000000000000\" <Enter> \"899999999999999\" <Enter>",
                NoResults("900000000000000", "899999999999999"),
                1,
                {kOverflow}}),
    kv::testing::CaseName());

TEST(Psc, AnEmptyZeroOrNegativeFieldChangesNothing) {
  for (const char* keys : {"<BS>", "<BS> \"0\"", "<BS> \"-\"", "<BS> \"-1\""}) {
    Played run = Play(std::string(kOpen) + "\"600\" <Enter> \"8\" <State> " + keys);
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(TextIn(run.states[0], kForm, "Text1", 2), "24.7421") << keys;
    for (int i = 2; i < kFields; ++i)
      EXPECT_EQ(run.Text(kForm, "Text1", i), TextIn(run.states[0], kForm, "Text1", i)) << keys;
    EXPECT_TRUE(run.Messages().empty());
  }
}

TEST(Psc, ResultsShowTheirFirstDigitsInTheNarrowFields) {
  Played run = Play(std::string(kOpen) + "\"600\" <Enter> \"75\" <Screen>");
  bool attenuation = false, resistors = false;
  for (const std::string& row : run.LastScreenRows()) {
    attenuation = attenuation || row.find("согласования : 14.76 дБ") != std::string::npos;
    resistors = resistors || row.find("R1=561.2            R2=80.17") != std::string::npos;
  }
  EXPECT_TRUE(attenuation);
  EXPECT_TRUE(resistors);
}

TEST(Psc, EnterMovesBetweenTheTwoInputs) {
  Played run = Play(std::string(kOpen) + "<Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Psc, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "  Программа предназначена для расчета номиналов резисторов\rсогласующих четырехполюсников для "
      "условия минимального за-\rтухания. Z1, Z2 - входные полные сопротивления согласуемых\rцепей, причем "
      "Z1 - большее из них.";
  // Screen row 3 is the window's first inside row, empty left of the exit button.
  Played run = Play(std::string(kOpen) + "\"600\" <Enter> \"75\" <F1> <Enter> <Click 3 20> <Enter>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помощь");
    EXPECT_EQ(m["text"], help);
    EXPECT_EQ(m["type"], 0);
  }
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "14.7664");
}

TEST(Psc, ExitButtonClosesOnEnterAndOnClickButEscDoesNot) {
  Played by_enter = Play(std::string(kOpen) + "<Tab> <Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button spans screen rows 4-8, columns 59-67 (window top 2, left 5, border, table 1, 53).
  Played by_click = Play(std::string(kOpen) + "<Click 6 63>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
  Played by_esc = Play(std::string(kOpen) + "\"600\" <Esc>");
  EXPECT_TRUE(by_esc.IsOpen(kForm));
}

TEST(Psc, ReopenedWindowShowsEmptyFields) {
  Played run = Play(std::string(kOpen) + "\"600\" <Enter> \"75\" <C-F4> " + kOpen);
  for (int i = 0; i < kFields; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

}  // namespace
}  // namespace kv::testing
