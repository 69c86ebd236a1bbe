// Iron-core coil: the inductance L = 4π·10⁻⁹ · μ · N² · S / l of a coil on a closed steel core, with the
// permeability either a constant (very small AC ampere-turns) or following from the alternating current.
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "components/iksss_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& IksssTable() {
  static const FormDef table{
      .name = "I_K_S_S_S",
      .title = "Индуктивность катушки со стальным сердечником",
      .top = 1,
      .left = 12,
      .height = 19,
      .width = 55,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 20, "", 1, 3, 1, 27, "Количество витков катушки :"},
              {1, K::kLabel, "Label1", 1, "", 3, 3, 1, 31, "Средняя длина магнитного пути :"},
              {2, K::kLabel, "Label1", 2, "", 5, 3, 1, 31, "Поперечное сечение сердечника :"},
              {3, K::kLabel, "Label1", 3, "", 7, 3, 1, 31, "Магнитная проницаемость стали :"},
              {4, K::kLabel, "Label1", 4, "", 9, 3, 1, 28, "Амплитуда переменного тока :"},
              {5, K::kFrame, "Frame1", -1, "", 13, 1, 4, 37, "Величина ампервитков/см"},
              {6, K::kLabel, "Label1", 10, "Frame1", 0, 4, 1, 12, "весьма малая"},
              {7, K::kLabel, "Label1", 11, "Frame1", 1, 4, 1, 30, "значительная но < 0.5 А*вит/см"},
              {8, K::kOption, "Option1", 0, "Frame1", 0, 0, 1, 3, "Option1", 7, 0, true, true, true},
              {9, K::kOption, "Option1", 1, "Frame1", 1, 0, 1, 3, "Option1"},
              {10, K::kTextBox, "Text1", 0, "", 1, 35, 1, 12, "", 3, 0},
              {11, K::kTextBox, "Text1", 1, "", 3, 35, 1, 12, "", 3, 0},
              {12, K::kTextBox, "Text1", 2, "", 5, 35, 1, 12, "", 3, 0},
              {13, K::kTextBox, "Text1", 3, "", 7, 35, 1, 12, "", 3, 0},
              {14, K::kTextBox, "Text1", 4, "", 9, 35, 1, 12, "", 3, 0},
              {15, K::kLabel, "Label1", 5, "", 11, 3, 1, 23, "Индуктивность катушки :"},
              {16, K::kLabel, "Label1", 6, "", 3, 48, 1, 2, "см"},
              {17, K::kLabel, "Label1", 7, "", 5, 48, 1, 3, "см¤"},
              {18, K::kLabel, "Label1", 8, "", 9, 48, 1, 1, "А"},
              {19, K::kLabel, "Label1", 9, "", 11, 48, 1, 2, "Гн"},
              {20, K::kButton, "Command1", -1, "", 14, 40, 3, 11, "Выход"},
              {21, K::kLabel, "Label1", 0, "", 11, 35, 1, 12, "", 1, 15},
          },
  };
  return table;
}

enum { kTurns, kPath, kSection, kPermeability, kCurrent };
constexpr int kFields = 5;

// The result label is 12 cells wide.
constexpr size_t kResultWidth = 12;

constexpr std::string_view kHelpLines[] = {
    "     Магнитная проницаемость стали  сердечника  зависит от сорта стали",
    "и от положения рабочей точки на магнитной характеристике - от значений",
    "постоянной и переменной слагающих тока через катушку. Для приближенных",
    "расчетов при весьма малых ампервитках и при средних сортах стали можно",
    "принимать значение начальной магнитной проницаемости равным 450, что и",
    "предлагается  'по умолчанию'  ( опциональная кнопка-1 ). Для  катушек,",
    "работающих со значительными переменными ампервитками на 1 см. ( однако",
    "не превышающими  0.5 А*вит/см ) , выберите опциональную кнопку-2 . При",
    "этом магнитная проницаемость будет функцией переменного тока."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};

