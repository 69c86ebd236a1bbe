// The close-wound coil, typed and clicked as a user does it.
#include <sstream>
#include <string>
#include <vector>

#include "app/windows.h"
#include "base/utf8.h"
#include "replay/replay.h"
#include "shell/application.h"
#include "support/case_name.h"
#include "support/replay_harness.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-Р> \"п\" ";  // Радиоэлементы -> Расчет катушек плотной намотки
const std::string kForm = "R_K_P_N";

// Screen cells (window top 1, left 4, framed: the client area starts at row 2, column 5).
// Text1(i) is at row 4 + 2i, columns 56-67; Option2(i) at row 4 + 2i, column 8.
std::string Set(int field, const std::string& text) {
  std::string keys = "<Click " + std::to_string(4 + 2 * field) + " 60> <End>";
  for (int i = 0; i < 14; ++i) keys += " <BS>";
  return keys + " \"" + text + "\" ";
}

std::string Wanted(int i) {
  return "<Click " + std::to_string(4 + 2 * i) + " 9> ";
}

// The brand buttons in the frame at row 16: 0 "ПЭЛ", 1 "ПЭЛШО", 2 "ПЭВ-1", 3 "ПЭВ-2", 4 "ПЭЛБО", 5 "ПБО",
// 6 "ПБД".
std::string Brand(int i) {
  const int row[] = {17, 18, 17, 18, 17, 18, 17};
  const int col[] = {8, 8, 20, 20, 32, 32, 44};
  return "<Click " + std::to_string(row[i]) + " " + std::to_string(col[i]) + "> ";
}

// A number as the fields show it: right-aligned in 12 characters.
std::string R(const std::string& text) {
  return std::string(12 - text.size(), ' ') + text;
}

std::vector<std::string> Fields(const Played& run) {
  std::vector<std::string> t;
  for (int i = 0; i < 6; ++i) t.push_back(run.Text(kForm, "Text1", i));
  return t;
}

const char* const kNotFound = "Подходящего провода этой марки найти не удалось!";
const char* const kNegative = "Число витков и(или) сечение не может быть отрицательным!";

TEST(Rkpn, OpensWithTurnsWantedAndTheBrandPev2) {
  Played run = Play(kOpen);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Window(kForm)["title"], "Расчет катушки плотной намотки");
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
  EXPECT_EQ(run.state["focus"]["index"], 1);
  for (int i = 0; i < 6; ++i) {
    const bool input = i >= 1 && i <= 3;
    EXPECT_EQ(run.Control(kForm, "Text1", i)["enabled"].get<bool>(), input) << i;
    EXPECT_EQ(run.Back(kForm, "Text1", i), input ? 3 : 7) << i;
    EXPECT_EQ(run.Text(kForm, "Text1", i), "") << i;
  }
  EXPECT_TRUE(run.Control(kForm, "Option2", 0)["value"].get<bool>());
  EXPECT_TRUE(run.Control(kForm, "Option1", 3)["value"].get<bool>());
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_TRUE(run.state["waits"].empty());
}

struct CoilCase {
  const char* name;
  std::string keys;  // after opening
  std::vector<std::string> fields;
  std::vector<std::string> messages;
  size_t searches;
};

void PrintTo(const CoilCase& c, std::ostream* os) {
  *os << c.name;
}

class RkpnCases : public ::testing::TestWithParam<CoilCase> {};

TEST_P(RkpnCases, ComputesTheWantedValueTheWireLengthAndTheResistance) {
  const CoilCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(Fields(run), c.fields);
  EXPECT_EQ(run.MessageTexts(), c.messages);
  EXPECT_EQ(run.state["waits"].size(), c.searches);
  for (const auto& w : run.state["waits"]) EXPECT_EQ(w, "W_a_i_t");
}

