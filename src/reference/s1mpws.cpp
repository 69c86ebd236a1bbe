// Resistance of one metre of manganin, constantan and nichrome wire, by diameter.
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

// Captions come in pairs, material on row 1 and its grade on row 2, both starting at the same
// column; a column that moves has to take both labels along. The heading in caption 3 begins at
// column 10 and is 56 wide, which ends it exactly at the list's right edge, column 66.
constexpr auto kS1mpwsControls = Controls({
    Frame(Frame1()).At(0, 1).Size(16, 68),
    List(List1()).In(Frame1()).At(3, 0).Size(11, 66),
    Label(Label1(0)).In(Frame1()).At(0, 2).Size(1, 8).Text("Диаметр"),
    Label(Label1(1)).In(Frame1()).At(1, 2).Size(1, 8).Text("провода"),
    Label(Label1(2)).In(Frame1()).At(2, 2).Size(1, 8).Text("мм"),
    Label(Label1(3)).In(Frame1()).At(0, 10).Size(1, 56).Text(
        "┌───────────────── Материал проводов ──────────────────┐"),
    Label(Label1(4)).In(Frame1()).At(1, 11).Size(1, 9).Text("Манганин"),
    Label(Label1(5)).In(Frame1()).At(2, 11).Size(1, 9).Text("мягкий"),
    Label(Label1(6)).In(Frame1()).At(1, 20).Size(1, 9).Text("Манганин"),
    Label(Label1(7)).In(Frame1()).At(2, 20).Size(1, 9).Text("твердый"),
    Label(Label1(8)).In(Frame1()).At(1, 29).Size(1, 11).Text("Константан"),
    Label(Label1(9)).In(Frame1()).At(2, 29).Size(1, 11).Text("мягкий"),
    Label(Label1(10)).In(Frame1()).At(1, 40).Size(1, 11).Text("Константан"),
    Label(Label1(11)).In(Frame1()).At(2, 40).Size(1, 11).Text("твердый"),
    Label(Label1(12)).In(Frame1()).At(1, 51).Size(1, 7).Text("Нихром"),
    Label(Label1(13)).In(Frame1()).At(2, 51).Size(1, 7).Text("X15H60"),
    Label(Label1(14)).In(Frame1()).At(1, 58).Size(1, 7).Text("Нихром"),
    Label(Label1(15)).In(Frame1()).At(2, 58).Size(1, 7).Text("X20H80"),
    Button(Command1()).At(16, 24).Size(3, 21).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& S1mpwsTable() {
  static const FormDef table{
      .name = "S_1_M_P_W_S",
      .title = "Сопротивление 1м проводов высокого сопротивления, Ом",
      .top = 0,
      .left = 3,
      .height = 21,
      .width = 72,
      .controls = kS1mpwsControls,
  };
  // The table outlives each window opened from it, because it is static and not rebuilt per call.
  return table;
}

// The starts are 0, 9, 18, 27, 38, 49 and 56, and each caption pair stands two columns further
// right, at 2, 11, 20, 29, 40, 51 and 58. The sum is 63, which fits in the list's 66 columns.
constexpr std::array kS1mpwsWidths{9, 9, 9, 11, 11, 7, 7};

using Row = std::array<std::string_view, 7>;

// Rows ascend by diameter, and the list shows them in this order without sorting. Resistance falls
// roughly with the square of the diameter, which helps to check an edited cell: soft manganin has
// 54.8 at 0.10 and a quarter of that, 13.7, at 0.20. Hard manganin and soft constantan carry the
// same figure wherever both are given, so the repeated third and fourth cells are part of the
// data. Trailing zeros are kept as typed, because the cells are never read as numbers.
constexpr Row kS1mpwsRows[] = {
    {"0.02", "-", "1370", "-", "-", "-", "3374"},
    {"0.025", "-", "876", "-", "-", "-", "2160"},
    {"0.03", "606", "655", "655", "693", "1528", "1500"},
    {"0.04", "342", "369", "369", "390", "857", "844"},
    {"0.05", "220", "237", "237", "250", "550", "535"},
    {"0.06", "152", "164", "164", "173", "386", "379"},
    {"0.07", "112", "121", "121", "127", "281", "278"},
    {"0.08", "85.4", "92.5", "92.5", "97.5", "216", "213"},
    {"0.09", "67.6", "73.1", "73.1", "77", "170", "168"},
    {"0.10", "54.8", "59.2", "59.2", "62.4", "138", "136"},
    {"0.12", "38.1", "41.1", "41.1", "43.6", "95.7", "94.7"},
    {"0.15", "24.3", "26.3", "26.3", "27.7", "61.1", "60.5"},
    {"0.18", "16.9", "18.0", "18.0", "19.0", "43.0", "42.1"},
    {"0.20", "13.7", "14.8", "14.8", "15.6", "35.3", "34.1"},
    {"0.22", "11.3", "-", "12.1", "12.9", "29.2", "28.2"},
    {"0.25", "8.76", "9.5", "9.5", "9.98", "22.6", "21.8"},
    {"0.28", "-", "-", "7.55", "7.96", "18.0", "17.4"},
    {"0.30", "6.06", "6.6", "6.6", "6.93", "15.3", "15.2"},
    {"0.32", "-", "-", "-", "-", "13.8", "13.3"},
    {"0.35", "4.47", "4.83", "4.83", "5.09", "11.3", "11.1"},
    {"0.38", "3.81", "-", "4.10", "4.32", "-", "-"},
    {"0.40", "3.42", "3.70", "3.70", "3.90", "8.59", "8.52"},
    {"0.45", "2.71", "2.92", "2.92", "3.09", "6.98", "6.73"},
    {"0.5", "2.20", "2.37", "2.37", "2.50", "5.66", "5.45"},
    {"0.55", "1.82", "1.96", "1.96", "2.06", "-", "-"},
    {"0.6", "1.52", "1.65", "1.65", "1.73", "4.07", "3.82"},
    {"0.65", "1.36", "1.40", "1.40", "1.49", "-", "-"},
    {"0.7", "1.12", "1.21", "1.21", "1.27", "2.91", "2.84"},
    {"0.75", "0.975", "-", "1.05", "1.12", "-", "-"},
    {"0.8", "0.854", "0.925", "0.925", "0.975", "2.23", "2.17"},
    {"0.85", "-", "-", "0.820", "0.864", "-", "-"},
    {"0.9", "0.675", "0.731", "0.731", "0.770", "1.76", "1.72"},
    {"1.0", "0.548", "0.592", "0.592", "0.624", "1.42", "1.39"},
};
// The array takes its size from its initialiser, so a lost line would otherwise go unnoticed in a
// table this long.
static_assert(std::size(kS1mpwsRows) == 33);

}  // namespace

const FormDef& S1mpwsForm() {
  return S1mpwsTable();
}

std::unique_ptr<FormHandler> CreateS1mpws(Application& app, Form& form) {
  // All 33 lines are padded when the window is created, not when it is drawn. With 11 rows for the
  // list they do not fit at once, so the user has to scroll, and the list is where Esc closes the
  // window.
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kS1mpwsRows, kS1mpwsWidths),
                                            FixedTableWindow::Esc::kCloses);
}

}  // namespace kv
