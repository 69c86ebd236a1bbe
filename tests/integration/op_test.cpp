// The winding-wire table, used as a user uses it: brand buttons, the list, help and closing.
#include <sstream>
#include <string>
#include <vector>

#include "app/windows.h"
#include "base/utf8.h"
#include "replay/replay.h"
#include "support/replay_harness.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace kv::testing {
namespace {

const std::string kOpen = "<A-С> \"о\" ";  // Справочники -> Обмоточные провода
const std::string kForm = "O_P";

// Screen cells of the window (top 1, left 5, framed): the client area starts at row 2, column 6.
// Option1(i) is at row 5 + i, column 9; the list covers rows 4-18, columns 21-69, its scroll bar column 69.
std::string ClickBrand(int i) {
  return "<Click " + std::to_string(5 + i) + " 10> ";
}

const std::string kHelp =
    "      Таблица основных данных обмоточных проводов содержит\r"
    "следующие пункты : 'Диаметр провода без изоляции','Диаметр\r"
    "провода с изоляцией', 'Сечение меди', 'Допустимая нагрузка\r"
    "при плотности тока 2 А/мм¤','Сопротивление 1м провода при'\r"
    "20град.С','Вес 100м провода с изоляцией'.\r"
    "      Все данные в таблице - приближенная экстраполяция.";

TEST(OpTest, OpensOnThePelTableWithTheWaitWindowShownOnce) {
  Played run = Play(kOpen);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Window(kForm)["title"], "Обмоточные провода");
  std::vector<std::string> items = run.Items(kForm);
  ASSERT_EQ(items.size(), 74u);
  EXPECT_EQ(items.front(), "  .02    .036   .0003   .0006 58.6667   .4008");
  EXPECT_EQ(items[1], " .025   .0412   .0005    .001    35.2   .5812");
  EXPECT_EQ(items[15], "  .16    .183   .0201   .0402   .8756  18.270");  // the weight 18.2702 cut
  EXPECT_EQ(items[51], "    1   1.065   .7854  1.5708   .0224  708.95");
  EXPECT_EQ(items.back(), " 2.44   2.577  4.6759  9.3518   .0038  4220.1");
  for (const std::string& item : items) EXPECT_EQ(FromUtf8(item).size(), 45u) << item;
  EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], -1);
  EXPECT_TRUE(run.Control(kForm, "Option1", 0)["value"].get<bool>());
  EXPECT_EQ(run.state["focus"]["control"], "Option1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
  EXPECT_EQ(run.state["waits"], Json::array({"W_a_i_tOP"}));
  EXPECT_TRUE(run.Messages().empty());
}

struct BrandCase {
  int brand;
  size_t count;
  const char* first;
  const char* last_d;  // the diameter column of the last item
};

class OpBrands : public ::testing::TestWithParam<BrandCase> {};

