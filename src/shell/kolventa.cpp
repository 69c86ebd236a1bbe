// The main window: the menu bar that opens every other window, two help boxes, Esc to end the program
// and the hand-over to page 2 of the toolbox.
#include <array>
#include <utility>

#include "shell/application.h"
#include "shell/modules.h"
#include "shell/window.h"

namespace kv {

namespace {

// A menu row names its parent in the third field: "DIN" belongs to "Math", and an empty third
// field puts an item at the top level. MenuClick matches on the first field, so an item renamed
// here must be renamed in kOpens too, or choosing it does nothing.
const FormDef kKolventa{
    .name = "Kolventa",
    .title = "Колвента (страница 1)",
    .top = 0,
    .left = 0,
    .height = 25,
    .width = 80,
    .back = 8,
    .fore = 1,
    .border = 5,
    .state = 2,
    .controls = {},
    .menu =
        {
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
        },
};

// Menu item -> the window it opens.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kOpens{{
    {"Calc", "C_A_L_C"},    {"DIN", "D_I_N"},          {"SIK", "S_I_K"},       {"PKC", "P_K_C"},
    {"OP", "O_P"},          {"PNOP", "P_N_O_P"},       {"Rjady", "R_J_A_D_Y"}, {"OSP", "O_S_P"},
    {"SWS", "S_W_S"},       {"S1MPWS", "S_1_M_P_W_S"}, {"EHKK", "E_H_K_K"},    {"ZOIM", "Z_O_I_M"},
    {"SR", "S_R"},          {"IOK", "I_O_K"},          {"RMK", "R_M_S_K"},     {"RKPN", "R_K_P_N"},
    {"IKSSS", "I_K_S_S_S"}, {"IEK", "I_E_K"},          {"RMST", "R_m_s_t"},    {"PSC", "P_S_C"},
    {"TNO", "T_N_O"},       {"PRK", "P_R_K"},          {"FC", "F_C"},          {"PF", "P_F"},
    {"GSFS", "G_S_F_S"},
}};

// Holds no state of its own. The inherited constructor takes the application and the form, which
// is the pair the function made by KV_DEFINE_WINDOW passes when it creates the handler.
class Kolventa : public Window {
 public:
  using Window::Window;

  // The colour is a setting of the desktop that the windows share, not of this form, and nothing
  // here puts it back when the window unloads.
  void Load() override { app().desktop().focus_back_color = 1; }

  // Turns an item name into an action: "s2" hands over to another program, and a name found in
  // kOpens shows that window. Headings such as "Math" and the separator "Sep" have no row there,
  // so they fall through the loop and nothing happens.
  void MenuClick(const std::string& name) override {
    // Tested before the table because this item leads to a program, not to a window, and so has no
    // row in kOpens.
    if (name == "s2") {
      app().HandOver("kolvent2.exe");
      return;
    }
    // The table is needed because the window names can't be derived from the item names by a rule:
    // "RMK" opens "R_M_S_K" and "RMST" opens "R_m_s_t". The second name of a pair has to match a
    // row of kModules exactly, letter case included.
    for (const auto& [item, form] : kOpens) {
      if (item == name) {
        app().Show(form);
        return;
      }
    }
  }

  void FormClick() override { ShowHelpBoxes(); }

  // The two tests exclude each other, since one code can't equal both numbers; other keys are
  // ignored, and the shift state plays no part.
  void FormKeyUp(int code, int shift) override {
    if (code == 112) ShowHelpBoxes();
    // 27 is Esc. It ends the whole run through the desktop, where Close() would only unload this
    // one window.
    if (code == 27) app().desktop().Quit();
  }

 private:
  // Shows the boxes one after the other, window keys first and editing keys second. Both the click
  // and the key handler come here, so the two ways in give the same help.
  void ShowHelpBoxes() {
    ShowHelp(
        {"            КЛАВИШИ УПРАВЛЕНИЯ ОКНАМИ (ЗАДАЧАМИ) :            ",
         "'Ctrl+F4'   - закрыть окно (завершить задачу);",
         "'Ctrl+F5'   - восстановить нормальный размер окна;",
         "'Ctrl+F6'   - переключение между окнами (задачами);",
         "'Ctrl+F7'   - включение режима перемещения окна;",
         "'Ctrl+F8'   - включение режима изменения размера;", "'Ctrl+F9'   - минимизация окна;",
         "'Ctrl+F10'  - максимизация окна.", "", "Более удобно управлять окнами можно с помощью 'мыши'."},
        "Помошь");
    // The window may have been closed while the first box was up; the second box is then left out,
    // as its owner is gone.
    if (Closed()) return;
    ShowHelp({"            КЛАВИШИ УПРАВЛЕНИЯ В ПОЛЯХ РЕДАКТИРОВАНИЯ :",
              "'Enter'     - последовательное перемещение по полям редактирования;",
              "'Tab'       - перемещение по полям в прямом направлении;",
              "'Shift+Tab' - перемещение по полям в обратном направлении;",
              "'Delete'    - удаление символа в позиции курсора;",
              "'BackSpase' - удаление символа слева от курсора;",
              "'Home'      - перемещение к началу строки;", "'End'       - перемещение к концу строки.", "",
              "Используйте точку (.) для отделения дробной части числа."},
             "Помошь");
  }
};

}  // namespace

// Stands outside the unnamed namespace so that KolventaForm and CreateKolventa can be linked from
// other files, while the table and the class stay private to this one.
KV_DEFINE_WINDOW(Kolventa, kKolventa, Kolventa)

}  // namespace kv
