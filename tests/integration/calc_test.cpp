// The calculator, typed and clicked as a user does.
#include <string>

#include "base/utf8.h"
#include "support/case_name.h"
#include "support/replay_harness.h"
#include "toolkit/keys.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-М> \"к\" ";  // Математика -> Калькулятор

// Reads the display from the state at the end of the run.
std::string Display(const Played& run) {
  return run.Text("C_A_L_C", "lblReadout");
}

// The display as the i-th <State> printed it.
std::string DisplayAt(const Played& run, size_t i) {
  Played at;
  at.state = run.states.at(i);
  return Display(at);
}

// A click in the middle row of a keypad button, from its place in the window (the window's inside
// starts at screen row 2, column 24).
std::string ClickAt(int top, int left) {
  // The button at top 14, left 1 is clicked at row 2 + 14 + 1 = 17, column 24 + 1 + 1 = 26.
  return "<Click " + std::to_string(2 + top + 1) + " " + std::to_string(24 + left + 1) + "> ";
}

// One typed calculation: in `keys`, text between quotes is typed as it stands and names in angle
// brackets are single keys. Without a bell count the case must stay silent.
struct KeysCase {
  const char* name;
  std::string keys;  // after opening
  std::string display;
  int bells = 0;
};

// GoogleTest finds this by its signature and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.name;
}

class CalcKeys : public ::testing::TestWithParam<KeysCase> {};

// Besides the display, each case checks that no message box came up and that the key trap still
// has the focus, since the next key would otherwise go elsewhere.
TEST_P(CalcKeys, ShowsTheDisplay) {
  const KeysCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen("C_A_L_C"));
  EXPECT_EQ(Display(run), c.display);
  EXPECT_EQ(run.state["bells"], c.bells);
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_EQ(run.state["focus"]["control"], "pctKeyTrap");
}

// Operators apply strictly from left to right: 2+3*4 is (2+3)*4 = 20. A typed number keeps its
// leading zero (0.5), a computed one drops it (.3). Percent takes its share of the accumulator:
// 200+10% shows 20, and = then gives 220. Digits typed after it extend that text, so 25% of 10 is
// 2.5, a further 5 makes 2.55, and the sum is 12.55. The square of 99999999 has 16 digits and is
// rounded to 15.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, CalcKeys,
    ::testing::Values(
        KeysCase{"Add", "\"7+5=\"", "12"}, KeysCase{"LeftToRight", "\"2+3*4=\"", "20"},
        KeysCase{"Subtract", "\"3-5=\"", "-2"}, KeysCase{"Divide", "\"6/4=\"", "1.5"},
        KeysCase{"FifteenDigits", "\"1/3=\"", ".333333333333333"},
        KeysCase{"RoundedToFifteenDigits", "\"0.1+0.2=\"", ".3"},
        KeysCase{"ExponentForm", "\"99999999*99999999=\"", "9.9999998D+15"},
        KeysCase{"ExponentFormReadBack", "\"100000000000000000*3=/2=\"", "1.5D+17"},
        KeysCase{"PointFirst", "\".5\"", "0.5"}, KeysCase{"SecondPointIgnored", "\"..5\"", "0.5"},
        KeysCase{"SecondPointInNumberIgnored", "\"1.2.3\"", "1.23"},
        KeysCase{"CommaKeyIsThePoint", "\"1,5+1=\"", "2.5"}, KeysCase{"LeadingZerosStay", "\"005\"", "005"},
        KeysCase{"LeadingZerosRead", "\"005+1=\"", "6"},
        // Clear entry then an operator: the 0 becomes the accumulator.
        KeysCase{"CeThenOperator", "\"5+\" <BS> \"+3=\"", "3"},
        KeysCase{"EqualsTwiceKeeps", "\"12==\"", "12"}, KeysCase{"EqualsAfterResult", "\"7+5==\"", "12"},
        KeysCase{"NumberAfterEqualsStartsAgain", "\"7+5=3+1=\"", "4"},
        KeysCase{"OperatorFirst", "\"+5=\"", "5"}, KeysCase{"Percent", "\"200+10%\"", "20"},
        KeysCase{"PercentThenEquals", "\"200+10%=\"", "220"},
        KeysCase{"DigitAppendedToPercent", "\"200+10%5\"", "205"},
        // The percentage already has its point: a second one is ignored.
        KeysCase{"PointAfterFractionalPercent", "\"10+25%.5=\"", "12.55"},
        KeysCase{"PercentBeforeAnyOperator", "\"50%\"", "0"},
        KeysCase{"EnterIsEquals", "\"7+5\" <Enter>", "12"},
        KeysCase{"EscClears", "\"7+5\" <Esc> \"3=\"", "3"},
        KeysCase{"BackspaceClearsEntry", "\"7+5\" <BS> \"3=\"", "10"},
        KeysCase{"LetterBeeps", "\"7a\"", "7", 1}, KeysCase{"CyrillicLetterBeeps", "\"7ж\"", "7", 1},
        KeysCase{"SpaceBeeps", "\"7\" <Space>", "7", 1},
        KeysCase{"OtherKeysDoNothing", "\"7\" <Left> <Del> <F1> <Home>", "7"},
        KeysCase{"TabKeepsTheKeyTrap", "\"7\" <Tab> <S-Tab> \"+5=\"", "12"}),
    kv::testing::CaseName());

