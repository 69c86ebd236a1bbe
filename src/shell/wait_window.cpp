#include "shell/wait_window.h"

#include "toolkit/form_table.h"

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
      .back = Color::kCyan,
      .fore = Color::kWhite,
      .border = 0,
      // Made at run time, so checked when the window is first built.
      .controls =
          {
              table::Label(table::Label1())
                  .At(1, 15)
                  .Size(1, 5)
                  .Text("Ждите")
                  .Colors(Color::kCyan, Color::kWhite)
                  .def(),
              table::Label({"Label2"})
                  .At(3, 3)
                  .Size(1, message_width)
                  .Text(message)
                  .Colors(Color::kCyan, Color::kWhite)
                  .def(),
          },
      .menu = {},
  };
}

const FormDef kWireSearch = WaitForm("W_a_i_t", "Идет поиск подходящего провода.", 31);
const FormDef kTableRefill = WaitForm("W_a_i_tOP", "Идет обновление таблицы данных", 30);

}  // namespace

WaitWindow::WaitWindow(Desktop& desktop, Kind kind)
    : form_(desktop.ShowWait(kind == Kind::kWireSearch ? kWireSearch : kTableRefill)) {}

}  // namespace kv