INSTANTIATE_TEST_SUITE_P(
    Wanted, RkpnCases,
    ::testing::Values(
        // Dins = 1.06 * .5 + .024 = .554, n = 100 / .554^2 = 325.822, R1 = .0896.
        CoilCase{"TurnsFromSectionAndDiameter",
                 "\"1\" <Enter> \".5\" <Enter> \"10\" <Enter>",
                 {R("325.822"), R("1"), R(".5"), R("10"), R("32.5822"), R("2.9194")},
                 {},
                 0},
        // "ПЭЛ": Dins = .12, n = 6944.4444, R1 = 2.2409.
        CoilCase{"TurnsOfAThinPelWire",
                 Brand(0) + Set(1, "1") + Set(2, ".1") + Set(3, "5") + "<Enter>",
                 {R("6944.4444"), R("1"), R(".1"), R("5"), R("347.2222"), R("778.0902")},
                 {},
                 0},
        // Twelve digits still fit the field.
        CoilCase{"TwelveDigitTurns",
                 Set(1, "1e9") + Set(2, ".5") + "<Enter>",
                 {R("325822000000"), R("1e9"), R(".5"), R(""), R("0"), R("0")},
                 {},
                 0},
        CoilCase{"SectionFromTurnsAndDiameter",
                 Wanted(1) + Set(0, "651.644") + Set(2, ".5") + Set(3, "10") + "<Enter>",
                 {R("651.644"), R("2"), R(".5"), R("10"), R("65.1644"), R("5.8387")},
                 {},
                 0},
        // n = 2500, wanted Dins = .2: .17 (Dins .1935) is the first wire within 5 %, not the closer .18.
        CoilCase{"WireOfTheBrandPel",
                 Wanted(2) + Brand(0) + Set(0, "2500") + Set(1, "1") + Set(3, "10") + "<Enter>",
                 {R("2500"), R("1"), R(".17"), R("10"), R("250"), R("193.85")},
                 {},
                 1},
        // "ПЭВ-2": 1.06 * .16 + .024 = .1936.
        CoilCase{"WireOfTheBrandPev2",
                 Wanted(2) + Set(0, "2500") + Set(1, "1") + Set(3, "10") + "<Enter>",
                 {R("2500"), R("1"), R(".16"), R("10"), R("250"), R("218.85")},
                 {},
                 1},
        // The thinnest "ПЭЛБО" wire is .5603 over its insulation: no wire, no resistance.
        CoilCase{"NoWireOfTheBrandPelbo",
                 Wanted(2) + Brand(4) + Set(3, "10") + Set(0, "2500") + Set(1, "1") + "<Enter> <Enter>",
                 {R("2500"), R("1"), R("0"), R("10"), R("250"), ""},
                 {kNotFound},
                 1}),
    kv::testing::CaseName());

struct ErrorCase {
  const char* name;
  std::string keys;  // the last key makes the error; its message box is answered after it
  std::string message;
  std::vector<std::string> fields;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class RkpnErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RkpnErrors, ShowTheErrorAndNoNumberOfOtherInputs) {
  const ErrorCase& c = GetParam();
  Played run = Play(kOpen + c.keys + " <Enter>");
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_TRUE(run.state["running"].get<bool>());
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
  EXPECT_EQ(run.Messages()[0]["text"], c.message);
  EXPECT_EQ(Fields(run), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Beyond, RkpnErrors,
    ::testing::Values(
        // .005 squared is 0 in four decimals: the resistance of 1 m would divide by zero.
        ErrorCase{"DiameterTooSmall",
                  Set(1, "1") + Set(2, ".005") + "<Enter>",
                  "Division by zero",
                  {"", R("1"), R(".005"), R(""), "", ""}},
        // The turns are right; the length of wire is beyond the four-decimal range.
        ErrorCase{"HugeMeanTurn",
                  Set(1, "1") + Set(2, ".5") + Set(3, "1e300") + "<Enter>",
                  "Overflow",
                  {R("325.822"), R("1"), R(".5"), R("1e300"), "", ""}},
        // 3258220000000 has thirteen digits: cut to twelve it would be a wrong number.
        ErrorCase{"TurnsWiderThanTheField",
                  Set(2, ".5") + Set(1, "1e10") + "<Enter>",
                  "Overflow",
                  {"", R("1e10"), R(".5"), R(""), "", ""}},
        ErrorCase{"SectionBeyondTheDoubleRange",
                  Set(1, "1e400") + "<Enter>",
                  "Overflow",
                  {"", R("1e400"), R(""), R(""), "", ""}},
        ErrorCase{"SectionBeyondFourDecimals",
                  Set(1, "1e15") + "<Enter>",
                  "Overflow",
                  {"", R("1e15"), R(""), R(""), "", ""}},
        ErrorCase{"TurnsPerSquareCentimetreBeyondFourDecimals",
                  Wanted(2) + Set(0, "1e300") + Set(1, "1") + "<Enter>",
                  "Overflow",
                  {R("1e300"), R("1"), "", R(""), "", ""}}),
    kv::testing::CaseName());

TEST(Rkpn, CorrectingTheInputAfterAnErrorBringsTheResultsBack) {
  // Going back to the diameter computes once more with it (a second message) before it is corrected.
  std::string keys = kOpen + Set(1, "1") + Set(2, ".005") + "<Enter> <Enter> <Click 8 60> <Enter> <End>";
  for (int i = 0; i < 14; ++i) keys += " <BS>";
  Played run = Play(keys + " \".5\" <Enter>");
  EXPECT_EQ(run.MessageTexts(), (std::vector<std::string>{"Division by zero", "Division by zero"}));
  EXPECT_EQ(Fields(run), (std::vector<std::string>{R("325.822"), R("1"), R(".5"), R(""), R("0"), R("0")}));
}

TEST(Rkpn, EnterCyclesThroughTheThreeEntryFieldsSkippingTheWantedOne) {
  // Turns wanted: 1, 2, 3, then 1 again. Wire wanted: 3, 0, 1.
  Played run = Play(kOpen + "<Enter> <State> <Enter> <State> <Enter> <State>" + Wanted(2) + Set(1, "") +
                    "<Enter> <State> <Enter> <State> <Enter> <State>");
  std::vector<int> focus;
  for (const auto& s : run.states) {
    ASSERT_EQ(s["focus"]["control"], "Text1");
    focus.push_back(s["focus"]["index"]);
  }
  EXPECT_EQ(focus, (std::vector<int>{2, 3, 1, 3, 0, 1}));
}

TEST(Rkpn, TheFieldReachedByEnterHasItsCaretAtTheStart) {
  // "2" typed into "           1" goes before the blanks: the field then reads 21.
  Played run = Play(kOpen + "\"1\" <Enter> <Enter> <Enter> \"2\" <Enter>");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), R("21"));
}

