// Ohm's law and power: two of U, I, R and P from the other two, after every key stroke.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "base/numbers.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kZoimControls = Controls({
    Label(Label1(0)).At(1, 6).Size(1, 35).Text("Падение напряжения U на резисторе :"),
    Label(Label1(1)).At(3, 13).Size(1, 28).Text("Сила тока I через резистор :"),
    Label(Label1(2)).At(5, 14).Size(1, 27).Text("Сопротивление R резистора :"),
    Label(Label1(3)).At(7, 3).Size(1, 38).Text("Мощность P выделяющаяся на резисторе :"),
    Frame(Frame1()).At(9, 1).Size(3, 67).Text("Что искать :"),
    Option(Option1(0)).In(Frame1()).At(0, 1).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(1)).In(Frame1()).At(0, 12).Size(1, 3).Text("Option1"),
    Option(Option1(2)).In(Frame1()).At(0, 23).Size(1, 3).Text("Option1"),
    Option(Option1(3)).In(Frame1()).At(0, 34).Size(1, 3).Text("Option1"),
    Option(Option1(4)).In(Frame1()).At(0, 45).Size(1, 3).Text("Option1"),
    Option(Option1(5)).In(Frame1()).At(0, 56).Size(1, 3).Text("Option1"),
    Label(Label1(4)).In(Frame1()).At(0, 4).Size(1, 3).Text("U,I"),
    Label(Label1(5)).In(Frame1()).At(0, 15).Size(1, 3).Text("U,R"),
    Label(Label1(6)).In(Frame1()).At(0, 26).Size(1, 3).Text("U,P"),
    Label(Label1(7)).In(Frame1()).At(0, 37).Size(1, 3).Text("I,R"),
    Label(Label1(8)).In(Frame1()).At(0, 48).Size(1, 3).Text("I,P"),
    Label(Label1(9)).In(Frame1()).At(0, 59).Size(1, 3).Text("R,P"),
    TextBox(Text1(0)).At(1, 42).Size(1, 22),
    TextBox(Text1(1)).At(3, 42).Size(1, 22),
    TextBox(Text1(2)).At(5, 42).Size(1, 22),
    TextBox(Text1(3)).At(7, 42).Size(1, 22),
    Label(Label1(10)).At(1, 65).Size(1, 3).Text("В"),
    Label(Label1(11)).At(3, 65).Size(1, 3).Text("А"),
    Label(Label1(12)).At(5, 65).Size(1, 3).Text("Ом"),
    Label(Label1(13)).At(7, 65).Size(1, 3).Text("Вт"),
    Button(Command1()).At(12, 1).Size(3, 67).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& ZoimTable() {
  static const FormDef table{
      .name = "Z_O_I_M",
      .title = "Закон Ома и мощность",
      .top = 2,
      .left = 3,
      .height = 17,
      .width = 71,
      .controls = kZoimControls,
  };
  return table;
}

// The voltage, the current, the resistance and the power.
enum class Field { kU, kI, kR, kP };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};
// What to find, by the option buttons: "U,I", "U,R", "U,P", "I,R", "I,P", "R,P".
enum class Wanted { kUI, kUR, kUP, kIR, kIP, kRP };
constexpr std::array kWanted{Option1(0), Option1(1), Option1(2), Option1(3), Option1(4), Option1(5)};

// The two result fields of each option, in the order they are computed.
constexpr std::array<std::array<Field, 2>, kWanted.size()> kResults{{{Field::kU, Field::kI},
                                                                     {Field::kU, Field::kR},
                                                                     {Field::kU, Field::kP},
                                                                     {Field::kI, Field::kR},
                                                                     {Field::kI, Field::kP},
                                                                     {Field::kR, Field::kP}}};
constexpr const std::array<Field, 2>& ResultsOf(Wanted w) {
  return kResults[static_cast<size_t>(w)];
}

// What a field is for the option in force; its colour shows it.
enum class Role { kInput, kBad, kResult };

constexpr Color ColorOf(Role role) {
  switch (role) {
    case Role::kBad:
      return field_color::kBad;
    case Role::kResult:
      return field_color::kResult;
    case Role::kInput:
      break;
  }
  return field_color::kInput;
}

const CalculatorTraits kTraits{};
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextEnabled, .esc_closes = true};

class Zoim : public CalculatorWindow {
 public:
  Zoim(Application& app, Form& form)
      : CalculatorWindow(app, form, kTraits), text_(form, kFields), wanted_(form, kWanted) {}

