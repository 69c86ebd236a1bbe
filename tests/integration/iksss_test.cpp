// The iron-core coil, typed and clicked as a user does it.
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-Р> \"т\" ";  // Радиоэлементы -> Индукт.катушки со стальным сердечником
const std::string kForm = "I_K_S_S_S";

// Screen cells (window top 1, left 12, framed: the client area starts at row 2, column 13).
// Text1(i) is at row 3 + 2i, columns 48-59; Option1(0) and Option1(1) at rows 16 and 17, column 15.
std::string Set(int field, const std::string& text) {
  std::string keys = "<Click " + std::to_string(3 + 2 * field) + " 50> <End>";
  for (int i = 0; i < 6; ++i) keys += " <BS>";
  return keys + " \"" + text + "\" ";
}

const std::string kVerySmall = "<Click 16 16> ";
const std::string kSignificant = "<Click 17 16> ";

std::string Result(const Played& run) {
  return run.Text(kForm, "Label1", 0);
}

const std::string kHelp =
    "     Магнитная проницаемость стали  сердечника  зависит от сорта стали\r"
    "и от положения рабочей точки на магнитной характеристике - от значений\r"
    "постоянной и переменной слагающих тока через катушку. Для приближенных\r"
    "расчетов при весьма малых ампервитках и при средних сортах стали можно\r"
    "принимать значение начальной магнитной проницаемости равным 450, что и\r"
    "предлагается  'по умолчанию'  ( опциональная кнопка-1 ). Для  катушек,\r"
    "работающих со значительными переменными ампервитками на 1 см. ( однако\r"
    "не превышающими  0.5 А*вит/см ) , выберите опциональную кнопку-2 . При\r"
    "этом магнитная проницаемость будет функцией переменного тока.";

TEST(Iksss, OpensWithVerySmallAmpereTurnsAndPermeability450) {
  Played run = Play(kOpen);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Window(kForm)["title"], "Индуктивность катушки со стальным сердечником");
  EXPECT_EQ(run.state["focus"]["control"], "Option1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
  EXPECT_TRUE(run.Control(kForm, "Option1", 0)["value"].get<bool>());
  EXPECT_EQ(run.Text(kForm, "Text1", 3), "450");
  EXPECT_FALSE(run.Control(kForm, "Text1", 4)["enabled"].get<bool>());
  EXPECT_EQ(run.Back(kForm, "Text1", 4), 7);
  EXPECT_EQ(Result(run), "");
  EXPECT_EQ(run.Back(kForm, "Label1", 0), 1);
  EXPECT_EQ(run.Control(kForm, "Label1", 0)["fore"], 15);
}

struct InductanceCase {
  const char* name;
  std::string keys;  // after opening
  std::string permeability;
  std::string result;
};

void PrintTo(const InductanceCase& c, std::ostream* os) {
  *os << c.name;
}

class IksssCases : public ::testing::TestWithParam<InductanceCase> {};

TEST_P(IksssCases, ComputesTheInductanceAfterEveryKey) {
  const InductanceCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.permeability);
  EXPECT_EQ(Result(run), c.result);
  EXPECT_TRUE(run.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, IksssCases,
    ::testing::Values(
        InductanceCase{"VerySmall", Set(0, "1000") + Set(1, "10") + Set(2, "4"), "450", "2.2619"},
        InductanceCase{"NoZeroBeforeThePoint", Set(0, "100") + Set(1, "5") + Set(2, "1"), "450", ".0113"},
        InductanceCase{"OwnPermeability", Set(0, "1000") + Set(1, "10") + Set(2, "4") + Set(3, "900"), "900",
                       "4.5239"},
        // 0.1 ampere-turns per cm: 2000 * .1 + 450 = 650.
        InductanceCase{"Significant",
                       kSignificant + Set(0, "1000") + Set(1, "10") + Set(2, "4") + Set(4, ".001"), "650",
                       "3.2673"},
        // Exactly 0.5 ampere-turns per cm is accepted.
        InductanceCase{"SignificantAtTheLimit",
                       kSignificant + Set(0, "1000") + Set(1, "10") + Set(2, "4") + Set(4, ".005"), "1450",
                       "7.2885"},
        // Going back to very small sets the permeability to 450 again.
        InductanceCase{
            "BackToVerySmall",
            kSignificant + Set(0, "1000") + Set(1, "10") + Set(2, "4") + Set(4, ".001") + kVerySmall, "450",
            "2.2619"}),
    kv::testing::CaseName());