TEST_P(OpBrands, ClickingABrandRefillsTheListAndFocusesIt) {
  const BrandCase& c = GetParam();
  Played run = Play(kOpen + ClickBrand(c.brand));
  std::vector<std::string> items = run.Items(kForm);
  ASSERT_EQ(items.size(), c.count);
  EXPECT_EQ(items.front(), c.first);
  EXPECT_EQ(items.back().substr(0, 5), c.last_d);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(run.Control(kForm, "Option1", i)["value"].get<bool>(), i == c.brand);
  EXPECT_EQ(run.state["focus"]["control"], "List1");
  EXPECT_EQ(run.state["waits"], Json::array({"W_a_i_tOP", "W_a_i_tOP"}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryBrand, OpBrands,
    ::testing::Values(BrandCase{1, 60, "  .05    .127    .002    .004     8.8    3.64", " 1.56"},
                      BrandCase{2, 74, "  .02   .0349   .0003   .0006 58.6667   .4414", " 2.44"},
                      BrandCase{3, 70, "  .05    .077    .002    .004     8.8   2.079", " 2.44"},
                      BrandCase{4, 44, "  .38   .5603   .1134   .2268   .1552  115.12", "  2.1"},
                      BrandCase{5, 44, "  .38   .5095   .1134   .2268   .1552  111.50", "  2.1"},
                      BrandCase{6, 46, "  .38   .6047   .1134   .2268   .1552  123.21", " 2.44"}),
    [](const auto& param_info) { return "Brand" + std::to_string(param_info.param.brand); });

TEST(OpTest, ArrowKeysChangeTheBrandAndTheMarkFollows) {
  // Down on ПЭЛ: ПЭЛШО, the focus on the list. Back to the buttons and Up: ПЭЛ again; Up once more
  // wraps to ПБД.
  Played run = Play(kOpen + "<Down> <State> <S-Tab> <Up> <State> <S-Tab> <Up>");
  ASSERT_EQ(run.states.size(), 2u);
  const Json& first = run.states[0];
  EXPECT_EQ(first["focus"]["control"], "List1");
  EXPECT_EQ(first["waits"].size(), 2u);
  EXPECT_EQ(run.states[1]["focus"]["control"], "List1");
  EXPECT_EQ(run.states[1]["waits"].size(), 3u);
  EXPECT_EQ(run.Items(kForm).size(), 46u);
  EXPECT_EQ(run.Items(kForm).front().substr(0, 5), "  .38");
  EXPECT_TRUE(run.Control(kForm, "Option1", 6)["value"].get<bool>());
  EXPECT_FALSE(run.Control(kForm, "Option1", 0)["value"].get<bool>());
}

TEST(OpTest, ReturningToTheBrandShownChangesNothing) {
  const struct {
    const char* why;
    std::string keys;  // after choosing ПЭВ-1 and selecting the third item
  } cases[] = {
      {"Shift+Tab back to the buttons", "<S-Tab>"},
      {"Tab round through the exit button", "<Tab> <Tab>"},
      {"a click on the button already chosen", ClickBrand(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + ClickBrand(2) + "<Down> <Down> <Down> " + c.keys);
    EXPECT_EQ(run.state["waits"].size(), 2u);
    EXPECT_EQ(run.state["focus"]["control"], "Option1");
    EXPECT_EQ(run.state["focus"]["index"], 2);
    EXPECT_EQ(run.Items(kForm).size(), 74u);
    EXPECT_EQ(run.Items(kForm).front().substr(0, 13), "  .02   .0349");
    EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], 2);
  }
}

TEST(OpTest, TheWaitWindowIsOnTheScreenWhileTheListIsBuilt) {
  // The screen and the list's length each time the desktop is shown without waiting.
  std::vector<std::string> screens;
  std::vector<int> items;
  ReplayServices services;
  Application app(services, ProgramWindows());
  DesktopRecorder records;
  app.desktop().Watch(&records);
  PlayWatchingPresents(app, kOpen + ClickBrand(5) + "<S-Tab> <Down>", [&](Desktop& desktop) {
    CellScreen screen;
    desktop.Render(screen);
    screens.push_back(screen.Text());
    Form* op = desktop.FindForm("O_P");
    items.push_back(op ? op->Get("List1").ListCount() : -1);
  });
  // Opening, ПБО, ПБД: shown before the old list is emptied and the new one built.
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(items, (std::vector<int>{0, 74, 44}));
  for (const std::string& screen : screens) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_GE(rows.size(), 13u);
    // Label1 at row 1, column 15 and Label2 at row 3, column 3 of the window at row 9, column 20.
    EXPECT_EQ(FromUtf8(rows[10]).substr(35, 5), U"Ждите");
    EXPECT_EQ(FromUtf8(rows[12]).substr(23, 30), U"Идет обновление таблицы данных");
  }
  EXPECT_EQ(records.waits().size(), 3u);
  CellScreen after;
  app.desktop().Render(after);
  EXPECT_EQ(after.Text().find("Ждите"), std::string::npos);
}