// The comma has to work in both directions: in what is shown and in what is read back from the
// display, as when 1,5D+17 is doubled to 3D+17.
TEST(CalcDecimalComma, PointButtonAndDisplayUseTheComma) {
  const KeysCase cases[] = {
      {"PointFirst", "\".5\"", "0,5"},
      {"CommaKey", "\",5\"", "0,5"},
      {"SecondSeparatorIgnored", "\"1,5,5\"", "1,55"},
      {"ReadWithComma", "\"1,5+1=\"", "2,5"},
      {"NoLeadingZero", "\"1/4=\"", ",25"},
      {"ExponentForm", "\"1,5*100000000000000000=\"", "1,5D+17"},
      {"ExponentFormReadBack", "\"1,5*100000000000000000=*2=\"", "3D+17"},
      {"PercentKeepsItsComma", "\"10+25%,5=\"", "12,55"},
  };
  for (const auto& c : cases) {
    Played run = Play(kOpen + c.keys, ReplayOptions{.decimal_comma = true});
    EXPECT_EQ(Display(run), c.display) << c.name;
    EXPECT_EQ(run.Text("C_A_L_C", "cmdDecimal"), ",") << c.name;
  }
  // The counterpart without the option: the button shows a point.
  EXPECT_EQ(Play(kOpen).Text("C_A_L_C", "cmdDecimal"), ".");
}

TEST(Calc, DivisionByZeroShowsTheMessageAndKeepsTheAccumulator) {
  // The state is taken while the message box is open; Enter answers it, and the keys after that
  // test the accumulator: 10 + 5 = 15.
  Played run = Play(kOpen + "\"10/0=\" <State> <Enter> \"+5=\"");
  ASSERT_EQ(run.states.size(), 1u);
  const auto& box = run.states[0]["messages"];
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0]["title"], "Calculator");
  EXPECT_EQ(box[0]["text"], "Can't divide by zero");
  EXPECT_EQ(box[0]["type"], 0);
  // Once answered the display shows the unchanged 10, and the calculation goes on from it.
  EXPECT_EQ(Display(run), "15");
  // A second run stops right after the answer, because the further keys of the first one have
  // replaced the display.
  Played shown = Play(kOpen + "\"10/0=\" <Enter>");
  EXPECT_EQ(Display(shown), "10");
}

