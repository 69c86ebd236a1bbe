// Breakdown voltage of enamelled winding wires, by copper diameter and brand.
#include <array>
#include <iterator>
#include <string_view>

#include "reference/table_items.h"
#include "reference/table_window.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

// The bracket in caption 10 spans columns 12 to 56 of row 1, joining the six brand captions below
// it to the voltage heading above it. The frame's height of 15 is 3 caption rows, 10 list rows and
// 2 more, and the button follows at row 15.
constexpr auto kPnopControls = Controls({
    Frame(Frame1()).At(0, 0).Size(15, 59),
    List(List1()).In(Frame1()).At(3, 0).Size(10, 57),
    Label(Label1(0)).In(Frame1()).At(0, 2).Size(1, 10).Text("Диаметр"),
    Label(Label1(1)).In(Frame1()).At(1, 2).Size(1, 10).Text("по меди"),
    Label(Label1(2)).In(Frame1()).At(2, 2).Size(1, 10).Text("мм"),
    Label(Label1(3)).In(Frame1()).At(0, 22).Size(1, 23).Text("Пробивное напряжение, В"),
    Label(Label1(4)).In(Frame1()).At(2, 13).Size(1, 6).Text("ПЭЛ"),
    Label(Label1(5)).In(Frame1()).At(2, 20).Size(1, 6).Text("ПЭЛУ"),
    Label(Label1(6)).In(Frame1()).At(2, 27).Size(1, 6).Text("ПЭВ-1"),
    Label(Label1(7)).In(Frame1()).At(2, 34).Size(1, 7).Text("ПЭВ-2"),
    Label(Label1(8)).In(Frame1()).At(2, 42).Size(1, 6).Text("ПЭЛР-1"),
    Label(Label1(9)).In(Frame1()).At(2, 49).Size(1, 6).Text("ПЭЛР-2"),
    Button(Command1()).At(15, 21).Size(3, 17).Text("Выход"),
    Label(Label1(10)).In(Frame1()).At(1, 12).Size(1, 45).Text("┌──────────────────────────────────────────┐"),
});

// Built when the window first opens, not at start-up.
const FormDef& PnopTable() {
  static const FormDef table{
      .name = "P_N_O_P",
      .title = "Пробивное напряжение обмоточных проводов",
      .top = 1,
      .left = 8,
      .height = 20,
      .width = 61,
      .controls = kPnopControls,
  };
  // Repeated calls hand out the one table built by the first call.
  return table;
}

// The columns start at 0, 11, 18, 25, 32, 39 and 46. The first five captions stand two columns to
// the right of these; the last two, at 42 and 49, stand three to the right.
constexpr std::array kPnopWidths{11, 7, 7, 7, 7, 7, 7};

using Row = std::array<std::string_view, 7>;

// The first cell is a diameter range kept as text, not a pair of limits that code could search.
// Its longest form, 0.02-0.025, has 10 characters and so keeps one blank in a column of 11;
// anything longer than 11 would be cut without notice. The cells follow the order of the brand
// captions, and nothing but that order ties a voltage to its brand.
constexpr Row kPnopRows[] = {
    {"0.02-0.025", "-", "-", "200", "-", "-", "-"},
    {"0.03-0.04", "300", "-", "300", "-", "-", "-"},
    {"0.06-0.07", "350", "450", "350", "450", "-", "-"},
    {"0.08-0.09", "400", "500", "400", "550", "-", "-"},
    {"0.10-0.14", "400", "500", "500", "700", "500", "700"},
    {"0.15-0.20", "550", "650", "600", "800", "600", "800"},
    {"0.21-0.41", "800", "1000", "800", "1200", "800", "1000"},
    {"0.44-0.53", "800", "1000", "850", "1200", "850", "1200"},
    {"0.55-0.83", "900", "1100", "1000", "1500", "1000", "1500"},
    {"0.86-1.35", "1000", "1300", "1200", "1800", "1200", "1800"},
    {"1.40-2.44", "1250", "1600", "1400", "2000", "1400", "2000"},
};
static_assert(std::size(kPnopRows) == 11);

}  // namespace

const FormDef& PnopForm() {
  return PnopTable();
}

std::unique_ptr<FormHandler> CreatePnop(Application& app, Form& form) {
  // The number of widths fixes the number of cells TableItems accepts in a row, so a row type of
  // another size does not compile. The finished lines are handed over here and reach the list in
  // Load.
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kPnopRows, kPnopWidths),
                                            FixedTableWindow::Esc::kCloses);
}

}  // namespace kv