TEST(OpTest, HelpBoxOnF1AndOnTheFreeArea) {
  const struct {
    const char* why;
    std::string keys;
  } cases[] = {
      {"F1 on a brand button", "<F1>"},
      {"F1 in the list", "<Down> <F1>"},
      // Row 17, column 10: below the exit button, outside every control.
      {"a click on the free area", "<Click 17 10>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + c.keys + " <Screen> <Enter>");
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(run.Messages()[0]["title"], "Помощь");
    EXPECT_EQ(run.Messages()[0]["text"], kHelp);
    EXPECT_EQ(run.Messages()[0]["type"], 0);
    EXPECT_EQ(run.Messages()[0]["answer"], 1);
    EXPECT_TRUE(run.IsOpen(kForm));
    // On the screen the square millimetre shows as "²".
    EXPECT_NE(run.screens.at(0).find("2 А/мм²'"), std::string::npos);
  }
}

TEST(OpTest, EscClosesFromTheListAndTheButtons) {
  for (const char* keys : {"<Esc>", "<Down> <Esc>", "<Down> <Down> <Esc>"}) {
    SCOPED_TRACE(keys);
    Played run = Play(kOpen + keys);
    EXPECT_FALSE(run.IsOpen(kForm));
    EXPECT_TRUE(run.state["running"].get<bool>());
  }
}

TEST(OpTest, ExitButtonClosesOnClickAndSpaceOnly) {
  Played clicked = Play(kOpen + "<Click 15 12>");
  EXPECT_FALSE(clicked.IsOpen(kForm));
  Played spaced = Play(kOpen + "<Down> <Tab> <Space>");
  EXPECT_FALSE(spaced.IsOpen(kForm));
  // The button has no key handler: Enter, Esc and F1 do nothing there.
  Played keys = Play(kOpen + "<Down> <Tab> <Enter> <Esc> <F1>");
  EXPECT_TRUE(keys.IsOpen(kForm));
  EXPECT_EQ(keys.state["focus"]["control"], "Command1");
  EXPECT_TRUE(keys.Messages().empty());
}

TEST(OpTest, ReopeningStartsAgainWithPel) {
  Played run = Play(kOpen + ClickBrand(4) + "<Esc> " + kOpen);
  EXPECT_EQ(run.Items(kForm).size(), 74u);
  EXPECT_EQ(run.Items(kForm).front().substr(0, 12), "  .02    .03");
  EXPECT_TRUE(run.Control(kForm, "Option1", 0)["value"].get<bool>());
  // One refill each for the two openings and one for ПЭЛБО: reopening does not refill twice.
  EXPECT_EQ(run.state["waits"].size(), 3u);
  // The brand shown is ПЭЛ again, so ПЭЛШО is a change.
  Played next = Play(kOpen + ClickBrand(1) + "<Esc> " + kOpen + "<Down>");
  EXPECT_EQ(next.Items(kForm).size(), 60u);
}

TEST(OpTest, TheListScrollsWithKeysAndMouse) {
  // The list's 13 item rows are screen rows 5-17 inside its border; the text starts at column 23 and
  // the scroll bar is column 69.
  const struct {
    const char* why;
    std::string keys;  // after focusing the list of ПЭЛ
    int list_index;
    int top_item;
  } cases[] = {
      {"Down to the 16th item",
       "<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> "
       "<Down> <Down> <Down> <Down> <Down> <Down>",
       15, 3},
      {"End", "<End>", 73, 61},
      {"End then PgUp", "<End> <PgUp>", 60, 60},
      {"PgDn twice", "<PgDn> <PgDn>", 13, 1},
      {"Home after End", "<End> <Home>", 0, 0},
      {"the scroll bar's down arrow", "<Click 17 69> <Click 17 69>", -1, 2},
      {"the scroll bar below the thumb", "<Click 12 69>", -1, 13},
      {"a click on an item", "<Click 12 69> <Click 6 40>", 14, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Played run = Play(kOpen + "<Tab> " + c.keys + " <Screen>");
    EXPECT_EQ(run.state["focus"]["control"], "List1");
    EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], c.list_index);
    std::vector<std::string> items = run.Items(kForm);
    ASSERT_EQ(items.size(), 74u);
    for (int r = 0; r < 13; ++r)
      EXPECT_EQ(ToUtf8(FromUtf8(run.LastScreenRows().at(5 + r)).substr(23, 45)), items[c.top_item + r]) << r;
  }
  // The weight 20.6168 is cut to 7 characters, not rounded.
  Played run = Play(kOpen);
  EXPECT_EQ(run.Items(kForm)[16], "  .17   .1935   .0227   .0454   .7753  20.616");
}

