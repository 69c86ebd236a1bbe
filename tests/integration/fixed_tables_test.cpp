// The five fixed reference tables, opened from the reference menu and used as a user uses them.
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "support/replay_harness.h"
#include "toolkit/cell_screen.h"
#include "toolkit/keys.h"

namespace kv::testing {
namespace {

struct TableCase {
  const char* form;
  const char* open;  // the menu keys
  const char* title;
  int rows;
  int item_length;
  std::vector<std::pair<int, std::string>> items;  // notable items by index, the last one included
  bool esc_closes;
  int heading_row, list_col;          // screen row of the first heading line, column of the list
  std::vector<std::string> headings;  // the three heading lines as shown, trailing blanks dropped
  int button_row, button_col;         // a cell of the exit button
  int free_row, free_col;             // a cell of the window outside every control
};

// Cells [col, col + n) of a screen row, trailing blanks dropped.
std::string Cells(const std::string& row, int col, int n) {
  std::u32string s = FromUtf8(row).substr(col, n);
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return ToUtf8(s);
}

// The item as the screen shows it.
std::string Shown(std::string item) {
  std::u32string s = FromUtf8(item);
  for (char32_t& ch : s) ch = ScreenGlyph(ch);
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return ToUtf8(s);
}

const TableCase kTables[] = {
    {"O_S_P",
     "<A-С> \"п\"",
     "Основные свойства проводников",
     16,
     63,
     {{0, "Алюминий           0.028      0.0049     660         2.7       "},
      {1, "Бронза фосфористая 0.115      0.004      900         8.8       "},
      {13, "Уголь              0.33-1.85  0.0006     -           -         "},
      {14, "Хром               0.027      -          -           6.6       "},
      {15, "Цинк               0.059      0.0035     420         7.0       "}},
     false,
     2,
     6,
     {"  Материал           Удел.сопр. Темп.коэф. Температура Плотность",
      "                     при 20 C   сопротив.  плавления",
      "                     Ом*мм²/м   1/град.    град.       Г/см.куб."},
     18,
     30,
     18,
     5},
    {"S_W_S",
     "<A-С> \"в\"",
     "Основные свойства сплавов высокого сопротивления",
     8,
     67,
     {{0, "Никелин     0.39-0.45  +0.00002     150        -         -         "},
      {1, "Константан  0.44-0.52  ё0.000005    500        1270      8.9       "},
      {7, "Хромаль     1.45       +0.00005     1000       1500      7.1       "}},
     true,
     3,
     4,
     {"  Сплавы      Удел.сопр. Темпер.коэф. Макс.рабоч Температ. Плотность",
      "              при 20 C   сопротивлен. температ.  плавления",
      "              Ом*мм²/м   0-100 C 1/гр град.      град.     Г/см.куб."},
     18,
     31,
     18,
     4},
    {"P_N_O_P",
     "<A-С> \"н\"",
     "Пробивное напряжение обмоточных проводов",
     11,
     53,
     {{0, "0.02-0.025 -      -      200    -      -      -      "},
      {4, "0.10-0.14  400    500    500    700    500    700    "},
      {10, "1.40-2.44  1250   1600   1400   2000   1400   2000   "}},
     true,
     3,
     10,
     {"  Диаметр             Пробивное напряжение, В",
      "  по меди   ┌──────────────────────────────────────────┐",
      "  мм         ПЭЛ    ПЭЛУ   ПЭВ-1  ПЭВ-2   ПЭЛР-1 ПЭЛР-2"},
     18,
     32,
     18,
     10},
    {"S_1_M_P_W_S",
     "<A-С> \"1\"",
     "Сопротивление 1м проводов высокого сопротивления, Ом",
     33,
     63,
     {{0, "0.02     -        1370     -          -          -      3374   "},
      {18, "0.32     -        -        -          -          13.8   13.3   "},
      {32, "1.0      0.548    0.592    0.592      0.624      1.42   1.39   "}},
     true,
     2,
     6,
     {"  Диаметр ┌───────────────── Материал проводов ──────────────────┐",
      "  провода  Манганин Манганин Константан Константан Нихром Нихром",
      "  мм       мягкий   твердый  мягкий     твердый    X15H60 X20H80"},
     18,
     30,
     18,
     5},
    {"E_H_K_K",
     "<A-С> \"х\"",
     "Электрические характеристики радиочастотных коаксиальных кабелей",
     41,
     67,
     {{0, "РК-50-2-11 (РК-119)  50ё2  1.5    115     1.51   0.05  0.18  0.62  "},
      // The 1000 MHz value of this cable is 43, as the table has it.
      {7, "РК-50-7-15 (РК-47)   50ё2  4      115     -      0.02  0.08  43    "},
      {20, "РК-75-7-18           75ё3  4      69      1.51   0.06  0.22  0.81  "},
      // A name filling its column runs straight into the impedance.
      {27, "РК-50-11-21 (РКТФ-48)50ё2  6      106     1.41   0.02  0.06  0.32  "},
      {37, "РК-75-17-11          75ё3  -      53      1.18   -     0.07* -     "},
      {40, "КПТА,КПТА-1          75ё8  -      55      -      0.104*-     -     "}},
     true,
     2,
     3,
     {"  Марка                Волн. Рабоч. Погонн. Коэф. Погонное затухание",
      "                       сопр. напр.  емкость укор. ┌ дБ/м на част.МГц ┐",
      "                       Ом    кВ     пФ/м           10    100   1000"},
     18,
     32,
     18,
     3},
};

void PrintTo(const TableCase& t, std::ostream* os) {
  *os << t.form;
}

class FixedTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(FixedTables, FillsTheListRowByRowInColumns) {
  const TableCase& t = GetParam();
  Played run = Play(std::string(t.open));
  ASSERT_TRUE(run.IsOpen(t.form));
  EXPECT_EQ(run.Window(t.form)["title"], t.title);
  Json list = run.Control(t.form, "List1");
  ASSERT_EQ(list["items"].size(), static_cast<size_t>(t.rows));
  for (const auto& item : list["items"]) EXPECT_EQ(FromUtf8(item.get<std::string>()).size(), t.item_length);
  for (const auto& [i, text] : t.items) EXPECT_EQ(list["items"][i], text) << "item " << i;
  EXPECT_EQ(t.items.back().first, t.rows - 1);
  // The list has the focus, no row is chosen yet.
  EXPECT_EQ(list["listIndex"], -1);
  EXPECT_EQ(run.state["focus"]["control"], "List1");
}

TEST_P(FixedTables, ShowsTheHeadingsOverTheFirstRows) {
  const TableCase& t = GetParam();
  Played run = Play(std::string(t.open) + " <Screen>");
  auto rows = run.LastScreenRows();
  ASSERT_EQ(rows.size(), 25u);
  Json list = run.Control(t.form, "List1");
  int width = list["width"].get<int>();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Cells(rows[t.heading_row + i], t.list_col, width), t.headings[i]);
  // The first rows follow under the headings inside the list's border and margin, as typed in the
  // table ("ё" shows as "±"); the margin keeps the columns under their headings.
  int shown = std::min(static_cast<int>(t.item_length), width - 4);
  for (int i = 0; i < 2; ++i) {
    std::u32string item = FromUtf8(Shown(list["items"][i].get<std::string>()));
    EXPECT_EQ(Cells(rows[t.heading_row + 4 + i], t.list_col + 2, shown), ToUtf8(item.substr(0, shown)));
  }
}

TEST_P(FixedTables, EscInTheListClosesAllButTheConductorTable) {
  const TableCase& t = GetParam();
  Played run = Play(std::string(t.open) + " <Down> <Esc>");
  EXPECT_EQ(run.IsOpen(t.form), !t.esc_closes);
  EXPECT_TRUE(run.state["running"].get<bool>());
}

TEST_P(FixedTables, ExitButtonClosesOnEnterSpaceAndClick) {
  const TableCase& t = GetParam();
  for (const char* keys : {" <Tab> <Enter>", " <Tab> <Space>"}) {
    Played run = Play(std::string(t.open) + keys);
    EXPECT_FALSE(run.IsOpen(t.form)) << keys;
  }
  Played run = Play(std::string(t.open) + " <Click " + std::to_string(t.button_row) + " " +
                    std::to_string(t.button_col) + ">");
  EXPECT_FALSE(run.IsOpen(t.form));
}

TEST_P(FixedTables, NothingElseReactsToKeysOrClicks) {
  const TableCase& t = GetParam();
  // Enter and F1 in the list, a click on the free area, Esc on the exit button.
  Played run = Play(std::string(t.open) + " <Down> <Enter> <F1> <Click " + std::to_string(t.free_row) + " " +
                    std::to_string(t.free_col) + "> <Tab> <Esc>");
  ASSERT_TRUE(run.IsOpen(t.form));
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_EQ(run.state["focus"]["control"], "Command1");
  EXPECT_EQ(run.Control(t.form, "List1")["listIndex"], 0);
}

TEST_P(FixedTables, IsFilledOnceAndAfreshOnEachOpening) {
  const TableCase& t = GetParam();
  // Choosing the open window again only brings it forward; closing and opening builds it anew.
  Played again = Play(std::string(t.open) + " <Down> <Down> <C-F6> " + t.open);
  EXPECT_EQ(again.Control(t.form, "List1")["items"].size(), static_cast<size_t>(t.rows));
  EXPECT_EQ(again.Control(t.form, "List1")["listIndex"], 1);
  Played reopened = Play(std::string(t.open) + " <Down> <C-F4> " + t.open);
  EXPECT_EQ(reopened.Control(t.form, "List1")["items"].size(), static_cast<size_t>(t.rows));
  EXPECT_EQ(reopened.Control(t.form, "List1")["listIndex"], -1);
}

INSTANTIATE_TEST_SUITE_P(Windows, FixedTables, ::testing::ValuesIn(kTables),
                         [](const auto& param_info) { return std::string(param_info.param.form); });

// The cable table is the longest: 41 rows in a list of 11 (9 rows inside its border).
TEST(FixedTableList, ScrollsWithTheKeysAndTheMouse) {
  const std::string open = "<A-С> \"х\" ";
  const int first_row = 6, col = 5, rows = 9;
  Played keys =
      Play(open + "<Down> <State> <PgDn> <State> <End> <Screen> <PgUp> <State> <Home> <Up> <State>");
  ASSERT_EQ(keys.states.size(), 4u);
  auto index = [](const Json& state) {
    for (const auto& w : state["windows"])
      if (w["form"] == "E_H_K_K")
        for (const auto& c : w["controls"])
          if (c["name"] == "List1") return c["listIndex"].get<int>();
    return -2;
  };
  EXPECT_EQ(index(keys.states[0]), 0);
  EXPECT_EQ(index(keys.states[1]), rows);
  EXPECT_EQ(index(keys.states[2]), 40 - rows);
  EXPECT_EQ(index(keys.states[3]), 0);
  // At the end the last nine rows are shown, the last at the bottom.
  Json items = keys.Control("E_H_K_K", "List1")["items"];
  auto screen = keys.LastScreenRows();
  EXPECT_EQ(Cells(screen[first_row], col, 67), Shown(items[32].get<std::string>()));
  EXPECT_EQ(Cells(screen[first_row + rows - 1], col, 67), Shown(items[40].get<std::string>()));

  // The lower arrow of the scroll bar moves the rows by one; a click on a row chooses it.
  Played mouse = Play(open + "<Click 14 73> <Click 14 73> <Screen> <Click 6 10>");
  screen = mouse.LastScreenRows();
  EXPECT_EQ(Cells(screen[first_row], col, 67), Shown(items[2].get<std::string>()));
  EXPECT_EQ(mouse.Control("E_H_K_K", "List1")["listIndex"], 2);
}

}  // namespace
}  // namespace kv::testing
