// Phase-shifting network: a reactance X in series and a resistance R across the output. From X and R
// the modulus of the impedance Z and the phase shift of the output; from Z and a phase shift, R and X.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "networks/fc_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& FcTable() {
  static const FormDef table{
      .name = "F_C",
      .title = "Фазосдвигающая цепь",
      .top = 1,
      .left = 14,
      .height = 19,
      .width = 52,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 0, "", 1, 1, 1, 28, "Реактивное сопротивление X :"},
              {1, K::kLabel, "Label1", 1, "", 3, 1, 1, 26, "Активное сопротивление R :"},
              {2, K::kLabel, "Label1", 2, "", 5, 1, 1, 24, "Полное сопротивление Z :"},
              {3, K::kTextBox, "Text1", 0, "", 1, 30, 1, 13, "", 3, 0},
              {4, K::kTextBox, "Text1", 1, "", 3, 30, 1, 13, "", 3, 0},
              {5, K::kTextBox, "Text1", 2, "", 5, 30, 1, 13, "", 3, 0},
              {6, K::kLabel, "Label1", 3, "", 7, 1, 1, 24, "Фазовый сдвиг Uвых/Uвх :"},
              {7, K::kTextBox, "Text1", 3, "", 7, 30, 1, 13, "", 3, 0},
              {8, K::kLabel, "Label1", 4, "", 1, 44, 1, 2, "Ом"},
              {9, K::kLabel, "Label1", 5, "", 3, 44, 1, 2, "Ом"},
              {10, K::kLabel, "Label1", 6, "", 5, 44, 1, 2, "Ом"},
              {11, K::kLabel, "Label1", 7, "", 7, 44, 1, 5, "град."},
              {12, K::kFrame, "Frame1", -1, "", 9, 1, 8, 28, "Схема цепи"},
              {13, K::kLabel, "Label1", 8, "Frame1", 0, 3, 1, 20, "┌────█████────┬────┐"},
              {14, K::kLabel, "Label1", 9, "Frame1", 2, 16, 1, 3, "███"},
              {15, K::kLabel, "Label1", 10, "Frame1", 3, 16, 1, 3, "███"},
              {16, K::kLabel, "Label1", 11, "Frame1", 4, 17, 1, 1, "│"},
              {17, K::kLabel, "Label1", 12, "Frame1", 1, 17, 1, 1, "│"},
              {18, K::kLabel, "Label1", 13, "Frame1", 5, 3, 1, 20, "└─────────────┴────┘"},
              {19, K::kLabel, "Label1", 14, "Frame1", 3, 1, 1, 3, "Uвх"},
              {20, K::kLabel, "Label1", 15, "Frame1", 3, 21, 1, 4, "Uвых"},
              {21, K::kLabel, "Label1", 16, "Frame1", 1, 10, 1, 1, "X"},
              {22, K::kLabel, "Label1", 17, "Frame1", 2, 3, 1, 1, "Z"},
              {23, K::kLabel, "Label1", 18, "Frame1", 3, 14, 1, 1, "R"},
              {24, K::kButton, "Command1", -1, "", 11, 32, 5, 15, "Выход"},
          },
  };
  return table;
}

enum { kX, kR, kZ, kPhase, kFields };

// Kept for the whole run.
struct FcState {
  int16_t last_field = 0;  // the field a key was last released in
  fc::Network net;
};

constexpr std::string_view kHelpLines[] = {"  Программа предназначена для расчета сдвига фаз",
                                           "и полного сопротивления  фазосдвигающей цепи , а",
                                           "так же обратных расчетов."};
// Enter on the exit button closes the window as the key comes up.
const CalculatorTraits kTraits{.exit = {.enter = ExitButton::Enter::kOnRelease},
                               .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.count = kFields, .f1_help = true};

class Fc : public CalculatorWindowWith<FcState> {
 public:
  Fc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  // The window writes into fields the user is not in with their start in view; typing in a field goes
  // on at its end.
  void GotFocus(Control& c) override {
    if (Is(c, "Text1")) c.SetSelStart(static_cast<int>(c.Text().size()));
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    state().last_field = static_cast<int16_t>(c.index());
    if (FieldKeys(c, code, kFieldKeys)) Calculate();
  }

 private:
  Fixed4 Read(int field) const { return Fixed4In(Text1(field)); }

  // A field the user is not in shows its text from the first character, so that a long number is
  // never read by its tail.
  void Put(int field, const std::string& text) const {
    Control& f = Text1(field);
    f.SetText(text);
    if (!f.HasFocus()) f.SetSelStart(0);
  }

  // A value beyond four decimals' range shows the error and empties the two fields this calculation
  // writes, so no result stays that belongs to other inputs.
  void Calculate() {
    const bool forward = state().last_field < kZ;
    try {
      if (forward) {
        Forward();
      } else {
        Inverse();
      }
    } catch (const RunError& e) {
      const int written[2] = {forward ? kZ : kX, forward ? kPhase : kR};
      for (int i : written) Text1(i).SetText("");
      ReportError(e);
    }
  }

  void Forward() {
    fc::Network& s = state().net;
    s.x = Read(kX);
    s.r = Read(kR);
    if (s.r < Fixed4()) {
      // A resistance is never negative: the sign goes and the results wait for the next key.
      Put(kR, Fixed4Text(-s.r));
      return;
    }
    fc::FromReactance(s);
    Put(kPhase, Fixed4Text(ToFixed4(fc::Degrees(s.phi))));
    Put(kZ, Fixed4Text(s.z));
  }

  void Inverse() {
    fc::Network& s = state().net;
    s.z = Read(kZ);
    s.phi = fc::Radians(NumberIn(Text1(kPhase)));
    if (!fc::FromImpedance(s)) {
      Bell();
      MsgBox("Такой угол сдвига получить (в этой схеме) невозможно!", mb::kOk, "Ошибка!");
      if (Closed()) return;
      s.phi = 0;
      s.r = s.x = Fixed4();
      Put(kPhase, NumberText(s.phi));
    }
    Put(kX, Fixed4Text(s.x));
    Put(kR, Fixed4Text(s.r));
  }
};

}  // namespace

KV_DEFINE_WINDOW(Fc, FcTable(), Fc)

}  // namespace kv
