// Conductor materials: resistivity, temperature coefficient, melting point and density.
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

// The frame is two rows and two columns larger than what it holds: 3 caption rows and 11 list rows
// make 14 of its 16, and the list's 66 columns fit in its 68. The button starts at row 16,
// directly below the frame (row 0 plus height 16), so a taller list also needs a taller frame and
// a lower button.
constexpr auto kOspControls = Controls({
    List(List1()).In(Frame1()).At(3, 0).Size(11, 66),
    Button(Command1()).At(16, 24).Size(3, 21).Text("Выход"),
    Frame(Frame1()).At(0, 1).Size(16, 68),
    Label(Label1(0)).In(Frame1()).At(0, 2).Size(1, 8).Text("Материал"),
    Label(Label1(1)).In(Frame1()).At(0, 21).Size(1, 10).Text("Удел.сопр."),
    Label(Label1(2)).In(Frame1()).At(1, 21).Size(1, 8).Text("при 20 C"),
    Label(Label1(3)).In(Frame1()).At(2, 21).Size(1, 8).Text("Ом*мм¤/м"),
    Label(Label1(4)).In(Frame1()).At(0, 32).Size(1, 10).Text("Темп.коэф."),
    Label(Label1(5)).In(Frame1()).At(1, 32).Size(1, 9).Text("сопротив."),
    Label(Label1(6)).In(Frame1()).At(2, 32).Size(1, 7).Text("1/град."),
    Label(Label1(7)).In(Frame1()).At(0, 43).Size(1, 11).Text("Температура"),
    Label(Label1(8)).In(Frame1()).At(1, 43).Size(1, 9).Text("плавления"),
    Label(Label1(9)).In(Frame1()).At(2, 43).Size(1, 5).Text("град."),
    Label(Label1(10)).In(Frame1()).At(0, 55).Size(1, 9).Text("Плотность"),
    Label(Label1(11)).In(Frame1()).At(2, 55).Size(1, 9).Text("Г/см.куб."),
});

// Built when the window first opens, not at start-up.
const FormDef& OspTable() {
  static const FormDef table{
      .name = "O_S_P",
      .title = "Основные свойства проводников",
      .top = 0,
      .left = 3,
      .height = 21,
      .width = 72,
      .controls = kOspControls,
  };
  // The reference stays valid for the rest of the program, since the table is a function-local
  // static that each call shares.
  return table;
}

// Column starts follow by adding up: 0, 19, 30, 41 and 53. The captions above stand two columns
// further right, at 2, 21, 32, 43 and 55, so a changed width has to move the captions of the
// columns after it. The longest material name has 18 characters, which leaves one blank before the
// resistivity.
constexpr std::array kOspWidths{19, 11, 11, 12, 10};

using Row = std::array<std::string_view, 5>;

// The cells are text that is shown as written, so a range such as 0.03-0.06 and a lone dash for an
// absent value need no special case. A row with fewer than five cells still compiles and leaves
// its last columns blank.
constexpr Row kOspRows[] = {
    {"Алюминий", "0.028", "0.0049", "660", "2.7"},
    {"Бронза фосфористая", "0.115", "0.004", "900", "8.8"},
    {"Золото", "0.024", "0.0037", "1060", "19.3"},
    {"Латунь", "0.03-0.06", "0.002", "900", "8.5"},
    {"Медь электротехн.", "0.0175", "0.004", "1080", "8.9"},
    {"Никель", "0.07", "0.006", "1450", "8.8"},
    {"Олово", "0.115", "0.0042", "230", "7.3"},
    {"Платина", "0.1", "0.003", "1770", "21.3"},
    {"Ртуть", "0.958", "0.0009", "-39", "13.6"},
    {"Свинец", "0.21", "0.004", "330", "11.4"},
    {"Серебро", "0.016", "0.0038", "960", "10.5"},
    {"Сталь", "0.098", "0.0062", "1520", "7.8"},
    {"Тантал", "0.155", "0.0031", "2900", "16.6"},
    {"Уголь", "0.33-1.85", "0.0006", "-", "-"},
    {"Хром", "0.027", "-", "-", "6.6"},
    {"Цинк", "0.059", "0.0035", "420", "7.0"},
};
// Stops the build when a row is added or lost without the count being changed too.
static_assert(std::size(kOspRows) == 16);

}  // namespace

const FormDef& OspForm() {
  return OspTable();
}

std::unique_ptr<FormHandler> CreateOsp(Application& app, Form& form) {
  // Esc in this list does nothing; the exit button closes the window.
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kOspRows, kOspWidths),
                                            FixedTableWindow::Esc::kIgnored);
}

}  // namespace kv