class Iksss : public CalculatorWindow {
 public:
  Iksss(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}

  void Load() override {
    SetInputRole(Text1(kCurrent), false);
    Text1(kPermeability).SetText("450");
  }

  void Click(Control& c) override {
    CalculatorWindow::Click(c);
    if (Is(c, "Option1")) Text1(kTurns).SetFocus();
  }

  void LostFocus(Control& c) override {
    if (!Is(c, "Option1")) return;
    if (Option1(0).Value()) {
      Text1(kPermeability).SetText("450");
      Text1(kCurrent).SetText("");
      SetInputRole(Text1(kCurrent), false);
    } else {
      SetInputRole(Text1(kCurrent), true);
    }
    Calculate();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindow::KeyDown(c, code, shift);
    option_enter_ = false;
    if (code != key::kEnter) return;
    if (Is(c, "Option1")) {
      // The release of this Enter reaches the field the focus lands in; it must not move on again.
      option_enter_ = true;
      (Text1(kCurrent).Enabled() ? Text1(kCurrent) : Text1(kPermeability)).SetFocus();
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    const bool enter_taken = option_enter_;
    option_enter_ = false;
    if (!Is(c, "Text1")) return;
    const int i = c.index();
    if (code == key::kEnter && !enter_taken) {
      Control& next = Text1((i + 1) % kFields);
      (next.Enabled() ? next : Text1((i + 2) % kFields)).SetFocus();
    }
    if (code == key::kEsc) {
      Close();
      return;
    }
    if (code == key::kF1) Help();
    if (!Closed()) Calculate();
  }

 private:
  double Number(int field) const { return NumberIn(Text1(field)); }

  void SetLabelColours(int back, int fore) const {
    Label1(11).SetBackColor(back);
    Label1(11).SetForeColor(fore);
  }

  void Calculate() {
    bool permeability_shown = true;
    try {
      if (Option1(0).Value()) {
        Text1(kTurns).SetBackColor(kColorInput);
        Text1(kPath).SetBackColor(kColorInput);
        SetLabelColours(7, 0);
        Inductance();
        return;
      }
      const double l = Number(kPath);
      if (!(l > 0)) return;
      // Ampere-turns per centimetre, held as a double (infinite beyond its range).
      const Extended ratio = Number(kCurrent) * Extended(Number(kTurns)) / l;
      const double at =
          Abs(ratio) <= DBL_MAX ? static_cast<double>(ratio) : (ratio.SignBit() ? -HUGE_VAL : HUGE_VAL);
      if (at > iksss::kMaxAmpereTurns) {
        for (int f : {kTurns, kPath, kCurrent}) Text1(f).SetBackColor(kColorBad);
        Label1(0).SetText("");
        SetLabelColours(kColorBad, 15);
        return;
      }
      for (int f : {kTurns, kPath, kCurrent}) Text1(f).SetBackColor(kColorInput);
      SetLabelColours(7, 0);
      permeability_shown = false;
      const Fixed4 mu = iksss::Permeability(at);
      Text1(kPermeability).SetText(Fixed4Text(mu));
      permeability_shown = true;
      Inductance();
    } catch (const RunError& e) {
      // Nothing is shown that does not belong to the inputs.
      if (!permeability_shown) Text1(kPermeability).SetText("");
      Label1(0).SetText("");
      ReportError(e);
    }
  }

  // Without a positive Y the result stays as it was.
  void Inductance() const {
    const double n = Number(kTurns), mu = Number(kPermeability), section = Number(kSection);
    // The path is read only where it is divided.
    const double path = Extended(mu) * section > 0 ? Number(kPath) : 0;
    const std::optional<Extended> l = iksss::Inductance(n, path, mu, section);
    if (!l) return;
    const std::string text = Fixed4Text(*l);
    if (text.size() > kResultWidth) throw RunError(err::kOverflow);
    Label1(0).SetText(text);
  }

  bool option_enter_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Iksss, IksssTable(), Iksss)

}  // namespace kv
