// Ohm's law and power: two of U, I, R and P from the other two, after every key stroke.
#include <cmath>

#include "base/numbers.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& ZoimTable() {
  static const FormDef table{
      .name = "Z_O_I_M",
      .title = "Закон Ома и мощность",
      .top = 2,
      .left = 3,
      .height = 17,
      .width = 71,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 0, "", 1, 6, 1, 35, "Падение напряжения U на резисторе :"},
              {1, K::kLabel, "Label1", 1, "", 3, 13, 1, 28, "Сила тока I через резистор :"},
              {2, K::kLabel, "Label1", 2, "", 5, 14, 1, 27, "Сопротивление R резистора :"},
              {3, K::kLabel, "Label1", 3, "", 7, 3, 1, 38, "Мощность P выделяющаяся на резисторе :"},
              {4, K::kFrame, "Frame1", -1, "", 9, 1, 3, 67, "Что искать :"},
              {5, K::kOption, "Option1", 0, "Frame1", 0, 1, 1, 3, "Option1", 7, 0, true, true, true},
              {6, K::kOption, "Option1", 1, "Frame1", 0, 12, 1, 3, "Option1"},
              {7, K::kOption, "Option1", 2, "Frame1", 0, 23, 1, 3, "Option1"},
              {8, K::kOption, "Option1", 3, "Frame1", 0, 34, 1, 3, "Option1"},
              {9, K::kOption, "Option1", 4, "Frame1", 0, 45, 1, 3, "Option1"},
              {10, K::kOption, "Option1", 5, "Frame1", 0, 56, 1, 3, "Option1"},
              {11, K::kLabel, "Label1", 4, "Frame1", 0, 4, 1, 3, "U,I"},
              {12, K::kLabel, "Label1", 5, "Frame1", 0, 15, 1, 3, "U,R"},
              {13, K::kLabel, "Label1", 6, "Frame1", 0, 26, 1, 3, "U,P"},
              {14, K::kLabel, "Label1", 7, "Frame1", 0, 37, 1, 3, "I,R"},
              {15, K::kLabel, "Label1", 8, "Frame1", 0, 48, 1, 3, "I,P"},
              {16, K::kLabel, "Label1", 9, "Frame1", 0, 59, 1, 3, "R,P"},
              {17, K::kTextBox, "Text1", 0, "", 1, 42, 1, 22, "", 3, 0},
              {18, K::kTextBox, "Text1", 1, "", 3, 42, 1, 22, "", 3, 0},
              {19, K::kTextBox, "Text1", 2, "", 5, 42, 1, 22, "", 3, 0},
              {20, K::kTextBox, "Text1", 3, "", 7, 42, 1, 22, "", 3, 0},
              {21, K::kLabel, "Label1", 10, "", 1, 65, 1, 3, "В"},
              {22, K::kLabel, "Label1", 11, "", 3, 65, 1, 3, "А"},
              {23, K::kLabel, "Label1", 12, "", 5, 65, 1, 3, "Ом"},
              {24, K::kLabel, "Label1", 13, "", 7, 65, 1, 3, "Вт"},
              {25, K::kButton, "Command1", -1, "", 12, 1, 3, 67, "Выход"},
          },
  };
  return table;
}

enum { kU, kI, kR, kP };

// The two result fields of each option, in the order they are computed.
constexpr int kResults[6][2] = {{kU, kI}, {kU, kR}, {kU, kP}, {kI, kR}, {kI, kP}, {kR, kP}};

const CalculatorTraits kTraits{};
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextEnabled, .count = 4, .esc_closes = true};

class Zoim : public CalculatorWindow {
 public:
  Zoim(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}

  void GotFocus(Control& c) override {
    if (!Is(c, "Option1")) return;
    for (int i = 0; i < 4; ++i) Text1(i).SetEnabled(true);
    for (int r : kResults[c.index()]) Text1(r).SetEnabled(false);
    for (int i = 0; i < 4; ++i) Text1(i).SetBackColor(Text1(i).Enabled() ? kColorInput : kColorResult);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (Is(c, "Option1")) {
      if (code == key::kEnter) {
        for (int i = 0; i < 3; ++i) {
          if (Text1(i).Enabled()) {
            Text1(i).SetFocus();
            return;
          }
        }
        Text1(3).SetFocus();
      }
      return;
    }
    if (Is(c, "Text1") && FieldKeys(c, code, kFieldKeys)) Compute();
  }

 private:
  void Compute() {
    double v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      if (!Text1(i).Enabled()) continue;
      v[i] = Text1(i).Number();
      Text1(i).SetBackColor(v[i] > 0 ? kColorInput : kColorBad);
    }
    int k = 0;
    while (k < 6 && !Option1(k).Value()) ++k;
    if (k < 6 && !Solve(k, v)) {
      for (int r : kResults[k]) Text1(r).SetText("");
    }
    bool bad = false;
    for (int i = 0; i < 4; ++i) bad = bad || Text1(i).BackColor() == kColorBad;
    if (bad) {
      for (int i = 0; i < 4; ++i)
        if (Text1(i).BackColor() == kColorResult) Text1(i).SetText("");
    }
  }

  // Computes the option's two results, each written before the next is computed; the second uses the
  // first as a double, not its rounded text. False when a result is beyond what can be shown.
  bool Solve(int k, double v[4]) {
    const Extended U = v[kU], I = v[kI], R = v[kR], P = v[kP];
    double first = 0, second = 0;
    switch (k) {
      case 0:
        if (!(R > 0 && P > 0)) return true;
        first = static_cast<double>(Pow(R * P, 0.5));
        if (!ShowFixed4(Text1(kU), first)) return false;
        second = static_cast<double>(first / R);
        break;
      case 1:
        if (!(I > 0)) return true;
        first = static_cast<double>(P / I);
        if (!ShowFixed4(Text1(kU), first)) return false;
        second = static_cast<double>(first / I);
        break;
      case 2:
        first = static_cast<double>(I * R);
        if (!ShowFixed4(Text1(kU), first)) return false;
        second = static_cast<double>(first * I);
        break;
      case 3:
        if (!(U > 0 && P > 0)) return true;
        first = static_cast<double>(P / U);
        if (!ShowFixed4(Text1(kI), first)) return false;
        second = static_cast<double>(U / first);
        break;
      case 4:
        if (!(R > 0)) return true;
        first = static_cast<double>(U / R);
        if (!ShowFixed4(Text1(kI), first)) return false;
        second = static_cast<double>(U * first);
        break;
      case 5:
        if (!(I > 0)) return true;
        first = static_cast<double>(U / I);
        if (!ShowFixed4(Text1(kR), first)) return false;
        second = static_cast<double>(U * I);
        break;
    }
    return ShowFixed4(Text1(kResults[k][1]), second);
  }
};

}  // namespace

KV_DEFINE_WINDOW(Zoim, ZoimTable(), Zoim)

}  // namespace kv
