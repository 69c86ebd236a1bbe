// The four-function pocket calculator: strict left-to-right evaluation, percent, C and CE, driven by
// clicks on its keypad or by the keyboard through a picture box that keeps the focus.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/numbers.h"
#include "math/calc_input.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

// The keypad's controls.
constexpr ControlId kKeyTrap{"pctKeyTrap"};
constexpr ControlId kReadout{"lblReadout"};
constexpr ControlId kDecimal{"cmdDecimal"};
constexpr ControlId kCancel{"cmdCancel"};
constexpr ControlId kCancelEntry{"cmdCancelEntry"};
constexpr ControlId kPercent{"cmdPercent"};
constexpr ControlId CmdNumber(int digit) {
  return {"cmdNumber", digit};
}
constexpr ControlId CmdOperator(int index) {
  return {"cmdOperator", index};
}

// What the display shows when the window opens and after C or CE.
constexpr std::string_view kZero = "0";

// A keypad button: reached by the mouse, never by Tab (the key trap keeps the focus).
constexpr Row Key(ControlId id, int top, int left, int width, std::string_view caption) {
  return Button(id).At(top, left).Size(3, width).Text(caption).NoTabStop();
}

constexpr auto kCalcControls = Controls({
    Picture(kKeyTrap).At(18, 2).Size(2, 23),
    Label(kReadout).At(1, 1).Size(3, 27).Text(kZero).Aligned(Align::kRight).Bordered(),
    Key(CmdNumber(0), 14, 1, 10, "0"),
    Key(kDecimal, 14, 11, 5, "."),
    Key(kCancel, 5, 18, 5, "C"),
    Key(kCancelEntry, 5, 23, 5, "CE"),
    Key(CmdOperator(0), 8, 18, 5, "+"),
    Key(CmdOperator(1), 8, 23, 5, "-"),
    Key(CmdOperator(2), 11, 18, 5, "*"),
    Key(CmdOperator(3), 11, 23, 5, "/"),
    Key(CmdOperator(4), 14, 18, 5, "="),
    Key(kPercent, 14, 23, 5, "%"),
    Key(CmdNumber(9), 5, 11, 5, "9"),
    Key(CmdNumber(8), 5, 6, 5, "8"),
    Key(CmdNumber(7), 5, 1, 5, "7"),
    Key(CmdNumber(6), 8, 11, 5, "6"),
    Key(CmdNumber(5), 8, 6, 5, "5"),
    Key(CmdNumber(4), 8, 1, 5, "4"),
    Key(CmdNumber(3), 11, 11, 5, "3"),
    Key(CmdNumber(2), 11, 6, 5, "2"),
    Key(CmdNumber(1), 11, 1, 5, "1"),
});

// Built when the window first opens, not at start-up.
const FormDef& CalcTable() {
  static const FormDef table{
      .name = "C_A_L_C",
      .title = "Калькулятор",
      .top = 1,
      .left = 23,
      .height = 20,
      .width = 31,
      .controls = kCalcControls,
  };
  return table;
}

// The digit buttons, cmdNumber(0) to cmdNumber(9), by their digit.
constexpr std::array kDigits{CmdNumber(0), CmdNumber(1), CmdNumber(2), CmdNumber(3), CmdNumber(4),
                             CmdNumber(5), CmdNumber(6), CmdNumber(7), CmdNumber(8), CmdNumber(9)};
// The operator buttons: + - * / =.
enum class Operator { kPlus, kMinus, kTimes, kDivide, kEquals };
constexpr std::array kOperators{CmdOperator(0), CmdOperator(1), CmdOperator(2), CmdOperator(3),
                                CmdOperator(4)};

// The calculator's registers, kept for the whole run.
struct CalcState {
  double Accumulator = 0;
  double Operand = 0;
  int16_t OperandCount = 0;
  CalcInput InputKind = CalcInput::kNone;
  std::optional<Operator> PendingOperator;  // none after C
  bool PointEntered = false;
  std::string DecimalSeparator;
};

// The keypad has no exit button and the window no help box.
const CalculatorTraits kTraits{.exit = {.name = {}}};

class Calc : public CalculatorWindowWith<CalcState> {
 public:
  Calc(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits),
        key_trap_(form.Get(kKeyTrap)),
        readout_(form.Get(kReadout)),
        decimal_(form.Get(kDecimal)),
        cancel_(form.Get(kCancel)),
        cancel_entry_(form.Get(kCancelEntry)),
        percent_(form.Get(kPercent)),
        digit_(form, kDigits),
        operator_(form, kOperators) {}

