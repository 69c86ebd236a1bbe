// The main window: the menu bar that opens every other window, two help boxes, Esc to end the program
// and the hand-over to page 2 of the toolbox.
#include <memory>

#include "app/windows.h"
#include "shell/application.h"
#include "shell/window.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

// The titles on the menu bar; each drops down the window list's items of its menu.
const MenuDef kMenuBar[] = {
    {"Math", 0, "", "&Математика"},       {"Sprawocnic", 2, "", "&Справочники"},
    {"RadEl", 1, "", "&Радиоэлементы"},   {"CTRP", -1, "", "&Четырехполюсники"},
    {"s2", -1, "", "          Стр.№2&>"},
};

// Describes the window and fills its menu, which starts empty, from the bar's titles and the
// window list; a window listed under one of these titles appears in the menu without a change
// here.
FormDef MainForm() {
  FormDef form{
      .name = "Kolventa",
      .title = "Колвента (страница 1)",
      .top = 0,
      .left = 0,
      .height = 25,
      .width = 80,
      .back = Color::kDarkGrey,
      .fore = Color::kBlue,
      .border = 5,
      .state = 2,
      .controls = {},
      .menu = {},
  };
  for (const MenuDef& title : kMenuBar) {
    // Each title is followed by the list's lines that name it as their menu, in list order. A line
    // that names none of the titles gets no place in the menu.
    form.menu.push_back(title);
    for (const WindowMenuItem& line : WindowMenuItems())
      if (line.menu == title.name) form.menu.push_back({line.item, -1, line.menu, line.caption});
  }
  return form;
}

class Kolventa : public Window {
 public:
  using Window::Window;

  void Load() override { app().desktop().SetFocusBackColor(Color::kBlue); }

  // Gets the name of the chosen entry. "s2" is tested first because it hands over to another
  // program instead of showing a form; for other names the first list line with that item and a
  // form decides. Separators, whose form is empty, and names not in the list do nothing.
  void MenuClick(const std::string& name) override {
    if (name == "s2") {
      app().HandOver("kolvent2.exe");
      return;
    }
    for (const WindowMenuItem& line : WindowMenuItems()) {
      if (line.item == name && !line.form.empty()) {
        app().Show(line.form);
        return;
      }
    }
  }

  void FormClick() override { ShowHelpBoxes(); }

  // The handler does not look at shift, so Esc with Shift held quits as well.
  void FormKeyUp(int code, int shift) override {
    if (code == key::kF1) ShowHelpBoxes();
    if (code == key::kEsc) app().desktop().Quit();
  }

 private:
  // Shared by the click and F1: the window keys come first, then the keys of the edit fields.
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

// Built on the first call and kept for the rest of the run, so the reference stays valid and the
// menu is put together once.
const FormDef& KolventaForm() {
  static const FormDef form = MainForm();
  return form;
}

std::unique_ptr<FormHandler> CreateKolventa(Application& app, Form& form) {
  return std::make_unique<Kolventa>(app, form);
}

}  // namespace kv
