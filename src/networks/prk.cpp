// Parallel resonant circuit: resonant frequency, bandwidth, quality factor, damping and the equivalent
// loss resistances of an LC circuit from its inductance, its capacitance and the losses of both
// branches, each loss typed as a resistance or as a conductance.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/numbers.h"
#include "networks/prk_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& PrkTable() {
  static const FormDef table{
      .name = "P_R_K",
      .title = "Расчет параллельного резонансного контура",
      .top = 1,
      .left = 6,
      .height = 20,
      .width = 65,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", 0, "", 0, 1, 5, 61, "Индуктивная ветвь контура"},
              {1, K::kTextBox, "Text1", 0, "Frame1(0)", 0, 31, 1, 13, "", 3, 0},
              {2, K::kTextBox, "Text1", 1, "Frame1(0)", 1, 31, 1, 13, "", 3, 0},
              {3, K::kTextBox, "Text1", 2, "Frame1(0)", 2, 31, 1, 13, "", 3, 0},
              {4, K::kTextBox, "Text1", 3, "Frame1(1)", 0, 31, 1, 13, "", 3, 0},
              {5, K::kTextBox, "Text1", 4, "Frame1(1)", 1, 31, 1, 13, "", 3, 0},
              {6, K::kTextBox, "Text1", 5, "Frame1(1)", 2, 31, 1, 13, "", 3, 0},
              {7, K::kTextBox, "Text1", 6, "Frame1(2)", 0, 31, 1, 13, "", 7, 0, false},
              {8, K::kTextBox, "Text1", 7, "Frame1(2)", 1, 31, 1, 13, "", 7, 0, false},
              {9, K::kTextBox, "Text1", 8, "Frame1(2)", 2, 31, 1, 13, "", 7, 0, false},
              {10, K::kTextBox, "Text1", 9, "Frame1(2)", 3, 31, 1, 13, "", 7, 0, false},
              {11, K::kTextBox, "Text1", 10, "Frame1(2)", 4, 31, 1, 13, "", 7, 0, false},
              {12, K::kTextBox, "Text1", 11, "Frame1(2)", 5, 31, 1, 13, "", 7, 0, false},
              {13, K::kLabel, "Label1", 0, "Frame1(0)", 0, 1, 1, 23, "Индуктивность контура :"},
              {14, K::kLabel, "Label1", 1, "Frame1(0)", 1, 1, 1, 29, "Сопротивление индуктивности :"},
              {15, K::kLabel, "Label1", 2, "Frame1(0)", 2, 1, 1, 28, "Проводимость индуктивности :"},
              {16, K::kLabel, "Label1", 3, "Frame1(0)", 1, 55, 1, 3, "или"},
              {17, K::kLabel, "Label1", 4, "Frame1(0)", 0, 45, 1, 4, "мкГн"},
              {18, K::kLabel, "Label1", 5, "Frame1(0)", 1, 45, 1, 4, "Ом"},
              {19, K::kLabel, "Label1", 6, "Frame1(0)", 2, 45, 1, 11, "*10^-3 1/Ом"},
              {20, K::kFrame, "Frame1", 1, "", 5, 1, 5, 61, "Емкостная ветвь контура"},
              {21, K::kLabel, "Label1", 7, "Frame1(1)", 1, 1, 1, 28, "Сопротивление конденсатора :"},
              {22, K::kLabel, "Label1", 8, "Frame1(1)", 1, 55, 1, 3, "или"},
              {23, K::kLabel, "Label1", 9, "Frame1(1)", 2, 1, 1, 27, "Проводимость конденсатора :"},
              {24, K::kLabel, "Label1", 10, "Frame1(1)", 0, 45, 1, 4, "пФ"},
              {25, K::kLabel, "Label1", 11, "Frame1(1)", 1, 45, 1, 4, "Ом"},
              {26, K::kLabel, "Label1", 12, "Frame1(1)", 2, 45, 1, 11, "*10^-3 1/Ом"},
              {27, K::kLabel, "Label1", 13, "Frame1(1)", 0, 1, 1, 17, "Емкость контура :"},
              {28, K::kFrame, "Frame1", 2, "", 10, 1, 8, 51, "Параметры контура"},
              {29, K::kLabel, "Label1", 14, "Frame1(2)", 1, 1, 1, 27, "Полоса пропускания (-3дБ) :"},
              {30, K::kLabel, "Label1", 16, "Frame1(2)", 2, 1, 1, 21, "Добротность контура :"},
              {31, K::kLabel, "Label1", 17, "Frame1(2)", 0, 45, 1, 3, "МГц"},
              {32, K::kLabel, "Label1", 18, "Frame1(2)", 1, 45, 1, 3, "кГц"},
              {33, K::kLabel, "Label1", 20, "Frame1(2)", 0, 1, 1, 19, "Частота резонанса :"},
              {34, K::kLabel, "Label1", 15, "Frame1(2)", 3, 1, 1, 21, "Затухание в контуре :"},
              {35, K::kLabel, "Label1", 19, "Frame1(2)", 4, 1, 1, 28, "Эквив.послед.сопротивление :"},
              {36, K::kLabel, "Label1", 21, "Frame1(2)", 4, 45, 1, 3, "Ом"},
              {37, K::kLabel, "Label1", 22, "Frame1(2)", 5, 1, 1, 28, "Эквив.паралл.сопротивление :"},
              {38, K::kLabel, "Label1", 23, "Frame1(2)", 5, 45, 1, 3, "Ом"},
              {39, K::kButton, "Command1", -1, "", 11, 53, 7, 9, "Выход"},
          },
  };
  return table;
}

