// The preferred-value series E3, E6, E12 and E24 within one decade: a card that only shows its captions.
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kRjadyControls = Controls({
    Button(Command1()).At(15, 1).Size(3, 72).Text("Выход"),
    Frame(Frame1(0)).At(1, 1).Size(3, 62).Text("Е3"),
    Frame(Frame1(1)).At(7, 1).Size(3, 62).Text("Е12"),
    Label(Label1(2)).In(Frame1(1)).At(0, 1).Size(1, 58).Text(
        "1.0  1.2  1.5  1.8  2.2  2.7  3.3  3.9  4.7  5.6  6.8  8.2"),
    Label(Label1(0)).In(Frame1(0)).At(0, 1).Size(1, 58).Text("1.0                 2.2                 4.7"),
    Frame(Frame1(2)).At(4, 1).Size(3, 62).Text("Е6"),
    // The E6 values stand under E3 and E12; the caption keeps its five trailing blanks.
    Label(Label1(1)).In(Frame1(2)).At(0, 1).Size(1, 58).Text(
        "1.0       1.5       2.2       3.3       4.7       6.8     "),
    Frame(Frame1(3)).At(10, 1).Size(5, 62).Text("Е24"),
    Label(Label1(3)).In(Frame1(3)).At(0, 1).Size(1, 58).Text(
        "1.0  1.1  1.2  1.3  1.5  1.6  1.8  2.0  2.2  2.4  2.7  3.0"),
    Label(Label1(4)).In(Frame1(3)).At(2, 1).Size(1, 58).Text(
        "3.3  3.6  3.9  4.3  4.7  5.1  5.6  6.2  6.8  7.5  8.2  9.1"),
    Frame(ControlId{"Frame2", 0}).At(1, 63).Size(3, 10),
    Label(Label1(5)).In(ControlId{"Frame2", 0}).At(0, 1).Size(1, 6).Text("* 10^n"),
    Frame(ControlId{"Frame2", 1}).At(4, 63).Size(3, 10),
    Label(Label1(6)).In(ControlId{"Frame2", 1}).At(0, 1).Size(1, 6).Text("* 10^n"),
    Frame(ControlId{"Frame2", 2}).At(7, 63).Size(3, 10),
    Label(Label1(7)).In(ControlId{"Frame2", 2}).At(0, 1).Size(1, 6).Text("* 10^n"),
    Frame(ControlId{"Frame2", 3}).At(10, 63).Size(5, 10),
    Label(Label1(8)).In(ControlId{"Frame2", 3}).At(1, 1).Size(1, 6).Text("* 10^n"),
});

// Built when the window first opens, not at start-up.
const FormDef& RjadyTable() {
  static const FormDef table{
      .name = "R_J_A_D_Y",
      .title = "Ряды Е3-:-Е24 номиналов радиоэлементов",
      .top = 1,
      .left = 1,
      .height = 20,
      .width = 76,
      .controls = kRjadyControls,
  };
  return table;
}

const CalculatorTraits kTraits{};

// The exit button is the only control that takes the focus, so Enter always closes the card.
class Rjady : public CalculatorWindow {
 public:
  Rjady(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}
};

}  // namespace

KV_DEFINE_WINDOW(Rjady, RjadyTable(), Rjady)

}  // namespace kv
