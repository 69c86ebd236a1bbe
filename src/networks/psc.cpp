// Passive matching two-port: the resistive L pad that matches a larger resistance Z1 to a smaller Z2
// with the least loss, in an unbalanced and a balanced form, with its minimum attenuation in decibels.
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "networks/psc_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& PscTable() {
  static const FormDef table{
      .name = "P_S_C",
      .title = "Пассивный согласующий четырехполюсник",
      .top = 2,
      .left = 5,
      .height = 17,
      .width = 65,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 0, "", 1, 1, 1, 42, "Полное входное сопр. согласуемой цепи Z1 :"},
              {1, K::kLabel, "Label1", 1, "", 3, 1, 1, 42, "Полное входное сопр. согласуемой цепи Z2 :"},
              {2, K::kLabel, "Label1", 4, "", 5, 7, 1, 36, "Минимальное затухание согласования :"},
              {3, K::kLabel, "Label1", 5, "", 1, 50, 1, 2, "Ом"},
              {4, K::kLabel, "Label1", 6, "", 3, 50, 1, 2, "Ом"},
              {5, K::kLabel, "Label1", 9, "", 5, 50, 1, 2, "дБ"},
              {6, K::kFrame, "Frame1", 0, "", 7, 0, 8, 30, "Несимметричная схема"},
              {7, K::kLabel, "Label1", 2, "Frame1(0)", 0, 0, 1, 3, "R1="},
              {8, K::kTextBox, "Text1", 0, "", 1, 44, 1, 5, "", 3, 0},
              {9, K::kTextBox, "Text1", 1, "", 3, 44, 1, 5, "", 3, 0},
              {10, K::kTextBox, "Text1", 2, "", 5, 44, 1, 5, "", 7, 0, false},
              {11, K::kTextBox, "Text1", 3, "Frame1(0)", 0, 3, 1, 5, "", 7, 0, false},
              {12, K::kLabel, "Label1", 3, "Frame1(0)", 1, 4, 1, 17, "┌───█████───┬───┐"},
              {13, K::kLabel, "Label1", 7, "Frame1(0)", 2, 1, 1, 22, "<--           ███  -->"},
              {14, K::kLabel, "Label1", 8, "Frame1(0)", 3, 0, 1, 3, "Z1="},
              {15, K::kLabel, "Label1", 10, "Frame1(0)", 4, 4, 1, 17, "└───────────┴───┘"},
              {16, K::kLabel, "Label1", 11, "Frame1(0)", 0, 20, 1, 3, "R2="},
              {17, K::kTextBox, "Text1", 4, "Frame1(0)", 0, 23, 1, 5, "", 7, 0, false},
              {18, K::kTextBox, "Text1", 5, "Frame1(0)", 3, 3, 1, 5, "", 7, 0, false},
              {19, K::kTextBox, "Text1", 6, "Frame1(0)", 3, 23, 1, 5, "", 7, 0, false},
              {20, K::kButton, "Command1", -1, "", 1, 53, 5, 9, "Выход"},
              {21, K::kFrame, "Frame1", 1, "", 7, 30, 8, 33, "Симметричная схема"},
              {22, K::kLabel, "Label1", 19, "Frame1(1)", 0, 23, 1, 3, "R2="},
              {23, K::kLabel, "Label1", 20, "Frame1(1)", 1, 7, 1, 17, "┌───█████───┬───┐"},
              {24, K::kLabel, "Label1", 21, "Frame1(1)", 2, 4, 1, 22, "<--           ███  -->"},
              {25, K::kLabel, "Label1", 22, "Frame1(1)", 3, 3, 1, 3, "Z1="},
              {26, K::kLabel, "Label1", 29, "Frame1(1)", 4, 7, 1, 17, "└───█████───┴───┘"},
              {27, K::kLabel, "Label1", 30, "Frame1(1)", 0, 0, 1, 6, "0.5R1="},
              {28, K::kLabel, "Label1", 31, "Frame1(1)", 5, 0, 1, 6, "0.5R1="},
              {29, K::kTextBox, "Text1", 7, "Frame1(1)", 0, 6, 1, 5, "", 7, 0, false},
              {30, K::kTextBox, "Text1", 11, "Frame1(1)", 5, 6, 1, 5, "", 7, 0, false},
              {31, K::kTextBox, "Text1", 8, "Frame1(1)", 0, 26, 1, 5, "", 7, 0, false},
              {32, K::kTextBox, "Text1", 9, "Frame1(1)", 3, 6, 1, 5, "", 7, 0, false},
              {33, K::kTextBox, "Text1", 10, "Frame1(1)", 3, 26, 1, 5, "", 7, 0, false},
              {34, K::kLabel, "Label1", 12, "Frame1(0)", 0, 0, 1, 3, "R1="},
              {35, K::kLabel, "Label1", 13, "Frame1(0)", 3, 15, 1, 8, "███  Z2="},
              {36, K::kLabel, "Label1", 14, "Frame1(1)", 3, 18, 1, 8, "███  Z2="},
          },
  };
  return table;
}