// The fields: the inputs (µH, Ω, mS, pF, Ω, mS), then the results (MHz, kHz, Q, damping, Ω, Ω).
enum { kL, kRl, kGl, kC, kRc, kGc, kF0, kBw, kQ, kDamp, kRs, kRp, kFields };
constexpr int kInputs = 6;

// What the window shows for an unbounded value, and what it reads back as one.
const std::string kInfinity(prk::kInfinity);

// Kept for the whole run.
struct PrkState {
  int16_t last_field = 0;  // the field a key was last released in
  double l = 0;            // inductance, H
  double rl = 0, gl = 0;   // the coil's series loss resistance, Ω, and its reciprocal, S
  double c = 0;            // capacitance, F
  double rc = 0, gc = 0;   // the capacitor's parallel loss resistance, Ω, and its conductance, S
};

constexpr std::string_view kHelpLines[] = {"   Активое сопротивление потерь в катушке или",
                                           "конденсаторе контура можно вводить как в виде",
                                           "сопротивления, так и в виде проводимости."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
constexpr FieldKeyRule kFieldKeys{.count = kInputs, .f1_help = true};

class Prk : public CalculatorWindowWith<PrkState> {
 public:
  Prk(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  // The window writes into fields the user is not in with their start in view; typing in a field goes
  // on at its end.
  void GotFocus(Control& c) override {
    if (Is(c, "Text1")) c.SetSelStart(static_cast<int>(c.Text().size()));
  }

  // The window's own word for an unbounded value gives way to what the user types over it.
  void KeyPress(Control& c, char32_t& ch) override {
    if (Is(c, "Text1") && (ch >= key::kSpace || ch == key::kBackspace) && c.Text() == kInfinity)
      c.SetText("");
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1") || c.index() >= kInputs) return;
    state().last_field = static_cast<int16_t>(c.index());
    if (FieldKeys(c, code, kFieldKeys)) Calculate();
  }

 private:
  double Value(int field) const { return NumberIn(Text1(field)); }

  // Writes a field. A field the user is not in shows its text from the first character, so that a
  // long number is never read by its tail.
  template <class MakeText>
  void Put(int field, MakeText make_text) {
    pending_ = field;
    Control& f = Text1(field);
    f.SetText(make_text());
    if (!f.HasFocus()) f.SetSelStart(0);
    written_ |= 1u << field;
    pending_ = -1;
  }
  void Put(int field, const std::string& text) {
    Put(field, [&text] { return text; });
  }

  // A value that cannot be shown (beyond four decimals' range) stops the calculation with the error
  // shown: the field it was meant for and every result not yet written this time are emptied, so no
  // result stays that belongs to other inputs.
  void Calculate() {
    written_ = 0;
    pending_ = -1;
    try {
      CalculateSteps();
    } catch (const RunError& e) {
      if (pending_ >= 0) Text1(pending_).SetText("");
      for (int i = kF0; i < kFields; ++i)
        if (!(written_ & (1u << i))) Text1(i).SetText("");
      ReportError(e);
    }
  }

  // A field's value; the window's own "бесконечность" stands for an infinite one.
  double Unbounded(int field, double scale) const {
    if (Text1(field).Text() == kInfinity) return std::numeric_limits<double>::infinity();
    return static_cast<double>(Value(field) / Extended(scale));
  }

  // The loss of one branch, typed as a resistance r (ohms) or as a conductance g (millisiemens in its
  // field): the form typed in last gives the other. A resistance of 0 is an infinite conductance and a
  // conductance of 0 (or below) an infinite resistance. A form that the window shows as "бесконечность"
  // is infinite. Where `empty_is_lossless`, an empty field of the form typed in last gives no loss
  // (g = 0) and empties the other. r and g are set to the values the fields show.
  void LossBranch(double& r, double& g, int r_field, int g_field, std::string (*conductance_text)(double),
                  bool empty_is_lossless = false) {
    const bool by_conductance = state().last_field == g_field;
    if (empty_is_lossless && Blank(Text1(by_conductance ? g_field : r_field).Text())) {
      g = 0;
      r = std::numeric_limits<double>::infinity();
      Put(by_conductance ? r_field : g_field, std::string());
      return;
    }
    r = Unbounded(r_field, 1);
    if (by_conductance) {
      if (Text1(g_field).Text() == kInfinity) {
        g = std::numeric_limits<double>::infinity();
        return;
      }
      g = Unbounded(g_field, 1000);
      r = prk::Reciprocal(g);
      Put(r_field, [&r] { return std::isinf(r) ? kInfinity : NumberText(r); });
    } else if (std::isinf(r)) {
      g = Unbounded(g_field, 1000);
    } else if (r >= 0) {
      g = prk::Reciprocal(r);
      Put(g_field, [&] { return std::isinf(g) ? kInfinity : conductance_text(g); });
    } else {
      g = Unbounded(g_field, 1000);  // a negative resistance leaves the conductance as typed
    }
  }

  static bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

  void CalculateSteps() {
    PrkState& s = state();
    s.l = prk::Henries(Value(kL));
    LossBranch(s.rl, s.gl, kRl, kGl, prk::CoilConductanceText);
    s.c = prk::Farads(Value(kC));
    LossBranch(s.rc, s.gc, kRc, kGc, prk::CapacitorConductanceText, /*empty_is_lossless=*/true);

    // Without both reactances there is no circuit: the results stay as they are.
    if (s.l <= 0 || s.c <= 0) return;
    prk::Parameters(
        {.l = s.l, .c = s.c, .rl = s.rl, .gc = s.gc},
        [this](prk::Result result, const std::string& text) { Put(kF0 + static_cast<int>(result), text); });
  }

  int pending_ = -1;      // the field being written
  unsigned written_ = 0;  // the fields written by this calculation
};

}  // namespace

KV_DEFINE_WINDOW(Prk, PrkTable(), Prk)

}  // namespace kv
