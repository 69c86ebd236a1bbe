// Simple phase shifters: a bridge of two equal resistors with an Rf-Cf arm, or a centre-tapped winding
// with one. The phase shift from the frequency, Rf and Cf, or Rf from a wanted shift; both circuits can
// be shown with the values and printed.
#include <cstdint>
#include <optional>

#include "base/numbers.h"
#include "networks/dbase.h"
#include "networks/pf_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& PfTable() {
  static const FormDef table{
      .name = "P_F",
      .title = "Простейшие фазовращатели",
      .top = 3,
      .left = 13,
      .height = 14,
      .width = 55,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 0, "", 3, 4, 1, 27, "Резистор фазовращателя Rf :"},
              {1, K::kLabel, "Label1", 1, "", 5, 1, 1, 30, "Конденсатор фазовращателя Cf :"},
              {2, K::kLabel, "Label1", 2, "", 7, 14, 1, 17, "Фазовый сдвиг F :"},
              {3, K::kTextBox, "Text1", 0, "", 1, 32, 1, 14, "", 3, 0},
              {4, K::kTextBox, "Text1", 1, "", 3, 32, 1, 14, "", 3, 0},
              {5, K::kTextBox, "Text1", 2, "", 5, 32, 1, 14, "", 3, 0},
              {6, K::kTextBox, "Text1", 3, "", 7, 32, 1, 14, "", 3, 0},
              {7, K::kLabel, "Label1", 3, "", 3, 47, 1, 3, "Ом"},
              {8, K::kLabel, "Label1", 4, "", 5, 47, 1, 3, "мкФ"},
              {9, K::kLabel, "Label1", 5, "", 7, 47, 1, 5, "град."},
              {10, K::kButton, "Command1", 0, "", 9, 0, 3, 18, "Показать схему"},
              {11, K::kButton, "Command1", 1, "", 9, 18, 3, 18, "Схему на принтер"},
              {12, K::kButton, "Command1", 2, "", 9, 36, 3, 17, "Выход"},
              {13, K::kLabel, "Label1", 6, "", 1, 2, 1, 29, "Частота входного сигнала U1 :"},
              {14, K::kLabel, "Label1", 7, "", 1, 47, 1, 3, "Гц"},
          },
  };
  return table;
}

enum { kFrequency, kRf, kCf, kPhase, kFields };

// Kept for the whole run.
struct PfState {
  int16_t LastField = 0;
  double F = 0;   // Hz
  double Rf = 0;  // Ω
  double Cf = 0;  // F
  double Fi = 0;  // radians
  int16_t PrintFlag = 0;
};

constexpr std::string_view kHelpLines[] = {"        Номинал резисторов R не влияет на фазовый сдвиг и может",
                                           "быть любым при условии, что внутреннее сопротивление  источника",
                                           "сигнала намного меньше,а сопротивление нагрузки намного больше,",
                                           "чем сопротивления элементов, входяших в схему фазовращателя."};
// Command1(0) shows the circuits, Command1(1) prints them, Command1(2) closes.
const CalculatorTraits kTraits{.exit = {.index = 2}, .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.count = kFields, .f1_help = true};

class Pf : public CalculatorWindowWith<PfState> {
 public:
  Pf(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (Is(c, "Command1") && !IsExitButton(c)) Button(c.index());
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Command1") && !IsExitButton(c) && code == key::kEnter) Button(c.index());
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    state().LastField = static_cast<int16_t>(c.index());
    if (FieldKeys(c, code, kFieldKeys)) Calculate();
  }

 private:
  // Shows the circuits, printed after Command1(1).
  void Button(int i) {
    Calculate();
    state().PrintFlag = i == 1 ? -1 : 0;
    try {
      DrawPhaseShifters(app(), state().F, state().Rf, state().Cf, state().Fi, state().PrintFlag);
    } catch (const RunError& e) {
      ReportError(e);
    }
  }

  void Calculate() {
    PfState& st = state();
    try {
      if (st.LastField < kPhase) {
        const double f = NumberIn(Text1(kFrequency));
        const double rf = NumberIn(Text1(kRf));
        const double cf = static_cast<double>(NumberIn(Text1(kCf)) / Extended(1000000.0));
        st.F = f;
        st.Rf = rf;
        st.Cf = cf;
        if (Extended(st.F) * st.Rf * st.Cf > 0) {
          st.Fi = pf::PhaseShift(st.F, st.Rf, st.Cf);
          ShowFixed4(Text1(kPhase), pf::Degrees(st.Fi));
        }
        return;
      }
      const double phase = NumberIn(Text1(kPhase));
      const Fixed4 d = Fixed4::FromDouble(phase);
      if (d == Fixed4()) {
        // No shift: an open Rf. The shift drawn is the one typed.
        st.Rf = 999999999999;
        st.Fi = 0;
        Text1(kRf).SetText("бесконечность");
      } else if (d > Fixed4::FromInt(180)) {
        st.Fi = 0;
        Text1(kPhase).SetText("");
        MsgBox("Данные фазовращатели не обеспечат сдвиг больше 180 градусов!", mb::kOk, "Ошибка!");
      } else {
        st.Fi = pf::Radians(phase);
        if (const std::optional<double> rf = pf::Resistance(st.Fi, st.F, st.Cf)) {
          st.Rf = *rf;
          ShowFixed4(Text1(kRf), st.Rf);
        }
      }
    } catch (const RunError& e) {
      ReportError(e);
    }
  }
};

}  // namespace

KV_DEFINE_WINDOW(Pf, PfTable(), Pf)

}  // namespace kv
