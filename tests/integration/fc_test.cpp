// The phase-shifting network, typed as a user types it.
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Ч> \"ф\" ";  // Четырехполюсники -> Фазосдвигающая цепь
const char* kForm = "F_C";

const Message kImpossible{"Ошибка!", "Такой угол сдвига получить (в этой схеме) невозможно!"};
const Message kOverflow{"Ошибка!", "Overflow"};

struct FcCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the X field
  std::string x, r, z, phase;
  std::vector<Message> messages{};
  int bells = 0;
};

void PrintTo(const FcCase& c, std::ostream* os) {
  *os << c.name;
}

class FcCases : public ::testing::TestWithParam<FcCase> {};

TEST_P(FcCases, ComputesTheNetwork) {
  const FcCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), c.x);
  EXPECT_EQ(run.Text(kForm, "Text1", 1), c.r);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), c.z);
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.phase);
  EXPECT_EQ(run.Shown(), c.messages);
  EXPECT_EQ(run.state["bells"], c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, FcCases,
    ::testing::Values(
        FcCase{"Inductive", "\"100\" <Enter> \"100\"", "100", "100", "141.4214", "45"},
        FcCase{"Capacitive", "\"-50\" <Enter> \"200\"", "-50", "200", "206.1553", "-14.0362"},
        // Z and the phase typed: R, then X from the rounded R.
        FcCase{"Lagging", "<Tab> <Tab> \"100\" <Enter> \"30\"", "50", "86.6025", "100", "30"},
        FcCase{"Leading", "<Tab> <Tab> \"100\" <Enter> \"-60\"", "-86.6025", "50", "100", "-60"},
        FcCase{"RightAngle", "<Tab> <Tab> \"100\" <Enter> \"90\"", "100", "0", "100", "90"},
        FcCase{"NegativeRightAngle", "<Tab> <Tab> \"100\" <Enter> \"-90\"", "-100", "0", "100", "-90"},
        FcCase{"BeyondRightAngle",
               "<Tab> <Tab> \"100\" <Enter> \"91\" <Enter>",
               "0",
               "0",
               "100",
               "0",
               {kImpossible},
               1},
        FcCase{"ReactanceAloneInductive", "\"25\" <Enter> \"0\"", "25", "0", "25", "90"},
        // The reverse of a phase of -90 degrees.
        FcCase{"ReactanceAloneCapacitive", "\"-25\" <Enter> \"0\"", "-25", "0", "25", "-90"},
        // The minus goes as soon as a digit follows; the results wait for the next key.
        FcCase{"NegativeResistance", "<Tab> \"-3\"", "", "3", "0", "0"},
        FcCase{"NegativeResistanceTyped", "<Tab> \"-30\"", "", "30", "30", "0"},
        FcCase{"EmptyFieldsReadAsZero", "<Enter>", "", "", "0", "0"},
        FcCase{"ReactanceBeyondRange", "\"1e15\" <Enter>", "1e15", "", "", "", {kOverflow}},
        FcCase{"ImpedanceBeyondRange", "\"9e14\" <Enter> \"9e14\"", "9e14", "9e14", "", "", {kOverflow}},
        FcCase{"ImpedanceTypedBeyondRange", "<Tab> <Tab> \"1e15\" <Enter>", "", "", "1e15", "", {kOverflow}}),
    kv::testing::CaseName());

TEST(Fc, EnterWrapsOverTheFourFields) {
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> <Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 3);
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Fc, TypingIntoAFieldTheWindowFilledGoesOnAtItsEnd) {
  // Enter through X and R writes 0 into Z; typing there appends.
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> \"5\" <Enter> \"60\"");
  EXPECT_EQ(run.Text(kForm, "Text1", 2), "05");
  EXPECT_EQ(run.Text(kForm, "Text1", 3), "060");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "2.5");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), "4.3301");
}

TEST(Fc, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "  Программа предназначена для расчета сдвига фаз\rи полного сопротивления  фазосдвигающей цепи , "
      "а\rтак же обратных расчетов.";
  // Screen row 2 is the window's first inside row, empty.
  Played run = Play(std::string(kOpen) + "\"100\" <F1> <Enter> <Click 2 30> <Enter>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помощь");
    EXPECT_EQ(m["text"], help);
    EXPECT_EQ(m["type"], 0);
  }
  EXPECT_EQ(run.Text(kForm, "Text1", 3), "90");
}

TEST(Fc, ExitButtonClosesOnEnterAndOnClickButEscDoesNot) {
  Played by_enter = Play(std::string(kOpen) + "<S-Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button spans screen rows 13-17, columns 47-61 (window top 1, left 14, border, table 11, 32).
  Played by_click = Play(std::string(kOpen) + "<Click 15 54>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
  Played by_esc = Play(std::string(kOpen) + "\"100\" <Esc>");
  EXPECT_TRUE(by_esc.IsOpen(kForm));
}

TEST(Fc, ReopenedWindowShowsEmptyFields) {
  Played run = Play(std::string(kOpen) + "\"100\" <Enter> \"100\" <C-F4> " + kOpen);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
}

}  // namespace
}  // namespace kv::testing
