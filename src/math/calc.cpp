// The four-function pocket calculator: strict left-to-right evaluation, percent, C and CE, driven by
// clicks on its keypad or by the keyboard through a picture box that keeps the focus.
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& CalcTable() {
  static const FormDef table{
      .name = "C_A_L_C",
      .title = "Калькулятор",
      .top = 1,
      .left = 23,
      .height = 20,
      .width = 31,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kPicture, "pctKeyTrap", -1, "", 18, 2, 2, 23, ""},
              {1, K::kLabel, "lblReadout", -1, "", 1, 1, 3, 27, "0", 7, 0, true, true, false, 1, 1},
              {2, K::kButton, "cmdNumber", 0, "", 14, 1, 3, 10, "0", 7, 0, true, true, false, 0, 0, false},
              {3, K::kButton, "cmdDecimal", -1, "", 14, 11, 3, 5, ".", 7, 0, true, true, false, 0, 0, false},
              {4, K::kButton, "cmdCancel", -1, "", 5, 18, 3, 5, "C", 7, 0, true, true, false, 0, 0, false},
              {5, K::kButton, "cmdCancelEntry", -1, "", 5, 23, 3, 5, "CE", 7, 0, true, true, false, 0, 0,
               false},
              {6, K::kButton, "cmdOperator", 0, "", 8, 18, 3, 5, "+", 7, 0, true, true, false, 0, 0, false},
              {7, K::kButton, "cmdOperator", 1, "", 8, 23, 3, 5, "-", 7, 0, true, true, false, 0, 0, false},
              {8, K::kButton, "cmdOperator", 2, "", 11, 18, 3, 5, "*", 7, 0, true, true, false, 0, 0, false},
              {9, K::kButton, "cmdOperator", 3, "", 11, 23, 3, 5, "/", 7, 0, true, true, false, 0, 0, false},
              {10, K::kButton, "cmdOperator", 4, "", 14, 18, 3, 5, "=", 7, 0, true, true, false, 0, 0, false},
              {11, K::kButton, "cmdPercent", -1, "", 14, 23, 3, 5, "%", 7, 0, true, true, false, 0, 0, false},
              {12, K::kButton, "cmdNumber", 9, "", 5, 11, 3, 5, "9", 7, 0, true, true, false, 0, 0, false},
              {13, K::kButton, "cmdNumber", 8, "", 5, 6, 3, 5, "8", 7, 0, true, true, false, 0, 0, false},
              {14, K::kButton, "cmdNumber", 7, "", 5, 1, 3, 5, "7", 7, 0, true, true, false, 0, 0, false},
              {15, K::kButton, "cmdNumber", 6, "", 8, 11, 3, 5, "6", 7, 0, true, true, false, 0, 0, false},
              {16, K::kButton, "cmdNumber", 5, "", 8, 6, 3, 5, "5", 7, 0, true, true, false, 0, 0, false},
              {17, K::kButton, "cmdNumber", 4, "", 8, 1, 3, 5, "4", 7, 0, true, true, false, 0, 0, false},
              {18, K::kButton, "cmdNumber", 3, "", 11, 11, 3, 5, "3", 7, 0, true, true, false, 0, 0, false},
              {19, K::kButton, "cmdNumber", 2, "", 11, 6, 3, 5, "2", 7, 0, true, true, false, 0, 0, false},
              {20, K::kButton, "cmdNumber", 1, "", 11, 1, 3, 5, "1", 7, 0, true, true, false, 0, 0, false},
          },
  };
  return table;
}

// The calculator's registers, kept for the whole run.
struct CalcState {
  double Accumulator = 0;
  double Operand = 0;
  int16_t OperandCount = 0;
  std::string InputKind;  // "NUMS", "OPS", "CE" or "NONE"
  std::string PendingOperator;
  bool PointEntered = false;
  std::string DecimalSeparator;
};

// The keypad has no exit button and the window no help box.
const CalculatorTraits kTraits{.exit = {.name = {}}};

