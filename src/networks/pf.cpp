// Simple phase shifters: a bridge of two equal resistors with an Rf-Cf arm, or a centre-tapped winding
// with one. The phase shift from the frequency, Rf and Cf, or Rf from a wanted shift; both circuits can
// be shown with the values and printed.
#include <array>
#include <cstdint>
#include <optional>

#include "base/numbers.h"
#include "networks/dbase.h"
#include "networks/pf_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kPfControls = Controls({
    Label(Label1(0)).At(3, 4).Size(1, 27).Text("Резистор фазовращателя Rf :"),
    Label(Label1(1)).At(5, 1).Size(1, 30).Text("Конденсатор фазовращателя Cf :"),
    Label(Label1(2)).At(7, 14).Size(1, 17).Text("Фазовый сдвиг F :"),
    TextBox(Text1(0)).At(1, 32).Size(1, 14),
    TextBox(Text1(1)).At(3, 32).Size(1, 14),
    TextBox(Text1(2)).At(5, 32).Size(1, 14),
    TextBox(Text1(3)).At(7, 32).Size(1, 14),
    Label(Label1(3)).At(3, 47).Size(1, 3).Text("Ом"),
    Label(Label1(4)).At(5, 47).Size(1, 3).Text("мкФ"),
    Label(Label1(5)).At(7, 47).Size(1, 5).Text("град."),
    Button(Command1(0)).At(9, 0).Size(3, 18).Text("Показать схему"),
    Button(Command1(1)).At(9, 18).Size(3, 18).Text("Схему на принтер"),
    Button(Command1(2)).At(9, 36).Size(3, 17).Text("Выход"),
    Label(Label1(6)).At(1, 2).Size(1, 29).Text("Частота входного сигнала U1 :"),
    Label(Label1(7)).At(1, 47).Size(1, 3).Text("Гц"),
});

// Built when the window first opens, not at start-up.
const FormDef& PfTable() {
  static const FormDef table{
      .name = "P_F",
      .title = "Простейшие фазовращатели",
      .top = 3,
      .left = 13,
      .height = 14,
      .width = 55,
      .controls = kPfControls,
  };
  return table;
}

// The input frequency, Rf, Cf and the phase shift.
enum class Field { kFrequency, kRf, kCf, kPhase };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};
// Show the circuits, print them, close.
enum class Command { kShow, kPrint, kExit };
constexpr std::array kCommands{Command1(0), Command1(1), Command1(2)};

// Kept for the whole run.
struct PfState {
  int16_t LastField = 0;
  double F = 0;   // Hz
  double Rf = 0;  // Ω
  double Cf = 0;  // F
  double Fi = 0;  // radians
  int16_t PrintFlag = 0;
};

constexpr std::string_view kHelpLines[] = {"        Номинал резисторов R не влияет на фазовый сдвиг и может",
                                           "быть любым при условии, что внутреннее сопротивление  источника",
                                           "сигнала намного меньше,а сопротивление нагрузки намного больше,",
                                           "чем сопротивления элементов, входяших в схему фазовращателя."};
// Command1(0) shows the circuits, Command1(1) prints them, Command1(2) closes.
const CalculatorTraits kTraits{.exit = {.index = 2}, .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

class Pf : public CalculatorWindowWith<PfState> {
 public:
  Pf(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits), text_(form, kFields), command_(form, kCommands) {}

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (auto command = command_.Which(c); command && *command != Command::kExit) Press(*command);
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    const std::optional<Command> command = command_.Which(c);
    if (command && *command != Command::kExit && code == key::kEnter) Press(*command);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    state().LastField = static_cast<int16_t>(*field);
    FieldKeys(text_, *field, code, kFieldKeys);
    Calculate();
  }

 private:
  // Shows the circuits, printed after Command1(1).
  void Press(Command command) {
    Calculate();
    state().PrintFlag = command == Command::kPrint ? -1 : 0;
    try {
      DrawPhaseShifters(app(), state().F, state().Rf, state().Cf, state().Fi, state().PrintFlag);
    } catch (const RunError& e) {
      ReportError(e);
    }
  }

  void Calculate() {
    PfState& st = state();
    try {
      if (static_cast<Field>(st.LastField) != Field::kPhase) {
        const double f = NumberIn(text_[Field::kFrequency]);
        const double rf = NumberIn(text_[Field::kRf]);
        const double cf = static_cast<double>(NumberIn(text_[Field::kCf]) / Extended(1000000.0));
        st.F = f;
        st.Rf = rf;
        st.Cf = cf;
        if (Extended(st.F) * st.Rf * st.Cf > 0) {
          st.Fi = pf::PhaseShift(st.F, st.Rf, st.Cf);
          ShowFixed4(text_[Field::kPhase], pf::Degrees(st.Fi));
        }
        return;
      }
      const double phase = NumberIn(text_[Field::kPhase]);
      const Fixed4 d = Fixed4::FromDouble(phase);
      if (d == Fixed4()) {
        // No shift: an open Rf. The shift drawn is the one typed.
        st.Rf = 999999999999;
        st.Fi = 0;
        text_[Field::kRf].SetText("бесконечность");
      } else if (d > Fixed4::FromInt(180)) {
        st.Fi = 0;
        text_[Field::kPhase].SetText("");
        Error("Данные фазовращатели не обеспечат сдвиг больше 180 градусов!");
      } else {
        st.Fi = pf::Radians(phase);
        if (const std::optional<double> rf = pf::Resistance(st.Fi, st.F, st.Cf)) {
          st.Rf = *rf;
          ShowFixed4(text_[Field::kRf], st.Rf);
        }
      }
    } catch (const RunError& e) {
      ReportError(e);
    }
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Command, kCommands.size()> command_;
};

}  // namespace

KV_DEFINE_WINDOW(Pf, PfTable(), Pf)

}  // namespace kv
