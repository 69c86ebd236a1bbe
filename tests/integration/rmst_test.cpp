// The mains transformer window, typed as a user types it: the design, the windings list, the printed
// report and the copy of the window in "transfor.txt".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/case_name.h"
#include "support/fresh_directory.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const std::string kForm = "R_m_s_t";
const std::string kOpen = "<A-Р> \"р\" ";  // Радиоэлементы -> Расчет маломощного силового трансф-ра
// 220 V mains, one secondary of 12 V 1 A; the focus is back in the secondary voltage.
const std::string kExample = kOpen + "\"220\" <Enter> \"12\" <Enter> \"1\" <Enter> ";

// Screen cells of the fields (row, column of their first character).
const std::string kInduction = "<Click 4 63> <End> ";
const std::string kTongue = "<Click 5 63> <End> ";
const std::string kStack = "<Click 6 63> <End> ";
const std::string kWindowWidth = "<Click 7 63> <End> ";
const std::string kWindowHeight = "<Click 8 63> <End> ";
const std::string kDensity = "<Click 10 63> <End> ";
const std::string kPower = "<Click 18 30> <End> ";
const std::string kPrimary = "<Click 5 8> <End> ";
const std::string kPrint = "<Click 18 47> ";
const std::string kToFile = "<Click 18 58> ";
const std::string kExit = "<Click 18 68> ";

// Secondaries of 1, 2, ... n volts at 0.1 A each, then the focus in the list.
std::string Windings(int n) {
  std::string keys = kOpen + "\"220\" <Enter> ";
  for (int v = 1; v <= n; ++v) keys += "\"" + std::to_string(v) + "\" <Enter> \".1\" <Enter> ";
  return keys + "<Enter> <Enter> ";
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}
std::string T(const Played& run, int i) {
  return run.Text(kForm, "Text1", i);
}
std::string L(const Played& run, const char* label) {
  return run.Text(kForm, label);
}
std::vector<std::string> Printed(const Played& run) {
  return run.state["printed"].get<std::vector<std::string>>();
}
bool Focus(const Played& run, const std::string& control, int index = -1) {
  const Json& f = run.state["focus"];
  if (f.is_null() || f["control"] != control) return false;
  return index < 0 ? f["index"].is_null() : f["index"] == index;
}

constexpr const char* kImpossible = "Разместить обмотки невозможно!";
constexpr const char* kDifficult = "Будет трудно разместить обмотки!";
constexpr const char* kLargePower =
    "Расчет трансформатора такой мощности , по приближенным формулам\rможет быть некорректным!";

TEST(Rmst, OpensEmptyWithTheDefaultInduction) {
  Played run = Play(kOpen);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Window(kForm)["title"], "Расчет маломощного силового трансформатора");
  EXPECT_TRUE(Focus(run, "Text1", 0));
  EXPECT_EQ(T(run, 4), "  7000");
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9}) EXPECT_EQ(T(run, i), "") << i;
  EXPECT_EQ(L(run, "Label7"), "2");
  EXPECT_TRUE(run.Items(kForm).empty());
}

TEST(Rmst, DesignsTheExampleTransformer) {
  Played run = Play(kExample);
  EXPECT_TRUE(run.Messages().empty());
  // 12 W: S = 433 mm², a = 21 is not a standard width and becomes 22 with b = 11, h = 33, j = 3.8.
  EXPECT_EQ(T(run, 3), "    12");
  EXPECT_EQ(T(run, 5), "    22");
  EXPECT_EQ(T(run, 6), "    20");
  EXPECT_EQ(T(run, 7), "    11");
  EXPECT_EQ(T(run, 8), "    33");
  EXPECT_EQ(T(run, 9), " 3.8");
  EXPECT_EQ(T(run, 0), "  220");
  EXPECT_EQ(L(run, "Label18"), "  3.63");
  // 14.8466 turns per volt: 3266 on the primary, 178 on the secondary.
  EXPECT_EQ(L(run, "Label3"), " .0545");
  EXPECT_EQ(L(run, "Label4"), "  3266");
  EXPECT_EQ(L(run, "Label5"), " .135");
  EXPECT_EQ(run.Items(kForm), std::vector<std::string>{" 2    12 В    1 А    178   .5797"});
  // 178 * .6353² + .135² * 3266 = 131.3648 mm²; 1.313 / 3.63.
  EXPECT_EQ(L(run, "Label19"), " 1.313");
  EXPECT_EQ(L(run, "Label20"), " 36.17");
  EXPECT_EQ(L(run, "Label7"), "3");
  EXPECT_TRUE(Focus(run, "Text1", 1));
  EXPECT_EQ(T(run, 1), "");
  EXPECT_EQ(T(run, 2), "");
}