class Calc : public CalculatorWindowWith<CalcState> {
 public:
  Calc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Load() override {
    CalcState& s = state();
    s.PointEntered = false;
    s.OperandCount = 0;
    s.InputKind = "NONE";
    s.PendingOperator = "";
    s.DecimalSeparator = app().services().DecimalComma() ? "," : ".";
    if (s.DecimalSeparator == ",") Ctl("cmdDecimal").SetCaption(",");
  }

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (Is(c, "cmdNumber")) {
      DigitEntry(c.Caption());
    } else if (Is(c, "cmdDecimal")) {
      DecimalEntry();
    } else if (Is(c, "cmdOperator")) {
      OperatorStep(c.Caption());
    } else if (Is(c, "cmdPercent")) {
      PercentStep();
    } else if (Is(c, "cmdCancel")) {
      Cancel();
    } else if (Is(c, "cmdCancelEntry")) {
      CancelEntry();
    } else {
      return;
    }
    if (Closed()) return;
    Ctl("pctKeyTrap").SetFocus();
  }

  void KeyPress(Control& c, char32_t& ch) override {
    if (!Is(c, "pctKeyTrap")) return;
    switch (ch) {
      case key::kBackspace:
        Click(Ctl("cmdCancelEntry"));
        break;
      case key::kEnter:
      case U'=':
        Click(Ctl("cmdOperator", 4));
        break;
      case key::kEsc:
        Click(Ctl("cmdCancel"));
        break;
      case U'%':
        Click(Ctl("cmdPercent"));
        break;
      case U'*':
        Click(Ctl("cmdOperator", 2));
        break;
      case U'+':
        Click(Ctl("cmdOperator", 0));
        break;
      case U'-':
        Click(Ctl("cmdOperator", 1));
        break;
      case U',':
      case U'.':
        Click(Ctl("cmdDecimal"));
        break;
      case U'/':
        Click(Ctl("cmdOperator", 3));
        break;
      default:
        if (ch >= U'0' && ch <= U'9') {
          Click(Ctl("cmdNumber", static_cast<int>(ch - U'0')));
        } else {
          Bell();
        }
        break;
    }
  }

 private:
  Control& Readout() const { return Ctl("lblReadout"); }

  void DigitEntry(const std::string& digit) {
    CalcState& s = state();
    if (s.InputKind != "NUMS") {
      Readout().SetCaption("");
      s.PointEntered = false;
    }
    // Appended, not set anew: a long paste of digits costs each digit the same.
    Readout().AppendText(digit);
    s.InputKind = "NUMS";
  }

  void DecimalEntry() {
    CalcState& s = state();
    if (s.InputKind != "NUMS") {
      Readout().SetCaption("0" + s.DecimalSeparator);
    } else if (!s.PointEntered) {
      Readout().AppendText(s.DecimalSeparator);
    }
    s.PointEntered = true;
    s.InputKind = "NUMS";
  }

  // The display as a number. A text beyond the range of a double shows the error and gives false.
  bool ReadDisplay(double& x) const {
    std::string text = Readout().Caption();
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

  void ShowValue(double x) const {
    std::string text = NumberText(x);
    if (state().DecimalSeparator == ",") {
      if (auto p = text.find('.'); p != std::string::npos) text[p] = ',';
    }
    Readout().SetCaption(text);
  }

  void OperatorStep(const std::string& op) {
    CalcState& s = state();
    int count = s.OperandCount + (s.InputKind == "NUMS" ? 1 : 0);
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
      if (s.PendingOperator == "+") {
        r = a + b;
      } else if (s.PendingOperator == "-") {
        r = a - b;
      } else if (s.PendingOperator == "*") {
        r = a * b;
      } else if (s.PendingOperator == "/") {
        if (s.Operand == 0) {
          MsgBox("Can't divide by zero", mb::kOk, "Calculator");
          if (Closed()) return;
        } else {
          r = a / b;
        }
      } else if (s.PendingOperator == "=") {
        r = b;
      }
      // A result beyond a double is refused like a division by zero: the accumulator stays.
      try {
        s.Accumulator = ToDouble(r);
      } catch (const RunError& e) {
        ReportError(e);
        if (Closed()) return;
      }
      ShowValue(s.Accumulator);
      count = 1;
    }
    s.OperandCount = static_cast<int16_t>(count);
    s.InputKind = "OPS";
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
    const std::string& shown = Readout().Caption();
    s.PointEntered =
        shown.find(s.DecimalSeparator) != std::string::npos || shown.find('D') != std::string::npos;
  }

  void Cancel() {
    CalcState& s = state();
    Readout().SetCaption("0");
    s.PointEntered = false;
    s.OperandCount = 0;
    s.InputKind = "NONE";
    s.PendingOperator = "";
  }

  void CancelEntry() {
    CalcState& s = state();
    Readout().SetCaption("0");
    s.PointEntered = false;
    s.InputKind = "CE";
  }
};

}  // namespace

KV_DEFINE_WINDOW(Calc, CalcTable(), Calc)

}  // namespace kv
