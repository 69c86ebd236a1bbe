// The phase-shift oscillators, typed as a user types them, and their pictures.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/fresh_directory.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

// The key strings below are joined end to end to form one script, so each piece that something may
// follow keeps its trailing blank to separate it from the next key.
const char* kOpen = "<A-Ч> \"г\" ";  // Четырехполюсники -> Генераторы с фазовым сдвигом
const char* kForm = "G_S_F_S";
// No Enter follows the second number, yet the first case below expects both frequencies, so they
// must appear while the focus is still in C.
const char* kTyped = "\"10000\" <Enter> \"10000\" ";  // R 10000 Ω, C 10000 pF; the focus left in C
// From the C field to the buttons.
const char* kToShow = "<Enter> <Enter> <Tab> ";
// One Tab further than the path above. Counted from the R field, the first button is four Tabs
// away and this one five.
const char* kToPrint = "<Enter> <Enter> <Tab> <Tab> ";
// The buttons' middle row and a column of each.
const char* kClickShow = "<Click 14 15> ";
const char* kClickPrint = "<Click 14 35> ";

const Message kReminder{"Напоминание", "Включите принтер, заправьте бумагу, нажмите 'ON LINE' на принтере."};
const Message kOverflow{"Ошибка!", "Overflow"};

// One row of the table: the keys to play and the exact text expected in the four fields, in their
// index order 0 to 3. An empty string means the field must stay blank. Leaving out messages
// asserts that none appeared, because the whole list is compared.
struct GsfsCase {
  const char* name;
  std::string keys;  // after opening; the focus starts in the R field
  std::string r, c, f1, f2;
  std::vector<Message> messages{};
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const GsfsCase& c, std::ostream* os) {
  *os << c.name;
}

class GsfsCases : public ::testing::TestWithParam<GsfsCase> {};

// Opening the window is asserted first, so the field checks run only when the form exists.
TEST_P(GsfsCases, ComputesTheOscillators) {
  const GsfsCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), c.r);
  EXPECT_EQ(run.Text(kForm, "Text1", 1), c.c);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), c.f1);
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.f2);
  EXPECT_EQ(run.Shown(), c.messages);
}

// In the calculated cases F2 is six times F1, and R times C times F1 stays constant: 10000 * 10000
// * 649.7474 matches 6497.4737 * 10000 * 1000. NoCapacitor keeps 1000 in both frequencies, a pair
// no calculation would give, which proves that nothing is computed without C. In EnterWraps,
// leaving F1 makes F2 6 * 649.7474 = 3898.4844 instead of 3898.4842, and R becomes 9999.9995; the
// typed 0 is then appended to it.
INSTANTIATE_TEST_SUITE_P(
    Oscillators, GsfsCases,
    ::testing::Values(GsfsCase{"FrequenciesFromRC", kTyped, "10000", "10000", "649.7474", "3898.4842"},
                      GsfsCase{"FromTypeOne", "<Tab> \"10000\" <Enter> \"1000\"", "6497.4737", "10000",
                               "1000", "6000"},
                      GsfsCase{"FromTypeTwo", "<Tab> \"10000\" <Enter> <Enter> \"1000\"", "38984.8419",
                               "10000", "166.6667", "1000"},
                      GsfsCase{"NoCapacitor", "\"10000\" <Enter> <Enter> \"1000\" <Enter> \"1000\"", "10000",
                               "", "1000", "1000"},
                      GsfsCase{"NegativeResistor", "\"-10000\" <Enter> \"10000\"", "-10000", "10000", "", ""},
                      GsfsCase{"NegativeFrequency", "<Tab> \"10000\" <Enter> \"-5\"", "", "10000", "-5", ""},
                      // Enter recalculates from the field it leaves: R from the rounded frequencies.
                      GsfsCase{"EnterWraps", std::string(kTyped) + "<Enter> <Enter> <Enter> \"0\"",
                               "9999.99950", "10000", "649.7474", "3898.4844"},
                      // Frequencies beyond four decimals' range: the error, and neither frequency shown.
                      GsfsCase{"TooHighToShow",
                               "\".000001\" <Enter> \".000001\" <Enter>",
                               ".000001",
                               ".000001",
                               "",
                               "",
                               {kOverflow}}),
    kv::testing::CaseName());

TEST(GsfsTest, F1ShowsTheHelp) {
  Played run = Play(std::string(kOpen) + "<F1>");
  // The count is asserted before indexing, so a missing message ends the test here.
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_EQ(run.Messages()[0]["title"], "Помощь");
  EXPECT_EQ(run.Messages()[0]["text"],
            "   Программа предназначена для прямых и обратных расчетов частот\r"
            "и номиналов элементов фазосдвигающих цепей  двух схем  автогене-\r"
            "раторов. В качестве  усилителя  может  быть  использована  любая\r"
            "схема обеспечивающая усиление напряжения более 29 раз, и имеющая\r"
            "входное сопротивление намного больше, а выходное намного меньше,\r"
            "номиналов элементов фазосдвигающей цепи.");
}

TEST(GsfsTest, EscClosesFromAFieldAndFromAButton) {
  // The starting points are the R field, the C field, the first button and, after six Tabs, the
  // button following the print one.
  for (const std::string keys : {"<Esc>", "<Tab> <Esc>", "<Tab> <Tab> <Tab> <Tab> <Esc>",
                                 "<Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <Esc>"}) {
    Played run = Play(std::string(kOpen) + keys);
    EXPECT_FALSE(run.IsOpen(kForm)) << keys;
  }
}