struct DesignCase {
  const char* name;
  const char* keys;  // after opening
  std::string a, c, b, h, j, current, turns, line;
};

void PrintTo(const DesignCase& c, std::ostream* os) {
  *os << c.name;
}

class RmstDesigns : public ::testing::TestWithParam<DesignCase> {};

TEST_P(RmstDesigns, PicksThePlateAndTheTurns) {
  const DesignCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  EXPECT_EQ(T(run, 5), c.a);
  EXPECT_EQ(T(run, 6), c.c);
  EXPECT_EQ(T(run, 7), c.b);
  EXPECT_EQ(T(run, 8), c.h);
  EXPECT_EQ(T(run, 9), c.j);
  EXPECT_EQ(L(run, "Label3"), c.current);
  EXPECT_EQ(L(run, "Label4"), c.turns);
  ASSERT_FALSE(run.Items(kForm).empty());
  EXPECT_EQ(run.Items(kForm).back(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, RmstDesigns,
    ::testing::Values(
        // 1.89 W: S = 172, a = 13 becomes 14 (b 9, h 25, j 4.4), c = 12; 45e6 / (7000 * 172) = 37.3754.
        DesignCase{"Small", "\"220\" <Enter> \"6.3\" <Enter> \".3\" <Enter>", "    14", "    12", "     9",
                   "    25", " 4.4", " .0086", "  8222", " 2   6.3 В   .3 А    235   .2951"},
        // 200 W at 12 V: the current keeps its leading digits; S = 1768, a = 42 is above the widest plate.
        DesignCase{"Wide", "\"12\" <Enter> \"100\" <Enter> \"2\" <Enter>", "    42", "    42", "     0",
                   "     0", " 2.5", " 16.66", "    43", " 2   100 В    2 А    363  1.0107"},
        // Two windings: 12 W + 6 W = 18 W, S = 530, a = 23 becomes 25 (b 25, h 62.5, j 3.7).
        DesignCase{"Two", "\"127\" <Enter> \"12\" <Enter> \"1\" <Enter> \"6\" <Enter> \"1\" <Enter>",
                   "    25", "    21", "    25", "  62.5", " 3.7", " .1417", "  1540",
                   " 3     6 В    1 А     72   .5875"}),
    kv::testing::CaseName());

TEST(Rmst, TypedTongueWidthIsRaisedToTheNextStandardOneUnlessTheWindowIsTyped) {
  // 23 mm gives c = 433 / 23 = 19 at once; the next full design makes it the standard 25.
  Played raised = Play(kExample + kTongue + "<BS> <BS> \"23\" <State> <Enter>");
  ASSERT_EQ(raised.states.size(), 1u);
  EXPECT_EQ(TextIn(raised.states[0], kForm, "Text1", 5), "    23");
  EXPECT_EQ(TextIn(raised.states[0], kForm, "Text1", 6), "    19");
  EXPECT_EQ(T(raised, 5), "    25");
  EXPECT_EQ(T(raised, 6), "    17");
  EXPECT_EQ(T(raised, 7), "    25");
  EXPECT_EQ(T(raised, 8), "  62.5");
  EXPECT_EQ(T(raised, 9), " 3.7");
  // With a typed window width the plates are not looked up: 23 stays, and so does the typed 14.
  Played kept =
      Play(kExample + kTongue + "<BS> <BS> \"23\" " + kWindowWidth + "<BS> <BS> \"14\" <Enter> <Enter>");
  EXPECT_EQ(T(kept, 5), "    23");
  EXPECT_EQ(T(kept, 7), "    14");
  EXPECT_EQ(T(kept, 8), "    33");
  EXPECT_EQ(T(kept, 9), " 3.8");
}

TEST(Rmst, WindowSizesAndDensityTakeEffectAsTheyAreTyped) {
  // A window height of 14 mm: 11 * 14 / 100 = 1.54 cm², filled to 85 % - but no warning while typing it.
  Played height = Play(kExample + kWindowHeight + "<BS> <BS> \"14\"");
  EXPECT_EQ(L(height, "Label18"), "  1.54");
  EXPECT_EQ(L(height, "Label20"), " 85.25");
  EXPECT_TRUE(height.Messages().empty());
  Played width = Play(kExample + kWindowWidth + "<BS> <BS> \"5\"");
  EXPECT_EQ(L(width, "Label18"), "  1.65");
  EXPECT_TRUE(width.Messages().empty());
  // A density of 2 A/mm²: thicker wires at once.
  Played density = Play(kExample + kDensity + "<BS> <BS> <BS> \"2\"");
  EXPECT_EQ(density.Items(kForm), std::vector<std::string>{" 2    12 В    1 А    178    .799"});
}

TEST(Rmst, FillWarningsComeWithEveryKeyOutsideTheWindowSizes) {
  // 85 % after typing the height; the next key in the induction field warns.
  Played difficult = Play(kExample + kWindowHeight + "<BS> <BS> \"14\" " + kInduction + "<Left>");
  EXPECT_EQ(difficult.MessageTexts(), std::vector<std::string>{kDifficult});
  EXPECT_EQ(difficult.Messages()[0]["title"], "Внимание!");
  // 1 A/mm² fills the window to 136 %: a warning at the key, and again at the next one.
  Played impossible = Play(kExample + kDensity + "<BS> <BS> <BS> \"1\" <Enter> <Left>");
  EXPECT_EQ(L(impossible, "Label20"), " 135.7");
  EXPECT_EQ(impossible.MessageTexts(), (std::vector<std::string>{kImpossible, kImpossible}));
  // Exactly the same fill in fields 7 and 8 never warns.
  Played sizes =
      Play(kExample + kDensity + "<BS> <BS> <BS> \"1\" <Enter> " + kWindowHeight + "<Left> <Right>");
  EXPECT_EQ(sizes.Messages().size(), 1u);
}

TEST(Rmst, PowerAboveAKilowattWarnsAfterEveryKey) {
  Played run =
      Play(kOpen + "\"220\" <Enter> \"100\" <Enter> \"11\" <Enter> <Enter> <Left> <Enter> <Right> <Enter>");
  EXPECT_EQ(T(run, 3), "  1100");
  EXPECT_EQ(run.MessageTexts(), (std::vector<std::string>{kLargePower, kLargePower, kLargePower}));
  // Just 1000 W does not.
  Played limit = Play(kOpen + "\"220\" <Enter> \"100\" <Enter> \"10\" <Enter> <Left>");
  EXPECT_TRUE(limit.Messages().empty());
}

TEST(Rmst, EnterInTheCurrentFieldWithoutAValueEndsTheWindings) {
  const char* cases[] = {"\"12\" <Enter> <Enter>", "<Enter> \"1\" <Enter>", "\"0\" <Enter> \"1\" <Enter>",
                         "\"12\" <Enter> \"abc\" <Enter>"};
  for (const char* keys : cases) {
    Played run = Play(kOpen + "\"220\" <Enter> " + keys);
    EXPECT_TRUE(Focus(run, "List1")) << keys;
    EXPECT_TRUE(run.Items(kForm).empty()) << keys;
    EXPECT_EQ(L(run, "Label7"), "2") << keys;
  }
}

TEST(Rmst, EnterInTheVoltageFieldAddsAWindingWhoseCurrentIsTyped) {
  Played run = Play(kOpen + "\"220\" <Enter> <Enter> \"1\" <S-Tab> \"12\" <Enter>");
  EXPECT_EQ(run.Items(kForm), std::vector<std::string>{" 2    12 В    1 А    178   .5797"});
  EXPECT_TRUE(Focus(run, "Text1", 2));
}

TEST(Rmst, TypedTextsAreKeptWhereTheyFitAndNeverCut) {
  const struct {
    const char* volts;
    const char* amps;
    const char* line;  // empty: not added
    const char* message;
  } cases[] = {
      {"12", "0.125", " 2    12 В .125 А ", ""},    // the shorter text of the same value
      {"  12", "  .5", " 2    12 В   .5 А ", ""},   // as typed
      {"      12", "1", " 2    12 В    1 А ", ""},  // blanks in front go
      {"12.50", "1.0", " 2 12.50 В  1.0 А ", ""},
      {"12", "1.125", "", "Ток обмотки должен умещаться в 4 знака!"},
      {"123456", "1", "", "Напряжение обмотки должно умещаться в 5 знаков!"},
      {"1e300", "1", "", "Overflow"},     // a load beyond any number
      {"99999", "9999", "", "Overflow"},  // a load beyond the power field
  };
  for (const auto& c : cases) {
    Played run = Play(kOpen + "\"220\" <Enter> \"" + c.volts + "\" <Enter> \"" + c.amps + "\" <Enter>");
    std::vector<std::string> items = run.Items(kForm);
    if (*c.line) {
      ASSERT_EQ(items.size(), 1u) << c.volts << " " << c.amps;
      EXPECT_TRUE(StartsWith(items[0], c.line)) << items[0];
      EXPECT_TRUE(run.Messages().empty());
    } else {
      EXPECT_TRUE(items.empty()) << c.volts << " " << c.amps;
      EXPECT_EQ(run.MessageTexts(), std::vector<std::string>{c.message});
      // Nothing typed is lost.
      EXPECT_EQ(T(run, 1), c.volts);
      EXPECT_EQ(T(run, 2), c.amps);
      EXPECT_EQ(L(run, "Label7"), "2");
    }
  }
  // A voltage beyond any number is reported as soon as Enter would add it.
  Played huge = Play(kOpen + "\"220\" <Enter> <Enter> \"1\" <S-Tab> \"1e999\" <Enter>");
  EXPECT_EQ(huge.MessageTexts(), std::vector<std::string>{"Overflow"});
  EXPECT_EQ(T(huge, 1), "1e999");
  EXPECT_TRUE(huge.Items(kForm).empty());
}

TEST(Rmst, DeletingRenumbersTheWindingsInTwoColumns) {
  // Twelve windings 2 to 13; the first goes.
  Played run = Play(Windings(12) + "<Down> <Del>");
  std::vector<std::string> items = run.Items(kForm);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_TRUE(StartsWith(items[0], " 2     2 В")) << items[0];
  EXPECT_TRUE(StartsWith(items[7], " 9     9 В")) << items[7];
  EXPECT_TRUE(StartsWith(items[8], "10    10 В")) << items[8];
  // The eleventh line is numbered 12 and its 12 V, .1 A still count: the load is 2 + ... + 12 = 77 * .1.
  EXPECT_TRUE(StartsWith(items[10], "12    12 В   .1 А ")) << items[10];
  EXPECT_EQ(T(run, 3), "   7.7");
  EXPECT_EQ(L(run, "Label7"), "13");
  // No line is selected after a deletion: a second Delete only reminds.
  EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], -1);
  Played again = Play(Windings(12) + "<Down> <Del> <Del> <Enter>");
  EXPECT_EQ(again.Items(kForm).size(), 11u);
  EXPECT_EQ(again.MessageTexts(), std::vector<std::string>{"Удаляемая обмотка должна быть отмечена"});
  EXPECT_EQ(again.Messages()[0]["title"], "Напоминание");
}

