// The card of the preferred-value series E3 to E24.
#include <string>

#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-С> \"р\"";  // Справочники -> Ряды Е3 - Е24
const char* kForm = "R_J_A_D_Y";

TEST(Rjady, ShowsTheFourSeriesAsCaptions) {
  Played run = Play(kOpen + " <Screen>");
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Window(kForm)["title"], "Ряды Е3-:-Е24 номиналов радиоэлементов");
  const struct {
    int label;
    const char* caption;
  } labels[] = {
      {0, "1.0                 2.2                 4.7"},
      // Five trailing blanks: as long as the label.
      {1, "1.0       1.5       2.2       3.3       4.7       6.8     "},
      {2, "1.0  1.2  1.5  1.8  2.2  2.7  3.3  3.9  4.7  5.6  6.8  8.2"},
      {3, "1.0  1.1  1.2  1.3  1.5  1.6  1.8  2.0  2.2  2.4  2.7  3.0"},
      {4, "3.3  3.6  3.9  4.3  4.7  5.1  5.6  6.2  6.8  7.5  8.2  9.1"},
      {5, "* 10^n"},
      {6, "* 10^n"},
      {7, "* 10^n"},
      {8, "* 10^n"},
  };
  for (const auto& l : labels)
    EXPECT_EQ(run.Text(kForm, "Label1", l.label), l.caption) << "Label1 " << l.label;
  const struct {
    int index;
    const char* caption;
  } frames[] = {{0, "Е3"}, {1, "Е12"}, {2, "Е6"}, {3, "Е24"}};
  for (const auto& f : frames) EXPECT_EQ(run.Text(kForm, "Frame1", f.index), f.caption);

  // Top to bottom: E3, E6, E12, E24 on two lines; 1.0, 2.2 and 4.7 stand in the same columns.
  auto rows = run.LastScreenRows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[3].find("┌Е3──"), std::string::npos);
  EXPECT_NE(rows[4].find("│ 1.0                 2.2                 4.7                ││ * 10^n │"),
            std::string::npos);
  EXPECT_NE(rows[7].find("│ 1.0       1.5       2.2       3.3       4.7       6.8      ││ * 10^n │"),
            std::string::npos);
  EXPECT_NE(rows[10].find("│ 1.0  1.2  1.5  1.8  2.2  2.7  3.3  3.9  4.7  5.6  6.8  8.2 ││ * 10^n │"),
            std::string::npos);
  EXPECT_NE(rows[13].find("│ 1.0  1.1  1.2  1.3  1.5  1.6  1.8  2.0  2.2  2.4  2.7  3.0 ││        │"),
            std::string::npos);
  EXPECT_NE(rows[14].find("││ * 10^n │"), std::string::npos);
  EXPECT_NE(rows[15].find("│ 3.3  3.6  3.9  4.3  4.7  5.1  5.6  6.2  6.8  7.5  8.2  9.1 ││        │"),
            std::string::npos);
  EXPECT_NE(rows[18].find("Выход"), std::string::npos);
}

TEST(Rjady, TheExitButtonHasTheFocusAndClosesTheCard) {
  Played open = Play(kOpen);
  EXPECT_EQ(open.state["focus"]["form"], kForm);
  EXPECT_EQ(open.state["focus"]["control"], "Command1");
  // Enter at once, Space, and a click on the button (rows 17-19 of the screen).
  for (const char* keys : {" <Enter>", " <Space>", " <Click 18 40>"}) {
    Played run = Play(kOpen + keys);
    EXPECT_FALSE(run.IsOpen(kForm)) << keys;
    EXPECT_TRUE(run.state["running"].get<bool>()) << keys;
  }
}

TEST(Rjady, NoHelpAndNoOtherKeys) {
  // Esc, F1, Tab and a click on the free area leave the card as it is.
  Played run = Play(kOpen + " <Esc> <F1> <Tab> <Click 2 10> <Click 18 76>");
  EXPECT_TRUE(run.IsOpen(kForm));
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_EQ(run.state["focus"]["control"], "Command1");
}

TEST(Rjady, ReopensAfterClosing) {
  Played run = Play(kOpen + " <Enter> <State> " + kOpen);
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  EXPECT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.state["focus"]["control"], "Command1");
}

}  // namespace
}  // namespace kv::testing
