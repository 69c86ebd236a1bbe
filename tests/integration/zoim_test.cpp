// Ohm's law and power, typed as a user types it.
#include <sstream>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Р> \"з\" ";  // Радиоэлементы -> Закон Ома и мощность

struct ZoimCase {
  const char* name;
  const char* keys;  // after opening; the window opens on option "U,I"
  std::string u, i, r, p;
};

void PrintTo(const ZoimCase& c, std::ostream* os) {
  *os << c.name;
}

class ZoimCases : public ::testing::TestWithParam<ZoimCase> {};

TEST_P(ZoimCases, ComputesTheTwoWantedValues) {
  const ZoimCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen("Z_O_I_M"));
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 0), c.u);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 1), c.i);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), c.r);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 3), c.p);
  EXPECT_TRUE(run.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, ZoimCases,
    ::testing::Values(ZoimCase{"UI", "<Enter> \"4\" <Enter> \"16\"", "8", "2", "4", "16"},
                      ZoimCase{"UP", "<Right> <Right> <Enter> \".5\" <Enter> \"3\"", "1.5", ".5", "3", ".75"},
                      // P is U times the unrounded I.
                      ZoimCase{"IP", "<Right> <Right> <Right> <Right> <Enter> \"1\" <Enter> \"3\"", "1",
                               ".3333", "3", ".3333"},
                      ZoimCase{"UR", "<Right> <Enter> \"2\" <Enter> \"10\"", "5", "2", "2.5", "10"},
                      ZoimCase{"IR", "<Right> <Right> <Right> <Enter> \"10\" <Tab> \"20\"", "10", "2", "5",
                               "20"},
                      // The comma key types the decimal point.
                      ZoimCase{"RP", "<Left> <Enter> \"1,5\" <Enter> \"4\"", "1.5", "4", ".375", "6"}),
    kv::testing::CaseName());

TEST(Zoim, NonPositiveInputTurnsLightRedAndEmptiesTheResults) {
  Played run = Play(std::string(kOpen) + "<Left> <Enter> \"10\" <Enter> \"2\" <State> <BS> \"0\"");
  // With I = 2 the results were there; with I = 0 they are gone.
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 1), 12);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 0), 3);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "");
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 3), "");
}

TEST(Zoim, EmptyInputReadsAsZeroAtTheNextKey) {
  Played run = Play(std::string(kOpen) + "<Enter> \"4\"");
  // P is still empty: it reads as 0 and is painted light red once a key is released in R.
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 2), 3);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 3), 12);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 0), "");
}

TEST(Zoim, ABadInputOfOneOptionLeavesTheNextOptionsResultsStanding) {
  // Option "U,I": R typed, P empty and so light red. Option "R,P" then makes P a result: its results
  // come out in full, and P shows as a result, not as a bad input.
  Played run =
      Play(std::string(kOpen) + "<Enter> \"10\" <State> <S-Tab> <Left> <Enter> \"10\" <Enter> \"2\"");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(ControlIn(run.states[0], "Z_O_I_M", "Text1", 3)["back"], 12);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "5");
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 3), "20");
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 3), 7);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 0), 3);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 1), 3);
}

TEST(Zoim, SwitchingOptionGreysTheNewResultsButKeepsTexts) {
  Played run = Play(std::string(kOpen) + "<Enter> \"4\" <Enter> \"16\" <S-Tab> <S-Tab> <Right>");
  // Now option "U,R": U and R are results, I and P inputs; texts unchanged until the next key.
  EXPECT_TRUE(run.Control("Z_O_I_M", "Option1", 1)["value"].get<bool>());
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 0), 7);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 2), 7);
  EXPECT_EQ(run.Back("Z_O_I_M", "Text1", 1), 3);
  EXPECT_FALSE(run.Control("Z_O_I_M", "Text1", 2)["enabled"].get<bool>());
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 0), "8");
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "4");
}

TEST(Zoim, LongPastesIntoAFieldCostTheSameForEveryDigit) {
  // The field of R, typed into at its end. Past 309 digits R is beyond a double: the message shows
  // once and takes the keys after it, as it does for keys typed.
  const std::string open = std::string(kOpen) + "<Enter>";
  const PastedDigits short_paste = PasteDigits(open, 10000);
  const PastedDigits long_paste = PasteDigits(open, 100000);
  for (const auto* pasted : {&short_paste, &long_paste}) {
    EXPECT_EQ(TextIn(pasted->state, "Z_O_I_M", "Text1", 2).size(), 310u);
    ASSERT_EQ(pasted->state["messages"].size(), 1u);
    EXPECT_EQ(pasted->state["messages"][0]["text"], "Overflow");
  }
  // Nothing a field is typed into is read again whole, key by key.
  EXPECT_LE(static_cast<double>(long_paste.text_work) / 100000,
            2 * static_cast<double>(short_paste.text_work) / 10000 + 1)
      << short_paste.text_work << " then " << long_paste.text_work;
  // Zeros stay in range: the field takes them all, R is 0 (light red, no results), and the field is
  // read as a number after every key by what was typed only.
  const PastedDigits short_zeros = PasteDigits(open, 10000, '0');
  const PastedDigits long_zeros = PasteDigits(open, 100000, '0');
  EXPECT_EQ(TextIn(short_zeros.state, "Z_O_I_M", "Text1", 2), std::string(10000, '0'));
  EXPECT_EQ(TextIn(long_zeros.state, "Z_O_I_M", "Text1", 2), std::string(100000, '0'));
  EXPECT_TRUE(long_zeros.state["messages"].empty());
  EXPECT_EQ(ControlIn(long_zeros.state, "Z_O_I_M", "Text1", 2)["back"], 12);
  EXPECT_LE(static_cast<double>(long_zeros.text_work) / 100000,
            2 * static_cast<double>(short_zeros.text_work) / 10000)
      << short_zeros.text_work << " then " << long_zeros.text_work;
}