// The fields: the two inputs; the attenuation and the unbalanced pad (R1, R2, Z1, Z2); the balanced pad
// (R1/2 above, R2, Z1, Z2, R1/2 below).
enum { kZ1In, kZ2In, kAmin, kR1, kR2, kZ1, kZ2, kHalfR1Up, kR2Sym, kZ1Sym, kZ2Sym, kHalfR1Down, kFields };

// The pad of the last calculation, kept for the whole run.
using PscState = psc::Pad;

constexpr std::string_view kHelpLines[] = {"  Программа предназначена для расчета номиналов резисторов",
                                           "согласующих четырехполюсников для условия минимального за-",
                                           "тухания. Z1, Z2 - входные полные сопротивления согласуемых",
                                           "цепей, причем Z1 - большее из них."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};

class Psc : public CalculatorWindowWith<PscState> {
 public:
  Psc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Text1")) {
      key_field_ = c.index();
      text_before_key_ = c.Text();
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    const bool edited = key_field_ == c.index() && text_before_key_ != c.Text();
    key_field_ = -1;
    if (code == key::kEnter && c.index() == kZ1In) {
      Text1(kZ2In).SetFocus();
    } else if (code == key::kEnter && c.index() == kZ2In) {
      Text1(kZ1In).SetFocus();
    } else if (code == key::kF1) {
      Help();
      if (Closed()) return;
    }
    Calculate(edited);
  }

 private:
  double Value(int field) const { return NumberIn(Text1(field)); }

  // Result fields are narrower than most results: they show a result from its first digit.
  void Put(int field, const std::string& text) const {
    Text1(field).SetText(text);
    Text1(field).SetSelStart(0);
  }

  // Z1 is always the larger resistance. While the user is still typing a value (the key changed the
  // field's text) the two fields are not exchanged, so that the value being typed stays where it is
  // typed; the results are those of the exchanged pair all the same. Any other key exchanges them.
  void Calculate(bool editing) {
    try {
      double a = Value(kZ1In), b = Value(kZ2In);
      if (a <= 0 || b <= 0) return;
      if (a < b && editing) {
        ShowPad(b, a);
        return;
      }
      if (a < b) {
        const std::string z1 = Text1(kZ1In).Text();
        Text1(kZ1In).SetText(Text1(kZ2In).Text());
        Text1(kZ2In).SetText(z1);
        Text1(kZ1In).SetFocus();
        a = Value(kZ1In);
        b = Value(kZ2In);
      }
      if (a > b) {
        ShowPad(a, b);
      } else {
        ShowEqual();
      }
    } catch (const RunError& e) {
      // No result may stay on screen that belongs to other inputs.
      for (int i = kAmin; i < kFields; ++i) Text1(i).SetText("");
      ReportError(e);
    }
  }

  void ShowPad(double a, double b) const {
    PscState& s = state();
    s = psc::DesignPad(a, b);
    const std::string half = NumberText(static_cast<double>(ToExtended(s.r1) / 2));
    Put(kZ1, Fixed4Text(s.z1));
    Put(kZ1Sym, Fixed4Text(s.z1));
    Put(kZ2, Fixed4Text(s.z2));
    Put(kZ2Sym, Fixed4Text(s.z2));
    Put(kAmin, Fixed4Text(s.amin));
    Put(kR1, Fixed4Text(s.r1));
    Put(kR2, Fixed4Text(s.r2));
    Put(kR2Sym, Fixed4Text(s.r2));
    Put(kHalfR1Up, half);
    Put(kHalfR1Down, half);
  }

  // Equal resistances need no pad: no loss, no series resistor, no shunt resistor.
  void ShowEqual() const {
    Put(kZ1, Text1(kZ1In).Text());
    Put(kZ1Sym, Text1(kZ1In).Text());
    Put(kZ2, Text1(kZ2In).Text());
    Put(kZ2Sym, Text1(kZ2In).Text());
    for (int i : {kAmin, kR1, kHalfR1Up, kHalfR1Down}) Put(i, "0");
    Put(kR2, "нет");
    Put(kR2Sym, "нет");
  }

  int key_field_ = -1;  // the field a key went down in, and its text then
  std::string text_before_key_;
};

}  // namespace

KV_DEFINE_WINDOW(Psc, PscTable(), Psc)

}  // namespace kv