TEST(Rmst, TheListShowsTheWindingJustAdded) {
  // Three lines are in sight (screen rows 12 to 14); the fifth winding is the last of them, whole.
  Played run = Play(Windings(5) + "<Screen>");
  const std::vector<std::string> rows = run.LastScreenRows();
  ASSERT_GE(rows.size(), 15u);
  EXPECT_NE(rows[12].find(" 4     3 В"), std::string::npos) << rows[12];
  EXPECT_NE(rows[14].find(" 6     5 В   .1 А    210   .1685"), std::string::npos) << rows[14];
}

TEST(Rmst, DeletingTheLastWindingLeavesNoResults) {
  Played run = Play(kExample + "<Enter> <Enter> <Down> <Del>");
  EXPECT_TRUE(run.Items(kForm).empty());
  EXPECT_EQ(T(run, 3), "     0");
  EXPECT_EQ(L(run, "Label7"), " 2");
  for (const char* label : {"Label4", "Label18", "Label19", "Label20"}) EXPECT_EQ(L(run, label), "") << label;
  EXPECT_EQ(L(run, "Label3"), "         ");
  EXPECT_EQ(L(run, "Label5"), "     мм");
  // An empty list takes Delete without a word.
  Played empty = Play(kOpen + "<Enter> <Enter> <Enter> <Del>");
  EXPECT_TRUE(Focus(empty, "List1"));
  EXPECT_TRUE(empty.Messages().empty());
}

