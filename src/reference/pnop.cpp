// Breakdown voltage of enamelled winding wires, by copper diameter and brand.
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
const FormDef& PnopTable() {
  static const FormDef table{
      .name = "P_N_O_P",
      .title = "Пробивное напряжение обмоточных проводов",
      .top = 1,
      .left = 8,
      .height = 20,
      .width = 61,
      .controls =
          {
              {0, K::kFrame, "Frame1", -1, "", 0, 0, 15, 59, ""},
              {1, K::kList, "List1", -1, "Frame1", 3, 0, 10, 57, ""},
              {2, K::kLabel, "Label1", 0, "Frame1", 0, 2, 1, 10, "Диаметр"},
              {3, K::kLabel, "Label1", 1, "Frame1", 1, 2, 1, 10, "по меди"},
              {4, K::kLabel, "Label1", 2, "Frame1", 2, 2, 1, 10, "мм"},
              {5, K::kLabel, "Label1", 3, "Frame1", 0, 22, 1, 23, "Пробивное напряжение, В"},
              {6, K::kLabel, "Label1", 4, "Frame1", 2, 13, 1, 6, "ПЭЛ"},
              {7, K::kLabel, "Label1", 5, "Frame1", 2, 20, 1, 6, "ПЭЛУ"},
              {8, K::kLabel, "Label1", 6, "Frame1", 2, 27, 1, 6, "ПЭВ-1"},
              {9, K::kLabel, "Label1", 7, "Frame1", 2, 34, 1, 7, "ПЭВ-2"},
              {10, K::kLabel, "Label1", 8, "Frame1", 2, 42, 1, 6, "ПЭЛР-1"},
              {11, K::kLabel, "Label1", 9, "Frame1", 2, 49, 1, 6, "ПЭЛР-2"},
              {12, K::kButton, "Command1", -1, "", 15, 21, 3, 17, "Выход"},
              {13, K::kLabel, "Label1", 10, "Frame1", 1, 12, 1, 45,
               "┌──────────────────────────────────────────┐"},
          },
  };
  return table;
}

constexpr std::array kPnopWidths{11, 7, 7, 7, 7, 7, 7};

using Row = std::array<std::string_view, 7>;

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
  return std::make_unique<FixedTableWindow>(app, form, TableItems(kPnopRows, kPnopWidths),
                                            FixedTableWindow::Esc::kCloses);
}

}  // namespace kv
