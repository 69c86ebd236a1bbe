// Multi-layer coil: the inductance from the mean winding diameter, width, thickness and turns, computed
// when the focus leaves a field; the fields and the result are shown right-aligned.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/utf8.h"
#include "components/rmsk_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kRmskControls = Controls({
    TextBox(Text1(0)).At(1, 28).Size(1, 12),
    Label(Label1(5)).At(1, 41).Size(1, 2).Text("см"),
    Label(Label1(1)).At(3, 2).Size(1, 16).Text("Ширина катушки :"),
    TextBox(Text1(1)).At(3, 28).Size(1, 12),
    Label(Label1(6)).At(3, 41).Size(1, 2).Text("см"),
    Label(Label1(2)).At(5, 2).Size(1, 17).Text("Толщина катушки :"),
    TextBox(Text1(2)).At(5, 28).Size(1, 12),
    Label(Label1(7)).At(5, 41).Size(1, 2).Text("см"),
    Label(Label1(4)).At(9, 2).Size(1, 23).Text("Индуктивность катушки :"),
    Label(Label1(0)).At(9, 28).Size(1, 12),
    Label(Label1(9)).At(9, 41).Size(1, 4).Text("мкГн"),
    Button(Command1()).At(10, 15).Size(3, 17).Text("Выход"),
    Label(Label1(3)).At(7, 2).Size(1, 14).Text("Число витков :"),
    Label(Label1(10)).At(1, 2).Size(1, 25).Text("Средний диаметр намотки :"),
    TextBox(Text1(3)).At(7, 28).Size(1, 12),
    Label(Label1(8)).At(7, 41).Size(1, 4).Text("вит."),
});

// Built when the window first opens, not at start-up.
const FormDef& RmskTable() {
  static const FormDef table{
      .name = "R_M_S_K",
      .title = "Расчет многослойных катушек",
      .top = 3,
      .left = 15,
      .height = 15,
      .width = 48,
      .controls = kRmskControls,
  };
  return table;
}

// The mean winding diameter, the coil's width and thickness, the turns.
enum class Field { kDiameter, kWidth, kThickness, kTurns };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};
// The inductance.
constexpr ControlId kResult = Label1(0);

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
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextModulo, .esc_closes = true};

class Rmsk : public CalculatorWindow {
 public:
  Rmsk(Application& app, Form& form)
      : CalculatorWindow(app, form, kTraits), text_(form, kFields), result_(form.Get(kResult)) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (auto field = text_.Which(c)) FieldKeys(text_, *field, code, kFieldKeys);
  }

  // Computed only when the focus leaves a field, not while the user types.
  void LostFocus(Control& c) override {
    if (text_.Which(c)) Calculate();
  }

 private:
  void Calculate() {
    std::string result;
    std::optional<RunError> error;
    try {
      auto read = [this](Field f) { return NumberIn(text_[f]); };
      result = Fixed4Text(rmsk::Inductance(read(Field::kDiameter), read(Field::kWidth),
                                           read(Field::kThickness), read(Field::kTurns)));
      // The whole part must fit the columns; only decimals may be cut.
      if (std::min(result.find('.'), result.size()) > kColumns) throw RunError(err::kOverflow);
      result = RightAligned(result.substr(0, kColumns));
    } catch (const RunError& e) {
      error = e;
    }
    // Each text is set whole from its first character, so a right-aligned one shows in full; the field
    // taking the focus gets its caret at the start.
    for (Control* field : text_) {
      field->SetText(RightAligned(field->Text()));
      field->SetSelStart(0);
    }
    if (error) {
      result_.SetText("");
      ReportError(*error);
      return;
    }
    result_.SetText(result);
  }

  const Bound<Field, kFields.size()> text_;
  Control& result_;
};

}  // namespace

KV_DEFINE_WINDOW(Rmsk, RmskTable(), Rmsk)

}  // namespace kv