TEST(Rmst, ListKeys) {
  Played enter = Play(kExample + "<Enter> <Enter> <Enter>");
  EXPECT_TRUE(Focus(enter, "Text1", 3));
  Played help = Play(kExample + "<Enter> <Enter> <F1>");
  ASSERT_EQ(help.Messages().size(), 1u);
  EXPECT_EQ(help.Messages()[0]["title"], "Помошь");
  EXPECT_EQ(help.Messages()[0]["text"],
            "   Просматривать список обмоток можно с помощью курсорных\rклавиш.Для удаления из этого окна "
            "ненужной обмотки , надо\rвыделить ее курсорными клавишами и нажать 'Delete'");
}

TEST(Rmst, AtMostNinetyEightWindings) {
  Played run = Play(Windings(97) + "<S-Tab> <S-Tab> " + Repeat("\"1\" <Enter> ", 4));
  std::vector<std::string> items = run.Items(kForm);
  ASSERT_EQ(items.size(), 98u);
  EXPECT_EQ(items.back().substr(0, 2), "99");
  EXPECT_EQ(L(run, "Label7"), "");
  EXPECT_EQ(run.MessageTexts().back(), "Вторичных обмоток может быть не больше 98!");
  EXPECT_EQ(T(run, 1), "1");
}

TEST(Rmst, HelpBoxes) {
  const struct {
    std::string keys;
    const char* title;
    const char* first_line;
  } cases[] = {
      {kOpen + "<F1>", "Помошь", "   Введите напряжение сетевой обмотки трансформатора"},
      {kOpen + "<Enter> <F1>", "Помошь", "   Напряжение и ток  вторичных обмоток трансформатора"},
      {kOpen + "<Enter> <Enter> <F1>", "Помошь", "   Напряжение и ток  вторичных обмоток трансформатора"},
      {kOpen + kPower + "<F1>", "Помошь", "        Вы можете ввести мощность трансформатора"},
      {kOpen + kInduction + "<F1>", "Помошь", "   Если Вы знаете магнитную проницаемость используемой"},
      {kOpen + kTongue + "<F1>", "Помошь", "   В этих окнах Вы можете ввести фактические размеры"},
      {kOpen + kWindowHeight + "<F1>", "Помошь", "   В этих окнах Вы можете ввести фактические размеры"},
      {kOpen + kDensity + "<F1>", "Помошь", "  Значение плотности тока , предлагаемое 'по умолчанию', взято"},
      {kOpen + "<Click 2 40>", "Помощь", "    При расчете размещения обмоток в окне сердечника"},
      {kOpen + "<S-Tab> <S-Tab> <S-Tab> <F1>", "Помошь", "  Включите принтер заправьте бумагу и нажимайте"},
      {kOpen + "<S-Tab> <S-Tab> <F1>", "Помошь", "    Вы можете отправить копию окна с расчетом"},
  };
  for (const auto& c : cases) {
    Played run = Play(c.keys);
    ASSERT_EQ(run.Messages().size(), 1u) << c.keys;
    EXPECT_EQ(run.Messages()[0]["title"], c.title) << c.keys;
    const std::string text = run.Messages()[0]["text"];
    EXPECT_EQ(text.substr(0, text.find('\r')), c.first_line) << c.keys;
  }
  // Two of them end with a carriage return.
  Played window = Play(kOpen + "<Click 2 40>");
  EXPECT_EQ(window.Messages()[0]["text"].get<std::string>().back(), '\r');
  Played induction = Play(kOpen + kInduction + "<F1>");
  EXPECT_EQ(induction.Messages()[0]["text"].get<std::string>().back(), '\r');
}