  void Load() override {
    CalcState& s = state();
    s.PointEntered = false;
    s.OperandCount = 0;
    s.InputKind = CalcInput::kNone;
    s.PendingOperator.reset();
    s.DecimalSeparator = app().services().DecimalComma() ? "," : ".";
    if (s.DecimalSeparator == ",") decimal_.SetCaption(",");
  }

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (auto digit = digit_.Which(c)) {
      DigitEntry(static_cast<char>('0' + *digit));
    } else if (&c == &decimal_) {
      DecimalEntry();
    } else if (auto op = operator_.Which(c)) {
      OperatorStep(*op);
    } else if (&c == &percent_) {
      PercentStep();
    } else if (&c == &cancel_) {
      Cancel();
    } else if (&c == &cancel_entry_) {
      CancelEntry();
    } else {
      return;
    }
    key_trap_.SetFocus();
  }

  void KeyPress(Control& c, char32_t& ch) override {
    if (&c != &key_trap_) return;
    switch (ch) {
      case key::kBackspace:
        Click(cancel_entry_);
        break;
      case key::kEnter:
      case U'=':
        Click(operator_[Operator::kEquals]);
        break;
      case key::kEsc:
        Click(cancel_);
        break;
      case U'%':
        Click(percent_);
        break;
      case U'*':
        Click(operator_[Operator::kTimes]);
        break;
      case U'+':
        Click(operator_[Operator::kPlus]);
        break;
      case U'-':
        Click(operator_[Operator::kMinus]);
        break;
      case U',':
      case U'.':
        Click(decimal_);
        break;
      case U'/':
        Click(operator_[Operator::kDivide]);
        break;
      default:
        if (ch >= U'0' && ch <= U'9') {
          Click(digit_[static_cast<int>(ch - U'0')]);
        } else {
          Bell();
        }
        break;
    }
  }

 private:
  // The display's text is kept here; the readout only shows it.
  void Show(std::string text) {
    display_ = std::move(text);
    readout_.SetCaption(display_);
  }
  // Appended, not set anew: a long paste of digits costs each digit the same.
  void Append(std::string_view more) {
    display_ += more;
    readout_.AppendText(more);
  }

  void DigitEntry(char digit) {
    CalcState& s = state();
    if (s.InputKind != CalcInput::kNumber) {
      Show("");
      s.PointEntered = false;
    }
    Append(std::string_view(&digit, 1));
    s.InputKind = CalcInput::kNumber;
  }

  void DecimalEntry() {
    CalcState& s = state();
    if (s.InputKind != CalcInput::kNumber) {
      Show(std::string(kZero) + s.DecimalSeparator);
    } else if (!s.PointEntered) {
      Append(s.DecimalSeparator);
    }
    s.PointEntered = true;
    s.InputKind = CalcInput::kNumber;
  }

  // The display as a number. A text beyond the range of a double shows the error and gives false.
  bool ReadDisplay(double& x) const {
    std::string text = display_;
    if (state().DecimalSeparator == ",") {
      if (auto p = text.find(','); p != std::string::npos) text[p] = '.';
    }
    try {
      x = ReadNumber(text);
    } catch (const RunError& e) {
      ReportError(e);
      return false;
    }
    return true;
  }

  void ShowValue(double x) {
    std::string text = NumberText(x);
    if (state().DecimalSeparator == ",") {
      if (auto p = text.find('.'); p != std::string::npos) text[p] = ',';
    }
    Show(std::move(text));
  }

  void OperatorStep(Operator op) {
    CalcState& s = state();
    int count = s.OperandCount + (s.InputKind == CalcInput::kNumber ? 1 : 0);
    if (count == 1) {
      double x = 0;
      if (!ReadDisplay(x)) return;  // the step is dropped; the typed text stays to be corrected
      s.Accumulator = x;
    } else if (count == 2) {
      double x = 0;
      if (!ReadDisplay(x)) return;
      s.Operand = x;
      const Extended a = s.Accumulator, b = s.Operand;
      Extended r = a;
      if (s.PendingOperator) {
        switch (*s.PendingOperator) {
          case Operator::kPlus:
            r = a + b;
            break;
          case Operator::kMinus:
            r = a - b;
            break;
          case Operator::kTimes:
            r = a * b;
            break;
          case Operator::kDivide:
            if (s.Operand == 0) {
              MsgBox("Can't divide by zero", BoxType::kOk, "Calculator");
            } else {
              r = a / b;
            }
            break;
          case Operator::kEquals:
            r = b;
            break;
        }
      }
      // A result beyond a double is refused like a division by zero: the accumulator stays.
      try {
        s.Accumulator = ToDouble(r);
      } catch (const RunError& e) {
        ReportError(e);
      }
      ShowValue(s.Accumulator);
      count = 1;
    }
    s.OperandCount = static_cast<int16_t>(count);
    s.InputKind = CalcInput::kOperator;
    s.PendingOperator = op;
  }

  void PercentStep() {
    CalcState& s = state();
    double x = 0;
    if (!ReadDisplay(x)) return;
    double percentage = 0;
    try {
      percentage = ToDouble(Extended(x) * s.Accumulator / 100);
    } catch (const RunError& e) {
      ReportError(e);
      return;
    }
    ShowValue(percentage);
    // Digits typed next are appended to the percentage; a second separator (or one after an exponent)
    // would make the display unreadable.
    s.PointEntered =
        display_.find(s.DecimalSeparator) != std::string::npos || display_.find('D') != std::string::npos;
  }

  void Cancel() {
    CalcState& s = state();
    Show(std::string(kZero));
    s.PointEntered = false;
    s.OperandCount = 0;
    s.InputKind = CalcInput::kNone;
    s.PendingOperator.reset();
  }

  void CancelEntry() {
    CalcState& s = state();
    Show(std::string(kZero));
    s.PointEntered = false;
    s.InputKind = CalcInput::kClearEntry;
  }

  Control& key_trap_;
  Control& readout_;
  Control& decimal_;
  Control& cancel_;
  Control& cancel_entry_;
  Control& percent_;
  const Bound<int, kDigits.size()> digit_;
  const Bound<Operator, kOperators.size()> operator_;
  // The display's text: the number being typed, or the last result.
  std::string display_{kZero};
};

}  // namespace

KV_DEFINE_WINDOW(Calc, CalcTable(), Calc)

}  // namespace kv
