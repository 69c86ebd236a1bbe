// The main window: its menu bar, help boxes, Esc, the hand-over and the end of the program.
#include "app/windows.h"
#include "support/replay_harness.h"
#include "toolkit/desktop.h"

namespace kv::testing {
namespace {

// Compared as one whole string, so the padding, each '\r' row break and the empty row before the
// last sentence all count. A change to the box's text has to be made here too.
const std::string kHelp1 =
    "            КЛАВИШИ УПРАВЛЕНИЯ ОКНАМИ (ЗАДАЧАМИ) :            \r"
    "'Ctrl+F4'   - закрыть окно (завершить задачу);\r"
    "'Ctrl+F5'   - восстановить нормальный размер окна;\r"
    "'Ctrl+F6'   - переключение между окнами (задачами);\r"
    "'Ctrl+F7'   - включение режима перемещения окна;\r"
    "'Ctrl+F8'   - включение режима изменения размера;\r"
    "'Ctrl+F9'   - минимизация окна;\r"
    "'Ctrl+F10'  - максимизация окна.\r"
    "\r"
    "Более удобно управлять окнами можно с помощью 'мыши'.";
const std::string kHelp2 =
    "            КЛАВИШИ УПРАВЛЕНИЯ В ПОЛЯХ РЕДАКТИРОВАНИЯ :\r"
    "'Enter'     - последовательное перемещение по полям редактирования;\r"
    "'Tab'       - перемещение по полям в прямом направлении;\r"
    "'Shift+Tab' - перемещение по полям в обратном направлении;\r"
    "'Delete'    - удаление символа в позиции курсора;\r"
    "'BackSpase' - удаление символа слева от курсора;\r"
    "'Home'      - перемещение к началу строки;\r"
    "'End'       - перемещение к концу строки.\r"
    "\r"
    "Используйте точку (.) для отделения дробной части числа.";

// With no keys played, the main window already fills 25 rows by 80 columns and holds the focus.
TEST(MainWindow, ShowsTitleAndTheWholeMenuBar) {
  Played run = Play("<Screen>");
  auto rows = run.LastScreenRows();
  // Stops the test here if the screen is short, since rows[0] and rows[1] are indexed next.
  ASSERT_GE(rows.size(), 25u);
  EXPECT_NE(rows[0].find("Колвента (страница 1)"), std::string::npos);
  // One search string fixes the order and the gaps together. The 12 blanks before "Стр.№2>" are
  // the 10 that open that item's own caption plus the 2 that separate neighbours on the bar.
  EXPECT_NE(rows[1].find("Математика  Справочники  Радиоэлементы  Четырехполюсники            Стр.№2>"),
            std::string::npos);
  Json w = run.Window("Kolventa");
  EXPECT_EQ(w["state"], "maximized");
  EXPECT_EQ(w["height"], 25);
  EXPECT_EQ(w["width"], 80);
  EXPECT_EQ(run.state["focus"]["form"], "Kolventa");
}

// The Esc between the two menus closes only the drop-down. Had it reached the main window, the
// program would have ended before the second screen.
TEST(MainWindow, DropDownsListEveryItemInOrder) {
  Played run = Play("<A-С> <Screen> <Esc> <A-Ч> <Screen>");
  ASSERT_EQ(run.screens.size(), 2u);
  const char* sprav[] = {"Обмоточные провода",
                         "Пробивное напряжение обмоточ.проводов",
                         "Ряды Е3 - Е24",
                         "Основные свойства проводников",
                         "Сплавы высокого сопротивления",
                         "Сопрот.1м проводов высокого сопротив.",
                         "Характеристики коаксиальных кабелей"};
  // Holds the offset of the previous caption in the screen text. Each caption must start later
  // than the one before, which proves the order from top to bottom; the first passes against 0
  // because the title and the bar come before it.
  size_t last = 0;
  for (const char* item : sprav) {
    size_t at = run.screens[0].find(item);
    ASSERT_NE(at, std::string::npos) << item;
    EXPECT_GT(at, last) << item;
    last = at;
  }
  // Here only presence is checked; the order of these items is pinned by the menu table test
  // further down.
  for (const char* item : {"Пассивный согласующий четырехполюсник", "Т и Н-образные аттенюаторы",
                           "Параллельный резонансный контур", "Фазосдвигающая цепь",
                           "Простейшие фазовращатели", "Генераторы с фазовым сдвигом"})
    EXPECT_NE(run.screens[1].find(item), std::string::npos) << item;
}

// Each script needs two Enters, one to answer each box. An answer of 1 in both records shows that
// neither was left open, and the program must still be running afterwards.
TEST(MainWindow, F1AndAClickOnTheFreeAreaShowBothHelpBoxes) {
  for (const char* script : {"<F1> <Enter> <Enter>", "<Click 12 40> <Enter> <Enter>"}) {
    Played run = Play(script);
    ASSERT_EQ(run.Messages().size(), 2u) << script;
    EXPECT_EQ(run.Messages()[0]["title"], "Помошь");
    EXPECT_EQ(run.Messages()[0]["type"], 0);
    EXPECT_EQ(run.Messages()[0]["text"], kHelp1);
    EXPECT_EQ(run.Messages()[0]["answer"], 1);
    EXPECT_EQ(run.Messages()[1]["text"], kHelp2);
    EXPECT_EQ(run.Messages()[1]["answer"], 1);
    EXPECT_TRUE(run.state["running"].get<bool>());
  }
}

// Without an Enter the first box stays open. It is already recorded, with a null answer that is
// filled in once the box is closed, so a count of 1 shows that the second box is still waiting.
TEST(MainWindow, SecondHelpBoxComesOnlyAfterTheFirstIsClosed) {
  Played run = Play("<F1>");
  ASSERT_EQ(run.Messages().size(), 1u);
  EXPECT_TRUE(run.Messages()[0]["answer"].is_null());
}

TEST(MainWindow, EscEndsTheProgramOnlyFromTheMainWindow) {
  Played in_window = Play("<A-Р> \"з\" <Enter> <Esc>");
  EXPECT_TRUE(in_window.state["running"].get<bool>());
  EXPECT_FALSE(in_window.IsOpen("Z_O_I_M"));
  // Ctrl+F6 brings the main window to the front while Z_O_I_M is still open. Esc there must end
  // the program and take the other window with it, hence the empty window list.
  Played on_main = Play("<A-Р> \"з\" <Enter> \"4\" <C-F6> <Esc> <F1>");
  EXPECT_FALSE(on_main.state["running"].get<bool>());
  EXPECT_TRUE(on_main.state["windows"].empty());
  EXPECT_TRUE(on_main.Messages().empty());  // keys after the end are ignored
}

// The main window is closed first here, with Z_O_I_M behind it. Unlike Esc, Ctrl+F4 on the main
// window leaves the program running until no window remains.
TEST(MainWindow, TheProgramEndsWhenTheLastWindowIsClosed) {
  Played run = Play("<A-Р> \"з\" <C-F6> <C-F4> <State> <C-F4>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_TRUE(run.states[0]["running"].get<bool>());
  ASSERT_EQ(run.states[0]["windows"].size(), 1u);
  EXPECT_EQ(run.states[0]["windows"][0]["form"], "Z_O_I_M");
  EXPECT_FALSE(run.state["running"].get<bool>());
}

// The window keys act on the active window; Ctrl+F6 goes to the window longest behind it, a minimized one
// too, which it restores.
TEST(MainWindow, WindowKeys) {
  // In each case P_F is opened first and G_S_F_S second, so from back to front the order is
  // Kolventa, P_F, G_S_F_S. One Ctrl+F6 therefore activates Kolventa, and a second one P_F, by
  // then the window longest behind.
  const struct {
    const char* keys;
    const char* active;
    const char* minimized;  // the one window left minimized, or ""
  } cases[] = {
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F6>", "Kolventa", ""},
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F6> <C-F6>", "P_F", ""},
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F9>", "P_F", "G_S_F_S"},
      // Closing the window between: the first Ctrl+F6 already brings back the minimized one.
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F9> <C-F4>", "Kolventa", "G_S_F_S"},
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F9> <C-F4> <C-F6>", "G_S_F_S", ""},
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F9> <C-F4> <C-F6> <C-F6>", "Kolventa", ""},
      // Ctrl+F5 restores the active window; a minimized one is reached by Ctrl+F6.
      {"<A-Ч> \"р\" <A-Ч> \"г\" <C-F9> <C-F5>", "P_F", "G_S_F_S"},
  };
  for (const auto& c : cases) {
    Played run = Play(c.keys);
    // The names of minimized windows are joined, so a second minimized window would make the text
    // differ from the single name expected.
    std::string active, minimized;
    for (const auto& w : run.state["windows"]) {
      if (w["active"].get<bool>()) active = w["form"];
      if (w["state"] == "minimized") minimized += w["form"].get<std::string>();
    }
    EXPECT_EQ(active, c.active) << c.keys;
    EXPECT_EQ(minimized, c.minimized) << c.keys;
  }
}

TEST(MainWindow, PageTwoHandsOverToTheCompanionProgram) {
  // Three ways to the last item of the bar: its access key, the Cyrillic letter on that same key,
  // and F10 with Left, which wraps from the first item to the last. The trailing F1 comes after
  // the end and must not disturb the recorded hand-over.
  for (const char* script : {"<A->>", "<A-Ю>", "<F10> <Left> <Enter>"}) {
    Played run = Play(std::string(script) + " <F1>");
    EXPECT_EQ(run.state["handover"], "kolvent2.exe") << script;
    EXPECT_FALSE(run.state["running"].get<bool>()) << script;
  }
}

TEST(MainWindow, SeparatorAndWindowsNotBuiltDoNothing) {
  // The separator is the second row of the "Математика" drop-down (row 4 of the screen).
  Played run = Play("<A-М> <Click 4 5> <State> <Esc> <A-Ч> \"г\"");
  // Only the main window is listed, so the click on the separator opened nothing.
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  // This also covers the Esc in the script: with no menu open it would have ended the program, so
  // the click on the separator must have left the menu open for Esc to close.
  EXPECT_TRUE(run.state["running"].get<bool>());
  EXPECT_TRUE(run.Messages().empty());
}

// The first letter picks from the bar and the second from the drop-down, so the layout mapping is
// checked at both levels.
TEST(MainWindow, AccessKeysWorkFromTheLatinLayoutToo) {
  Played run = Play("<A-h> \"p\"");  // the keys of Р and З
  EXPECT_TRUE(run.IsOpen("Z_O_I_M"));
}

// The menu is a flat list in which an entry names its parent; an empty parent puts it on the bar,
// and an empty caption makes the separator. The index is not the position: "Sprawocnic" has 2 but
// stands before "RadEl" with 1.
TEST(MainWindow, MenuTableIsExactlyTheBarAndItsDropDowns) {
  // Name, index, parent and caption (the "&" marks the access key), in the menu's order.
  const MenuDef expected[] = {
      {"Math", 0, "", "&Математика"},
      {"Calc", -1, "Math", "&Калькулятор"},
      {"Sep", -1, "Math", ""},
      {"DIN", -1, "Math", "&Децибелы и неперы"},
      {"SIK", -1, "Math", "&Степени и корни"},
      {"PKC", -1, "Math", "&Пересчет комплексных чисел"},
      {"Sprawocnic", 2, "", "&Справочники"},
      {"OP", -1, "Sprawocnic", "&Обмоточные провода"},
      {"PNOP", -1, "Sprawocnic", "Пробивное &напряжение обмоточ.проводов"},
      {"Rjady", -1, "Sprawocnic", "&Ряды Е3 - Е24"},
      {"OSP", -1, "Sprawocnic", "Основные свойства &проводников"},
      {"SWS", -1, "Sprawocnic", "Сплавы &высокого сопротивления"},
      {"S1MPWS", -1, "Sprawocnic", "Сопрот.&1м проводов высокого сопротив."},
      {"EHKK", -1, "Sprawocnic", "&Характеристики коаксиальных кабелей"},
      {"RadEl", 1, "", "&Радиоэлементы"},
      {"ZOIM", -1, "RadEl", "&Закон Ома и мощность"},
      {"SR", -1, "RadEl", "&Соединение радиоэлементов"},
      {"IOK", -1, "RadEl", "&Индуктивность однослойной катушки"},
      {"RMK", -1, "RadEl", "Расчет &многослойных катушек"},
      {"RKPN", -1, "RadEl", "Расчет катушек &плотной намотки"},
      {"IKSSS", -1, "RadEl", "Индукт.катушки со с&тальным сердечником"},
      {"IEK", -1, "RadEl", "Индуктивность &экранированной катушки"},
      {"RMST", -1, "RadEl", "&Расчет маломощного силового трансф-ра"},
      {"CTRP", -1, "", "&Четырехполюсники"},
      {"PSC", -1, "CTRP", "&Пассивный согласующий четырехполюсник"},
      {"TNO", -1, "CTRP", "&Т и Н-образные аттенюаторы"},
      {"PRK", -1, "CTRP", "&Параллельный резонансный контур"},
      {"FC", -1, "CTRP", "&Фазосдвигающая цепь"},
      {"PF", -1, "CTRP", "П&ростейшие фазовращатели"},
      {"GSFS", -1, "CTRP", "&Генераторы с фазовым сдвигом"},
      {"s2", -1, "", "          Стр.№2&>"},
  };
  // If KolventaForm() yields a temporary, binding its member to this reference keeps the whole
  // object alive until the test ends.
  const std::vector<MenuDef>& menu = KolventaForm().menu;
  // Must be an ASSERT: the loop runs over menu.size() and would read past the end of expected if
  // the menu were longer.
  ASSERT_EQ(menu.size(), std::size(expected));
  for (size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(menu[i].name, expected[i].name);
    EXPECT_EQ(menu[i].index, expected[i].index);
    EXPECT_EQ(menu[i].parent, expected[i].parent);
    EXPECT_EQ(menu[i].caption, expected[i].caption);
  }
}

// Covers the 25 entries left of the table's 31 without the four headings, the separator and "s2".
// The pairs are written out because a window's name does not always follow from the item's: "RMK"
// opens R_M_S_K and "RMST" opens R_m_s_t.
TEST(MainWindow, EachMenuItemOpensItsWindow) {
  const std::pair<std::string_view, std::string_view> opens[] = {
      {"Calc", "C_A_L_C"},    {"DIN", "D_I_N"},          {"SIK", "S_I_K"},       {"PKC", "P_K_C"},
      {"OP", "O_P"},          {"PNOP", "P_N_O_P"},       {"Rjady", "R_J_A_D_Y"}, {"OSP", "O_S_P"},
      {"SWS", "S_W_S"},       {"S1MPWS", "S_1_M_P_W_S"}, {"EHKK", "E_H_K_K"},    {"ZOIM", "Z_O_I_M"},
      {"SR", "S_R"},          {"IOK", "I_O_K"},          {"RMK", "R_M_S_K"},     {"RKPN", "R_K_P_N"},
      {"IKSSS", "I_K_S_S_S"}, {"IEK", "I_E_K"},          {"RMST", "R_m_s_t"},    {"PSC", "P_S_C"},
      {"TNO", "T_N_O"},       {"PRK", "P_R_K"},          {"FC", "F_C"},          {"PF", "P_F"},
      {"GSFS", "G_S_F_S"},
  };
  for (const auto& [item, form] : opens) {
    SCOPED_TRACE(item);
    // A new program for each item keeps the count at exactly two windows, the main one and the one
    // just opened. The services are declared before the application that uses them, so they are
    // destroyed after it.
    ReplayServices services;
    Application app(services, ProgramWindows());
    app.Start();
    // Calls the handler by item name, past the keyboard and the access keys, so a failure here
    // points to the handler or the window and not to key handling.
    app.desktop().FindForm("Kolventa")->handler()->MenuClick(std::string(item));
    Form* active = app.desktop().ActiveForm();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->name(), form);
    EXPECT_EQ(app.desktop().windows().size(), 2u);
  }
}

TEST(ReplayScript, UnknownTokensAreNamedWithTheirLine) {
  try {
    ParseScript("\"1\" <Enter>\n# comment <Bad>\n  <Bogus> <Esc>");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "unknown token <Bogus> on line 3");
  }
  EXPECT_THROW(ParseScript("word"), ScriptError);
  EXPECT_THROW(ParseScript("<Click 30 1>"), ScriptError);
  EXPECT_THROW(ParseScript("\"open"), ScriptError);
  // Inside quotes a backslash escapes a quote or another backslash, so the text is the four
  // characters a, ", b and \. Each is a step of its own, and with the four tokens after them that
  // makes 8.
  EXPECT_EQ(ParseScript("\"a\\\"b\\\\\" <S-Tab> <C-F4> <A-Р> <Click 3 4>").size(), 8u);
}

// The script's own <State> is the single entry in states; the final state is written after it and
// kept apart in run.state. F1 leaves its box open, so both are taken while the box waits.
TEST(ReplayScript, FinalStateIsTheLastLineEvenInsideAMessageBox) {
  Played run = Play("<F1> <State>");
  EXPECT_EQ(run.states.size(), 1u);
  // Drops the closing newline; otherwise rfind would stop at it and the last line would come out
  // empty.
  std::string out = run.output.substr(0, run.output.size() - 1);
  // With a single line rfind returns npos, and npos + 1 wraps to 0, which takes the whole text.
  std::string last = out.substr(out.rfind('\n') + 1);
  EXPECT_EQ(Json::parse(last), run.state);
}

}  // namespace
}  // namespace kv::testing