TEST(Rkpn, TheWantedButtonDisablesItsFieldWhetherClickedOrReachedByArrows) {
  // Tab three times from the section field reaches the wanted-value buttons.
  Played run = Play(kOpen + "<Tab> <Tab> <Tab> <Down> <State> <Down> <State>" + Wanted(0));
  ASSERT_EQ(run.states.size(), 2u);
  for (int step = 0; step < 3; ++step) {
    const Json& s = step < 2 ? run.states[static_cast<size_t>(step)] : run.state;
    const int wanted = (step + 1) % 3;
    SCOPED_TRACE(wanted);
    EXPECT_EQ(s["focus"]["control"], "Option2");
    EXPECT_EQ(s["focus"]["index"], wanted);
    for (const auto& c : s["windows"][1]["controls"]) {
      if (c["name"] == "Option2") {
        EXPECT_EQ(c["value"].get<bool>(), c["index"] == wanted);
      }
      if (c["name"] != "Text1" || c["index"].get<int>() > 2) continue;
      const bool is_wanted = c["index"] == wanted;
      EXPECT_EQ(c["enabled"].get<bool>(), !is_wanted);
      EXPECT_EQ(c["back"].get<int>(), is_wanted ? 7 : 3);
    }
  }
}

TEST(Rkpn, ArrowsAtTheEndsOfTheWantedButtonsWrapWithinThemNotIntoTheBrands) {
  for (const char* keys : {"<Up>", "<Down> <Down> <Down> <Left>"}) {
    Played run = Play(kOpen + "<Tab> <Tab> <Tab> " + keys);
    EXPECT_EQ(run.state["focus"]["control"], "Option2") << keys;
    EXPECT_EQ(run.state["focus"]["index"], 2) << keys;
    EXPECT_TRUE(run.Control(kForm, "Option2", 2)["value"].get<bool>()) << keys;
    // The brand stays PEV-2.
    EXPECT_TRUE(run.Control(kForm, "Option1", 3)["value"].get<bool>()) << keys;
  }
}

TEST(Rkpn, TheWireIsSearchedOnlyWhenTheWantedDiameterOrTheBrandChanges) {
  const std::string pel = kOpen + Wanted(2) + Brand(0) + Set(0, "2500") + Set(1, "1") + "<Enter> ";
  Played run = Play(pel + "<State> <Enter> <Enter> <Tab> <Tab> <State> " + Brand(1) +
                    "<State> <S-Tab> <Tab>" + "<State> " + Brand(0));
  ASSERT_EQ(run.states.size(), 4u);
  auto searches = [](const Json& s) { return s["waits"].size(); };
  auto diameter = [](const Json& s) {
    for (const auto& c : s["windows"][1]["controls"])
      if (c["name"] == "Text1" && c["index"] == 2) return c["text"].get<std::string>();
    return std::string();
  };
  EXPECT_EQ(searches(run.states[0]), 1u);
  EXPECT_EQ(diameter(run.states[0]), R(".17"));
  // Leaving the fields and reaching the brand already chosen: no new search.
  EXPECT_EQ(searches(run.states[1]), 1u);
  // "ПЭЛШО": 1.06 * .11 + .074 = .1906.
  EXPECT_EQ(searches(run.states[2]), 2u);
  EXPECT_EQ(diameter(run.states[2]), R(".11"));
  EXPECT_EQ(searches(run.states[3]), 2u);
  EXPECT_EQ(searches(run.state), 3u);
  EXPECT_EQ(diameter(run.state), R(".17"));
  EXPECT_TRUE(run.Messages().empty());
}

