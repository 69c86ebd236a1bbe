// Phase-shift oscillators with a three-section RC ladder: type I (series capacitors, resistors to
// ground) and type II (series resistors, capacitors to ground). Both frequencies from R and C, or R and
// the other frequency from C and one frequency; both circuits can be shown with the values and printed.
#include <array>
#include <cstdint>
#include <optional>

#include "base/numbers.h"
#include "networks/dbase.h"
#include "networks/gsfs_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kGsfsControls = Controls({
    Label(Label1(0)).At(1, 1).Size(1, 34).Text("Номинал R фазосдвигающей цепочки :"),
    Label(Label1(1)).At(3, 1).Size(1, 34).Text("Номинал C фазосдвигающей цепочки :"),
    Label(Label1(2)).At(5, 6).Size(1, 29).Text("Частота колебаний в I схеме :"),
    Label(Label1(3)).At(7, 4).Size(1, 31).Text("Частота колебаний во II схеме :"),
    TextBox(Text1(0)).At(1, 36).Size(1, 17),
    TextBox(Text1(1)).At(3, 36).Size(1, 17),
    TextBox(Text1(2)).At(5, 36).Size(1, 17),
    TextBox(Text1(3)).At(7, 36).Size(1, 17),
    Label(Label1(4)).At(1, 54).Size(1, 3).Text("Ом"),
    Label(Label1(5)).At(3, 54).Size(1, 3).Text("пФ"),
    Label(Label1(6)).At(5, 54).Size(1, 3).Text("Гц"),
    Label(Label1(7)).At(7, 54).Size(1, 3).Text("Гц"),
    Button(Command1(0)).At(9, 0).Size(3, 20).Text("Посмотреть схему"),
    Button(Command1(1)).At(9, 20).Size(3, 20).Text("Отпечатать схему"),
    Button(Command1(2)).At(9, 40).Size(3, 17).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& GsfsTable() {
  static const FormDef table{
      .name = "G_S_F_S",
      .title = "Генераторы с фазовым сдвигом",
      .top = 3,
      .left = 9,
      .height = 14,
      .width = 59,
      .controls = kGsfsControls,
  };
  return table;
}

// R, C, and the frequencies of the two circuits.
enum class Field { kR, kC, kF1, kF2 };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};
// Show the circuits, print them, close.
enum class Command { kShow, kPrint, kExit };
constexpr std::array kCommands{Command1(0), Command1(1), Command1(2)};

// Kept for the whole run.
struct GsfsState {
  int16_t LastField = 0;
  double R = 0;   // Ω
  double C = 0;   // F
  double F1 = 0;  // Hz, type I
  double F2 = 0;  // Hz, type II
  int16_t PrintFlag = 0;
};

constexpr std::string_view kHelpLines[] = {"   Программа предназначена для прямых и обратных расчетов частот",
                                           "и номиналов элементов фазосдвигающих цепей  двух схем  автогене-",
                                           "раторов. В качестве  усилителя  может  быть  использована  любая",
                                           "схема обеспечивающая усиление напряжения более 29 раз, и имеющая",
                                           "входное сопротивление намного больше, а выходное намного меньше,",
                                           "номиналов элементов фазосдвигающей цепи."};
// Command1(0) shows the circuits, Command1(1) prints them, Command1(2) closes.
const CalculatorTraits kTraits{.exit = {.index = 2}, .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.esc_closes = true, .f1_help = true};

class Gsfs : public CalculatorWindowWith<GsfsState> {
 public:
  Gsfs(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits), text_(form, kFields), command_(form, kCommands) {}

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (auto command = command_.Which(c); command && *command != Command::kExit) Press(*command, false);
  }

  // Esc on any of the buttons closes the window too.
  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    const std::optional<Command> command = command_.Which(c);
    if (!command) return;
    if (code == key::kEsc) {
      Close();
    } else if (code == key::kEnter) {
      Press(*command, true);
    }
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
  // Shows the circuits, printed after Command1(1); a key on that button reminds of the printer first.
  void Press(Command command, bool by_key) {
    Calculate();
    const bool print = command == Command::kPrint;
    state().PrintFlag = print ? -1 : 0;
    if (print && by_key)
      MsgBox("Включите принтер, заправьте бумагу, нажмите 'ON LINE' на принтере.", BoxType::kOk,
             "Напоминание");
    try {
      DrawOscillators(app(), state().R, state().C, state().F1, state().F2, state().PrintFlag);
    } catch (const RunError& e) {
      ReportError(e);
    }
  }

  // Shows a result; when it has no text the result computed from it is emptied too.
  bool Shown(Field field, double x, Field dependent) {
    if (ShowFixed4(text_[field], x)) return true;
    text_[dependent].SetText("");
    return false;
  }

  void Calculate() {
    GsfsState& st = state();
    try {
      st.R = NumberIn(text_[Field::kR]);
      st.C = static_cast<double>(NumberIn(text_[Field::kC]) / Extended(1000000000000.0));
      const Field last = static_cast<Field>(st.LastField);
      if (last < Field::kF1) {
        if (st.R > 0 && st.C > 0) {
          st.F1 = gsfs::TypeOne(st.C, st.R);
          if (!Shown(Field::kF1, st.F1, Field::kF2)) return;
          st.F2 = gsfs::TypeTwo(st.C, st.R);
          ShowFixed4(text_[Field::kF2], st.F2);
        }
      } else {
        // A typed frequency of one type gives R, and R the frequency of the other type.
        const bool type_one = last == Field::kF1;
        const Field other = type_one ? Field::kF2 : Field::kF1;
        const double f = NumberIn(text_[last]);
        if (st.C > 0 && f > 0) {
          (type_one ? st.F1 : st.F2) = f;
          st.R = type_one ? gsfs::TypeOne(st.C, f) : gsfs::TypeTwo(st.C, f);
          if (!Shown(Field::kR, st.R, other)) return;
          double& other_f = type_one ? st.F2 : st.F1;
          other_f = type_one ? gsfs::TypeTwo(st.C, st.R) : gsfs::TypeOne(st.C, st.R);
          ShowFixed4(text_[other], other_f);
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

KV_DEFINE_WINDOW(Gsfs, GsfsTable(), Gsfs)

}  // namespace kv
