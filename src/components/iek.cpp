// Shielded coil: how much a non-magnetic screen lowers the inductance of a coil, after every key stroke.
#include <algorithm>
#include <array>
#include <string>

#include "base/numbers.h"
#include "components/iek_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& IekTable() {
  static const FormDef table{
      .name = "I_E_K",
      .title = "Индуктивность экранированной катушки",
      .top = 3,
      .left = 7,
      .height = 14,
      .width = 65,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", 0, "", 1, 0, 8, 31, "Без экрана"},
              {1, K::kTextBox, "Text1", 0, "Frame1(0)", 1, 17, 1, 8, "", 3, 0},
              {2, K::kTextBox, "Text1", 1, "Frame1(0)", 3, 17, 1, 8, "", 3, 0},
              {3, K::kTextBox, "Text1", 2, "Frame1(0)", 5, 17, 1, 8, "", 3, 0},
              {4, K::kTextBox, "Text1", 3, "Frame1(1)", 1, 16, 1, 8, "", 3, 0},
              {5, K::kTextBox, "Text1", 4, "Frame1(1)", 3, 16, 1, 8, "", 3, 0},
              {6, K::kButton, "Command1", -1, "", 9, 24, 3, 13, "Выход"},
              {7, K::kFrame, "Frame1", 1, "", 1, 32, 8, 31, "В экране"},
              {8, K::kLabel, "Label1", 0, "Frame1(0)", 1, 0, 1, 17, "Диаметр катушки :"},
              {9, K::kLabel, "Label1", 1, "Frame1(0)", 3, 0, 1, 15, "Длина катушки :"},
              {10, K::kLabel, "Label1", 2, "Frame1(0)", 5, 0, 1, 15, "Индуктивность :"},
              {11, K::kLabel, "Label1", 6, "Frame1(0)", 1, 26, 1, 2, "мм"},
              {12, K::kLabel, "Label1", 7, "Frame1(0)", 3, 26, 1, 2, "мм"},
              {13, K::kLabel, "Label1", 8, "Frame1(0)", 5, 26, 1, 3, "мкГн"},
              {14, K::kLabel, "Label1", 3, "Frame1(1)", 1, 0, 1, 16, "Диаметр экрана :"},
              {15, K::kLabel, "Label1", 4, "Frame1(1)", 3, 0, 1, 14, "Длина экрана :"},
              {16, K::kLabel, "Label1", 5, "Frame1(1)", 5, 0, 1, 15, "Индуктивность :"},
              {17, K::kLabel, "Label1", 9, "Frame1(1)", 1, 25, 1, 2, "мм"},
              {18, K::kLabel, "Label1", 10, "Frame1(1)", 3, 25, 1, 2, "мм"},
              {19, K::kLabel, "Label1", 11, "Frame1(1)", 5, 25, 1, 4, "мкГн"},
              {20, K::kLabel, "Label1", 12, "Frame1(1)", 5, 16, 1, 8, "", 1, 15},
          },
  };
  return table;
}

enum { kCoilDiameter, kCoilLength, kFreeInductance, kScreenDiameter, kScreenLength, kFields };

constexpr size_t kColumns = 8;  // the width of the result

constexpr std::string_view kHelpLines[] = {"  Применение немагнитного экрана уменьшает индуктивность",
                                           "катушки.  Введя  параметры  катушки и ее экрана получите",
                                           "величину идуктивности с учетом экрана."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{
    .enter = EnterRule::kNextModulo, .count = kFields, .esc_closes = true, .f1_help = true};

class Iek : public CalculatorWindow {
 public:
  Iek(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (Is(c, "Text1") && FieldKeys(c, code, kFieldKeys)) Calculate();
  }

 private:
  void Calculate() {
    std::array<double, kFields> v{};
    try {
      for (int i = 0; i < kFields; ++i) v[i] = NumberIn(Text1(i));
    } catch (const RunError& e) {
      // A field beyond the number range: no result stays on screen.
      Label1(12).SetText("");
      ReportError(e);
      return;
    }
    const double d = v[kCoilDiameter], l = v[kCoilLength], sd = v[kScreenDiameter], sl = v[kScreenLength];
    if (!(d > 0 && sd > 0 && l > 0 && sl > 0)) return;

    Text1(kScreenDiameter).SetBackColor(kColorInput);
    Text1(kScreenLength).SetBackColor(kColorInput);
    // A screen narrower or shorter than the coil gives no result, and is not computed, so that it raises
    // no error either.
    if (d < sd && l < sl) {
      try {
        std::string text = Fixed4Text(iek::ShieldedInductance(d, l, v[kFreeInductance], sd, sl));
        // The whole part must fit the columns; only decimals may be cut.
        if (std::min(text.find('.'), text.size()) > kColumns) throw RunError(err::kOverflow);
        Label1(12).SetText(text.substr(0, kColumns));
      } catch (const RunError& e) {
        Label1(12).SetText("");
        ReportError(e);
        if (Closed()) return;
      }
    } else {
      Label1(12).SetText("");
    }
    if (d >= sd) Text1(kScreenDiameter).SetBackColor(kColorBad);
    if (l >= sl) Text1(kScreenLength).SetBackColor(kColorBad);
  }
};

}  // namespace

KV_DEFINE_WINDOW(Iek, IekTable(), Iek)

}  // namespace kv