TEST(Rmst, TypedPowerAgainstTheLoad) {
  // More than the load: asked; Yes takes it, No puts the load back.
  Played yes = Play(kExample + kPower + "\"0\" \"y\" <Enter> <Enter>");
  EXPECT_EQ(yes.Messages()[0]["text"], "Расчитывать для указанной мощности?");
  EXPECT_EQ(yes.Messages()[0]["title"], "Уточните!");
  EXPECT_EQ(T(yes, 3), "   120");
  // The next full design is for 120 W: S = 1369, a = 37 becomes 40.
  EXPECT_EQ(T(yes, 5), "    40");
  Played no = Play(kExample + kPower + "\"0\" \"n\" <Enter>");
  EXPECT_EQ(T(no, 3), "    12");
  // Declined once, it is not asked again by the design that follows on Enter.
  EXPECT_EQ(no.Messages().size(), 1u);
  EXPECT_TRUE(Focus(no, "Text1", 4));
  // Less than the load is refused and the load put back.
  Played less = Play(kExample + kPower + "<BS> <Enter>");
  EXPECT_EQ(less.MessageTexts(),
            std::vector<std::string>{"Введенная мощность меньше указанной для обмоток!"});
  EXPECT_EQ(T(less, 3), "    12");
  // Up to 1 % below the load still carries it: a load of 11.88 W takes 11.8 W (11.918 with the 1 %),
  // not 11 W.
  const std::string load_11_88 = kOpen + "\"220\" <Enter> \"12\" <Enter> \".99\" <Enter> " + kPower;
  Played within = Play(load_11_88 + "<BS> <Enter>");
  EXPECT_TRUE(within.Messages().empty()) << within.MessageTexts().front();
  EXPECT_EQ(T(within, 3), " 11.8");
  Played beyond = Play(load_11_88 + "<BS> <BS> <Enter>");
  EXPECT_EQ(beyond.MessageTexts(),
            std::vector<std::string>{"Введенная мощность меньше указанной для обмоток!"});
  EXPECT_EQ(T(beyond, 3), "  11.8");
  // Between the load and a larger design power it is taken as typed: 120 W (designed on Enter), then
  // 20 W. Until the Enter the primary of 120 W does not fit the core of 12 W.
  const std::string to20 =
      kExample + kPower + "\"0\" \"y\" <Enter> <Enter> " + kPower + "<Home> <Del> <Del> <Del> <Del> ";
  Played between = Play(to20 + kPrint);
  EXPECT_EQ(T(between, 3), "20");
  EXPECT_EQ(between.MessageTexts(),
            (std::vector<std::string>{"Расчитывать для указанной мощности?", kImpossible}));
  ASSERT_GE(Printed(between).size(), 2u);
  EXPECT_EQ(Printed(between)[1], "Мощность трансформатора :  20 Вт");
}

