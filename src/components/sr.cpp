// Two resistors, capacitors or inductors in parallel or in series: the total from the two parts, or two
// parts for a total, optionally aligned to a preferred-value series. The field typed in last decides
// which way the window computes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/numbers.h"
#include "base/utf8.h"
#include "components/series_rounding.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& SrTable() {
  static const FormDef table{
      .name = "S_R",
      .title = "Соединение радиоэлементов",
      .top = 1,
      .left = 8,
      .height = 20,
      .width = 61,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", -1, "", 1, 1, 8, 47, "Ввод исходных величин"},
              {1, K::kLabel, "Label1", 0, "Frame1", 1, 1, 1, 19, "Номинал детали №1 :"},
              {2, K::kLabel, "Label1", 1, "Frame1", 3, 1, 1, 19, "Номинал детали №2 :"},
              {3, K::kLabel, "Label1", 2, "Frame1", 5, 5, 1, 15, "Общий номинал :"},
              {4, K::kTextBox, "Text1", 0, "Frame1", 1, 28, 1, 16, "", 3, 0},
              {5, K::kTextBox, "Text1", 1, "Frame1", 3, 28, 1, 16, "", 3, 0},
              {6, K::kTextBox, "Text1", 2, "Frame1", 5, 28, 1, 16, "", 3, 0},
              {7, K::kFrame, "Frame2", -1, "", 9, 1, 4, 23, "Вид соединения"},
              {8, K::kOption, "Option1", 0, "Frame2", 0, 0, 1, 3, "Option1", 7, 0, true, true, true},
              {9, K::kOption, "Option1", 1, "Frame2", 1, 0, 1, 3, "Option1"},
              {10, K::kLabel, "Label3", 0, "Frame2", 0, 4, 1, 12, "параллельное"},
              {11, K::kLabel, "Label3", 1, "Frame2", 1, 4, 1, 16, "последовательное"},
              {12, K::kFrame, "Frame3", -1, "", 13, 1, 5, 23, "Тип радиодеталей"},
              {13, K::kOption, "Option2", 0, "Frame3", 0, 0, 1, 3, "Option2", 7, 0, true, true, true},
              {14, K::kOption, "Option2", 1, "Frame3", 1, 0, 1, 3, "Option2"},
              {15, K::kOption, "Option2", 2, "Frame3", 2, 0, 1, 3, "Option2"},
              {16, K::kLabel, "Label4", 0, "Frame3", 0, 4, 1, 9, "резисторы"},
              {17, K::kLabel, "Label4", 1, "Frame3", 1, 4, 1, 7, "емкости"},
              {18, K::kLabel, "Label4", 2, "Frame3", 2, 4, 1, 13, "индуктивности"},
              {19, K::kFrame, "Frame4", -1, "", 9, 25, 4, 23, "Способ подбора", 7, 0, false},
              {20, K::kOption, "Option3", 0, "Frame4", 0, 0, 1, 3, "Option3", 7, 0, true, true, true},
              {21, K::kOption, "Option3", 1, "Frame4", 1, 0, 1, 3, "Option3"},
              {22, K::kLabel, "Label5", 0, "Frame4", 0, 4, 1, 16, "номиналы близкие"},
              {23, K::kLabel, "Label5", 1, "Frame4", 1, 4, 1, 15, "максим.точность"},
              {24, K::kFrame, "Frame5", -1, "", 13, 25, 5, 23, "Привязка к ряду Е*", 7, 0, false},
              {25, K::kOption, "Option4", 0, "Frame5", 0, 0, 1, 3, "Option4", 7, 0, true, true, true},
              {26, K::kOption, "Option4", 1, "Frame5", 1, 0, 1, 3, "Option4"},
              {27, K::kOption, "Option4", 2, "Frame5", 2, 0, 1, 3, "Option4"},
              {28, K::kOption, "Option4", 3, "Frame5", 1, 8, 1, 3, "Option4"},
              {29, K::kOption, "Option4", 4, "Frame5", 2, 8, 1, 3, "Option4"},
              {30, K::kLabel, "Label6", 0, "Frame5", 0, 4, 1, 12, "без привязки"},
              {31, K::kLabel, "Label6", 1, "Frame5", 1, 4, 1, 2, "Е3"},
              {32, K::kLabel, "Label6", 2, "Frame5", 2, 4, 1, 2, "Е6"},
              {33, K::kLabel, "Label6", 3, "Frame5", 1, 12, 1, 3, "Е12"},
              {34, K::kLabel, "Label6", 4, "Frame5", 2, 12, 1, 3, "Е24"},
              {35, K::kButton, "Command1", -1, "", 14, 49, 3, 9, "Выход"},
          },
  };
  return table;
}

enum { kPart1, kPart2, kTotal };

// Characters a field keeps: the parts 15, the total 14. Results are written to fit, so that a text the
// window wrote is never cut.
constexpr size_t kLimit[3] = {15, 15, 14};

constexpr ESeries kSeriesOf[4] = {ESeries::kE3, ESeries::kE6, ESeries::kE12, ESeries::kE24};

// Kept for the whole run.
struct SrState {
  int16_t LastField = 0;  // the field a key was released in last: 0, 1 direct, 2 inverse
  double A = 0, B = 0, T = 0;
  PreferredSeries series;

  void Keep(double a, double b, double t) {
    A = a;
    B = b;
    T = t;
  }
};