TEST(OpTest, ABrandChangeAfterScrollingShowsTheNewListFromItsTop) {
  Played run = Play(kOpen + "<Tab> <End> <S-Tab> <Down> <Screen>");
  EXPECT_EQ(run.Items(kForm).size(), 60u);
  EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], -1);
  EXPECT_EQ(ToUtf8(FromUtf8(run.LastScreenRows().at(5)).substr(23, 45)),
            "  .05    .127    .002    .004     8.8    3.64");
}

TEST(OpTest, TheWheelScrollsTheListUnderThePointerOnly) {
  // Three notches over the brand buttons (the focus in them), then over the list, down and back up.
  const std::string brands = "<WheelDown 6 10> <WheelDown 6 10> <WheelDown 8 12> <WheelUp 6 10> ";
  Played run =
      Play(kOpen + "<Screen> " + brands + "<Screen> <WheelDown 10 40> <WheelDown 5 69> <State> <Screen> " +
           "<WheelUp 12 30> <Screen>");
  ASSERT_EQ(run.screens.size(), 4u);
  EXPECT_EQ(run.screens[1], run.screens[0]);
  const auto first_row = [&](size_t screen) {
    std::istringstream in(run.screens[screen]);
    std::string line;
    for (int r = 0; r <= 5; ++r) std::getline(in, line);
    return ToUtf8(FromUtf8(line).substr(23, 45));
  };
  EXPECT_EQ(first_row(0), "  .02    .036   .0003   .0006 58.6667   .4008");
  EXPECT_EQ(first_row(2), "  .07   .0885   .0038   .0076  4.6316  3.5595");  // six rows further
  EXPECT_EQ(first_row(3), "  .04    .057   .0013   .0026 13.5385  1.3032");
  for (const Json& state : {run.states.at(0), run.state}) {
    EXPECT_EQ(state["focus"]["control"], "Option1");
    EXPECT_EQ(state["focus"]["index"], 0);
  }
  for (int i = 0; i < 7; ++i) EXPECT_EQ(run.Control(kForm, "Option1", i)["value"].get<bool>(), i == 0);
  EXPECT_EQ(run.Control(kForm, "List1")["listIndex"], -1);
  EXPECT_EQ(run.Items(kForm).size(), 74u);
  EXPECT_TRUE(run.Messages().empty());
}

TEST(OpTest, ColumnHeadingsAndUnitsAsShown) {
  Played run = Play(kOpen + "<Screen>");
  EXPECT_EQ(run.Text(kForm, "Label16"), "мм¤");
  std::vector<std::string> rows = run.LastScreenRows();
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(ToUtf8(FromUtf8(rows[2]).substr(23, 45)), "Диам. Д.с из. Сечение Доп.ток Сопр.1м Вес100м");
  EXPECT_EQ(ToUtf8(FromUtf8(rows[3]).substr(7, 13)), "Марка провода");
  EXPECT_EQ(ToUtf8(FromUtf8(rows[3]).substr(26, 42)), "мм      мм     мм²       А      Ом       г");
  const char* brands[] = {"ПЭЛ", "ПЭЛШО", "ПЭВ-1", "ПЭВ-2", "ПЭЛБО", "ПБО", "ПБД"};
  for (int i = 0; i < 7; ++i) {
    std::u32string name = FromUtf8(brands[i]);
    EXPECT_EQ(FromUtf8(rows[5 + i]).substr(13, name.size()), name) << brands[i];
  }
}

}  // namespace
}  // namespace kv::testing