TEST(Rmst, TypedStackThicknessAgainstTheDesign) {
  // 22 * 30 mm of iron carry (660 / 125)² = 27.8784 W: asked on Enter; Yes designs for it.
  Played yes = Play(kExample + kStack + "<BS> <BS> \"30\" <Enter> \"y\"");
  EXPECT_EQ(yes.Messages()[0]["text"], "Расчитывать по фактическому набору пластин?");
  EXPECT_EQ(T(yes, 3), " 27.87");
  EXPECT_EQ(T(yes, 6), "    30");
  // The turns follow the core of 22 * 30 = 660 mm²: 45e6 / (7000 * 660) = 9.7403 turns per volt.
  EXPECT_EQ(L(yes, "Label4"), "  2142");
  // No keeps the design and shows its stack again.
  Played no = Play(kExample + kStack + "<BS> <BS> \"30\" <Enter> \"n\"");
  EXPECT_EQ(T(no, 3), "    12");
  EXPECT_EQ(T(no, 6), "    20");
  // Too little iron for the windings: refused, the stack of the design shown again.
  Played thin = Play(kExample + kStack + "<BS> <BS> \"10\" <Enter> <Enter>");
  EXPECT_EQ(thin.MessageTexts(),
            std::vector<std::string>{"Железо с таким набором не обеспечит требуемую мощность!"});
  EXPECT_EQ(T(thin, 6), "    20");
  EXPECT_EQ(T(thin, 3), "    12");
  // A tongue width that is not there carries nothing either.
  Played none = Play(kExample + kTongue + "<Home> \"-\" " + kStack + "<BS> <BS> \"30\" <Enter> <Enter>");
  EXPECT_EQ(none.MessageTexts(),
            std::vector<std::string>{"Железо с таким набором не обеспечит требуемую мощность!"});
  EXPECT_EQ(T(none, 3), "    12");
}

TEST(Rmst, ValuesThatCannotBeComputedAreLeftEmpty) {
  // No induction (a negative one): no turns, no copper section, no fill; the wires still follow the current.
  Played induction = Play(kExample + kInduction + "<Home> \"-\"");
  EXPECT_EQ(T(induction, 4), "-  7000");
  EXPECT_TRUE(induction.Messages().empty());
  EXPECT_EQ(L(induction, "Label4"), "");
  EXPECT_EQ(L(induction, "Label19"), "");
  EXPECT_EQ(L(induction, "Label20"), "");
  EXPECT_EQ(induction.Items(kForm)[0], " 2    12 В    1 А          .5797");
  // No mains voltage: no primary values.
  Played primary = Play(kExample + kPrimary + Repeat("<BS> ", 5));
  EXPECT_EQ(L(primary, "Label3"), "         ");
  EXPECT_EQ(L(primary, "Label4"), "");
  EXPECT_EQ(L(primary, "Label5"), "     мм");
  EXPECT_EQ(L(primary, "Label19"), "");
  EXPECT_EQ(primary.Items(kForm)[0], " 2    12 В    1 А    178   .5797");
  // A density too small for four decimals: no wires.
  Played density = Play(kExample + kDensity + "<BS> <BS> <BS> \".00001\"");
  EXPECT_EQ(density.Items(kForm)[0], " 2    12 В    1 А    178        ");
  EXPECT_EQ(L(density, "Label5"), "     мм");
  EXPECT_EQ(L(density, "Label20"), "");
  EXPECT_TRUE(density.Messages().empty());
  // A typed tongue width that rounds to 0 with the window typed: no stack thickness.
  Played tongue =
      Play(kExample + kTongue + "<BS> <BS> \".4\" " + kWindowWidth + "<BS> \"2\" <Enter> <Enter>");
  EXPECT_EQ(T(tongue, 5), "     0");
  EXPECT_EQ(T(tongue, 6), "");
  EXPECT_TRUE(tongue.Messages().empty());
}

TEST(Rmst, ArithmeticBeyondTheFieldsIsReportedAndNoNumberShown) {
  // The induction typed first, then the windings.
  const std::string induction = kOpen + kInduction + Repeat("<BS> ", 6);
  const std::string windings = "<Click 5 8> \"220\" <Enter> \"12\" <Enter> \"1\" <Enter> ";
  const std::string cases[] = {
      induction + "\"1e-300\" " + windings,                       // turns per volt beyond the range
      induction + "\"1\" " + windings,                            // 22 million turns do not fit their column
      kExample + kPower + "\"e9\" \"y\"",                         // 12e9 W does not fit the power field
      kOpen + "\"220\" <Enter> \"1000\" <Enter> \"99\" <Enter>",  // a core section beyond 16 bits
  };
  for (const std::string& keys : cases) {
    Played run = Play(keys);
    ASSERT_FALSE(run.Messages().empty()) << keys;
    EXPECT_EQ(run.Messages().back()["text"], "Overflow") << keys;
    EXPECT_EQ(run.Messages().back()["title"], "Ошибка!") << keys;
    for (const char* label : {"Label4", "Label18", "Label19", "Label20"})
      EXPECT_EQ(L(run, label), "") << keys;
    for (const std::string& line : run.Items(kForm))
      EXPECT_EQ(line.substr(line.size() - 14), std::string(14, ' '));
    EXPECT_TRUE(run.state["running"].get<bool>());
  }
}

