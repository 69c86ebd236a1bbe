// Parallel resonant circuit: resonant frequency, bandwidth, quality factor, damping and the equivalent
// loss resistances of an LC circuit from its inductance, its capacitance and the losses of both
// branches, each loss typed as a resistance or as a conductance.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "networks/prk_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kPrkControls = Controls({
    Frame(Frame1(0)).At(0, 1).Size(5, 61).Text("Индуктивная ветвь контура"),
    TextBox(Text1(0)).In(Frame1(0)).At(0, 31).Size(1, 13),
    TextBox(Text1(1)).In(Frame1(0)).At(1, 31).Size(1, 13),
    TextBox(Text1(2)).In(Frame1(0)).At(2, 31).Size(1, 13),
    TextBox(Text1(3)).In(Frame1(1)).At(0, 31).Size(1, 13),
    TextBox(Text1(4)).In(Frame1(1)).At(1, 31).Size(1, 13),
    TextBox(Text1(5)).In(Frame1(1)).At(2, 31).Size(1, 13),
    TextBox(Text1(6)).In(Frame1(2)).At(0, 31).Size(1, 13).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(7)).In(Frame1(2)).At(1, 31).Size(1, 13).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(8)).In(Frame1(2)).At(2, 31).Size(1, 13).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(9)).In(Frame1(2)).At(3, 31).Size(1, 13).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(10))
        .In(Frame1(2))
        .At(4, 31)
        .Size(1, 13)
        .Colors(Color::kLightGrey, Color::kBlack)
        .Disabled(),
    TextBox(Text1(11))
        .In(Frame1(2))
        .At(5, 31)
        .Size(1, 13)
        .Colors(Color::kLightGrey, Color::kBlack)
        .Disabled(),
    Label(Label1(0)).In(Frame1(0)).At(0, 1).Size(1, 23).Text("Индуктивность контура :"),
    Label(Label1(1)).In(Frame1(0)).At(1, 1).Size(1, 29).Text("Сопротивление индуктивности :"),
    Label(Label1(2)).In(Frame1(0)).At(2, 1).Size(1, 28).Text("Проводимость индуктивности :"),
    Label(Label1(3)).In(Frame1(0)).At(1, 55).Size(1, 3).Text("или"),
    Label(Label1(4)).In(Frame1(0)).At(0, 45).Size(1, 4).Text("мкГн"),
    Label(Label1(5)).In(Frame1(0)).At(1, 45).Size(1, 4).Text("Ом"),
    Label(Label1(6)).In(Frame1(0)).At(2, 45).Size(1, 11).Text("*10^-3 1/Ом"),
    Frame(Frame1(1)).At(5, 1).Size(5, 61).Text("Емкостная ветвь контура"),
    Label(Label1(7)).In(Frame1(1)).At(1, 1).Size(1, 28).Text("Сопротивление конденсатора :"),
    Label(Label1(8)).In(Frame1(1)).At(1, 55).Size(1, 3).Text("или"),
    Label(Label1(9)).In(Frame1(1)).At(2, 1).Size(1, 27).Text("Проводимость конденсатора :"),
    Label(Label1(10)).In(Frame1(1)).At(0, 45).Size(1, 4).Text("пФ"),
    Label(Label1(11)).In(Frame1(1)).At(1, 45).Size(1, 4).Text("Ом"),
    Label(Label1(12)).In(Frame1(1)).At(2, 45).Size(1, 11).Text("*10^-3 1/Ом"),
    Label(Label1(13)).In(Frame1(1)).At(0, 1).Size(1, 17).Text("Емкость контура :"),
    Frame(Frame1(2)).At(10, 1).Size(8, 51).Text("Параметры контура"),
    Label(Label1(14)).In(Frame1(2)).At(1, 1).Size(1, 27).Text("Полоса пропускания (-3дБ) :"),
    Label(Label1(16)).In(Frame1(2)).At(2, 1).Size(1, 21).Text("Добротность контура :"),
    Label(Label1(17)).In(Frame1(2)).At(0, 45).Size(1, 3).Text("МГц"),
    Label(Label1(18)).In(Frame1(2)).At(1, 45).Size(1, 3).Text("кГц"),
    Label(Label1(20)).In(Frame1(2)).At(0, 1).Size(1, 19).Text("Частота резонанса :"),
    Label(Label1(15)).In(Frame1(2)).At(3, 1).Size(1, 21).Text("Затухание в контуре :"),
    Label(Label1(19)).In(Frame1(2)).At(4, 1).Size(1, 28).Text("Эквив.послед.сопротивление :"),
    Label(Label1(21)).In(Frame1(2)).At(4, 45).Size(1, 3).Text("Ом"),
    Label(Label1(22)).In(Frame1(2)).At(5, 1).Size(1, 28).Text("Эквив.паралл.сопротивление :"),
    Label(Label1(23)).In(Frame1(2)).At(5, 45).Size(1, 3).Text("Ом"),
    Button(Command1()).At(11, 53).Size(7, 9).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& PrkTable() {
  static const FormDef table{
      .name = "P_R_K",
      .title = "Расчет параллельного резонансного контура",
      .top = 1,
      .left = 6,
      .height = 20,
      .width = 65,
      .controls = kPrkControls,
  };
  return table;
}

