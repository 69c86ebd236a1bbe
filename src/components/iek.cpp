// Shielded coil: how much a non-magnetic screen lowers the inductance of a coil, after every key stroke.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "components/iek_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kIekControls = Controls({
    Frame(Frame1(0)).At(1, 0).Size(8, 31).Text("Без экрана"),
    TextBox(Text1(0)).In(Frame1(0)).At(1, 17).Size(1, 8),
    TextBox(Text1(1)).In(Frame1(0)).At(3, 17).Size(1, 8),
    TextBox(Text1(2)).In(Frame1(0)).At(5, 17).Size(1, 8),
    TextBox(Text1(3)).In(Frame1(1)).At(1, 16).Size(1, 8),
    TextBox(Text1(4)).In(Frame1(1)).At(3, 16).Size(1, 8),
    Button(Command1()).At(9, 24).Size(3, 13).Text("Выход"),
    Frame(Frame1(1)).At(1, 32).Size(8, 31).Text("В экране"),
    Label(Label1(0)).In(Frame1(0)).At(1, 0).Size(1, 17).Text("Диаметр катушки :"),
    Label(Label1(1)).In(Frame1(0)).At(3, 0).Size(1, 15).Text("Длина катушки :"),
    Label(Label1(2)).In(Frame1(0)).At(5, 0).Size(1, 15).Text("Индуктивность :"),
    Label(Label1(6)).In(Frame1(0)).At(1, 26).Size(1, 2).Text("мм"),
    Label(Label1(7)).In(Frame1(0)).At(3, 26).Size(1, 2).Text("мм"),
    Label(Label1(8)).In(Frame1(0)).At(5, 26).Size(1, 3).Text("мкГн"),
    Label(Label1(3)).In(Frame1(1)).At(1, 0).Size(1, 16).Text("Диаметр экрана :"),
    Label(Label1(4)).In(Frame1(1)).At(3, 0).Size(1, 14).Text("Длина экрана :"),
    Label(Label1(5)).In(Frame1(1)).At(5, 0).Size(1, 15).Text("Индуктивность :"),
    Label(Label1(9)).In(Frame1(1)).At(1, 25).Size(1, 2).Text("мм"),
    Label(Label1(10)).In(Frame1(1)).At(3, 25).Size(1, 2).Text("мм"),
    Label(Label1(11)).In(Frame1(1)).At(5, 25).Size(1, 4).Text("мкГн"),
    Label(Label1(12)).In(Frame1(1)).At(5, 16).Size(1, 8).Colors(Color::kBlue, Color::kWhite),
});

// Built when the window first opens, not at start-up.
const FormDef& IekTable() {
  static const FormDef table{
      .name = "I_E_K",
      .title = "Индуктивность экранированной катушки",
      .top = 3,
      .left = 7,
      .height = 14,
      .width = 65,
      .controls = kIekControls,
  };
  return table;
}

// The coil's diameter, length and inductance without a screen; the screen's diameter and length.
enum class Field { kCoilDiameter, kCoilLength, kFreeInductance, kScreenDiameter, kScreenLength };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4)};
// The inductance in the screen.
constexpr ControlId kResult = Label1(12);

constexpr size_t kColumns = 8;  // the width of the result

constexpr std::string_view kHelpLines[] = {"  Применение немагнитного экрана уменьшает индуктивность",
                                           "катушки.  Введя  параметры  катушки и ее экрана получите",
                                           "величину идуктивности с учетом экрана."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextModulo, .esc_closes = true, .f1_help = true};

class Iek : public CalculatorWindow {
 public:
  Iek(Application& app, Form& form)
      : CalculatorWindow(app, form, kTraits), text_(form, kFields), result_(form.Get(kResult)) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    FieldKeys(text_, *field, code, kFieldKeys);
    Calculate();
  }

 private:
  void Calculate() {
    std::array<double, kFields.size()> v{};
    try {
      for (size_t i = 0; i < v.size(); ++i) v[i] = NumberIn(text_[static_cast<Field>(i)]);
    } catch (const RunError& e) {
      // A field beyond the number range: no result stays on screen.
      result_.SetText("");
      ReportError(e);
      return;
    }
    const auto value = [&v](Field f) { return v[static_cast<size_t>(f)]; };
    const double d = value(Field::kCoilDiameter), l = value(Field::kCoilLength);
    const double sd = value(Field::kScreenDiameter), sl = value(Field::kScreenLength);
    if (!(d > 0 && sd > 0 && l > 0 && sl > 0)) return;

    Control& screen_diameter = text_[Field::kScreenDiameter];
    Control& screen_length = text_[Field::kScreenLength];
    screen_diameter.SetBackColor(field_color::kInput);
    screen_length.SetBackColor(field_color::kInput);
    // A screen narrower or shorter than the coil gives no result, and is not computed, so that it raises
    // no error either.
    if (d < sd && l < sl) {
      try {
        std::string text = Fixed4Text(iek::ShieldedInductance(d, l, value(Field::kFreeInductance), sd, sl));
        // The whole part must fit the columns; only decimals may be cut.
        if (std::min(text.find('.'), text.size()) > kColumns) throw RunError(err::kOverflow);
        result_.SetText(text.substr(0, kColumns));
      } catch (const RunError& e) {
        result_.SetText("");
        ReportError(e);
      }
    } else {
      result_.SetText("");
    }
    if (d >= sd) screen_diameter.SetBackColor(field_color::kBad);
    if (l >= sl) screen_length.SetBackColor(field_color::kBad);
  }

  const Bound<Field, kFields.size()> text_;
  Control& result_;
};

}  // namespace

KV_DEFINE_WINDOW(Iek, IekTable(), Iek)

}  // namespace kv