TEST(Rmst, PrimaryVoltageIsRightAlignedWithoutLosingDigits) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"220", "  220"}, {"220.00", "  220"}, {"1000.5", "1000.5"}};
  for (const auto& c : cases) {
    Played run = Play(kOpen + "\"" + c.typed + "\" <Enter> \"12\" <Enter> \"1\" <Enter>");
    EXPECT_EQ(T(run, 0), c.shown) << c.typed;
  }
}

TEST(Rmst, ExitClosesAtOnceAndTheDesignValuesStay) {
  for (const std::string& close : {kExit, kPrimary + "<S-Tab> <Enter>", std::string("<C-F4>")}) {
    Played run = Play(kExample + close);
    EXPECT_FALSE(run.IsOpen(kForm)) << close;
    EXPECT_TRUE(run.Messages().empty()) << close;
  }
  // Esc in a field does not close this window.
  Played esc = Play(kExample + "<Esc>");
  EXPECT_TRUE(esc.IsOpen(kForm));
  // Opened again: fresh fields and list, the design of before still printed.
  Played again = Play(kExample + kExit + kOpen + kPrint);
  EXPECT_TRUE(again.Items(kForm).empty());
  EXPECT_EQ(T(again, 0), "");
  EXPECT_EQ(T(again, 4), "  7000");
  EXPECT_EQ(L(again, "Label7"), "2");
  ASSERT_GE(Printed(again).size(), 3u);
  EXPECT_EQ(Printed(again)[1], "Мощность трансформатора :  12 Вт");
  EXPECT_EQ(Printed(again)[2], "Плотность тока :  3.8 А/мм¤");
}

// ---- The report ----

const std::vector<std::string> kReport = {
    "           Расчет трансформатора",
    "Мощность трансформатора :  12 Вт",
    "Плотность тока :  3.8 А/мм¤",
    "Обмотки:",
    " № Напряж. Ток    Витков Диаметр",
    " 1   220В .0545А    3266   .135мм",
    " 2    12 В    1 А    178   .5797мм",
    "Магнитная индукция :   7000Гс",
    "Ширина сердечника :  22 мм",
    "Толщина набора железа :     20мм",
    "Ширина окна :  11 мм",
    "Высота окна :  33 мм",
    "Площадь окна :   3.63см¤",
    "Площадь сечения обмоток :  1.313см¤",
    "Заполнение окна :  36.17%",
};

TEST(RmstReport, PrintsTheDesign) {
  Played click = Play(kExample + kPrint);
  EXPECT_EQ(Printed(click), kReport);
  EXPECT_TRUE(click.Messages().empty());
  Played enter = Play(kExample + kPrimary + "<S-Tab> <S-Tab> <S-Tab> <Enter>");
  EXPECT_EQ(Printed(enter), kReport);
}

TEST(RmstReport, PrinterFaults) {
  std::vector<std::string> without_third = kReport;
  without_third.erase(without_third.begin() + 2);
  const std::vector<std::string> first_two(kReport.begin(), kReport.begin() + 2);
  const Message retry_box{"Ошибка!", "Заправьте бумагу и включите ON LINE на принтере!"};
  const struct {
    const char* name;
    std::vector<int> errors;
    const char* answers;
    std::vector<std::string> printed;
    std::vector<Message> shown;
  } cases[] = {
      {"off line, OK drops the line", {0, 0, 25}, "<Enter>", without_third, {retry_box}},
      {"off line, Cancel sends it again",
       {0, 0, 25, 25},
       "<Esc> <Right> <Enter>",
       kReport,
       {retry_box, retry_box}},
      {"out of paper as off line", {0, 0, 27}, "<Enter>", without_third, {retry_box}},
      // Any other failure is told once and stops the report.
      {"no answer stops", {0, 0, 24}, "<Enter>", first_two, {{"Ошибка!", "Device timeout"}}},
      {"no printer stops", {68}, "<Enter>", {}, {{"Ошибка!", "Device unavailable"}}},
  };
  for (const auto& c : cases) {
    Played run = Play(kExample + kPrint + c.answers, ReplayOptions{.printer_errors = c.errors});
    EXPECT_EQ(Printed(run), c.printed) << c.name;
    EXPECT_EQ(run.Shown(), c.shown) << c.name;
    for (const auto& m : run.Messages())
      EXPECT_EQ(m["type"], m["text"] == retry_box.second ? 1 : 0) << c.name;
    EXPECT_TRUE(run.IsOpen(kForm)) << c.name;
  }
  // After a stop the next report starts afresh.
  Played retry = Play(kExample + kPrint + "<Enter> " + kPrint, ReplayOptions{.printer_errors = {68}});
  EXPECT_EQ(Printed(retry), kReport);
}

