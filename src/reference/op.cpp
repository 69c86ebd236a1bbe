// The winding-wire table: for the brand chosen with the buttons on the left, every diameter of the brand
// with its diameter over insulation, cross-section, permissible current, resistance and weight.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/utf8.h"
#include "reference/wires.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "shell/wait_window.h"
#include "toolkit/desktop.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kOpControls = Controls({
    Frame(Frame1()).At(2, 1).Size(9, 13),
    Option(Option1(0)).In(Frame1()).At(0, 1).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(1)).In(Frame1()).At(1, 1).Size(1, 3).Text("Option1"),
    Option(Option1(2)).In(Frame1()).At(2, 1).Size(1, 3).Text("Option1"),
    Option(Option1(3)).In(Frame1()).At(3, 1).Size(1, 3).Text("Option1"),
    Option(Option1(4)).In(Frame1()).At(4, 1).Size(1, 3).Text("Option1"),
    Option(Option1(5)).In(Frame1()).At(5, 1).Size(1, 3).Text("Option1"),
    Option(Option1(6)).In(Frame1()).At(6, 1).Size(1, 3).Text("Option1"),
    List(List1()).At(2, 15).Size(15, 49),
    Button(Command1()).At(12, 1).Size(3, 13).Text("Выход"),
    Label(Label1()).In(Frame1()).At(0, 5).Size(1, 3).Text("ПЭЛ"),
    Label(ControlId{"Label2"}).In(Frame1()).At(1, 5).Size(1, 5).Text("ПЭЛШО"),
    Label(ControlId{"Label3"}).In(Frame1()).At(2, 5).Size(1, 5).Text("ПЭВ-1"),
    Label(ControlId{"Label4"}).In(Frame1()).At(3, 5).Size(1, 5).Text("ПЭВ-2"),
    Label(ControlId{"Label5"}).In(Frame1()).At(4, 5).Size(1, 5).Text("ПЭЛБО"),
    Label(ControlId{"Label6"}).In(Frame1()).At(5, 5).Size(1, 3).Text("ПБО"),
    Label(ControlId{"Label7"}).In(Frame1()).At(6, 5).Size(1, 3).Text("ПБД"),
    Label(ControlId{"Label8"}).At(1, 1).Size(1, 13).Text("Марка провода"),
    Label(ControlId{"Label9"}).At(0, 17).Size(1, 5).Text("Диам."),
    Label(ControlId{"Label10"}).At(0, 31).Size(1, 7).Text("Сечение"),
    Label(ControlId{"Label11"}).At(0, 39).Size(1, 7).Text("Доп.ток"),
    Label(ControlId{"Label12"}).At(0, 55).Size(1, 7).Text("Вес100м"),
    Label(ControlId{"Label13"}).At(0, 23).Size(1, 7).Text("Д.с из."),
    Label(ControlId{"Label14"}).At(1, 20).Size(1, 2).Text("мм"),
    Label(ControlId{"Label15"}).At(1, 28).Size(1, 2).Text("мм"),
    Label(ControlId{"Label16"}).At(1, 35).Size(1, 3).Text("мм¤"),
    Label(ControlId{"Label17"}).At(1, 45).Size(1, 1).Text("А"),
    Label(ControlId{"Label18"}).At(1, 61).Size(1, 1).Text("г"),
    Label(ControlId{"Label19"}).At(0, 47).Size(1, 7).Text("Сопр.1м"),
    Label(ControlId{"Label20"}).At(1, 52).Size(1, 2).Text("Ом"),
});

// Built when the window first opens, not at start-up.
const FormDef& OpTable() {
  static const FormDef table{
      .name = "O_P",
      .title = "Обмоточные провода",
      .top = 1,
      .left = 5,
      .height = 19,
      .width = 67,
      .controls = kOpControls,
  };
  return table;
}

struct OpState {
  int16_t Brand = 0;  // the brand the list shows
};

// One option button for each brand, Option1(brand).
constexpr std::array kBrandOptions{Option1(0), Option1(1), Option1(2), Option1(3),
                                   Option1(4), Option1(5), Option1(6)};
static_assert(kBrandOptions.size() == kWireBrandCount);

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
  Op(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits), brand_(form, kBrandOptions), list_(form.Get(List1())) {}

  void Load() override {
    WaitWindow wait(app().desktop(), WaitWindow::Kind::kTableRefill);
    state().Brand = 0;
    Fill();
  }

  void GotFocus(Control& c) override {
    const std::optional<int> brand = brand_.Which(c);
    if (!brand || *brand == state().Brand) return;
    WaitWindow wait(app().desktop(), WaitWindow::Kind::kTableRefill);
    while (list_.ListCount() > 0) list_.RemoveItem(0);
    state().Brand = static_cast<int16_t>(*brand);
    Fill();
    list_.SetFocus();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (&c != &list_ && !brand_.Which(c)) return;
    if (code == key::kF1) Help();
    if (code == key::kEsc) Close();
  }

 private:
  // Adds the wires of the brand shown to the end of the list.
  void Fill() const {
    const int brand = state().Brand;
    const WireBrand& b = WireBrands[static_cast<size_t>(brand)];
    for (Fixed4 d : BrandDiameters(brand)) list_.AddItem(WireItem(WireQuantities(b, d)));
  }

  const Bound<int, kBrandOptions.size()> brand_;
  Control& list_;  // the wires of the brand
};

}  // namespace

KV_DEFINE_WINDOW(Op, OpTable(), Op)

}  // namespace kv
