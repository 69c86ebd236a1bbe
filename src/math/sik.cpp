// Powers and roots: y = x^n from the number, or x = y^(1/n) from the answer, whichever was typed last.
#include <functional>

#include "base/numbers.h"
#include "math/power.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& SikTable() {
  static const FormDef table{
      .name = "S_I_K",
      .title = "Степени и корни из действительных чисел",
      .top = 3,
      .left = 15,
      .height = 12,
      .width = 49,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", -1, "", 1, 5, 1, 16, "Исходное число :"},
              {1, K::kLabel, "Label2", -1, "", 3, 1, 1, 20, "Показатель степени :"},
              {2, K::kLabel, "Label3", -1, "", 5, 14, 1, 7, "Ответ :"},
              {3, K::kTextBox, "Text1", 0, "", 1, 23, 1, 22, "", 3, 0},
              {4, K::kTextBox, "Text1", 1, "", 3, 23, 1, 22, "", 3, 0},
              {5, K::kTextBox, "Text1", 2, "", 5, 23, 1, 22, "", 3, 0},
              {6, K::kButton, "Command1", -1, "", 7, 17, 3, 13, "Выход"},
          },
  };
  return table;
}

enum { kNumber, kExponent, kAnswer };

// Kept for the whole run: the last values and the field whose text changed last.
struct SikState {
  double x = 0, n = 0, y = 0;
  int last_field = 0;
};

constexpr std::string_view kHelpLines[] = {
    "     Возможны прямые и обратные расчеты. Диапазон", "возможных значений чисел примерно от 10 в степени",
    "-300 до 10 в степени +300. Расчет ведется относи-", "тельно последней введенной величины."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
// Taken as the key goes down.
constexpr FieldKeyRule kFieldKeys{.count = 3, .f1_help = true};

class Sik : public CalculatorWindowWith<SikState> {
 public:
  Sik(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  // Only the user's typing chooses the input: the texts the window writes itself do not, so that a
  // key that changes nothing (Enter, an arrow) computes from the same field again.
  void Change(Control& c) override {
    if (Is(c, "Text1") && !computing_) state().last_field = c.index();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Text1")) FieldKeys(c, code, kFieldKeys);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (Is(c, "Text1")) Compute();
  }

 private:
  // Runs one step of the computation. A failed step is reported and the computation goes on with the
  // next one, so an overflow leaves zeros and empty fields behind and any other error the values as
  // they were.
  void Step(const std::function<void()>& step) {
    if (Closed()) return;
    try {
      step();
    } catch (const RunError& e) {
      if (e.code() == err::kOverflow) {
        MsgBox("Слишком большое число!", mb::kOk, "Внимание!");
        if (Closed()) return;
        for (int i = 0; i < 3; ++i) Text1(i).SetText("");
        state().x = state().n = state().y = 0;
      } else {
        MsgBox(e.what(), mb::kOk, "");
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
    switch (s.last_field) {
      case kExponent:
        if (Text1(kNumber).Text().empty()) return;
        [[fallthrough]];
      case kNumber:
        Step([&] { s.x = Text1(kNumber).Number(); });
        Step([&] { s.n = Text1(kExponent).Number(); });
        Step([&] { s.y = s.n != 0 ? static_cast<double>(Power(s.x, s.n)) : 1; });
        Step([&] { Text1(kAnswer).SetText(NumberText(s.y)); });
        break;
      case kAnswer:
        Step([&] { s.y = Text1(kAnswer).Number(); });
        Step([&] { s.n = Text1(kExponent).Number(); });
        if (s.n != 0) {
          Step([&] { s.x = static_cast<double>(Power(s.y, Divide(1, s.n))); });
          Step([&] { Text1(kNumber).SetText(NumberText(s.x)); });
        } else {
          Step([&] { Text1(kNumber).SetText("неопределенность"); });
        }
        break;
    }
  }

  bool computing_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Sik, SikTable(), Sik)

}  // namespace kv
