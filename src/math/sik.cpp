// Powers and roots: y = x^n from the number, or x = y^(1/n) from the answer, whichever was typed last.
#include <array>
#include <functional>

#include "base/numbers.h"
#include "base/power.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kSikControls = Controls({
    Label(Label1()).At(1, 5).Size(1, 16).Text("Исходное число :"),
    Label(ControlId{"Label2"}).At(3, 1).Size(1, 20).Text("Показатель степени :"),
    Label(ControlId{"Label3"}).At(5, 14).Size(1, 7).Text("Ответ :"),
    TextBox(Text1(0)).At(1, 23).Size(1, 22),
    TextBox(Text1(1)).At(3, 23).Size(1, 22),
    TextBox(Text1(2)).At(5, 23).Size(1, 22),
    Button(Command1()).At(7, 17).Size(3, 13).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& SikTable() {
  static const FormDef table{
      .name = "S_I_K",
      .title = "Степени и корни из действительных чисел",
      .top = 3,
      .left = 15,
      .height = 12,
      .width = 49,
      .controls = kSikControls,
  };
  return table;
}

enum class Field { kNumber, kExponent, kAnswer };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2)};

// Kept for the whole run: the last values and the field whose text changed last.
struct SikState {
  double x = 0, n = 0, y = 0;
  Field LastField = Field::kNumber;
};

constexpr std::string_view kHelpLines[] = {
    "     Возможны прямые и обратные расчеты. Диапазон", "возможных значений чисел примерно от 10 в степени",
    "-300 до 10 в степени +300. Расчет ведется относи-", "тельно последней введенной величины."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
// Taken as the key goes down.
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

class Sik : public CalculatorWindowWith<SikState> {
 public:
  Sik(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits), text_(form, kFields) {}

  // Only the user's typing chooses the input: the texts the window writes itself do not, so that a
  // key that changes nothing (Enter, an arrow) computes from the same field again.
  void Change(Control& c) override {
    if (auto field = text_.Which(c); field && !computing_) state().LastField = *field;
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (auto field = text_.Which(c)) FieldKeys(text_, *field, code, kFieldKeys);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (text_.Which(c)) Compute();
  }

 private:
  // Runs one step of the computation. A failed step is reported and the computation goes on with the
  // next one, so an overflow leaves zeros and empty fields behind and any other error the values as
  // they were.
  void Step(const std::function<void()>& step) {
    try {
      step();
    } catch (const RunError& e) {
      if (e.code() == err::kOverflow) {
        Warning("Слишком большое число!");
        for (Control* field : text_) field->SetText("");
        state().x = state().n = state().y = 0;
      } else {
        MsgBox(e.what(), BoxType::kOk, "");
      }
    }
  }

  void Compute() {
    computing_ = true;
    ComputeSteps();
    computing_ = false;
  }

  void ComputeSteps() {
    SikState& s = state();
    Control& number = text_[Field::kNumber];
    Control& exponent = text_[Field::kExponent];
    Control& answer = text_[Field::kAnswer];
    switch (s.LastField) {
      case Field::kExponent:
        if (number.Text().empty()) return;
        [[fallthrough]];
      case Field::kNumber:
        Step([&] { s.x = number.Number(); });
        Step([&] { s.n = exponent.Number(); });
        Step([&] { s.y = s.n != 0 ? static_cast<double>(Power(s.x, s.n)) : 1; });
        Step([&] { answer.SetText(NumberText(s.y)); });
        break;
      case Field::kAnswer:
        Step([&] { s.y = answer.Number(); });
        Step([&] { s.n = exponent.Number(); });
        if (s.n != 0) {
          Step([&] { s.x = static_cast<double>(Power(s.y, Divide(1, s.n))); });
          Step([&] { number.SetText(NumberText(s.x)); });
        } else {
          Step([&] { number.SetText("неопределенность"); });
        }
        break;
    }
  }

  const Bound<Field, kFields.size()> text_;
  bool computing_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Sik, SikTable(), Sik)

}  // namespace kv