TEST(Calc, ResultBeyondADoubleShowsOverflowAndKeepsTheAccumulator) {
  // The number is 1 followed by 200 zeros. Its square, 1e400, is beyond the largest double, about
  // 1.8e308, while twice the kept 1e200 still fits.
  const std::string big = "\"1" + std::string(200, '0') + "\" ";
  Played run = Play(kOpen + big + "\"*\" " + big + "\"=\" <State> <Enter> <State> \"*2=\"");
  ASSERT_EQ(run.states.size(), 2u);
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
  EXPECT_EQ(run.Messages()[0]["text"], "Overflow");
  EXPECT_TRUE(run.state["running"].get<bool>());
  EXPECT_EQ(DisplayAt(run, 1), "1D+200");
  EXPECT_EQ(Display(run), "2D+200");
}

TEST(Calc, PercentBeyondADoubleShowsOverflowAndKeepsTheEntry) {
  const std::string digits = "1" + std::string(200, '0');
  // The percentage would be 1e200 * 1e200 / 100 = 1e398. The entry stays as typed, so = adds it to
  // the accumulator and gives 2e200.
  Played run = Play(kOpen + "\"" + digits + "+" + digits + "%\" <State> <Enter> \"=\"");
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["text"], "Overflow");
  EXPECT_EQ(DisplayAt(run, 0), digits);
  EXPECT_EQ(Display(run), "2D+200");
}

TEST(Calc, UnreadableEntryShowsOverflowAndCanBeCleared) {
  // With 400 zeros the typed text itself is too large for a double, so the operator fails on
  // reading it. Backspace clears the entry, and 5+1 then works as usual.
  const std::string digits = "1" + std::string(400, '0');
  Played run = Play(kOpen + "\"" + digits + "+\" <State> <Enter> <BS> \"5+1=\"");
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["text"], "Overflow");
  EXPECT_EQ(DisplayAt(run, 0), digits);
  EXPECT_EQ(Display(run), "6");
}

TEST(Calc, EveryButtonWorksByMouseAndGivesTheFocusBack) {
  // The top left corner of a button, counted from the inside of the window as ClickAt expects.
  struct Button {
    int top, left;
  };
  // Digits 0-9, then . C CE + - * / = %, placed as on the keypad.
  const Button digit[10] = {{14, 1}, {11, 1}, {11, 6}, {11, 11}, {8, 1},
                            {8, 6},  {8, 11}, {5, 1},  {5, 6},   {5, 11}};
  const Button point{14, 11}, clear{5, 18}, clear_entry{5, 23}, plus{8, 18}, minus{8, 23}, times{11, 18},
      divide{11, 23}, equals{14, 18}, percent{14, 23};
  auto click = [](Button b) { return ClickAt(b.top, b.left); };
  // Turns a number into clicks, one for each character; besides digits it takes only the point.
  auto number = [&](const std::string& n) {
    std::string s;
    for (char ch : n) s += ch == '.' ? click(point) : click(digit[ch - '0']);
    return s;
  };
  // The last two cases tell the clearing buttons apart: CE drops just the 5, leaving 7 + 3 = 10,
  // while C drops the whole calculation and leaves 3.
  const struct {
    std::string clicks;
    std::string display;
  } cases[] = {
      {number("1234567890.5"), "1234567890.5"},
      {number("7") + click(plus) + number("5") + click(equals), "12"},
      {number("9") + click(minus) + number("3") + click(equals), "6"},
      {number("4") + click(times) + number("2.5") + click(equals), "10"},
      {number("9") + click(divide) + number("3") + click(equals), "3"},
      {number("200") + click(plus) + number("10") + click(percent) + click(equals), "220"},
      {number("7") + click(plus) + number("5") + click(clear_entry) + number("3") + click(equals), "10"},
      {number("7") + click(plus) + number("5") + click(clear) + number("3") + click(equals), "3"},
  };
  for (const auto& c : cases) {
    Played run = Play(kOpen + c.clicks);
    EXPECT_EQ(Display(run), c.display) << c.clicks;
    EXPECT_EQ(run.state["focus"]["control"], "pctKeyTrap") << c.clicks;
  }
  // The keyboard goes on working after a click.
  Played mixed = Play(kOpen + number("7") + click(plus) + "\"5=\"");
  EXPECT_EQ(Display(mixed), "12");
}