TEST(Iksss, AmpereTurnsBeyondTheLimitAreMarkedAndCorrectingThemRestoresTheColours) {
  Played run = Play(kOpen + kSignificant + Set(0, "1000") + Set(1, "10") + Set(2, "4") + Set(4, ".006") +
                    "<State> <BS> \"1\"");
  ASSERT_EQ(run.states.size(), 1u);
  const Played marked{"", run.states[0], {}, {}};
  for (int f : {0, 1, 4}) EXPECT_EQ(marked.Back(kForm, "Text1", f), 12) << f;
  EXPECT_EQ(marked.Back(kForm, "Text1", 2), 3);
  EXPECT_EQ(Result(marked), "");
  EXPECT_EQ(marked.Back(kForm, "Label1", 11), 12);
  EXPECT_EQ(marked.Control(kForm, "Label1", 11)["fore"], 15);

  for (int f : {0, 1, 4}) EXPECT_EQ(run.Back(kForm, "Text1", f), 3) << f;
  EXPECT_EQ(run.Back(kForm, "Label1", 11), 7);
  EXPECT_EQ(run.Control(kForm, "Label1", 11)["fore"], 0);
  EXPECT_EQ(run.Text(kForm, "Text1", 3), "650");
  EXPECT_EQ(Result(run), "3.2673");
}

TEST(Iksss, AmpereTurnsBeyondTheDoubleRangeAreOutOfRangeToo) {
  Played run = Play(kOpen + kSignificant + Set(1, "1e-300") + Set(4, "1e300") + Set(0, "1e300"));
  EXPECT_TRUE(run.Messages().empty());
  for (int f : {0, 1, 4}) EXPECT_EQ(run.Back(kForm, "Text1", f), 12) << f;
  EXPECT_EQ(run.Back(kForm, "Label1", 11), 12);
}

TEST(Iksss, AnEmptyOrZeroSectionOrPermeabilityLeavesTheResult) {
  const std::string computed = kOpen + Set(0, "1000") + Set(1, "10") + Set(2, "4");
  const struct {
    std::string keys;
    const char* result;
  } cases[] = {
      {Set(2, ""), "2.2619"},
      {Set(2, "0"), "2.2619"},
      // Rubbing out 450 computes with 45 and 4 first: the result of 4 stays.
      {Set(3, ""), ".0201"},
      {Set(3, "0"), ".0201"},
  };
  for (const auto& c : cases) {
    Played run = Play(computed + c.keys);
    EXPECT_EQ(Result(run), c.result) << c.keys;
  }
}

TEST(Iksss, ChoosingTheConditionMovesToTheTurnsAndSetsTheCurrentField) {
  // The arrow key selects "significant": the current field becomes an input.
  Played arrow = Play(kOpen + "<Down>");
  EXPECT_TRUE(arrow.Control(kForm, "Option1", 1)["value"].get<bool>());
  EXPECT_EQ(arrow.state["focus"]["control"], "Text1");
  EXPECT_EQ(arrow.state["focus"]["index"], 0);
  EXPECT_TRUE(arrow.Control(kForm, "Text1", 4)["enabled"].get<bool>());
  EXPECT_EQ(arrow.Back(kForm, "Text1", 4), 3);

  // Back to "very small": the current is emptied, disabled and grey.
  Played back = Play(kOpen + kSignificant + Set(4, ".001") + kVerySmall);
  EXPECT_EQ(back.Text(kForm, "Text1", 4), "");
  EXPECT_FALSE(back.Control(kForm, "Text1", 4)["enabled"].get<bool>());
  EXPECT_EQ(back.Back(kForm, "Text1", 4), 7);
  EXPECT_EQ(back.state["focus"]["index"], 0);
}