// The inputs: inductance µH, the coil's loss as Ω or mS, capacitance pF, the capacitor's loss as Ω or mS.
enum class Input { kL, kRl, kGl, kC, kRc, kGc };
constexpr std::array kInputs{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4), Text1(5)};
// The results, in the order of prk::Result: MHz, kHz, Q, damping, Ω, Ω.
constexpr std::array kResults{Text1(6), Text1(7), Text1(8), Text1(9), Text1(10), Text1(11)};

// What the window shows for an unbounded value, and what it reads back as one.
const std::string kInfinity(prk::kInfinity);

// Kept for the whole run.
struct PrkState {
  int16_t LastField = 0;  // the input a key was last released in
  double l = 0;           // inductance, H
  double rl = 0, gl = 0;  // the coil's series loss resistance, Ω, and its reciprocal, S
  double c = 0;           // capacitance, F
  double rc = 0, gc = 0;  // the capacitor's parallel loss resistance, Ω, and its conductance, S
  std::array<std::string, kResults.size()> results;  // as shown, by prk::Result
};

constexpr std::string_view kHelpLines[] = {"   Активое сопротивление потерь в катушке или",
                                           "конденсаторе контура можно вводить как в виде",
                                           "сопротивления, так и в виде проводимости."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

class Prk : public CalculatorWindowWith<PrkState> {
 public:
  Prk(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits), input_(form, kInputs), result_(form, kResults) {}

  // The window writes into fields the user is not in with their start in view; typing in a field goes
  // on at its end.
  void GotFocus(Control& c) override {
    if (input_.Which(c)) c.SetSelStart(static_cast<int>(c.Text().size()));
  }

  // The window's own word for an unbounded value gives way to what the user types over it.
  void KeyPress(Control& c, char32_t& ch) override {
    CalculatorWindowWith::KeyPress(c, ch);
    if (input_.Which(c) && (ch >= key::kSpace || ch == key::kBackspace) && c.Text() == kInfinity)
      c.SetText("");
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Input> input = input_.Which(c);
    if (!input) return;
    state().LastField = static_cast<int16_t>(*input);
    FieldKeys(input_, *input, code, kFieldKeys);
    Calculate();
  }

 private:
  double Value(Input input) const { return NumberIn(input_[input]); }
  bool ShowsInfinity(Input input) const { return input_[input].Text() == kInfinity; }

  // Writes a field. A field the user is not in shows its text from the first character, so that a
  // long number is never read by its tail.
  template <class MakeText>
  void Put(Control& field, MakeText make_text) {
    pending_ = &field;
    field.SetText(make_text());
    if (!field.HasFocus()) field.SetSelStart(0);
    pending_ = nullptr;
  }

  void ShowResult(prk::Result result, const std::string& text) {
    Put(result_[result], [&text] { return text; });
    state().results[result] = text;
    written_[result] = true;
  }

  // A value that cannot be shown (beyond four decimals' range) stops the calculation with the error
  // shown: the field it was meant for and every result not yet written this time are emptied, so no
  // result stays that belongs to other inputs.
  void Calculate() {
    written_ = {};
    pending_ = nullptr;
    try {
      CalculateSteps();
    } catch (const RunError& e) {
      if (pending_) pending_->SetText("");
      for (size_t i = 0; i < written_.size(); ++i) {
        if (written_[i]) continue;
        result_[static_cast<prk::Result>(i)].SetText("");
        state().results[i].clear();
      }
      ReportError(e);
    }
  }

  // A field's value; the window's own "бесконечность" stands for an infinite one.
  double Unbounded(Input input, double scale) const {
    if (ShowsInfinity(input)) return std::numeric_limits<double>::infinity();
    return static_cast<double>(Value(input) / Extended(scale));
  }

  // The loss of one branch, typed as a resistance r (ohms) or as a conductance g (millisiemens in its
  // field): the form typed in last gives the other. A resistance of 0 is an infinite conductance and a
  // conductance of 0 (or below) an infinite resistance. A form that the window shows as "бесконечность"
  // is infinite. Where `empty_is_lossless`, an empty field of the form typed in last gives no loss
  // (g = 0) and empties the other. r and g are set to the values the fields show.
  void LossBranch(double& r, double& g, Input r_field, Input g_field, std::string (*conductance_text)(double),
                  bool empty_is_lossless = false) {
    const bool by_conductance = static_cast<Input>(state().LastField) == g_field;
    if (empty_is_lossless && Blank(input_[by_conductance ? g_field : r_field].Text())) {
      g = 0;
      r = std::numeric_limits<double>::infinity();
      Put(input_[by_conductance ? r_field : g_field], [] { return std::string(); });
      return;
    }
    r = Unbounded(r_field, 1);
    if (by_conductance) {
      if (ShowsInfinity(g_field)) {
        g = std::numeric_limits<double>::infinity();
        return;
      }
      g = Unbounded(g_field, 1000);
      r = prk::Reciprocal(g);
      Put(input_[r_field], [&r] { return std::isinf(r) ? kInfinity : NumberText(r); });
    } else if (std::isinf(r)) {
      g = Unbounded(g_field, 1000);
    } else if (r >= 0) {
      g = prk::Reciprocal(r);
      Put(input_[g_field], [&] { return std::isinf(g) ? kInfinity : conductance_text(g); });
    } else {
      g = Unbounded(g_field, 1000);  // a negative resistance leaves the conductance as typed
    }
  }

  static bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

  void CalculateSteps() {
    PrkState& s = state();
    s.l = prk::Henries(Value(Input::kL));
    LossBranch(s.rl, s.gl, Input::kRl, Input::kGl, prk::CoilConductanceText);
    s.c = prk::Farads(Value(Input::kC));
    LossBranch(s.rc, s.gc, Input::kRc, Input::kGc, prk::CapacitorConductanceText, /*empty_is_lossless=*/true);

    // Without both reactances there is no circuit: the results stay as they are.
    if (s.l <= 0 || s.c <= 0) return;
    prk::Parameters({.l = s.l, .c = s.c, .rl = s.rl, .gc = s.gc},
                    [this](prk::Result result, const std::string& text) { ShowResult(result, text); });
  }

  const Bound<Input, kInputs.size()> input_;
  const Bound<prk::Result, kResults.size()> result_;
  Control* pending_ = nullptr;                   // the field being written
  std::array<bool, kResults.size()> written_{};  // the results written by this calculation
};

}  // namespace

KV_DEFINE_WINDOW(Prk, PrkTable(), Prk)

}  // namespace kv
