// Iron-core coil: the inductance L = 4π·10⁻⁹ · μ · N² · S / l of a coil on a closed steel core, with the
// permeability either a constant (very small AC ampere-turns) or following from the alternating current.
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "components/iksss_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kIksssControls = Controls({
    Label(Label1(20)).At(1, 3).Size(1, 27).Text("Количество витков катушки :"),
    Label(Label1(1)).At(3, 3).Size(1, 31).Text("Средняя длина магнитного пути :"),
    Label(Label1(2)).At(5, 3).Size(1, 31).Text("Поперечное сечение сердечника :"),
    Label(Label1(3)).At(7, 3).Size(1, 31).Text("Магнитная проницаемость стали :"),
    Label(Label1(4)).At(9, 3).Size(1, 28).Text("Амплитуда переменного тока :"),
    Frame(Frame1()).At(13, 1).Size(4, 37).Text("Величина ампервитков/см"),
    Label(Label1(10)).In(Frame1()).At(0, 4).Size(1, 12).Text("весьма малая"),
    Label(Label1(11)).In(Frame1()).At(1, 4).Size(1, 30).Text("значительная но < 0.5 А*вит/см"),
    Option(Option1(0)).In(Frame1()).At(0, 0).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(1)).In(Frame1()).At(1, 0).Size(1, 3).Text("Option1"),
    TextBox(Text1(0)).At(1, 35).Size(1, 12),
    TextBox(Text1(1)).At(3, 35).Size(1, 12),
    TextBox(Text1(2)).At(5, 35).Size(1, 12),
    TextBox(Text1(3)).At(7, 35).Size(1, 12),
    TextBox(Text1(4)).At(9, 35).Size(1, 12),
    Label(Label1(5)).At(11, 3).Size(1, 23).Text("Индуктивность катушки :"),
    Label(Label1(6)).At(3, 48).Size(1, 2).Text("см"),
    Label(Label1(7)).At(5, 48).Size(1, 3).Text("см¤"),
    Label(Label1(8)).At(9, 48).Size(1, 1).Text("А"),
    Label(Label1(9)).At(11, 48).Size(1, 2).Text("Гн"),
    Button(Command1()).At(14, 40).Size(3, 11).Text("Выход"),
    Label(Label1(0)).At(11, 35).Size(1, 12).Colors(Color::kBlue, Color::kWhite),
});

// Built when the window first opens, not at start-up.
const FormDef& IksssTable() {
  static const FormDef table{
      .name = "I_K_S_S_S",
      .title = "Индуктивность катушки со стальным сердечником",
      .top = 1,
      .left = 12,
      .height = 19,
      .width = 55,
      .controls = kIksssControls,
  };
  return table;
}

