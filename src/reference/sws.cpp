// High-resistance alloys: resistivity, temperature coefficient, working and melting temperatures, density.
#include <array>
#include <iterator>
#include <string_view>

#include "reference/table_items.h"
#include "reference/table_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& SwsTable() {
  static const FormDef table{
      .name = "S_W_S",
      .title = "Основные свойства сплавов высокого сопротивления",
      .top = 1,
      .left = 2,
      .height = 20,
      .width = 73,
      .controls =
          {
              {0, K::kFrame, "Frame1", -1, "", 0, 0, 15, 71, ""},
              {1, K::kLabel, "Label1", 0, "Frame1", 0, 2, 1, 6, "Сплавы"},
              {2, K::kList, "List1", -1, "Frame1", 3, 0, 10, 69, ""},
              {3, K::kLabel, "Label1", 1, "Frame1", 0, 14, 1, 10, "Удел.сопр."},
              {4, K::kLabel, "Label1", 2, "Frame1", 1, 14, 1, 8, "при 20 C"},
              {5, K::kLabel, "Label1", 3, "Frame1", 2, 14, 1, 8, "Ом*мм¤/м"},
              {6, K::kLabel, "Label1", 4, "Frame1", 0, 25, 1, 12, "Темпер.коэф."},
              {7, K::kLabel, "Label1", 5, "Frame1", 1, 25, 1, 12, "сопротивлен."},
              {8, K::kLabel, "Label1", 6, "Frame1", 2, 25, 1, 12, "0-100 C 1/гр"},
              {9, K::kLabel, "Label1", 7, "Frame1", 0, 38, 1, 10, "Макс.рабоч"},
              {10, K::kLabel, "Label1", 8, "Frame1", 1, 38, 1, 9, "температ."},
              {11, K::kLabel, "Label1", 9, "Frame1", 2, 38, 1, 5, "град."},
              {12, K::kLabel, "Label1", 10, "Frame1", 0, 49, 1, 9, "Температ."},
              {13, K::kLabel, "Label1", 11, "Frame1", 1, 49, 1, 9, "плавления"},
              {14, K::kLabel, "Label1", 12, "Frame1", 2, 49, 1, 5, "град."},
              {15, K::kLabel, "Label1", 13, "Frame1", 0, 59, 1, 9, "Плотность"},
              {16, K::kLabel, "Label1", 14, "Frame1", 2, 59, 1, 9, "Г/см.куб."},
              {17, K::kButton, "Command1", -1, "", 15, 26, 3, 19, "Выход"},
          },
  };
  return table;
}

constexpr std::array kSwsWidths{12, 11, 13, 11, 10, 10};

using Row = std::array<std::string_view, 6>;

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
static_assert(std::size(kSwsRows) == 8);

}  // namespace

const FormDef& SwsForm() {
  return SwsTable();
}

std::unique_ptr<FormHandler> CreateSws(Application& app, Form& form) {
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kSwsRows, kSwsWidths),
                                            FixedTableWindow::Esc::kCloses);
}

}  // namespace kv