TEST(GsfsTest, ThePictureShowsBothTypesCutDown) {
  Played run =
      Play(std::string(kOpen) + "\"4700.9\" <Enter> \"10000\" " + kToShow + "<Enter> <State> \"x\" <State>");
  ASSERT_EQ(run.states.size(), 2u);
  // Each entry is row, column and text; the two types stand side by side from columns 6 and 44.
  // Values lose their decimals without rounding, so 4700.9 becomes 4700. F2 is cut from its own
  // value: 1382.18 * 6 = 8293.06 gives 8293, whereas six times the cut F1 would give 8292.
  EXPECT_EQ(run.states[0]["picture"]["texts"], Json::parse(R"([
      [2, 6, "Тип I"], [12, 6, "R1-R3 = 4700  Ом"], [13, 6, "C1-C3 = 10000  пФ"], [14, 6, "F1 = 1382  Гц"],
      [2, 44, "Тип II"], [12, 44, "R1-R3 = 4700  Ом"], [13, 44, "C1-C3 = 10000  пФ"], [14, 44, "F2 = 8293  Гц"]])"));
  // Any typed character will do here; x takes the picture away, and the window must remain open
  // with nothing printed.
  EXPECT_TRUE(run.states[1]["picture"].is_null());
  EXPECT_TRUE(run.state["printed"].empty());
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_TRUE(run.IsOpen(kForm));
}

// F2 on a picture saves it under the next free number in the current directory, as the terminal does,
// and the picture stays until another key; the state names what was saved.
TEST(GsfsTest, F2SavesThePictureWhichStays) {
  FreshDirectory dir;
  std::ofstream(dir.path() + "/picture-0001.png") << "taken";
  std::ostringstream out;
  Replay(ParseScript(std::string(kOpen) + "\"10000\" <Enter> \"10000\" " + kClickShow +
                     "<F2> <State> <F2> <State> \"x\" <State> <F2> <State>"),
         out);
  std::vector<Json> states;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') states.push_back(Json::parse(line));
  ASSERT_GE(states.size(), 4u);
  EXPECT_TRUE(states[0]["picture"].is_object());
  EXPECT_EQ(states[0]["saved"], Json::parse(R"(["picture-0002.png"])"));
  EXPECT_TRUE(states[1]["picture"].is_object());
  EXPECT_EQ(states[1]["saved"], Json::parse(R"(["picture-0002.png", "picture-0003.png"])"));
  // "x" ends the picture; F2 without one is a key of the window and saves nothing.
  EXPECT_TRUE(states[2]["picture"].is_null());
  EXPECT_EQ(states[3]["saved"].size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/picture-0003.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/picture-0004.png"));
}

// A run that saved no picture has no "saved" in its state.
TEST(GsfsTest, NoSavedPicturesNoSavedInTheState) {
  Played run = Play(std::string(kOpen) + "\"10000\" <Enter> \"10000\" " + kClickShow + "<State> \"x\"");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_FALSE(run.states[0].contains("saved"));
}

TEST(GsfsTest, EnterOnPrintRemindsFirstAClickDoesNot) {
  // The first Enter presses the button and the second answers the reminder, so the two snapshots
  // fall on either side of that answer.
  Played by_key = Play(std::string(kOpen) + kTyped + kToPrint + "<Enter> <State> <Enter> <State> \"x\"");
  ASSERT_EQ(by_key.states.size(), 2u);
  EXPECT_TRUE(by_key.states[0]["picture"].is_null());  // the reminder comes before the picture
  EXPECT_TRUE(by_key.states[1]["picture"].is_object());
  EXPECT_EQ(by_key.Shown(), std::vector<Message>{kReminder});
  EXPECT_EQ(by_key.state["printed"].size(), 62u);

  Played by_click = Play(std::string(kOpen) + kTyped + kClickPrint + "<State> \"x\"");
  ASSERT_EQ(by_click.states.size(), 1u);
  EXPECT_TRUE(by_click.states[0]["picture"].is_object());
  EXPECT_TRUE(by_click.Messages().empty());
  // The same count as on the keyboard path: skipping the reminder must not change how much is
  // printed.
  EXPECT_EQ(by_click.state["printed"].size(), 62u);
}

// The click comes straight from the F2 field, with no Enter to leave it. With C at 10000, F2 =
// 1000 gives F1 = 166.6667 and R = 38984.8419, shown as 166 and 38984.
TEST(GsfsTest, ThePictureRecalculatesFirst) {
  // The F2 field typed last: the picture shows R and F1 computed from it.
  Played run =
      Play(std::string(kOpen) + "<Tab> \"10000\" <Enter> <Enter> \"1000\" " + kClickShow + "<State> \"x\"");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["picture"]["texts"][1][2], "R1-R3 = 38984  Ом");
  EXPECT_EQ(run.states[0]["picture"]["texts"][3][2], "F1 = 166  Гц");
  EXPECT_EQ(run.states[0]["picture"]["texts"][7][2], "F2 = 1000  Гц");
}

}  // namespace
}  // namespace kv::testing
