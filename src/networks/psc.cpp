// Passive matching two-port: the resistive L pad that matches a larger resistance Z1 to a smaller Z2
// with the least loss, in an unbalanced and a balanced form, with its minimum attenuation in decibels.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "networks/psc_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kPscControls = Controls({
    Label(Label1(0)).At(1, 1).Size(1, 42).Text("Полное входное сопр. согласуемой цепи Z1 :"),
    Label(Label1(1)).At(3, 1).Size(1, 42).Text("Полное входное сопр. согласуемой цепи Z2 :"),
    Label(Label1(4)).At(5, 7).Size(1, 36).Text("Минимальное затухание согласования :"),
    Label(Label1(5)).At(1, 50).Size(1, 2).Text("Ом"),
    Label(Label1(6)).At(3, 50).Size(1, 2).Text("Ом"),
    Label(Label1(9)).At(5, 50).Size(1, 2).Text("дБ"),
    Frame(Frame1(0)).At(7, 0).Size(8, 30).Text("Несимметричная схема"),
    Label(Label1(2)).In(Frame1(0)).At(0, 0).Size(1, 3).Text("R1="),
    TextBox(Text1(0)).At(1, 44).Size(1, 5),
    TextBox(Text1(1)).At(3, 44).Size(1, 5),
    TextBox(Text1(2)).At(5, 44).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(3)).In(Frame1(0)).At(0, 3).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    Label(Label1(3)).In(Frame1(0)).At(1, 4).Size(1, 17).Text("┌───█████───┬───┐"),
    Label(Label1(7)).In(Frame1(0)).At(2, 1).Size(1, 22).Text("<--           ███  -->"),
    Label(Label1(8)).In(Frame1(0)).At(3, 0).Size(1, 3).Text("Z1="),
    Label(Label1(10)).In(Frame1(0)).At(4, 4).Size(1, 17).Text("└───────────┴───┘"),
    Label(Label1(11)).In(Frame1(0)).At(0, 20).Size(1, 3).Text("R2="),
    TextBox(Text1(4)).In(Frame1(0)).At(0, 23).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(5)).In(Frame1(0)).At(3, 3).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(6)).In(Frame1(0)).At(3, 23).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    Button(Command1()).At(1, 53).Size(5, 9).Text("Выход"),
    Frame(Frame1(1)).At(7, 30).Size(8, 33).Text("Симметричная схема"),
    Label(Label1(19)).In(Frame1(1)).At(0, 23).Size(1, 3).Text("R2="),
    Label(Label1(20)).In(Frame1(1)).At(1, 7).Size(1, 17).Text("┌───█████───┬───┐"),
    Label(Label1(21)).In(Frame1(1)).At(2, 4).Size(1, 22).Text("<--           ███  -->"),
    Label(Label1(22)).In(Frame1(1)).At(3, 3).Size(1, 3).Text("Z1="),
    Label(Label1(29)).In(Frame1(1)).At(4, 7).Size(1, 17).Text("└───█████───┴───┘"),
    Label(Label1(30)).In(Frame1(1)).At(0, 0).Size(1, 6).Text("0.5R1="),
    Label(Label1(31)).In(Frame1(1)).At(5, 0).Size(1, 6).Text("0.5R1="),
    TextBox(Text1(7)).In(Frame1(1)).At(0, 6).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(11)).In(Frame1(1)).At(5, 6).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(8)).In(Frame1(1)).At(0, 26).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(9)).In(Frame1(1)).At(3, 6).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(10)).In(Frame1(1)).At(3, 26).Size(1, 5).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    Label(Label1(12)).In(Frame1(0)).At(0, 0).Size(1, 3).Text("R1="),
    Label(Label1(13)).In(Frame1(0)).At(3, 15).Size(1, 8).Text("███  Z2="),
    Label(Label1(14)).In(Frame1(1)).At(3, 18).Size(1, 8).Text("███  Z2="),
});

// Built when the window first opens, not at start-up.
const FormDef& PscTable() {
  static const FormDef table{
      .name = "P_S_C",
      .title = "Пассивный согласующий четырехполюсник",
      .top = 2,
      .left = 5,
      .height = 17,
      .width = 65,
      .controls = kPscControls,
  };
  return table;
}

// The fields: the two inputs; the attenuation and the unbalanced pad (R1, R2, Z1, Z2); the balanced pad
// (R1/2 above, R2, Z1, Z2, R1/2 below).
enum class Field { kZ1In, kZ2In, kAmin, kR1, kR2, kZ1, kZ2, kHalfR1Up, kR2Sym, kZ1Sym, kZ2Sym, kHalfR1Down };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4),  Text1(5),
                             Text1(6), Text1(7), Text1(8), Text1(9), Text1(10), Text1(11)};