TEST(Rkpn, NegativeTurnsAreRefusedAndTheKeptWireIsSearchedOnlyIfItDiffers) {
  // Nothing found before: the kept diameter is 0, so no search.
  Played fresh = Play(kOpen + Wanted(2) + Set(0, "-100") + Set(1, "1") + "<Enter> <Enter>");
  EXPECT_EQ(fresh.MessageTexts(), std::vector<std::string>{kNegative});
  EXPECT_EQ(fresh.Messages()[0]["title"], "Ошибка!");
  EXPECT_TRUE(fresh.state["waits"].empty());
  EXPECT_EQ(fresh.Text(kForm, "Text1", 2), R("0"));

  // Leaving the section field for the turns field finds .17 (Dins .1935) for .2. The turns made negative
  // keep .1935, which differs from .2 and is searched once: .17 again.
  Played found = Play(kOpen + Wanted(2) + Brand(0) + Set(0, "2500") + Set(1, "1") + Set(0, "-2500") +
                      "<Enter> <Enter> <State> <Enter> <Enter>");
  EXPECT_EQ(found.MessageTexts(), (std::vector<std::string>{kNegative, kNegative}));
  ASSERT_EQ(found.states.size(), 1u);
  EXPECT_EQ(found.states[0]["waits"].size(), 2u);
  EXPECT_EQ(found.state["waits"].size(), 2u);
  EXPECT_EQ(found.Text(kForm, "Text1", 2), R(".17"));
}

TEST(Rkpn, TextWiderThanTheFieldKeepsItsRightmostTwelveCharactersAndIsComputedSo) {
  // 100000000.001 becomes 00000000.001: the turns are those of .001 cm², not of 10^8.
  Played run = Play(kOpen + Set(2, ".5") + Set(1, "100000000.001") + "<Enter>");
  EXPECT_EQ(run.Text(kForm, "Text1", 1), "00000000.001");
  EXPECT_EQ(run.Text(kForm, "Text1", 0), R(".3258"));
  EXPECT_TRUE(run.Messages().empty());
}

TEST(Rkpn, ValuesOfAnEarlierOpeningAreKeptWhileTheFieldsStartEmpty) {
  // The wire .5 of the first opening still gives the turns when the diameter is left empty.
  Played run = Play(kOpen + "\"1\" <Enter> \".5\" <Enter> <C-F4> <State>" + kOpen + "<State> \"1\" <Enter>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  Json reopened = run.states[1]["windows"][1];
  for (const auto& c : reopened["controls"]) {
    if (c["name"] == "Text1") {
      EXPECT_EQ(c["text"], "");
    }
  }
  EXPECT_EQ(run.Text(kForm, "Text1", 0), R("325.822"));
  EXPECT_EQ(run.Text(kForm, "Text1", 2), R(""));
}

TEST(Rkpn, ClosesByTheExitButtonOnlyEscAndF1DoNothing) {
  const struct {
    const char* why;
    std::string keys;
    bool open;
  } cases[] = {
      {"Esc and F1 in a field", "<Esc> <F1>", true},
      {"Esc on a button", "<Tab> <Tab> <Tab> <Esc>", true},
      {"Enter on the exit button", "<S-Tab> <Enter>", false},
      {"a click on the exit button", "<Click 17 60>", false},
      {"Space on the exit button", "<S-Tab> <Space>", false},
      {"the window control key", "<C-F4>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + c.keys);
    EXPECT_EQ(run.IsOpen(kForm), c.open);
    EXPECT_TRUE(run.Messages().empty());
    EXPECT_TRUE(run.state["running"].get<bool>());
  }
}

TEST(Rkpn, TheWaitWindowIsOnTheScreenDuringTheSearch) {
  // The screen each time the desktop is shown without waiting.
  std::vector<std::string> screens;
  ReplayServices services;
  Application app(services, ProgramWindows());
  PlayWatchingPresents(app, kOpen + Wanted(2) + Set(0, "2500") + Set(1, "1") + "<Enter>",
                       [&](Desktop& desktop) {
                         CellScreen screen;
                         desktop.Render(screen);
                         screens.push_back(screen.Text());
                       });
  ASSERT_EQ(screens.size(), 1u);
  std::vector<std::u32string> rows;
  std::istringstream in(screens[0]);
  for (std::string row; std::getline(in, row);) rows.push_back(FromUtf8(row));
  ASSERT_GE(rows.size(), 14u);
  // The borderless window at row 9, column 20, 37 wide: Label1 at its row 1, column 15; Label2 at its
  // row 3, column 3.
  EXPECT_EQ(rows[10].substr(20, 37), std::u32string(15, U' ') + U"Ждите" + std::u32string(17, U' '));
  EXPECT_EQ(rows[12].substr(23, 31), U"Идет поиск подходящего провода.");
  CellScreen after;
  app.desktop().Render(after);
  EXPECT_EQ(after.Text().find("Ждите"), std::string::npos);
}

}  // namespace
}  // namespace kv::testing
