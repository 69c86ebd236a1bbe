// Two resistors, capacitors or inductors in parallel or in series: the total from the two parts, or two
// parts for a total, optionally aligned to a preferred-value series. The field typed in last decides
// which way the window computes.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "base/utf8.h"
#include "components/series_rounding.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

// The frames of the connection, the kind of parts, the way parts are chosen and the series.
constexpr ControlId kFrame2{"Frame2"}, kFrame3{"Frame3"}, kFrame4{"Frame4"}, kFrame5{"Frame5"};
// A control array of this window's own, by its name: Option2(1).
struct ArrayName {
  std::string_view name;
  constexpr ControlId operator()(int index) const { return {name, index}; }
};
constexpr ArrayName Option2{"Option2"}, Option3{"Option3"}, Option4{"Option4"};
constexpr ArrayName Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"}, Label6{"Label6"};

constexpr auto kSrControls = Controls({
    Frame(Frame1()).At(1, 1).Size(8, 47).Text("Ввод исходных величин"),
    Label(Label1(0)).In(Frame1()).At(1, 1).Size(1, 19).Text("Номинал детали №1 :"),
    Label(Label1(1)).In(Frame1()).At(3, 1).Size(1, 19).Text("Номинал детали №2 :"),
    Label(Label1(2)).In(Frame1()).At(5, 5).Size(1, 15).Text("Общий номинал :"),
    TextBox(Text1(0)).In(Frame1()).At(1, 28).Size(1, 16),
    TextBox(Text1(1)).In(Frame1()).At(3, 28).Size(1, 16),
    TextBox(Text1(2)).In(Frame1()).At(5, 28).Size(1, 16),
    Frame(kFrame2).At(9, 1).Size(4, 23).Text("Вид соединения"),
    Option(Option1(0)).In(kFrame2).At(0, 0).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(1)).In(kFrame2).At(1, 0).Size(1, 3).Text("Option1"),
    Label(Label3(0)).In(kFrame2).At(0, 4).Size(1, 12).Text("параллельное"),
    Label(Label3(1)).In(kFrame2).At(1, 4).Size(1, 16).Text("последовательное"),
    Frame(kFrame3).At(13, 1).Size(5, 23).Text("Тип радиодеталей"),
    Option(Option2(0)).In(kFrame3).At(0, 0).Size(1, 3).Text("Option2").Selected(),
    Option(Option2(1)).In(kFrame3).At(1, 0).Size(1, 3).Text("Option2"),
    Option(Option2(2)).In(kFrame3).At(2, 0).Size(1, 3).Text("Option2"),
    Label(Label4(0)).In(kFrame3).At(0, 4).Size(1, 9).Text("резисторы"),
    Label(Label4(1)).In(kFrame3).At(1, 4).Size(1, 7).Text("емкости"),
    Label(Label4(2)).In(kFrame3).At(2, 4).Size(1, 13).Text("индуктивности"),
    Frame(kFrame4).At(9, 25).Size(4, 23).Text("Способ подбора").Disabled(),
    Option(Option3(0)).In(kFrame4).At(0, 0).Size(1, 3).Text("Option3").Selected(),
    Option(Option3(1)).In(kFrame4).At(1, 0).Size(1, 3).Text("Option3"),
    Label(Label5(0)).In(kFrame4).At(0, 4).Size(1, 16).Text("номиналы близкие"),
    Label(Label5(1)).In(kFrame4).At(1, 4).Size(1, 15).Text("максим.точность"),
    Frame(kFrame5).At(13, 25).Size(5, 23).Text("Привязка к ряду Е*").Disabled(),
    Option(Option4(0)).In(kFrame5).At(0, 0).Size(1, 3).Text("Option4").Selected(),
    Option(Option4(1)).In(kFrame5).At(1, 0).Size(1, 3).Text("Option4"),
    Option(Option4(2)).In(kFrame5).At(2, 0).Size(1, 3).Text("Option4"),
    Option(Option4(3)).In(kFrame5).At(1, 8).Size(1, 3).Text("Option4"),
    Option(Option4(4)).In(kFrame5).At(2, 8).Size(1, 3).Text("Option4"),
    Label(Label6(0)).In(kFrame5).At(0, 4).Size(1, 12).Text("без привязки"),
    Label(Label6(1)).In(kFrame5).At(1, 4).Size(1, 2).Text("Е3"),
    Label(Label6(2)).In(kFrame5).At(2, 4).Size(1, 2).Text("Е6"),
    Label(Label6(3)).In(kFrame5).At(1, 12).Size(1, 3).Text("Е12"),
    Label(Label6(4)).In(kFrame5).At(2, 12).Size(1, 3).Text("Е24"),
    Button(Command1()).At(14, 49).Size(3, 9).Text("Выход"),
});

// Built when the window first opens, not at start-up.
const FormDef& SrTable() {
  static const FormDef table{
      .name = "S_R",
      .title = "Соединение радиоэлементов",
      .top = 1,
      .left = 8,
      .height = 20,
      .width = 61,
      .controls = kSrControls,
  };
  return table;
}

