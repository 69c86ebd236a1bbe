// A ratio of two voltages or two powers as a plain ratio, in decibels and in nepers: the user types into
// any of the three fields and the other two follow after every released key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "math/din_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kDinControls = Controls({
    TextBox(Text1(0)).At(1, 34).Size(1, 22),
    TextBox(Text1(1)).At(3, 39).Size(1, 17),
    TextBox(Text1(2)).At(5, 39).Size(1, 17),
    Option(Option1(0)).In(Frame1()).At(0, 1).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(1)).In(Frame1()).At(1, 1).Size(1, 3).Text("Option1"),
    Button(Command1()).At(8, 40).Size(3, 17).Text("Выход"),
    Label(Label1()).At(1, 4).Size(1, 19).Text("Отношение в разах :"),
    Label(ControlId{"Label2"}).At(3, 4).Size(1, 23).Text("Отношение в децибелах :"),
    Label(ControlId{"Label3"}).At(5, 4).Size(1, 21).Text("Отношение в неперах :"),
    Label(ControlId{"Label4"}).At(1, 57).Size(1, 3).Text("раз"),
    Label(ControlId{"Label5"}).At(3, 57).Size(1, 2).Text("дБ"),
    Label(ControlId{"Label6"}).At(5, 57).Size(1, 2).Text("Нп"),
    Frame(Frame1()).At(7, 4).Size(4, 24).Text("Отношение"),
    Label(ControlId{"Label7"}).In(Frame1()).At(0, 5).Size(1, 13).Text("по напряжению"),
    Label(ControlId{"Label8"}).In(Frame1()).At(1, 5).Size(1, 11).Text("по мощности"),
    Label(ControlId{"Label9"}).At(11, 4).Size(1, 53),
});

// Built when the window first opens, not at start-up.
const FormDef& DinTable() {
  static const FormDef table{
      .name = "D_I_N",
      .title = "Перевод отношений величин в децибелы , неперы и обратно",
      .top = 3,
      .left = 7,
      .height = 14,
      .width = 64,
      .controls = kDinControls,
  };
  return table;
}

constexpr const char* kHint = "По окончании ввода нулей нажмите <ENTER>!";

enum class Field { kRatio, kDecibels, kNepers };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2)};
// Option1(0) voltages, Option1(1) powers.
constexpr std::array kRatioOf{Option1(0), Option1(1)};
constexpr ControlId kHintLabel{"Label9"};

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
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

class Din : public CalculatorWindowWith<DinState> {
 public:
  Din(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits),
        text_(form, kFields),
        ratio_of_(form, kRatioOf),
        hint_(form.Get(kHintLabel)) {}

  void Load() override { state().k = din::kVoltages; }

  void Change(Control& c) override {
    if (auto field = text_.Which(c); field && !writing_) state().LastField = static_cast<int16_t>(*field);
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (auto field = text_.Which(c)) FieldKeys(text_, *field, code, kFieldKeys);
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!text_.Which(c)) return;
    // While zeros, a point or a sign are typed the field is left alone, so that 0.001 or -0.5 can be
    // typed at all.
    if (code == key::kMinus || code == key::kPoint || code == key::kDigit0) {
      hint_.SetCaption(kHint);
      return;
    }
    hint_.SetCaption(std::string(41, ' '));
    Compute();
  }

  void GotFocus(Control& c) override {
    const std::optional<int> option = ratio_of_.Which(c);
    if (!option) return;
    state().k = *option == 0 ? din::kVoltages : din::kPowers;
    Compute();
  }

 private:
  void Compute() {
    din::Conversion result;
    double x = 0;
    switch (static_cast<Field>(state().LastField)) {
      case Field::kRatio:
        result = ReadField(text_[Field::kRatio], x) ? din::FromRatio(x, state().k)
                                                    : din::Conversion{din::Outcome::kBeep};
        break;
      case Field::kDecibels:
        if (text_[Field::kDecibels].Text().empty()) {
          Write(Field::kRatio, "");
          Write(Field::kNepers, "");
          return;
        }
        if (ReadField(text_[Field::kDecibels], x)) result = din::FromDecibels(x, state().k);
        break;
      case Field::kNepers:
        if (text_[Field::kNepers].Text().empty()) {
          Write(Field::kRatio, "");
          Write(Field::kDecibels, "");
          return;
        }
        if (ReadField(text_[Field::kNepers], x)) result = din::FromNepers(x, state().k);
        break;
    }
    if (result.outcome == din::Outcome::kBeep) Bell();
    const bool shown = result.outcome == din::Outcome::kShown;
    if (shown) {
      Rewrite(Field::kRatio, NumberText(result.ratio));
      Rewrite(Field::kDecibels, NumberText(result.decibels));
      Rewrite(Field::kNepers, NumberText(result.nepers));
    } else {
      for (Field field : {Field::kRatio, Field::kDecibels, Field::kNepers}) Write(field, "");
    }
  }

  // The window's own writes leave LastField as it was.
  void Write(Field field, const std::string& text) {
    writing_ = true;
    text_[field].SetText(text);
    writing_ = false;
  }
  // A field's number in the window's own form; a number still being typed is left as it is.
  void Rewrite(Field field, const std::string& text) {
    writing_ = true;
    text_[field].RewriteNumber(text);
    writing_ = false;
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<int, kRatioOf.size()> ratio_of_;
  Control& hint_;  // the reminder to press Enter after zeros
  bool writing_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Din, DinTable(), Din)

}  // namespace kv
