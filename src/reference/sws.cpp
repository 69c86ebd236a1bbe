// High-resistance alloys: resistivity, temperature coefficient, working and melting temperatures, density.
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

// The list is declared between the captions, but its place on the screen comes from its
// coordinates: row 3, below the three caption rows. Its 10 rows and the captions make 13, two less
// than the frame's height of 15, and the button starts right below at row 15.
constexpr auto kSwsControls = Controls({
    Frame(Frame1()).At(0, 0).Size(15, 71),
    Label(Label1(0)).In(Frame1()).At(0, 2).Size(1, 6).Text("Сплавы"),
    List(List1()).In(Frame1()).At(3, 0).Size(10, 69),
    Label(Label1(1)).In(Frame1()).At(0, 14).Size(1, 10).Text("Удел.сопр."),
    Label(Label1(2)).In(Frame1()).At(1, 14).Size(1, 8).Text("при 20 C"),
    Label(Label1(3)).In(Frame1()).At(2, 14).Size(1, 8).Text("Ом*мм¤/м"),
    Label(Label1(4)).In(Frame1()).At(0, 25).Size(1, 12).Text("Темпер.коэф."),
    Label(Label1(5)).In(Frame1()).At(1, 25).Size(1, 12).Text("сопротивлен."),
    Label(Label1(6)).In(Frame1()).At(2, 25).Size(1, 12).Text("0-100 C 1/гр"),
    Label(Label1(7)).In(Frame1()).At(0, 38).Size(1, 10).Text("Макс.рабоч"),
    Label(Label1(8)).In(Frame1()).At(1, 38).Size(1, 9).Text("температ."),
    Label(Label1(9)).In(Frame1()).At(2, 38).Size(1, 5).Text("град."),
    Label(Label1(10)).In(Frame1()).At(0, 49).Size(1, 9).Text("Температ."),
    Label(Label1(11)).In(Frame1()).At(1, 49).Size(1, 9).Text("плавления"),
    Label(Label1(12)).In(Frame1()).At(2, 49).Size(1, 5).Text("град."),
    Label(Label1(13)).In(Frame1()).At(0, 59).Size(1, 9).Text("Плотность"),
    Label(Label1(14)).In(Frame1()).At(2, 59).Size(1, 9).Text("Г/см.куб."),
    Button(Command1()).At(15, 26).Size(3, 19).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& SwsTable() {
  static const FormDef table{
      .name = "S_W_S",
      .title = "Основные свойства сплавов высокого сопротивления",
      .top = 1,
      .left = 2,
      .height = 20,
      .width = 73,
      .controls = kSwsControls,
  };
  // Callers share this object, so its address does not change between openings.
  return table;
}

// Cells begin at columns 0, 12, 23, 36, 47 and 57, with the captions two columns to the right of
// each. The third column is the widest number column at 13, since its caption takes 12 characters.
// The sum of 67 leaves two of the list's 69 columns free.
constexpr std::array kSwsWidths{12, 11, 13, 11, 10, 10};

using Row = std::array<std::string_view, 6>;

// The sign of the temperature coefficient belongs to the text of the cell and takes one of its
// characters. The dash in the last two columns stands where no figure is given.
constexpr Row kSwsRows[] = {
    {"Никелин", "0.39-0.45", "+0.00002", "150", "-", "-"},
    {"Константан", "0.44-0.52", "ё0.000005", "500", "1270", "8.9"},
    {"Нихром", "1.0-1.1", "+0.00015", "900", "1400", "8.2"},
    {"Нейзильбер", "0.28-0.35", "+0.00030", "150", "1000", "8.4"},
    {"Манганин", "0.4-0.5", "+0.00005", "100", "1200", "8.4"},
    {"Реотан", "0.45-0.52", "+0.0004", "150", "-", "-"},
    {"Фехраль", "1.1-1.3", "+0.0001", "900", "1460", "7.2"},
    {"Хромаль", "1.45", "+0.00005", "1000", "1500", "7.1"},
};
// Has to be changed together with the rows; a mismatch is a compile error.
static_assert(std::size(kSwsRows) == 8);

}  // namespace

const FormDef& SwsForm() {
  return SwsTable();
}

std::unique_ptr<FormHandler> CreateSws(Application& app, Form& form) {
  // Rows and widths are constants of this file, but the window gets its own vector of finished
  // strings and does not refer back to them.
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kSwsRows, kSwsWidths),
                                            FixedTableWindow::Esc::kCloses);
}

}  // namespace kv