  // The option taking the focus makes its two fields results and the other two inputs.
  void GotFocus(Control& c) override {
    const std::optional<Wanted> option = wanted_.Which(c);
    if (!option) return;
    role_.fill(Role::kInput);
    for (Field r : ResultsOf(*option)) role_[Index(r)] = Role::kResult;
    for (size_t i = 0; i < kFields.size(); ++i) {
      Control& field = text_[static_cast<Field>(i)];
      field.SetEnabled(role_[i] != Role::kResult);
      field.SetBackColor(ColorOf(role_[i]));
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (wanted_.Which(c)) {
      // Enter on an option: to the first input (the last field when the first three are results).
      if (code == key::kEnter) {
        Field first = Field::kP;
        for (Field f : {Field::kU, Field::kI, Field::kR}) {
          if (role_[Index(f)] != Role::kResult) {
            first = f;
            break;
          }
        }
        text_[first].SetFocus();
      }
      return;
    }
    if (auto field = text_.Which(c)) {
      FieldKeys(text_, *field, code, kFieldKeys);
      Compute();
    }
  }

 private:
  static constexpr size_t Index(Field f) { return static_cast<size_t>(f); }

  void Compute() {
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < kFields.size(); ++i) {
      if (role_[i] == Role::kResult) continue;
      Control& field = text_[static_cast<Field>(i)];
      v[i] = field.Number();
      role_[i] = v[i] > 0 ? Role::kInput : Role::kBad;
      field.SetBackColor(ColorOf(role_[i]));
    }
    for (size_t k = 0; k < kWanted.size(); ++k) {
      const Wanted wanted = static_cast<Wanted>(k);
      if (!wanted_[wanted].Value()) continue;
      if (!Solve(wanted, v))
        for (Field r : ResultsOf(wanted)) text_[r].SetText("");
      break;
    }
    // A bad input leaves no result standing.
    if (std::find(role_.begin(), role_.end(), Role::kBad) != role_.end()) {
      for (size_t i = 0; i < kFields.size(); ++i)
        if (role_[i] == Role::kResult) text_[static_cast<Field>(i)].SetText("");
    }
  }

  // Computes the option's two results, each written before the next is computed; the second uses the
  // first as a double, not its rounded text. False when a result is beyond what can be shown.
  bool Solve(Wanted wanted, const double v[4]) {
    const Extended U = v[Index(Field::kU)], I = v[Index(Field::kI)], R = v[Index(Field::kR)],
                   P = v[Index(Field::kP)];
    double first = 0, second = 0;
    switch (wanted) {
      case Wanted::kUI:
        if (!(R > 0 && P > 0)) return true;
        first = static_cast<double>(Pow(R * P, 0.5));
        if (!ShowFixed4(text_[Field::kU], first)) return false;
        second = static_cast<double>(first / R);
        break;
      case Wanted::kUR:
        if (!(I > 0)) return true;
        first = static_cast<double>(P / I);
        if (!ShowFixed4(text_[Field::kU], first)) return false;
        second = static_cast<double>(first / I);
        break;
      case Wanted::kUP:
        first = static_cast<double>(I * R);
        if (!ShowFixed4(text_[Field::kU], first)) return false;
        second = static_cast<double>(first * I);
        break;
      case Wanted::kIR:
        if (!(U > 0 && P > 0)) return true;
        first = static_cast<double>(P / U);
        if (!ShowFixed4(text_[Field::kI], first)) return false;
        second = static_cast<double>(U / first);
        break;
      case Wanted::kIP:
        if (!(R > 0)) return true;
        first = static_cast<double>(U / R);
        if (!ShowFixed4(text_[Field::kI], first)) return false;
        second = static_cast<double>(U * first);
        break;
      case Wanted::kRP:
        if (!(I > 0)) return true;
        first = static_cast<double>(U / I);
        if (!ShowFixed4(text_[Field::kR], first)) return false;
        second = static_cast<double>(U * I);
        break;
    }
    return ShowFixed4(text_[ResultsOf(wanted)[1]], second);
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Wanted, kWanted.size()> wanted_;
  // The fields as the window opens them: all inputs until an option takes the focus.
  std::array<Role, kFields.size()> role_{};
};

}  // namespace

KV_DEFINE_WINDOW(Zoim, ZoimTable(), Zoim)

}  // namespace kv
