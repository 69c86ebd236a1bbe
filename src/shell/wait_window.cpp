#include "shell/wait_window.h"

namespace kv {

namespace {

// Both: no border, cyan, white texts, centred on the screen.
FormDef WaitForm(std::string_view name, std::string_view message, int message_width) {
  return FormDef{
      .name = name,
      .title = "",
      .top = 9,
      .left = 20,
      .height = 5,
      .width = 37,
      .back = 3,
      .fore = 15,
      .border = 0,
      .controls =
          {
              {0, Kind::kLabel, "Label1", -1, "", 1, 15, 1, 5, "Ждите", 3, 15},
              {1, Kind::kLabel, "Label2", -1, "", 3, 3, 1, message_width, message, 3, 15},
          },
  };
}

const FormDef kWireSearch = WaitForm("W_a_i_t", "Идет поиск подходящего провода.", 31);
const FormDef kTableRefill = WaitForm("W_a_i_tOP", "Идет обновление таблицы данных", 30);

}  // namespace

WaitWindow::WaitWindow(Desktop& desktop, Kind kind)
    : form_(desktop.ShowWait(kind == Kind::kWireSearch ? kWireSearch : kTableRefill)) {}

}  // namespace kv
