// Conductor materials: resistivity, temperature coefficient, melting point and density.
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
const FormDef& OspTable() {
  static const FormDef table{
      .name = "O_S_P",
      .title = "Основные свойства проводников",
      .top = 0,
      .left = 3,
      .height = 21,
      .width = 72,
      .controls =
          {
              {0, K::kList, "List1", -1, "Frame1", 3, 0, 11, 66, ""},
              {1, K::kButton, "Command1", -1, "", 16, 24, 3, 21, "Выход"},
              {2, K::kFrame, "Frame1", -1, "", 0, 1, 16, 68, ""},
              {3, K::kLabel, "Label1", 0, "Frame1", 0, 2, 1, 8, "Материал"},
              {4, K::kLabel, "Label1", 1, "Frame1", 0, 21, 1, 10, "Удел.сопр."},
              {5, K::kLabel, "Label1", 2, "Frame1", 1, 21, 1, 8, "при 20 C"},
              {6, K::kLabel, "Label1", 3, "Frame1", 2, 21, 1, 8, "Ом*мм¤/м"},
              {7, K::kLabel, "Label1", 4, "Frame1", 0, 32, 1, 10, "Темп.коэф."},
              {8, K::kLabel, "Label1", 5, "Frame1", 1, 32, 1, 9, "сопротив."},
              {9, K::kLabel, "Label1", 6, "Frame1", 2, 32, 1, 7, "1/град."},
              {10, K::kLabel, "Label1", 7, "Frame1", 0, 43, 1, 11, "Температура"},
              {11, K::kLabel, "Label1", 8, "Frame1", 1, 43, 1, 9, "плавления"},
              {12, K::kLabel, "Label1", 9, "Frame1", 2, 43, 1, 5, "град."},
              {13, K::kLabel, "Label1", 10, "Frame1", 0, 55, 1, 9, "Плотность"},
              {14, K::kLabel, "Label1", 11, "Frame1", 2, 55, 1, 9, "Г/см.куб."},
          },
  };
  return table;
}

constexpr std::array kOspWidths{19, 11, 11, 12, 10};

using Row = std::array<std::string_view, 5>;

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
