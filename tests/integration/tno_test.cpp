// T and H attenuators, typed as a user types them.
#include <array>
#include <ostream>
#include <string>
#include <utility>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Ч> \"т\" ";  // Четырехполюсники -> Т и Н-образные аттенюаторы
const char* kForm = "T_N_O";

// Screen places of the fields' first cells (row 2): a click there puts the caret before the text.
const char* kRatioStart = "<Click 2 27> ";
const char* kDecibelsStart = "<Click 2 51> ";
const char* kResistanceStart = "<Click 2 6> ";

// Each result label and the resistor R(i) whose text it shows.
constexpr std::array<std::pair<int, int>, 26> kLabels{{
    {79, 1}, {80, 1},  {81, 3},  {82, 8},   {83, 8},   {84, 8},   {85, 8},   {86, 3},  {87, 6},
    {88, 7}, {89, 7},  {90, 9},  {91, 9},   {92, 7},   {93, 7},   {94, 4},   {95, 5},  {96, 5},
    {97, 2}, {98, 10}, {99, 11}, {100, 11}, {101, 11}, {102, 11}, {103, 10}, {104, 2},
}};

using Fields = std::array<std::string, 3>;   // resistance, ratio, decibels
using Shown = std::array<std::string, 11>;   // the texts of R(1) .. R(11)
using Labels = std::array<std::string, 26>;  // every result label, in the order of kLabels

const Shown kNone{"", "", "", "", "", "", "", "", "", "", ""};
const Shown kWithoutLoss{"0", "нет", "нет", "0", "0", "0", "нет", "0", "0", "0", "0"};
const Shown k75By10{"61.36", "8.333", "15.15", "675",   "75",  "371.2",
                    "91.66", "30.68", "185.6", "337.5", "37.5"};

Fields FieldsIn(const Json& state) {
  Fields f;
  for (int i = 0; i < 3; ++i) f[i] = ControlIn(state, kForm, "Text1", i)["text"];
  return f;
}

Labels LabelsIn(const Json& state) {
  Labels l;
  for (size_t i = 0; i < kLabels.size(); ++i)
    l[i] = ControlIn(state, kForm, "Label1", kLabels[i].first)["text"];
  return l;
}

// What every label shows once R(1) .. R(10) are shown as `s`.
Labels LabelsOf(const Shown& s) {
  Labels l;
  for (size_t i = 0; i < kLabels.size(); ++i) l[i] = s[kLabels[i].second - 1];
  return l;
}

struct DesignCase {
  const char* name;
  std::string keys;  // after opening; the focus starts in the resistance field
  Fields fields;
  Shown shown;
};

void PrintTo(const DesignCase& c, std::ostream* os) {
  *os << c.name;
}

