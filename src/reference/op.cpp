// The winding-wire table: for the brand chosen with the buttons on the left, every diameter of the brand
// with its diameter over insulation, cross-section, permissible current, resistance and weight.
#include <cstdint>
#include <memory>
#include <string>

#include "base/numbers.h"
#include "base/utf8.h"
#include "reference/wires.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "shell/wait_window.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& OpTable() {
  static const FormDef table{
      .name = "O_P",
      .title = "Обмоточные провода",
      .top = 1,
      .left = 5,
      .height = 19,
      .width = 67,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", -1, "", 2, 1, 9, 13, ""},
              {1, K::kOption, "Option1", 0, "Frame1", 0, 1, 1, 3, "Option1", 7, 0, true, true, true},
              {2, K::kOption, "Option1", 1, "Frame1", 1, 1, 1, 3, "Option1"},
              {3, K::kOption, "Option1", 2, "Frame1", 2, 1, 1, 3, "Option1"},
              {4, K::kOption, "Option1", 3, "Frame1", 3, 1, 1, 3, "Option1"},
              {5, K::kOption, "Option1", 4, "Frame1", 4, 1, 1, 3, "Option1"},
              {6, K::kOption, "Option1", 5, "Frame1", 5, 1, 1, 3, "Option1"},
              {7, K::kOption, "Option1", 6, "Frame1", 6, 1, 1, 3, "Option1"},
              {8, K::kList, "List1", -1, "", 2, 15, 15, 49, ""},
              {9, K::kButton, "Command1", -1, "", 12, 1, 3, 13, "Выход"},
              {10, K::kLabel, "Label1", -1, "Frame1", 0, 5, 1, 3, "ПЭЛ"},
              {11, K::kLabel, "Label2", -1, "Frame1", 1, 5, 1, 5, "ПЭЛШО"},
              {12, K::kLabel, "Label3", -1, "Frame1", 2, 5, 1, 5, "ПЭВ-1"},
              {13, K::kLabel, "Label4", -1, "Frame1", 3, 5, 1, 5, "ПЭВ-2"},
              {14, K::kLabel, "Label5", -1, "Frame1", 4, 5, 1, 5, "ПЭЛБО"},
              {15, K::kLabel, "Label6", -1, "Frame1", 5, 5, 1, 3, "ПБО"},
              {16, K::kLabel, "Label7", -1, "Frame1", 6, 5, 1, 3, "ПБД"},
              {17, K::kLabel, "Label8", -1, "", 1, 1, 1, 13, "Марка провода"},
              {18, K::kLabel, "Label9", -1, "", 0, 17, 1, 5, "Диам."},
              {19, K::kLabel, "Label10", -1, "", 0, 31, 1, 7, "Сечение"},
              {20, K::kLabel, "Label11", -1, "", 0, 39, 1, 7, "Доп.ток"},
              {21, K::kLabel, "Label12", -1, "", 0, 55, 1, 7, "Вес100м"},
              {22, K::kLabel, "Label13", -1, "", 0, 23, 1, 7, "Д.с из."},
              {23, K::kLabel, "Label14", -1, "", 1, 20, 1, 2, "мм"},
              {24, K::kLabel, "Label15", -1, "", 1, 28, 1, 2, "мм"},
              {25, K::kLabel, "Label16", -1, "", 1, 35, 1, 3, "мм¤"},
              {26, K::kLabel, "Label17", -1, "", 1, 45, 1, 1, "А"},
              {27, K::kLabel, "Label18", -1, "", 1, 61, 1, 1, "г"},
              {28, K::kLabel, "Label19", -1, "", 0, 47, 1, 7, "Сопр.1м"},
              {29, K::kLabel, "Label20", -1, "", 1, 52, 1, 2, "Ом"},
          },
  };
  return table;
}

struct OpState {
  int16_t Brand = 0;  // the brand the list shows
};

// A value's text with the leading blank of a value that is not negative.
std::string ValueText(Fixed4 x) {
  return WithLeadingBlank(Fixed4Text(x));
}

// One row of the table: 45 characters in six right-aligned columns.
std::string WireItem(const WireData& w) {
  std::string item = RightAligned(ValueText(w.d), 5);
  for (Fixed4 x : {w.Dins, w.S, w.I}) item += " " + RightAligned(ValueText(x), 7);
  item += " " + RightAligned(ValueText(w.R), 7);
  // The weight is cut to its first seven characters, blank included: 18.2702 shows as 18.270.
  item += " " + RightAligned(ValueText(w.W).substr(0, 7), 7);
  return item;
}

constexpr std::string_view kHelpLines[] = {"      Таблица основных данных обмоточных проводов содержит",
                                           "следующие пункты : 'Диаметр провода без изоляции','Диаметр",
                                           "провода с изоляцией', 'Сечение меди', 'Допустимая нагрузка",
                                           "при плотности тока 2 А/мм¤','Сопротивление 1м провода при'",
                                           "20град.С','Вес 100м провода с изоляцией'.",
                                           "      Все данные в таблице - приближенная экстраполяция."};
// Enter on the exit button does nothing; Space and a click close.
const CalculatorTraits kTraits{.exit = {.enter = ExitButton::Enter::kIgnored},
                               .help = {kHelpLines, "Помощь"}};

class Op : public CalculatorWindowWith<OpState> {
 public:
  Op(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Load() override {
    WaitWindow wait(app().desktop(), WaitWindow::Kind::kTableRefill);
    state().Brand = 0;
    Fill();
  }

  void GotFocus(Control& c) override {
    if (!Is(c, "Option1") || c.index() == state().Brand) return;
    WaitWindow wait(app().desktop(), WaitWindow::Kind::kTableRefill);
    Control& list = List();
    while (list.ListCount() > 0) list.RemoveItem(0);
    state().Brand = static_cast<int16_t>(c.index());
    Fill();
    list.SetFocus();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (!Is(c, "List1") && !Is(c, "Option1")) return;
    if (code == key::kF1) Help();
    if (code == key::kEsc) Close();
  }

 private:
  Control& List() const { return Ctl("List1"); }

  // Adds the wires of the brand shown to the end of the list.
  void Fill() const {
    const int brand = state().Brand;
    const WireBrand& b = WireBrands[static_cast<size_t>(brand)];
    for (Fixed4 d : BrandDiameters(brand)) List().AddItem(WireItem(WireQuantities(b, d)));
  }
};

}  // namespace

KV_DEFINE_WINDOW(Op, OpTable(), Op)

}  // namespace kv