// The turns, the mean magnetic path, the core's cross-section, the steel's permeability, the amplitude of
// the alternating current.
enum class Field { kTurns, kPath, kSection, kPermeability, kCurrent };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4)};
// The ampere-turns per centimetre: very small (a constant permeability) or significant (the permeability
// follows from the current).
enum class Condition { kVerySmall, kSignificant };
constexpr std::array kConditions{Option1(0), Option1(1)};
// The caption of the significant condition, marked when its limit is passed.
constexpr ControlId kSignificantCaption = Label1(11);
// The inductance.
constexpr ControlId kResult = Label1(0);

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
  Iksss(Application& app, Form& form)
      : CalculatorWindow(app, form, kTraits),
        text_(form, kFields),
        condition_(form, kConditions),
        significant_caption_(form.Get(kSignificantCaption)),
        result_(form.Get(kResult)) {}

  void Load() override {
    SetInputRole(text_[Field::kCurrent], false);
    text_[Field::kPermeability].SetText("450");
  }

  void Click(Control& c) override {
    CalculatorWindow::Click(c);
    if (condition_.Which(c)) text_[Field::kTurns].SetFocus();
  }

  void LostFocus(Control& c) override {
    if (!condition_.Which(c)) return;
    if (VerySmall()) {
      text_[Field::kPermeability].SetText("450");
      text_[Field::kCurrent].SetText("");
      SetInputRole(text_[Field::kCurrent], false);
    } else {
      SetInputRole(text_[Field::kCurrent], true);
    }
    Calculate();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindow::KeyDown(c, code, shift);
    option_enter_ = false;
    if (code != key::kEnter) return;
    if (condition_.Which(c)) {
      // The release of this Enter reaches the field the focus lands in; it must not move on again.
      option_enter_ = true;
      Control& current = text_[Field::kCurrent];
      (current.Enabled() ? current : text_[Field::kPermeability]).SetFocus();
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    const bool enter_taken = option_enter_;
    option_enter_ = false;
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    if (code == key::kEnter && !enter_taken) {
      // The next field, or the one after it where the next is not in use.
      const auto after = [&](size_t step) -> Control& {
        return text_[static_cast<Field>((static_cast<size_t>(*field) + step) % kFields.size())];
      };
      (after(1).Enabled() ? after(1) : after(2)).SetFocus();
    }
    if (code == key::kEsc) Close();
    if (code == key::kF1) Help();
    Calculate();
  }

 private:
  bool VerySmall() const { return condition_[Condition::kVerySmall].Value(); }
  double Number(Field field) const { return NumberIn(text_[field]); }

  void SetCaptionColours(Color back, Color fore) const {
    significant_caption_.SetBackColor(back);
    significant_caption_.SetForeColor(fore);
  }

  void Calculate() {
    bool permeability_shown = true;
    try {
      if (VerySmall()) {
        text_[Field::kTurns].SetBackColor(field_color::kInput);
        text_[Field::kPath].SetBackColor(field_color::kInput);
        SetCaptionColours(Color::kLightGrey, Color::kBlack);
        Inductance(Number(Field::kPermeability));
        return;
      }
      const double l = Number(Field::kPath);
      if (!(l > 0)) return;
      // Ampere-turns per centimetre, held as a double (infinite beyond its range).
      const Extended ratio = Number(Field::kCurrent) * Extended(Number(Field::kTurns)) / l;
      const double at =
          Abs(ratio) <= DBL_MAX ? static_cast<double>(ratio) : (ratio.SignBit() ? -HUGE_VAL : HUGE_VAL);
      constexpr Field kMarked[] = {Field::kTurns, Field::kPath, Field::kCurrent};
      if (at > iksss::kMaxAmpereTurns) {
        for (Field f : kMarked) text_[f].SetBackColor(field_color::kBad);
        result_.SetText("");
        SetCaptionColours(field_color::kBad, Color::kWhite);
        return;
      }
      for (Field f : kMarked) text_[f].SetBackColor(field_color::kInput);
      SetCaptionColours(Color::kLightGrey, Color::kBlack);
      permeability_shown = false;
      const std::string mu = Fixed4Text(iksss::Permeability(at));
      text_[Field::kPermeability].SetText(mu);
      permeability_shown = true;
      // The permeability as its field shows it.
      Inductance(ReadNumber(mu));
    } catch (const RunError& e) {
      // Nothing is shown that does not belong to the inputs.
      if (!permeability_shown) text_[Field::kPermeability].SetText("");
      result_.SetText("");
      ReportError(e);
    }
  }

  // Without a positive Y the result stays as it was.
  void Inductance(double mu) const {
    const double n = Number(Field::kTurns), section = Number(Field::kSection);
    // The path is read only where it is divided.
    const double path = Extended(mu) * section > 0 ? Number(Field::kPath) : 0;
    const std::optional<Extended> l = iksss::Inductance(n, path, mu, section);
    if (!l) return;
    const std::string text = Fixed4Text(*l);
    if (text.size() > kResultWidth) throw RunError(err::kOverflow);
    result_.SetText(text);
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Condition, kConditions.size()> condition_;
  Control& significant_caption_;
  Control& result_;
  bool option_enter_ = false;
};

}  // namespace

KV_DEFINE_WINDOW(Iksss, IksssTable(), Iksss)

}  // namespace kv