// The pad of the last calculation, kept for the whole run.
using PscState = psc::Pad;

constexpr std::string_view kHelpLines[] = {"  Программа предназначена для расчета номиналов резисторов",
                                           "согласующих четырехполюсников для условия минимального за-",
                                           "тухания. Z1, Z2 - входные полные сопротивления согласуемых",
                                           "цепей, причем Z1 - большее из них."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};

class Psc : public CalculatorWindowWith<PscState> {
 public:
  Psc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits), text_(form, kFields) {}

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (auto field = text_.Which(c)) {
      key_field_ = field;
      text_before_key_ = c.Text();
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    const bool edited = key_field_ == field && text_before_key_ != c.Text();
    key_field_.reset();
    if (code == key::kEnter && field == Field::kZ1In) {
      text_[Field::kZ2In].SetFocus();
    } else if (code == key::kEnter && field == Field::kZ2In) {
      text_[Field::kZ1In].SetFocus();
    } else if (code == key::kF1) {
      Help();
    }
    Calculate(edited);
  }

 private:
  double Value(Field field) const { return NumberIn(text_[field]); }

  // Result fields are narrower than most results: they show a result from its first digit.
  void Put(Field field, const std::string& text) const {
    text_[field].SetText(text);
    text_[field].SetSelStart(0);
  }

  // Z1 is always the larger resistance. While the user is still typing a value (the key changed the
  // field's text) the two fields are not exchanged, so that the value being typed stays where it is
  // typed; the results are those of the exchanged pair all the same. Any other key exchanges them.
  void Calculate(bool editing) {
    try {
      double a = Value(Field::kZ1In), b = Value(Field::kZ2In);
      if (a <= 0 || b <= 0) return;
      if (a < b && editing) {
        ShowPad(b, a);
        return;
      }
      if (a < b) {
        Control& z1 = text_[Field::kZ1In];
        Control& z2 = text_[Field::kZ2In];
        const std::string z1_text = z1.Text();
        z1.SetText(z2.Text());
        z2.SetText(z1_text);
        z1.SetFocus();
        a = Value(Field::kZ1In);
        b = Value(Field::kZ2In);
      }
      if (a > b) {
        ShowPad(a, b);
      } else {
        ShowEqual();
      }
    } catch (const RunError& e) {
      // No result may stay on screen that belongs to other inputs.
      for (size_t i = static_cast<size_t>(Field::kAmin); i < kFields.size(); ++i)
        text_[static_cast<Field>(i)].SetText("");
      ReportError(e);
    }
  }

  void ShowPad(double a, double b) const {
    PscState& s = state();
    s = psc::DesignPad(a, b);
    const std::string half = NumberText(static_cast<double>(ToExtended(s.r1) / 2));
    Put(Field::kZ1, Fixed4Text(s.z1));
    Put(Field::kZ1Sym, Fixed4Text(s.z1));
    Put(Field::kZ2, Fixed4Text(s.z2));
    Put(Field::kZ2Sym, Fixed4Text(s.z2));
    Put(Field::kAmin, Fixed4Text(s.amin));
    Put(Field::kR1, Fixed4Text(s.r1));
    Put(Field::kR2, Fixed4Text(s.r2));
    Put(Field::kR2Sym, Fixed4Text(s.r2));
    Put(Field::kHalfR1Up, half);
    Put(Field::kHalfR1Down, half);
  }

  // Equal resistances need no pad: no loss, no series resistor, no shunt resistor.
  void ShowEqual() const {
    Put(Field::kZ1, text_[Field::kZ1In].Text());
    Put(Field::kZ1Sym, text_[Field::kZ1In].Text());
    Put(Field::kZ2, text_[Field::kZ2In].Text());
    Put(Field::kZ2Sym, text_[Field::kZ2In].Text());
    for (Field f : {Field::kAmin, Field::kR1, Field::kHalfR1Up, Field::kHalfR1Down}) Put(f, "0");
    Put(Field::kR2, "нет");
    Put(Field::kR2Sym, "нет");
  }

  const Bound<Field, kFields.size()> text_;
  std::optional<Field> key_field_;  // the field a key went down in, and its text then
  std::string text_before_key_;
};

}  // namespace

KV_DEFINE_WINDOW(Psc, PscTable(), Psc)

}  // namespace kv