TEST(Calc, DisplayIsRightAlignedInsideItsBorder) {
  // The display spans screen rows 3-5 and columns 25-51; its text row is 4, columns 26-50.
  Played run = Play(kOpen + "\"7+5=\" <Screen> \"1234567890123456789012345678\" <Screen>");
  ASSERT_EQ(run.screens.size(), 2u);
  // Splits the screen into rows after decoding it, so that substr counts characters, which are
  // columns here; in UTF-8 a frame character takes three bytes.
  auto rows_of = [](const std::string& screen) {
    std::vector<std::u32string> rows;
    std::u32string all = FromUtf8(screen);
    size_t start = 0;
    for (size_t nl; (nl = all.find(U'\n', start)) != std::u32string::npos; start = nl + 1)
      rows.push_back(all.substr(start, nl - start));
    return rows;
  };
  auto result = rows_of(run.screens[0]);
  EXPECT_EQ(result[3].substr(25, 27), U"┌" + std::u32string(25, U'─') + U"┐");
  // Between the two borders are 25 columns: 23 spaces and the two digits of the result.
  EXPECT_EQ(result[4].substr(25, 27), U"│" + std::u32string(23, U' ') + U"12│");
  EXPECT_EQ(result[5].substr(25, 27), U"└" + std::u32string(25, U'─') + U"┘");
  // A text wider than the display shows its end.
  auto wide = rows_of(run.screens[1]);
  // 28 digits were typed and 25 fit, so the first three are cut off and the text begins with 4.
  EXPECT_EQ(wide[4].substr(25, 27), U"│4567890123456789012345678│");
}

TEST(Calc, LongPastesCostTheSameForEveryDigit) {
  // The display has no length limit; each digit costs what it adds, not what the display holds.
  const PastedDigits short_paste = PasteDigits(kOpen, 10000);
  // Ten times as many digits: if each one cost as much as the display already holds, the work per
  // digit would grow about tenfold, well over the factor of two allowed below.
  const PastedDigits long_paste = PasteDigits(kOpen, 100000);
  for (const auto* pasted : {&short_paste, &long_paste}) {
    // Wraps the bare state in a Played so that Display can read it.
    Played run;
    run.state = pasted->state;
    EXPECT_EQ(Display(run).size(), pasted == &short_paste ? 10000u : 100000u);
    EXPECT_EQ(Display(run).substr(0, 10), "1234567891");
  }
  // With a counter stuck at zero the comparison below would hold without proving anything.
  ASSERT_GT(short_paste.text_work, 0u);
  const double per_digit_short = static_cast<double>(short_paste.text_work) / 10000;
  const double per_digit_long = static_cast<double>(long_paste.text_work) / 100000;
  EXPECT_LE(per_digit_long, 2 * per_digit_short) << short_paste.text_work << " then " << long_paste.text_work;
}

TEST(Calc, RegistersSurviveClosingButPendingStepsDoNot) {
  // The accumulator 12 is kept for a percent taken before the first operator.
  Played kept = Play(kOpen + "\"7+5=\" <C-F4> <State> " + kOpen + "<State> \"50%\"");
  EXPECT_EQ(kept.states[0]["windows"].size(), 1u);
  EXPECT_EQ(DisplayAt(kept, 1), "0");
  EXPECT_EQ(Display(kept), "6");
  // The pending "+" and its operand are gone after reopening.
  Played reset = Play(kOpen + "\"7+\" <C-F4> " + kOpen + "\"3=\"");
  // Had the 7 and the plus survived, the result would be 10.
  EXPECT_EQ(Display(reset), "3");
}

TEST(Calc, EscDoesNotCloseTheWindow) {
  // Esc is the clear key here, so pressing it twice on a fresh calculator leaves 0 and makes no
  // sound.
  Played run = Play(kOpen + "<Esc> <Esc>");
  EXPECT_TRUE(run.IsOpen("C_A_L_C"));
  EXPECT_EQ(Display(run), "0");
  EXPECT_EQ(run.state["bells"], 0);
}

}  // namespace
}  // namespace kv::testing
