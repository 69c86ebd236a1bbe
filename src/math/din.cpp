// A ratio of two voltages or two powers as a plain ratio, in decibels and in nepers: the user types into
// any of the three fields and the other two follow after every released key.
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "math/din_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& DinTable() {
  static const FormDef table{
      .name = "D_I_N",
      .title = "Перевод отношений величин в децибелы , неперы и обратно",
      .top = 3,
      .left = 7,
      .height = 14,
      .width = 64,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kTextBox, "Text1", 0, "", 1, 34, 1, 22, "", 3, 0},
              {1, K::kTextBox, "Text1", 1, "", 3, 39, 1, 17, "", 3, 0},
              {2, K::kTextBox, "Text1", 2, "", 5, 39, 1, 17, "", 3, 0},
              {3, K::kOption, "Option1", 0, "Frame1", 0, 1, 1, 3, "Option1", 7, 0, true, true, true},
              {4, K::kOption, "Option1", 1, "Frame1", 1, 1, 1, 3, "Option1"},
              {5, K::kButton, "Command1", -1, "", 8, 40, 3, 17, "Выход"},
              {6, K::kLabel, "Label1", -1, "", 1, 4, 1, 19, "Отношение в разах :"},
              {7, K::kLabel, "Label2", -1, "", 3, 4, 1, 23, "Отношение в децибелах :"},
              {8, K::kLabel, "Label3", -1, "", 5, 4, 1, 21, "Отношение в неперах :"},
              {9, K::kLabel, "Label4", -1, "", 1, 57, 1, 3, "раз"},
              {10, K::kLabel, "Label5", -1, "", 3, 57, 1, 2, "дБ"},
              {11, K::kLabel, "Label6", -1, "", 5, 57, 1, 2, "Нп"},
              {12, K::kFrame, "Frame1", -1, "", 7, 4, 4, 24, "Отношение"},
              {13, K::kLabel, "Label7", -1, "Frame1", 0, 5, 1, 13, "по напряжению"},
              {14, K::kLabel, "Label8", -1, "Frame1", 1, 5, 1, 11, "по мощности"},
              {15, K::kLabel, "Label9", -1, "", 11, 4, 1, 53, ""},
          },
  };
  return table;
}

constexpr const char* kHint = "По окончании ввода нулей нажмите <ENTER>!";

// Kept for the whole run.
struct DinState {
  int16_t LastField = 0;       // the field typed in last
  int16_t k = din::kVoltages;  // or din::kPowers
};

// The number in a field; false when the text denotes one beyond a double.
bool ReadField(const Control& field, double& x) {
  try {
    x = field.Number();
  } catch (const RunError&) {
    return false;
  }
  return true;
}

constexpr std::string_view kHelpLines[] = {
    "     Возможны прямые и обратные расчеты. Диапазон", "возможных значений чисел примерно от 10 в степени",
    "-300 до 10 в степени +300. Расчет ведется относи-", "тельно последней введенной величины."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
// Taken as the key goes down.
constexpr FieldKeyRule kFieldKeys{.count = 3, .f1_help = true};

class Din : public CalculatorWindowWith<DinState> {
 public:
  Din(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Load() override { state().k = din::kVoltages; }

  void Change(Control& c) override {
    if (Is(c, "Text1") && !writing_) state().LastField = static_cast<int16_t>(c.index());
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Text1")) FieldKeys(c, code, kFieldKeys);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    // While zeros, a point or a sign are typed the field is left alone, so that 0.001 or -0.5 can be
    // typed at all.
    if (code == key::kMinus || code == key::kPoint || code == key::kDigit0) {
      Ctl("Label9").SetCaption(kHint);
      return;
    }
    Ctl("Label9").SetCaption(std::string(41, ' '));
    Compute();
  }

  void GotFocus(Control& c) override {
    if (!Is(c, "Option1")) return;
    state().k = c.index() == 0 ? din::kVoltages : din::kPowers;
    Compute();
  }

 private:
  void Compute() {
    din::Conversion result;
    double x = 0;
    switch (state().LastField) {
      case 0:
        result = ReadField(Text1(0), x) ? din::FromRatio(x, state().k) : din::Conversion{din::Outcome::kBeep};
        break;
      case 1:
        if (Text1(1).Text().empty()) {
          Write(0, "");
          Write(2, "");
          return;
        }
        if (ReadField(Text1(1), x)) result = din::FromDecibels(x, state().k);
        break;
      case 2:
        if (Text1(2).Text().empty()) {
          Write(0, "");
          Write(1, "");
          return;
        }
        if (ReadField(Text1(2), x)) result = din::FromNepers(x, state().k);
        break;
    }
    if (result.outcome == din::Outcome::kBeep) Bell();
    if (result.outcome == din::Outcome::kShown) {
      Write(0, NumberText(result.ratio));
      Write(1, NumberText(result.decibels));
      Write(2, NumberText(result.nepers));
    } else {
      for (int i = 0; i < 3; ++i) Write(i, "");
    }
  }

  // The window's own writes leave LastField as it was.
  void Write(int i, const std::string& text) {
    writing_ = true;
    Text1(i).SetText(text);
    writing_ = false;
  }

  bool writing_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Din, DinTable(), Din)

}  // namespace kv