class DesignCases : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignCases, ShowsTheAttenuationAndTheResistors) {
  const DesignCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(FieldsIn(run.state), c.fields);
  EXPECT_EQ(LabelsIn(run.state), LabelsOf(c.shown));
  EXPECT_TRUE(run.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Attenuators, DesignCases,
    ::testing::Values(
        DesignCase{"RatioGivesDecibels", "\"75\" <Enter> \"10\"", {"75", "10", "20"}, k75By10},
        DesignCase{
            "DecibelsGiveRatio",
            "\"75\" <Enter> <Enter> \"6\"",
            {"75", "1.9953", "6"},
            {"24.92", "75.35", "100.3", "74.64", "75", "56.02", "225.7", "12.46", "28.01", "37.32", "37.5"}},
        // Thousands, cut to five characters: 29997 shows 29.99к, 6.0606 shows 6.060.
        DesignCase{"Kiloohms",
                   "\"600\" <Enter> <Enter> \"40\"",
                   {"600", "100", "40"},
                   {"588.1", "6.060", "12.00", "59.4к", "600", "29.99к", "612.1", "294.0", "14.99к", "29.7к",
                    "300"}},
        DesignCase{"OneHundredTwentyDecibels",
                   "\"75\" <Enter> <Enter> \"120\"",
                   {"75", "1000000", "120"},
                   {"74.99", ".0001", ".0002", "74.99М", "75", "37.5М", "75.00", "37.49", "18.75М", "37.49М",
                    "37.5"}},
        DesignCase{"MegaAndGigaohms",
                   "\"500000000\" <Enter> \"3\"",
                   {"500000000", "3", "9.5424"},
                   {"250М", "250М", "375М", "1Г", "500М", "666.6М", "1Г", "125М", "333.3М", "500М", "250М"}},
        // Beyond 10^12 ohms a resistor is shown as open.
        DesignCase{
            "BeyondTeraohmIsOpen",
            "\"2000000000000\" <Enter> \"1.5\"",
            {"2000000000000", "1.5", "3.5218"},
            {"400Г", "нет", "нет", "1000Г", "нет", "833.3Г", "нет", "200Г", "416.6Г", "500Г", "1000Г"}},
        DesignCase{"RatioOne", "\"75\" <Enter> \"1\"", {"75", "1", "0"}, kWithoutLoss},
        DesignCase{"ZeroDecibels", "\"75\" <Enter> <Enter> \"0\"", {"75", "1", "0"}, kWithoutLoss},
        // The empty resistance field is rewritten as 0 on the first key in the ratio field.
        DesignCase{
            "ResistanceTypedAfterTheRatio", "<Tab> \"10\" <S-Tab> \"75\"", {"75", "10", "20"}, k75By10},
        DesignCase{"NegativeResistance", "\"-75\" <Enter> \"10\"", {"75", "10", "20"}, k75By10},
        // A point typed inside the ratio deletes nothing; the arrow key then computes.
        DesignCase{
            "PointInsideTheRatio",
            "\"75\" <Enter> \"10001\" <Click 2 28> \".\" <Left>",
            {"75", "1.0001", ".0009"},
            {".0037", "750к", "750.0к", ".0075", "75", ".0075", "1.500М", ".0019", ".0037", ".0037", "37.5"}},
        // Enter in the decibel field goes back to the resistance field and computes from the decibels
        // (emptied by Delete, which computes nothing).
        DesignCase{"EnterInTheDecibelFieldComputes",
                   std::string("\"75\" <Enter> <Enter> \"6\" ") + kDecibelsStart + "<Del> <Enter>",
                   {"75", "1", "0"},
                   kWithoutLoss}),
    kv::testing::CaseName());

struct TypingCase {
  const char* name;
  std::string keys;
  Fields fields;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingCases : public ::testing::TestWithParam<TypingCase> {};

// Without a ratio of at least 1 nothing is designed: the labels stay empty.
TEST_P(TypingCases, FieldsFollowTheirValues) {
  const TypingCase& c = GetParam();
  Played run = Play(kOpen + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(FieldsIn(run.state), c.fields);
  EXPECT_EQ(LabelsIn(run.state), LabelsOf(kNone));
  EXPECT_TRUE(run.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TypingCases,
    ::testing::Values(TypingCase{"AbsoluteValue", "\"-75\"", {"75", "", ""}},
                      TypingCase{"LettersReadAsZero", "\"abc\"", {"0", "", ""}},
                      // A number still being typed is left as typed; it is rewritten when the
                      // focus leaves the field.
                      TypingCase{"ExponentLetterWaits", "\"75E\"", {"75E", "", ""}},
                      TypingCase{"TrailingZeroAfterThePointWaits", "\"0.0\"", {"0.0", "", ""}},
                      TypingCase{"RewrittenAsTheFocusLeaves", "\"0.0\" <Tab>", {"0", "", ""}},
                      TypingCase{"DigitAfterTheZerosKeepsThem", "\"0.05\"", {".05", "", ""}},
                      TypingCase{"CommaTypesThePoint", "\"1,5\"", {"1.5", "", ""}},
                      TypingCase{"PointTypedLastStays", "\"75.\"", {"75.", "", ""}},
                      TypingCase{"PointThenDigit", "\"75.5\"", {"75.5", "", ""}},
                      TypingCase{"SmallRatioIsLeftAsTyped", "<Tab> \"0.5\"", {"", "0.5", ""}},
                      TypingCase{"ResistanceAlone", "\"75\"", {"75", "", ""}},
                      TypingCase{"EscComputesAndStaysOpen", "\"75\" <Esc>", {"75", "", ""}}),
    kv::testing::CaseName());

TEST(Tno, RatioBelowOneKeepsTheLabelsAndTheDecibels) {
  // Delete empties the ratio without computing; then 0.5 is typed.
  Played run = Play(std::string(kOpen) + "\"75\" <Enter> \"10\" " + kRatioStart + "<Del> <Del> \"0.5\"");
  EXPECT_EQ(FieldsIn(run.state), (Fields{"75", "0.5", "20"}));
  EXPECT_EQ(LabelsIn(run.state), LabelsOf(k75By10));
}

struct OverflowCase {
  const char* name;
  std::string before;  // keys up to the state compared with
  std::string last;    // the keys that overflow, with an Enter for each message
  Fields fields;
  int messages;
  bool labels_kept;  // else the labels show a ratio of 1
};

void PrintTo(const OverflowCase& c, std::ostream* os) {
  *os << c.name;
}

class OverflowCases : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(OverflowCases, ReportsAndGoesOnWithZeros) {
  const OverflowCase& c = GetParam();
  Played run = Play(kOpen + c.before + " <State> " + c.last);
  ASSERT_EQ(run.states.size(), 1u);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(FieldsIn(run.state), c.fields);
  if (c.labels_kept) {
    EXPECT_NE(LabelsIn(run.states[0]), LabelsOf(kNone));
    EXPECT_EQ(LabelsIn(run.state), LabelsIn(run.states[0]));
  } else {
    EXPECT_EQ(LabelsIn(run.state), LabelsOf(kWithoutLoss));
  }
  ASSERT_EQ(run.Messages().size(), static_cast<size_t>(c.messages));
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Ошибка!");
    EXPECT_EQ(m["text"], "Очень большое число!");
    EXPECT_EQ(m["type"], 0);
  }
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
}

INSTANTIATE_TEST_SUITE_P(
    Overflow, OverflowCases,
    ::testing::Values(
        // Ratio and decibels emptied by Delete (which computes nothing), the resistance retyped: its
        // sixteenth digit leaves the range; the repeated reading finds the emptied field, 0.
        OverflowCase{"SixteenDigitResistance",
                     std::string("\"75\" <Enter> \"10\" ") + kRatioStart + "<Del> <Del> " + kDecibelsStart +
                         "<Del> <Del> " + kResistanceStart + "<Del> <Del> \"100000000000000\"",
                     "\"0\" <Enter>",
                     {"0", "", ""},
                     1,
                     true},
        OverflowCase{
            "SixteenDigitRatio", "<Tab> \"100000000000000\"", "\"0\" <Enter>", {"", "", ""}, 1, true},
        // 10^20 is beyond the range; the repeated step computes the ratio of 0 dB.
        OverflowCase{"FourHundredDecibels",
                     "\"75\" <Enter> <Enter> \"40\"",
                     "\"0\" <Enter>",
                     {"0", "1", "0"},
                     1,
                     false},
        // (K - 1) Z overflows; with everything zero the Π series resistor then divides 0 by 0 and the
        // calculation ends after the second message.
        OverflowCase{"SeriesResistorOfAGigaohm",
                     "\"1000000000\" <Enter> <Enter> \"12\"",
                     "\"0\" <Enter> <Enter>",
                     {"", "", ""},
                     2,
                     true},
        // Only the Π shunt overflows: resistors computed partly from the zeros are not shown.
        OverflowCase{"OnlyThePiShunt",
                     "<Tab> \"10001\" <Click 2 28> \".\" <S-Tab> \"5000000000\"",
                     "\"0\" <Enter>",
                     {"0", "0", "0"},
                     1,
                     true}),
    kv::testing::CaseName());

TEST(Tno, WhileTheMessageIsOpenNothingElseHasHappened) {
  // The fields are already empty when the message shows; the rest follows its answer.
  Played run = Play(std::string(kOpen) + "\"75\" <Enter> <Enter> \"40\" \"0\" <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(FieldsIn(run.states[0]), (Fields{"", "", ""}));
  EXPECT_EQ(FieldsIn(run.state), (Fields{"0", "1", "0"}));
}

TEST(Tno, OpensWithEmptyFieldsAndLabelsInTheResistanceField) {
  Played run = Play(std::string(kOpen) + "\"75\" <Enter> \"10\" <C-F4> " + kOpen);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(FieldsIn(run.state), (Fields{"", "", ""}));
  EXPECT_EQ(LabelsIn(run.state), LabelsOf(kNone));
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Tno, EnterMovesThroughTheFieldsAndWraps) {
  Played run = Play(std::string(kOpen) + "<Enter> <State> <Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.states[1]["focus"]["index"], 2);
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Tno, HelpOnF1AndOnTheFreeArea) {
  const std::string help =
      "    Диапазон значений величины ослабления для данной\rпрограммы  0-:-120 дБ. Вводить  величины  "
      "ослабления\rможно в разах (поле 'Коэф.ослабл.'), или в децибелах\r(поле 'Затухание аттен.').";
  // Row 1, column 44 lies between the ratio and decibel frames.
  Played run = Play(std::string(kOpen) + "<F1> <Enter> <Click 1 44> <Enter>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помощь");
    EXPECT_EQ(m["text"], help);
    EXPECT_EQ(m["type"], 0);
  }
  EXPECT_TRUE(run.IsOpen(kForm));
}

TEST(Tno, ExitButtonClosesOnClickEnterAndSpace) {
  for (const char* keys : {"<Click 2 70>", "<Tab> <Tab> <Tab> <Enter>", "<Tab> <Tab> <Tab> <Space>"}) {
    Played run = Play(std::string(kOpen) + keys);
    EXPECT_FALSE(run.IsOpen(kForm)) << keys;
    EXPECT_TRUE(run.state["running"].get<bool>()) << keys;
  }
}

TEST(Tno, CircuitsWithTheirValues) {
  Played run = Play(std::string(kOpen) + "\"75\" <Enter> \"10\" <Screen>");
  const auto rows = run.LastScreenRows();
  ASSERT_GE(rows.size(), 22u);
  EXPECT_EQ(rows[2], "│║│   75         Ом  │ │   10         раз │   │    20         дБ │ │ Выход │ ║ │");
  EXPECT_EQ(rows[5], "│║│R1=61.36   R1=61.36  ││        R1=371.2     ││           R3=675          │║ │");
  EXPECT_EQ(rows[8], "│║│Z        ███        Z││Z ███           ███ Z││  R1=75     ███ R1=75      │║ │");
  EXPECT_EQ(rows[9], "│║│──────────┴──────────││───┴─────────────┴───││Z           ███ R2=8.333  Z│║ │");
  EXPECT_EQ(rows[10], "│║│         R2=15.15    ││R2=91.66   R2=91.66  ││─────────────┴─────────────│║ │");
  EXPECT_EQ(rows[13], "│║│R1=30.68   R1=30.68  ││        R1=185.6     ││       R3=337.5  R1=37.5   │║ │");
  EXPECT_EQ(rows[16], "│║│         ███R2=15.15 ││  ███ R2=91.66  ███  ││   R1=37.5  ███            │║ │");
  EXPECT_EQ(rows[17], "│║│Z        ███        Z││Z ███ R2=91.66  ███ Z││Z  R1=37.5  ███ R2=8.333  Z│║ │");
  EXPECT_EQ(rows[20], "│║│R1=30.68   R1=30.68  ││        R1=185.6     ││       R3=337.5  R1=37.5   │║ │");
}

}  // namespace
}  // namespace kv::testing