// The two parts and the total.
enum class Field { kPart1, kPart2, kTotal };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2)};
// The connection: parallel, in series.
enum class Connection { kParallel, kSeries };
constexpr std::array kConnections{Option1(0), Option1(1)};
// The kind of parts: resistors, capacitors, inductors.
enum class PartKind { kResistors, kCapacitors, kInductors };
constexpr std::array kPartKinds{Option2(0), Option2(1), Option2(2)};
// How the parts are chosen: values close to each other, the closest total.
enum class Method { kClose, kPrecise };
constexpr std::array kMethods{Option3(0), Option3(1)};
// The series the parts are aligned to: none, E3, E6, E12, E24.
constexpr std::array kSeriesButtons{Option4(0), Option4(1), Option4(2), Option4(3), Option4(4)};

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
constexpr FieldKeyRule kFieldKeys{};

class Sr : public CalculatorWindowWith<SrState> {
 public:
  Sr(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits),
        text_(form, kFields),
        connection_(form, kConnections),
        part_kind_(form, kPartKinds),
        method_(form, kMethods),
        series_(form, kSeriesButtons),
        method_frame_(form.Get(kFrame4)),
        series_frame_(form.Get(kFrame5)) {}

  // A button taking the focus is already the selected one: the computation uses the new choice.
  void GotFocus(Control& c) override {
    if (IsOption(c)) Compute();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (text_.Which(c) && code == key::kF1) Help();
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    state().LastField = static_cast<int16_t>(*field);
    FieldKeys(text_, *field, code, kFieldKeys);
    Compute();
  }

 private:
  static constexpr size_t Index(Field f) { return static_cast<size_t>(f); }

  bool IsOption(const Control& c) const {
    return connection_.Which(c) || part_kind_.Which(c) || method_.Which(c) || series_.Which(c);
  }

  // The selected button of a group (the first when none is).
  template <class Name, size_t N>
  static Name Selected(const Bound<Name, N>& group) {
    for (size_t i = 0; i < N; ++i)
      if (group[static_cast<Name>(i)].Value()) return static_cast<Name>(i);
    return static_cast<Name>(0);
  }

  // Product over sum: parallel resistors and inductors, series capacitors. The others add up.
  bool ProductLaw() const {
    return connection_[Connection::kParallel].Value() != part_kind_[PartKind::kCapacitors].Value();
  }

  // Cuts a field to the characters it keeps; the caret stays where the user put it.
  void LimitLength(Field field) {
    Control& f = text_[field];
    std::u32string t = FromUtf8(f.Text());
    if (t.size() <= kLimit[Index(field)]) return;
    const int caret = f.SelStart();
    t.resize(kLimit[Index(field)]);
    f.SetText(ToUtf8(t));
    f.SetSelStart(caret);
  }

  void Write(Field field, double x) { text_[field].SetText(FitText(x, kLimit[Index(field)])); }

  void Compute() {
    for (Field f : {Field::kPart1, Field::kPart2, Field::kTotal}) LimitLength(f);
    if (static_cast<Field>(state().LastField) == Field::kTotal) {
      Inverse();
    } else {
      Direct();
    }
  }

  void Direct() {
    SrState& s = state();
    method_frame_.SetEnabled(false);
    series_frame_.SetEnabled(false);
    double a = 0, b = 0, t = s.T;
    try {
      a = NumberIn(text_[Field::kPart1]);
      b = NumberIn(text_[Field::kPart2]);
      const Extended sum = Extended(a) + b;
      if (!ProductLaw()) {
        t = ToDouble(sum);
      } else if (sum > 0) {
        t = ToDouble(a / sum * b);
      }
    } catch (const RunError& e) {
      text_[Field::kTotal].SetText("");
      ReportError(e);
      return;
    }
    s.Keep(a, b, t);
    // The other part shows the number read from it, unless its text would then lose digits.
    const Field other = static_cast<Field>(s.LastField) == Field::kPart1 ? Field::kPart2 : Field::kPart1;
    const double value = other == Field::kPart1 ? a : b;
    const std::string shown = FitText(value, kLimit[Index(other)]);
    if (ReadNumber(shown) == value) text_[other].SetText(shown);
    Write(Field::kTotal, t);
  }

  void Inverse() {
    SrState& s = state();
    method_frame_.SetEnabled(true);
    series_frame_.SetEnabled(true);
    double a = 0, b = 0, t = 0;
    try {
      t = NumberIn(text_[Field::kTotal]);
      const int k = Selected(series_);
      const bool precise = method_[Method::kPrecise].Value();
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
            text_[Field::kPart1].SetText("");
            Write(Field::kPart2, b);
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
      text_[Field::kPart1].SetText("");
      text_[Field::kPart2].SetText("");
      ReportError(e);
      return;
    }
    s.Keep(a, b, t);
    Write(Field::kPart1, a);
    Write(Field::kPart2, b);
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Connection, kConnections.size()> connection_;
  const Bound<PartKind, kPartKinds.size()> part_kind_;
  const Bound<Method, kMethods.size()> method_;
  const Bound<int, kSeriesButtons.size()> series_;
  Control& method_frame_;
  Control& series_frame_;
};

}  // namespace

KV_DEFINE_WINDOW(Sr, SrTable(), Sr)

}  // namespace kv
