// Multi-layer coil: the inductance from the mean winding diameter, width, thickness and turns, computed
// when the focus leaves a field; the fields and the result are shown right-aligned.
#include <algorithm>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/utf8.h"
#include "components/rmsk_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& RmskTable() {
  static const FormDef table{
      .name = "R_M_S_K",
      .title = "Расчет многослойных катушек",
      .top = 3,
      .left = 15,
      .height = 15,
      .width = 48,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kTextBox, "Text1", 0, "", 1, 28, 1, 12, "", 3, 0},
              {1, K::kLabel, "Label1", 5, "", 1, 41, 1, 2, "см"},
              {2, K::kLabel, "Label1", 1, "", 3, 2, 1, 16, "Ширина катушки :"},
              {3, K::kTextBox, "Text1", 1, "", 3, 28, 1, 12, "", 3, 0},
              {4, K::kLabel, "Label1", 6, "", 3, 41, 1, 2, "см"},
              {5, K::kLabel, "Label1", 2, "", 5, 2, 1, 17, "Толщина катушки :"},
              {6, K::kTextBox, "Text1", 2, "", 5, 28, 1, 12, "", 3, 0},
              {7, K::kLabel, "Label1", 7, "", 5, 41, 1, 2, "см"},
              {8, K::kLabel, "Label1", 4, "", 9, 2, 1, 23, "Индуктивность катушки :"},
              {9, K::kLabel, "Label1", 0, "", 9, 28, 1, 12, ""},
              {10, K::kLabel, "Label1", 9, "", 9, 41, 1, 4, "мкГн"},
              {11, K::kButton, "Command1", -1, "", 10, 15, 3, 17, "Выход"},
              {12, K::kLabel, "Label1", 3, "", 7, 2, 1, 14, "Число витков :"},
              {13, K::kLabel, "Label1", 10, "", 1, 2, 1, 25, "Средний диаметр намотки :"},
              {14, K::kTextBox, "Text1", 3, "", 7, 28, 1, 12, "", 3, 0},
              {15, K::kLabel, "Label1", 8, "", 7, 41, 1, 4, "вит."},
          },
  };
  return table;
}

enum { kDiameter, kWidth, kThickness, kTurns };

constexpr int kColumns = 12;  // the width of the fields and of the result

// The text without leading and trailing blanks, right-aligned in the columns. A longer text is kept
// whole: cutting it would change the number it denotes (a lost exponent or whole digits).
std::string RightAligned(const std::string& text) {
  std::u32string t = FromUtf8(text);
  const size_t first = t.find_first_not_of(U' ');
  if (first == std::u32string::npos) return std::string(kColumns, ' ');
  t = t.substr(first, t.find_last_not_of(U' ') - first + 1);
  if (t.size() < kColumns) t.insert(0, kColumns - t.size(), U' ');
  return ToUtf8(t);
}

const CalculatorTraits kTraits{};
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextModulo, .count = 4, .esc_closes = true};

class Rmsk : public CalculatorWindow {
 public:
  Rmsk(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (Is(c, "Text1")) FieldKeys(c, code, kFieldKeys);
  }

  // Computed only when the focus leaves a field, not while the user types.
  void LostFocus(Control& c) override {
    if (Is(c, "Text1")) Calculate();
  }

 private:
  void Calculate() {
    std::string result;
    std::optional<RunError> error;
    try {
      auto read = [this](int i) { return NumberIn(Text1(i)); };
      result = Fixed4Text(rmsk::Inductance(read(kDiameter), read(kWidth), read(kThickness), read(kTurns)));
      // The whole part must fit the columns; only decimals may be cut.
      if (std::min(result.find('.'), result.size()) > kColumns) throw RunError(err::kOverflow);
      result = RightAligned(result.substr(0, kColumns));
    } catch (const RunError& e) {
      error = e;
    }
    // Each text is set whole from its first character, so a right-aligned one shows in full; the field
    // taking the focus gets its caret at the start.
    for (int i = 0; i < 4; ++i) {
      Text1(i).SetText(RightAligned(Text1(i).Text()));
      Text1(i).SetSelStart(0);
    }
    if (error) {
      Label1(0).SetText("");
      ReportError(*error);
      return;
    }
    Label1(0).SetText(result);
  }
};

}  // namespace

KV_DEFINE_WINDOW(Rmsk, RmskTable(), Rmsk)

}  // namespace kv
