// Phase-shifting network: a reactance X in series and a resistance R across the output. From X and R
// the modulus of the impedance Z and the phase shift of the output; from Z and a phase shift, R and X.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "networks/fc_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kFcControls = Controls({
    Label(Label1(0)).At(1, 1).Size(1, 28).Text("Реактивное сопротивление X :"),
    Label(Label1(1)).At(3, 1).Size(1, 26).Text("Активное сопротивление R :"),
    Label(Label1(2)).At(5, 1).Size(1, 24).Text("Полное сопротивление Z :"),
    TextBox(Text1(0)).At(1, 30).Size(1, 13),
    TextBox(Text1(1)).At(3, 30).Size(1, 13),
    TextBox(Text1(2)).At(5, 30).Size(1, 13),
    Label(Label1(3)).At(7, 1).Size(1, 24).Text("Фазовый сдвиг Uвых/Uвх :"),
    TextBox(Text1(3)).At(7, 30).Size(1, 13),
    Label(Label1(4)).At(1, 44).Size(1, 2).Text("Ом"),
    Label(Label1(5)).At(3, 44).Size(1, 2).Text("Ом"),
    Label(Label1(6)).At(5, 44).Size(1, 2).Text("Ом"),
    Label(Label1(7)).At(7, 44).Size(1, 5).Text("град."),
    Frame(Frame1()).At(9, 1).Size(8, 28).Text("Схема цепи"),
    Label(Label1(8)).In(Frame1()).At(0, 3).Size(1, 20).Text("┌────█████────┬────┐"),
    Label(Label1(9)).In(Frame1()).At(2, 16).Size(1, 3).Text("███"),
    Label(Label1(10)).In(Frame1()).At(3, 16).Size(1, 3).Text("███"),
    Label(Label1(11)).In(Frame1()).At(4, 17).Size(1, 1).Text("│"),
    Label(Label1(12)).In(Frame1()).At(1, 17).Size(1, 1).Text("│"),
    Label(Label1(13)).In(Frame1()).At(5, 3).Size(1, 20).Text("└─────────────┴────┘"),
    Label(Label1(14)).In(Frame1()).At(3, 1).Size(1, 3).Text("Uвх"),
    Label(Label1(15)).In(Frame1()).At(3, 21).Size(1, 4).Text("Uвых"),
    Label(Label1(16)).In(Frame1()).At(1, 10).Size(1, 1).Text("X"),
    Label(Label1(17)).In(Frame1()).At(2, 3).Size(1, 1).Text("Z"),
    Label(Label1(18)).In(Frame1()).At(3, 14).Size(1, 1).Text("R"),
    Button(Command1()).At(11, 32).Size(5, 15).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& FcTable() {
  static const FormDef table{
      .name = "F_C",
      .title = "Фазосдвигающая цепь",
      .top = 1,
      .left = 14,
      .height = 19,
      .width = 52,
      .controls = kFcControls,
  };
  return table;
}

enum class Field { kX, kR, kZ, kPhase };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};

// Kept for the whole run.
struct FcState {
  int16_t LastField = 0;  // the field a key was last released in
  fc::Network net;
};

constexpr std::string_view kHelpLines[] = {"  Программа предназначена для расчета сдвига фаз",
                                           "и полного сопротивления  фазосдвигающей цепи , а",
                                           "так же обратных расчетов."};
// Enter on the exit button closes the window as the key comes up.
const CalculatorTraits kTraits{.exit = {.enter = ExitButton::Enter::kOnRelease},
                               .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

class Fc : public CalculatorWindowWith<FcState> {
 public:
  Fc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits), text_(form, kFields) {}

  // The window writes into fields the user is not in with their start in view; typing in a field goes
  // on at its end.
  void GotFocus(Control& c) override {
    if (text_.Which(c)) c.SetSelStart(static_cast<int>(c.Text().size()));
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    state().LastField = static_cast<int16_t>(*field);
    FieldKeys(text_, *field, code, kFieldKeys);
    Calculate();
  }

 private:
  Fixed4 Read(Field field) const { return Fixed4In(text_[field]); }

  // A field the user is not in shows its text from the first character, so that a long number is
  // never read by its tail.
  void Put(Field field, const std::string& text) const {
    Control& f = text_[field];
    f.SetText(text);
    if (!f.HasFocus()) f.SetSelStart(0);
  }

  // A value beyond four decimals' range shows the error and empties the two fields this calculation
  // writes, so no result stays that belongs to other inputs.
  void Calculate() {
    const bool forward = static_cast<Field>(state().LastField) < Field::kZ;
    try {
      if (forward) {
        Forward();
      } else {
        Inverse();
      }
    } catch (const RunError& e) {
      for (Field written : {forward ? Field::kZ : Field::kX, forward ? Field::kPhase : Field::kR})
        text_[written].SetText("");
      ReportError(e);
    }
  }

  void Forward() {
    fc::Network& s = state().net;
    s.x = Read(Field::kX);
    s.r = Read(Field::kR);
    if (s.r < Fixed4()) {
      // A resistance is never negative: the sign goes and the results wait for the next key.
      text_[Field::kR].RewriteNumber(Fixed4Text(-s.r));
      return;
    }
    fc::FromReactance(s);
    Put(Field::kPhase, Fixed4Text(ToFixed4(fc::Degrees(s.phi))));
    Put(Field::kZ, Fixed4Text(s.z));
  }

  void Inverse() {
    fc::Network& s = state().net;
    s.z = Read(Field::kZ);
    s.phi = fc::Radians(NumberIn(text_[Field::kPhase]));
    if (!fc::FromImpedance(s)) {
      Bell();
      Error("Такой угол сдвига получить (в этой схеме) невозможно!");
      s.phi = 0;
      s.r = s.x = Fixed4();
      Put(Field::kPhase, NumberText(s.phi));
    }
    Put(Field::kX, Fixed4Text(s.x));
    Put(Field::kR, Fixed4Text(s.r));
  }

  const Bound<Field, kFields.size()> text_;
};

}  // namespace

KV_DEFINE_WINDOW(Fc, FcTable(), Fc)

}  // namespace kv