TEST(RmstReport, PrimaryFieldsLongerThanTheirColumnsGoOnALineOfTheirOwn) {
  Played run = Play(kOpen + "\"1000.5\" <Enter> \"12\" <Enter> \"1\" <Enter> " + kPrint);
  const std::vector<std::string> printed = Printed(run);
  ASSERT_EQ(printed.size(), kReport.size() + 1);
  EXPECT_EQ(printed[5], " 1 1000.5В");
  EXPECT_EQ(printed[6].rfind("           .012А   14854", 0), 0u) << printed[6];
  EXPECT_EQ(printed[7], kReport[6]);
}

// ---- The copy in transfor.txt ----

class RmstFile : public ::testing::Test {
 protected:
  static std::string FileBytes() { return testing::FileBytes("transfor.txt"); }

  FreshDirectory dir_;
};

TEST_F(RmstFile, EveryPressAppendsACopyOfTheWindow) {
  // A click, then Enter on the button: two copies of the same window.
  Played run = Play(kExample + kToFile + "<Enter>");
  EXPECT_TRUE(run.Messages().empty());
  const std::string both = FileBytes();
  ASSERT_EQ(both.size() % 2, 0u);
  const std::string one = both.substr(0, both.size() / 2);
  EXPECT_EQ(both.substr(one.size()), one);
  // Twenty rows of the window, each ended by CR LF, without blanks at their ends.
  size_t rows = 0;
  for (size_t at = 0; (at = one.find("\r\n", at)) != std::string::npos; at += 2) {
    ++rows;
    EXPECT_NE(one[at - 1], ' ');
  }
  EXPECT_EQ(rows, 20u);
  EXPECT_EQ(one.find('\n'), one.find("\r\n") + 1);
  // The top border with the title, in code page 866 (the title's "Р" is 0x90).
  EXPECT_EQ(one.substr(0, 3), "\xC9\xCD\xCD");
  EXPECT_NE(one.find("\x90\xA0\xE1\xE7\xA5\xE2 \xAC\xA0\xAB"), std::string::npos);  // "Расчет мал"
  // The window's fields as shown: the winding line and the units with byte 0xFD for the square.
  EXPECT_NE(one.find(" 2    12 \x82    1 \x80    178   .5797"), std::string::npos);
  EXPECT_NE(one.find("3.63 \xE1\xAC\xFD"), std::string::npos);
  EXPECT_NE(one.find("\x80/\xAC\xAC\xFD"), std::string::npos);

  // Another run adds its copy after them.
  Play(kExample + kToFile);
  EXPECT_EQ(FileBytes(), both + one);
}

TEST_F(RmstFile, AFileThatCannotBeWrittenIsReported) {
  // The second line of the message says what is wrong with the file; a FIFO nobody reads must not
  // hold the program.
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string second_line;
  };
  const std::vector<Case> cases = {
      {"a directory", [] { ASSERT_EQ(mkdir("transfor.txt", 0755), 0); },
       "Файл transfor.txt не является обычным файлом."},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("transfor.txt", 0644), 0); },
       "Файл transfor.txt не является обычным файлом."},
      {"a device", [] { ASSERT_EQ(symlink("/dev/null", "transfor.txt"), 0); },
       "Файл transfor.txt не является обычным файлом."},
      {"a read-only file",
       [] {
         std::ofstream("transfor.txt") << "old";
         ASSERT_EQ(chmod("transfor.txt", 0444), 0);
       },
       geteuid() == 0 ? "" : "Нет права на запись в файл transfor.txt."},
  };
  for (const Case& c : cases) {
    if (c.second_line.empty()) continue;  // root writes anyway
    ASSERT_EQ(std::system("rm -rf transfor.txt"), 0);
    c.make();
    Played run = Play(kExample + kToFile);
    EXPECT_EQ(run.MessageTexts(),
              std::vector<std::string>{"Критическая ошибка устройства печати!\r" + c.second_line})
        << c.what;
    EXPECT_EQ(run.Messages()[0]["title"], "Внимание!") << c.what;
    EXPECT_EQ(run.Messages()[0]["type"], 0) << c.what;
    EXPECT_TRUE(run.IsOpen(kForm)) << c.what;
  }
}

}  // namespace
}  // namespace kv::testing