// The text of a value in a field that keeps `limit` characters: the usual 15-digit text where it fits,
// else as many significant digits as fit, in plain notation or with a "D" exponent.
std::string FitText(double x, size_t limit) {
  std::string text = NumberText(x);
  if (text.size() <= limit) return text;
  for (int digits = 15; digits >= 1; --digits) {
    const Significand sig = RoundedDigits(x, digits);
    // The rounded value itself may have a shorter plain text.
    const double rounded = std::strtod(ExponentText(x < 0, sig, 'e').c_str(), nullptr);
    if (std::isfinite(rounded)) {
      text = NumberText(rounded);
      if (text.size() <= limit) return text;
    }
    text = ExponentText(x < 0, sig, 'D');
    if (text.size() <= limit) return text;
  }
  return text;  // not reached: one digit and an exponent always fit
}

constexpr std::string_view kHelpLines[] = {"   Программа прямых и обратных расчетов для параллельных",
                                           "и последовательных  соединений радиоэлементов. Резульаты",
                                           "вычислений могут выравниваться по рядам  Е3 - Е24 в диа-",
                                           "пазоне значений 1 -:- 10 в 15 степени."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
// F1 is taken as the key goes down; Esc does not close.
constexpr FieldKeyRule kFieldKeys{.count = 3};

class Sr : public CalculatorWindowWith<SrState> {
 public:
  Sr(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  // A button taking the focus is already the selected one: the computation uses the new choice.
  void GotFocus(Control& c) override {
    if (IsOption(c)) Compute();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Text1") && code == key::kF1) Help();
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    state().LastField = static_cast<int16_t>(c.index());
    if (FieldKeys(c, code, kFieldKeys)) Compute();
  }

 private:
  static bool IsOption(const Control& c) {
    return Is(c, "Option1") || Is(c, "Option2") || Is(c, "Option3") || Is(c, "Option4");
  }

  int Selected(std::string_view group, int count) const {
    for (int i = 0; i < count; ++i)
      if (Ctl(group, i).Value()) return i;
    return 0;
  }

  // Product over sum: parallel resistors and inductors, series capacitors. The others add up.
  bool ProductLaw() const { return Option1(0).Value() != Ctl("Option2", 1).Value(); }

  // Cuts a field to the characters it keeps; the caret stays where the user put it.
  void LimitLength(int i) {
    Control& f = Text1(i);
    std::u32string t = FromUtf8(f.Text());
    if (t.size() <= kLimit[i]) return;
    const int caret = f.SelStart();
    t.resize(kLimit[i]);
    f.SetText(ToUtf8(t));
    f.SetSelStart(caret);
  }

  void Write(int i, double x) { Text1(i).SetText(FitText(x, kLimit[i])); }

  void Compute() {
    for (int i = 0; i < 3; ++i) LimitLength(i);
    if (state().LastField == kTotal) {
      Inverse();
    } else {
      Direct();
    }
  }

  void Direct() {
    SrState& s = state();
    Ctl("Frame4").SetEnabled(false);
    Ctl("Frame5").SetEnabled(false);
    double a = 0, b = 0, t = s.T;
    try {
      a = NumberIn(Text1(kPart1));
      b = NumberIn(Text1(kPart2));
      const Extended sum = Extended(a) + b;
      if (!ProductLaw()) {
        t = ToDouble(sum);
      } else if (sum > 0) {
        t = ToDouble(a / sum * b);
      }
    } catch (const RunError& e) {
      Text1(kTotal).SetText("");
      ReportError(e);
      return;
    }
    s.Keep(a, b, t);
    // The other part shows the number read from it, unless its text would then lose digits.
    const int other = s.LastField == kPart1 ? kPart2 : kPart1;
    const double value = other == kPart1 ? a : b;
    const std::string shown = FitText(value, kLimit[other]);
    if (ReadNumber(shown) == value) Text1(other).SetText(shown);
    Write(kTotal, t);
  }

  void Inverse() {
    SrState& s = state();
    Ctl("Frame4").SetEnabled(true);
    Ctl("Frame5").SetEnabled(true);
    double a = 0, b = 0, t = 0;
    try {
      t = NumberIn(Text1(kTotal));
      const int k = Selected("Option4", 5);
      const bool precise = Ctl("Option3", 1).Value();
      PreferredSeries& series = s.series;
      if (k > 0) series.SetSeries(kSeriesOf[k - 1]);
      if (ProductLaw()) {
        if (k == 0) {
          a = b = ToDouble(Extended(2.0) * t);
        } else {
          b = precise ? series.SeriesAtOrAbove(t) : series.SeriesNearest(ToDouble(Extended(2.0) * t));
          if (!(b > t)) {
            // No partner can bring the total down to T: one part of B, if anything.
            s.B = b;
            s.T = t;
            Text1(kPart1).SetText("");
            Write(kPart2, b);
            return;
          }
          a = series.SeriesNearest(ToDouble(t / (Extended(b) - t) * b));
        }
      } else if (k == 0) {
        a = b = t / 2;
      } else {
        b = precise ? series.SeriesAtOrBelow(t) : series.SeriesNearest(t / 2);
        a = series.SeriesNearest(ToDouble(Extended(t) - b));
      }
    } catch (const RunError& e) {
      Text1(kPart1).SetText("");
      Text1(kPart2).SetText("");
      ReportError(e);
      return;
    }
    s.Keep(a, b, t);
    Write(kPart1, a);
    Write(kPart2, b);
  }
};

}  // namespace

KV_DEFINE_WINDOW(Sr, SrTable(), Sr)

}  // namespace kv