// The bytes of control texts examined by a script's last `keys`, beyond what the script before them
// costs.
uint64_t TextWorkOf(const std::string& before, const std::string& keys) {
  auto work = [](const std::string& script) {
    std::ostringstream out;
    const uint64_t at_start = Control::TextBytesExamined();
    Replay(ParseScript(script), out, ReplayOptions{});
    return Control::TextBytesExamined() - at_start;
  };
  return work(before + " " + keys) - work(before);
}

TEST(Zoim, BackspaceAtTheEndOfALongFieldCostsWhatItDoesInAShortOne) {
  // Zeros keep R in range (0, no message): the field holds them all. Backspace at its end reads again
  // only what is near the cut, however long the field.
  const std::string open = std::string(kOpen) + "<Enter> ";
  const std::string backspaces = Repeat("<BS>", 50);
  std::vector<uint64_t> work;
  for (size_t length : {10u, 10000u, 100000u})
    work.push_back(TextWorkOf(open + "\"" + std::string(length, '0') + "\"", backspaces));
  EXPECT_LE(work[1], 2 * work[0] + 50 * 512) << work[0] << " " << work[1];
  EXPECT_LE(work[2], work[1] + 512) << work[1] << " " << work[2];
}

// A long field cut at its end keeps showing its text up to the caret, and so does one edited in the
// middle.
TEST(Zoim, ALongFieldCutAtItsEndStaysInView) {
  const std::string field = "\"" + std::string(480, 'a') + std::string(30, 'b') + "\"";
  const struct {
    std::string keys;
    std::string shown;  // the field's cells on the screen
  } cases[] = {
      {Repeat("<BS>", 22), std::string(13, 'a') + std::string(8, 'b') + " "},
      {Repeat("<BS>", 40), std::string(21, 'a') + " "},
      {"<Home> " + Repeat("<Right>", 30) + Repeat("<BS>", 10), std::string(22, 'a')},
      // Cut in front of the caret at the end: the text before it comes into view.
      {"<End> " + Repeat("<Left>", 5) + Repeat("<Del>", 5), std::string(21, 'b') + " "},
  };
  for (const auto& c : cases) {
    Played run = Play(std::string(kOpen) + "<Enter> " + field + " " + c.keys + " <Screen>");
    const std::string row = run.LastScreenRows().at(8);
    EXPECT_NE(row.find("резистора : " + c.shown), std::string::npos) << c.keys << "\n" << row;
  }
}

// Ctrl+Insert copies the focused field's text, as the terminal and the page put it on the clipboard;
// the state lists what was copied, and nothing is copied from an option button.
TEST(Zoim, CtrlInsertCopiesTheFocusedFieldsText) {
  Played run =
      Play(std::string(kOpen) + "<C-Ins> <State> <Enter> \"4.5\" <C-Ins> <Enter> \"16\" <C-Ins> <State>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_FALSE(run.states[0].contains("copied"));
  EXPECT_EQ(run.states[1]["copied"], Json::parse(R"(["4.5", "16"])"));
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "4.5");
}

TEST(Zoim, EnterWrapsOverEnabledFieldsOnly) {
  // Option "U,I": fields 2 and 3 are the inputs; Enter in 3 wraps to 2.
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> <Enter> <State> <Enter>");
  EXPECT_EQ(run.states[0]["focus"]["control"], "Text1");
  EXPECT_EQ(run.states[0]["focus"]["index"], 2);
  EXPECT_EQ(run.state["focus"]["index"], 3);
}

TEST(Zoim, EscClosesAndReopeningShowsAFreshWindow) {
  Played run = Play(std::string(kOpen) + "<Enter> \"4\" <Esc> <State> " + kOpen);
  EXPECT_TRUE(run.states[0]["windows"].size() == 1);  // only the main window
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "");
  EXPECT_TRUE(run.Control("Z_O_I_M", "Option1", 0)["value"].get<bool>());
  EXPECT_EQ(run.state["focus"]["control"], "Option1");
}

TEST(Zoim, ChoosingTheOpenWindowAgainKeepsItsFields) {
  Played run = Play(std::string(kOpen) + "<Enter> \"4\" <C-F6> " + kOpen);
  EXPECT_EQ(run.state["windows"].size(), 2u);
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 2), "4");
  EXPECT_TRUE(run.Window("Z_O_I_M")["active"].get<bool>());
}

TEST(Zoim, ExitButtonClosesOnEnterAndOnClick) {
  Played by_enter = Play(std::string(kOpen) + "<S-Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen("Z_O_I_M"));
  // The button spans rows 15-17 of the screen (window top 2, border, table row 12).
  Played by_click = Play(std::string(kOpen) + "<Click 16 30>");
  EXPECT_FALSE(by_click.IsOpen("Z_O_I_M"));
}

TEST(Zoim, ResultBeyondFourDecimalRangeShowsOverflowAndNoNumber) {
  // Option "U,P": U = I * R = 1e20 does not fit.
  Played run = Play(std::string(kOpen) + "<Right> <Right> <Enter> \"1e10\" <Enter> \"1e10\" <Enter>");
  ASSERT_FALSE(run.Messages().empty());
  EXPECT_EQ(run.Messages()[0]["text"], "Overflow");
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 0), "");
  EXPECT_EQ(run.Text("Z_O_I_M", "Text1", 3), "");
  EXPECT_TRUE(run.state["running"].get<bool>());
}

}  // namespace
}  // namespace kv::testing
