// Single-layer air-core coil: the inductance from diameter, length and turns, or a coil designed for a
// wanted inductance, and the wire diameter that fills the length when wound turn against turn.
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "components/iok_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kIokControls = Controls({
    Label(Label1(10)).At(1, 3).Size(1, 17).Text("Диаметр катушки :"),
    TextBox(Text1(0)).At(1, 22).Size(1, 12),
    Label(Label1(5)).At(1, 35).Size(1, 2).Text("см"),
    Label(Label1(1)).At(3, 5).Size(1, 15).Text("Длина намотки :"),
    TextBox(Text1(1)).At(3, 22).Size(1, 12),
    Label(Label1(6)).At(3, 35).Size(1, 2).Text("см"),
    Label(Label1(2)).At(5, 6).Size(1, 14).Text("Число витков :"),
    TextBox(Text1(2)).At(5, 22).Size(1, 12),
    Label(Label1(3)).At(7, 5).Size(1, 15).Text("Индуктивность :"),
    TextBox(Text1(3)).At(7, 22).Size(1, 12),
    Label(Label1(7)).At(7, 35).Size(1, 4).Text("мкГн"),
    Button(Command1()).At(12, 12).Size(3, 15).Text("Выход"),
    Label(Label1(4)).At(9, 1).Size(1, 19).Text("Диаметр провода для"),
    Label(Label1(9)).At(10, 3).Size(1, 17).Text("плотной укладки :"),
    Label(Label1(0)).At(10, 22).Size(1, 12).Colors(Color::kBlue, Color::kWhite),
    Label(Label1(8)).At(10, 35).Size(1, 2).Text("мм"),
});

// Built when the window first opens, not at start-up.
const FormDef& IokTable() {
  static const FormDef table{
      .name = "I_O_K",
      .title = "Индуктивность однослойной катушки",
      .top = 2,
      .left = 19,
      .height = 17,
      .width = 42,
      .controls = kIokControls,
  };
  return table;
}

// The coil's diameter, its winding length, the turns, the inductance.
enum class Field { kDiameter, kLength, kTurns, kInductance };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3)};
using Fields = Bound<Field, kFields.size()>;
// The wire diameter for a close winding.
constexpr ControlId kWire = Label1(0);

// The numbers in the fields during one calculation: a field is read when its number is first needed;
// once the calculation has written a field, its number is the one the written text denotes, as a
// fresh read of the field would give it.
class FieldNumbers {
 public:
  explicit FieldNumbers(const Fields& text) : text_(text) {}

  double operator[](Field f) {
    std::optional<double>& known = known_[static_cast<size_t>(f)];
    if (!known) known = text_[f].Number();
    return *known;
  }

  void Write(Field f, const std::string& text) {
    text_[f].SetText(text);
    known_[static_cast<size_t>(f)] = ReadNumber(text);
  }

  // Writes the field's number in the window's own form: a number the user is still typing there
  // stays as typed (and is read as typed).
  void Rewrite(Field f, const std::string& text) {
    text_[f].RewriteNumber(text);
    known_[static_cast<size_t>(f)].reset();
  }

  // The field's text is already written (or emptied): its number is read afresh when needed.
  void Forget(Field f) { known_[static_cast<size_t>(f)].reset(); }

 private:
  const Fields& text_;
  std::array<std::optional<double>, kFields.size()> known_{};
};

constexpr std::string_view kHelpLines[] = {"   В этой программе возможны как прямые, так и обратные",
                                           "расчеты. Так, введя  требуемое значение  индуктивности,",
                                           "можно получить вариант соответствующего конструктивного",
                                           "исполнения.",
                                           "  Так же указывается диаметр провода,обеспечивающий при",
                                           "плотной намотке ,заданную длину катушки и следовательно",
                                           "заданную индуктивность."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
constexpr FieldKeyRule kFieldKeys{.esc_closes = true, .f1_help = true};

class Iok : public CalculatorWindow {
 public:
  Iok(Application& app, Form& form)
      : CalculatorWindow(app, form, kTraits), text_(form, kFields), wire_(form.Get(kWire)) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (auto field = text_.Which(c)) {
      FieldKeys(text_, *field, code, kFieldKeys);
      Calculate(*field);
    }
  }

 private:
  // The calculation after a key released in field k. Every step takes the numbers the fields hold at
  // that moment, also those an earlier step has just written.
  void Calculate(Field k) {
    FieldNumbers number(text_);
    // A wanted inductance designs a coil; an unreadable one is still meant as a design.
    bool design = k == Field::kInductance;
    if (design) {
      try {
        design = number[Field::kInductance] > 0;
      } catch (const RunError&) {
      }
    }
    try {
      Steps(k, number);
    } catch (const RunError& e) {
      // A field beyond the number range, or a design that cannot be made: no result of this key stays.
      if (design) {
        for (Field f : {Field::kTurns, Field::kDiameter, Field::kLength}) text_[f].SetText("");
      } else if (k != Field::kInductance) {
        text_[Field::kInductance].SetText("");
      }
      wire_.SetText("");
      ReportError(e);
    }
  }

  void Steps(Field k, FieldNumbers& number) {
    const double d0 = number[Field::kDiameter];
    if (d0 > 0 && number[Field::kLength] / Extended(d0) > 6) {
      Warning(JoinLines({"Приближенная формула обеспечивает приемлемую точность вычислений",
                         "при условии,что длина катушки не превышает 5-6 ее диаметров!"}));
      number.Write(Field::kLength, "");
    }

    const double wanted = k == Field::kInductance ? number[Field::kInductance] : 0;
    if (k == Field::kInductance && wanted > 0) {
      number.Write(Field::kTurns, WithLeadingBlank(NumberText(iok::DesignTurns(wanted))));
      const float d = iok::DesignDiameter(wanted, number[Field::kTurns]);
      number.Write(Field::kDiameter, WithLeadingBlank(SingleText(d)));
      const Extended l = iok::DesignLength(wanted, number[Field::kDiameter], number[Field::kTurns]);
      number.Write(Field::kLength, WithLeadingBlank(Fixed4Text(l)));
    } else {
      const double d = number[Field::kDiameter];
      if (k < Field::kInductance && d > 0) {
        const double l = number[Field::kLength], n = number[Field::kTurns];
        ShowResult(text_[Field::kInductance], [&] { return Fixed4Text(iok::Inductance(d, l, n)); });
        number.Forget(Field::kInductance);
      } else if (d <= 0) {
        number.Rewrite(Field::kInductance, "");
      }
    }

    // The pitch of the winding: the wire, insulation included, that fills the length turn against turn.
    const double n = number[Field::kTurns];
    if (n > 0) {
      const double l = number[Field::kLength];
      ShowResult(wire_, [&] { return Fixed4Text(l / Extended(n) * 10); });
    }
  }

  const Fields text_;
  Control& wire_;
};

}  // namespace

KV_DEFINE_WINDOW(Iok, IokTable(), Iok)

}  // namespace kv