TEST(Iksss, EnterMovesToTheNextEnabledField) {
  const struct {
    const char* why;
    std::string keys;
    std::vector<int> focus;  // after each Enter
  } cases[] = {
      {"very small: the current is skipped",
       "<Enter> <State> <Enter> <State> <Enter> <State> <Enter> <State>",
       {1, 2, 3, 0}},
      {"significant",
       kSignificant + "<Enter> <Enter> <Enter> <State> <Enter> <State> <Enter> <State>",
       {3, 4, 0}},
      // On the condition buttons: the permeability, or the current when it is in use.
      {"Enter on very small", "<S-Tab> <Enter> <State>", {3}},
      {"Enter on significant", kSignificant + "<S-Tab> <Enter> <State>", {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The window opens on the condition buttons; a click on the turns field starts in the fields.
    Played run = Play(kOpen + "<Click 3 50> " + c.keys);
    std::vector<int> focus;
    for (const auto& s : run.states) {
      EXPECT_EQ(s["focus"]["control"], "Text1");
      focus.push_back(s["focus"]["index"]);
    }
    EXPECT_EQ(focus, c.focus);
  }
}

TEST(Iksss, HelpBoxOnF1AndOnTheFreeArea) {
  const struct {
    const char* why;
    std::string keys;
  } cases[] = {
      {"F1 in a field", Set(0, "1000") + "<F1>"},
      // Row 2, column 20: the first row of the window, outside every control.
      {"a click on the free area", "<Click 2 20>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + c.keys + " <Enter>");
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(run.Messages()[0]["title"], "Помощь");
    EXPECT_EQ(run.Messages()[0]["text"], kHelp);
    EXPECT_EQ(run.Messages()[0]["type"], 0);
    EXPECT_TRUE(run.IsOpen(kForm));
  }
}

TEST(Iksss, ClosesByEscInAFieldAndByTheExitButton) {
  const struct {
    const char* why;
    std::string keys;
    bool open;
  } cases[] = {
      {"Esc in a field", "<Click 3 50> <Esc>", false},
      {"Esc on a condition button", "<Esc>", true},
      {"a click on the exit button", "<Click 17 58>", false},
      {"Enter on the exit button", "<Click 3 50> <S-Tab> <S-Tab> <Enter>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + c.keys + " <State>" + kOpen);
    // Reopened, the window shows its fields as defined.
    EXPECT_EQ(run.states[0]["windows"].size(), c.open ? 2u : 1u);
    EXPECT_EQ(run.Text(kForm, "Text1", 0), "");
    EXPECT_EQ(run.Text(kForm, "Text1", 3), "450");
    EXPECT_TRUE(run.Messages().empty());
  }
}

struct ErrorCase {
  const char* name;
  std::string keys;  // the last key makes the error; its message box is answered after it
  std::string permeability;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class IksssErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(IksssErrors, ShowTheErrorAndEmptyTheResult) {
  const ErrorCase& c = GetParam();
  Played run = Play(kOpen + c.keys + " <Enter>");
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.MessageTexts(), std::vector<std::string>{"Overflow"});
  EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
  EXPECT_EQ(Result(run), "");
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.permeability);
}

INSTANTIATE_TEST_SUITE_P(
    Beyond, IksssErrors,
    ::testing::Values(
        // 4π·N²·10⁻⁹ beyond single precision.
        ErrorCase{"TurnsBeyondSinglePrecision", Set(1, "10") + Set(2, "4") + Set(0, "1e30"), "450"},
        // About 5.65·10^12 H: more characters than the result label shows.
        ErrorCase{"ResultWiderThanItsLabel", Set(0, "1e7") + Set(2, "100") + Set(1, ".01"), "450"},
        ErrorCase{"PathBeyondTheDoubleRange", Set(0, "1000") + Set(2, "4") + Set(1, "1e400"), "450"},
        // The permeability of this current is beyond four decimals: it is not shown either.
        ErrorCase{"PermeabilityBeyondFourDecimals",
                  kSignificant + Set(0, "1000") + Set(1, "10") + Set(4, "-1e30"), ""}),
    kv::testing::CaseName());

}  // namespace
}  // namespace kv::testing
