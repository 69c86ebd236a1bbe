// Complex numbers: one Z in algebraic, trigonometric and polar form, its reciprocal and its power, all
// in four exact decimals. Whatever field is typed in, Z is taken from that field's form and every other
// field follows.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/numbers.h"
#include "math/pkc_calc.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

constexpr auto kPkcControls = Controls({
    Frame(Frame1()).At(0, 1).Size(9, 61).Text("Форма представления числа"),
    Label(Label1()).In(Frame1()).At(1, 1).Size(1, 37).Text("Алгебраическая       Z =          +j*  "),
    Label(ControlId{"Label2"})
        .In(Frame1())
        .At(3, 1)
        .Size(1, 56)
        .Text("Тригонометрическая   Z = |      |(cos      +j*sin      )"),
    Label(ControlId{"Label3"})
        .In(Frame1())
        .At(5, 1)
        .Size(1, 37)
        .Text("Полярная             Z = |      |*e^j"),
    TextBox(Text1(0)).In(Frame1()).At(1, 27).Size(1, 6),
    TextBox(Text1(1)).In(Frame1()).At(1, 38).Size(1, 6),
    TextBox(Text1(2)).In(Frame1()).At(3, 27).Size(1, 6),
    TextBox(Text1(3)).In(Frame1()).At(3, 38).Size(1, 6),
    TextBox(Text1(4)).In(Frame1()).At(3, 50).Size(1, 6),
    TextBox(Text1(5)).In(Frame1()).At(5, 27).Size(1, 6),
    TextBox(Text1(6)).In(Frame1()).At(5, 38).Size(1, 6),
    Label(ControlId{"Label4"}).In(Frame1()).At(2, 2).Size(1, 7).Text("z=x+j*y"),
    Label(ControlId{"Label5"}).In(Frame1()).At(4, 2).Size(1, 18).Text("z=|z|(cosf+j*sinf)"),
    Label(ControlId{"Label6"}).In(Frame1()).At(6, 2).Size(1, 13).Text("z=|z|*e^(j*f)"),
    Frame(ControlId{"Frame2"}).At(9, 1).Size(4, 48).Text("Обратное комплексное число (1/Z)"),
    Label(ControlId{"Label7"})
        .In(ControlId{"Frame2"})
        .At(1, 1)
        .Size(1, 37)
        .Text("Алгебраическая       Z =          +j*  "),
    TextBox(Text1(7)).In(ControlId{"Frame2"}).At(1, 27).Size(1, 6),
    TextBox(Text1(8)).In(ControlId{"Frame2"}).At(1, 38).Size(1, 6),
    Frame(ControlId{"Frame3"}).At(13, 1).Size(6, 48).Text("Степень комплексного числа (Z^n)"),
    Label(ControlId{"Label8"})
        .In(ControlId{"Frame3"})
        .At(3, 1)
        .Size(1, 37)
        .Text("Алгебраическая       Z =          +j*  "),
    Label(ControlId{"Label9"}).In(ControlId{"Frame3"}).At(1, 1).Size(1, 18).Text("Показатель степени"),
    TextBox(Text1(9)).In(ControlId{"Frame3"}).At(1, 27).Size(1, 6),
    TextBox(Text1(10)).In(ControlId{"Frame3"}).At(3, 27).Size(1, 6),
    TextBox(Text1(11)).In(ControlId{"Frame3"}).At(3, 38).Size(1, 6),
    Button(Command1()).At(14, 51).Size(5, 11).Text("Выход"),
    Frame(ControlId{"Frame4"})
        .At(8, 50)
        .Size(5, 12)
        .Text("Внимание")
        .Colors(Color::kLightGrey, Color::kLightGrey)
        .Hidden(),
    Label(ControlId{"Label10"})
        .In(ControlId{"Frame4"})
        .At(1, 0)
        .Size(1, 9)
        .Text("Z = +Z,-Z")
        .Colors(Color::kGreen, Color::kWhite),
});

// Built when the window first opens, not at start-up.
const FormDef& PkcTable() {
  static const FormDef table{
      .name = "P_K_C",
      .title = "Пересчет комплексных чисел",
      .top = 0,
      .left = 6,
      .height = 21,
      .width = 65,
      .controls = kPkcControls,
  };
  return table;
}

// The number in each form: algebraic x + j*y (Text1(0), Text1(1)); trigonometric |z|(cos f + j*sin f)
// (Text1(2), Text1(3), Text1(4)); polar |z|*e^(j*f) (Text1(5), Text1(6)); its reciprocal u + j*v (Text1(7),
// Text1(8)); the exponent n (Text1(9)) and the power p + j*q (Text1(10), Text1(11)).
enum class Field { kX, kY, kM, kCosF, kSinF, kPolarM, kPolarF, kU, kV, kN, kP, kQ };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4),  Text1(5),
                             Text1(6), Text1(7), Text1(8), Text1(9), Text1(10), Text1(11)};
constexpr int kFieldCount = static_cast<int>(kFields.size());
// "Z = +Z,-Z", shown while the power's result is typed in.
constexpr ControlId kTwoRoots{"Frame4"};

// Kept for the whole run; the window has no Load of its own.
struct PkcState {
  Field LastField = Field::kX;
  pkc::Complex z;
};

constexpr std::string_view kHelpLines[] = {"  Программа производит преобразования комплексных чисел, находит",
                                           "их обратные (1/Z)  величины и их степени (Z^n). Ввод комплексных",
                                           "чисел возможен в любом их формате, а так же в подстепенном выра-",
                                           "жении (при этом надо учитывать, что корней комплексных чисел два",
                                           "и они различаются знаком (ё))."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.f1_help = true};

// The fields that show each value.
constexpr uint16_t Bit(Field field) {
  return static_cast<uint16_t>(1u << static_cast<int>(field));
}
constexpr uint16_t kShowsX = Bit(Field::kX), kShowsY = Bit(Field::kY),
                   kShowsM = Bit(Field::kM) | Bit(Field::kPolarM);
constexpr uint16_t kShowsF = Bit(Field::kCosF) | Bit(Field::kSinF) | Bit(Field::kPolarF);
constexpr uint16_t kShowsU = Bit(Field::kU), kShowsV = Bit(Field::kV);
constexpr uint16_t kShowsN = Bit(Field::kN), kShowsP = Bit(Field::kP), kShowsQ = Bit(Field::kQ);

// One step of the computation: the fields it reads and the fields of the values it sets.
struct Stage {
  uint16_t inputs;
  uint16_t results;
  std::function<void(pkc::Complex&)> run;
};

class Pkc : public CalculatorWindowWith<PkcState> {
 public:
  Pkc(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits), text_(form, kFields), two_roots_(form.Get(kTwoRoots)) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    state().LastField = *field;
    FieldKeys(text_, *field, code, kFieldKeys);
    if (*field > Field::kN) two_roots_.SetVisible(true);
    if (*field < Field::kN) two_roots_.SetVisible(false);
    // An empty field, a lone minus and texts starting below it (a blank, a plus) compute nothing.
    if (CompareCp866(c.Text(), "-") > 0) Compute(code);
  }

 private:
  Fixed4 Read(Field field) const { return Fixed4In(text_[field]); }

  std::vector<Stage> Plan(Field field) const {
    const Stage algebraic{0, kShowsX | kShowsY, [](pkc::Complex& z) { pkc::Algebraic(z); }};
    const Stage reciprocal{0, kShowsU | kShowsV, [](pkc::Complex& z) { pkc::Reciprocal(z); }};
    const Stage power{kShowsN, kShowsP | kShowsQ,
                      [this](pkc::Complex& z) { pkc::RaiseTo(z, Read(Field::kN)); }};
    const uint16_t polar = kShowsM | kShowsF;
    switch (field) {
      case Field::kX:
      case Field::kY:
        return {{kShowsX | kShowsY, polar,
                 [this](pkc::Complex& z) { pkc::FromAlgebraic(z, Read(Field::kX), Read(Field::kY)); }},
                reciprocal,
                power};
      case Field::kM:
      case Field::kCosF:
      case Field::kSinF: {
        // The modulus alone, or with the angle typed beside it.
        const std::optional<Field> angle = field == Field::kM ? std::nullopt : std::optional(field);
        const uint16_t in = static_cast<uint16_t>(Bit(Field::kM) | (angle ? Bit(*angle) : 0));
        return {{in, static_cast<uint16_t>(polar & ~in),
                 [this, angle](pkc::Complex& z) {
                   const double modulus = NumberIn(text_[Field::kM]);
                   if (!angle) {
                     pkc::FromModulus(z, modulus);
                   } else {
                     pkc::FromPolar(z, modulus, Read(*angle));
                   }
                 }},
                algebraic,
                reciprocal,
                power};
      }
      case Field::kPolarM:
      case Field::kPolarF: {
        const uint16_t in = Bit(Field::kPolarM) | Bit(Field::kPolarF);
        return {{in, static_cast<uint16_t>(polar & ~in),
                 [this](pkc::Complex& z) {
                   pkc::FromPolar(z, NumberIn(text_[Field::kPolarM]), Read(Field::kPolarF));
                 }},
                algebraic,
                reciprocal,
                power};
      }
      case Field::kU:
      case Field::kV:
        return {{kShowsU | kShowsV, polar,
                 [this](pkc::Complex& z) { pkc::FromReciprocal(z, Read(Field::kU), Read(Field::kV)); }},
                algebraic,
                power};
      case Field::kN:
        return {power};
      case Field::kP:
      case Field::kQ:
        break;
    }
    return {
        {kShowsN | kShowsP | kShowsQ, polar,
         [this](pkc::Complex& z) { pkc::FromPower(z, Read(Field::kN), Read(Field::kP), Read(Field::kQ)); }},
        algebraic,
        reciprocal};
  }

  // Runs the steps for the field typed in last, keeping the values of each step that succeeds. A step
  // that fails (a value beyond four decimals' range, a power without a result) changes no value; its
  // results and those of the steps after it are emptied, the fields it reads are left as typed, and the
  // error is shown.
  void Compute(int code) {
    const Field field = state().LastField;
    pkc::Complex& s = state().z;
    const std::vector<Stage> stages = Plan(field);
    uint16_t untouched = 0, cleared = 0;
    std::string error;
    for (size_t i = 0; i < stages.size(); ++i) {
      pkc::Complex w = s;
      try {
        stages[i].run(w);
      } catch (const RunError& e) {
        error = e.what();
        for (size_t j = i; j < stages.size(); ++j) {
          untouched |= stages[j].inputs;
          cleared |= stages[j].results;
        }
        break;
      }
      s = w;
    }
    const Fixed4 shown[kFieldCount] = {s.x, s.y, s.m, s.f, s.f, s.m, s.f, s.u, s.v, s.n, s.p, s.q};
    for (int j = 0; j < kFieldCount; ++j) {
      const Field f = static_cast<Field>(j);
      if (untouched & Bit(f)) continue;
      if (cleared & Bit(f)) {
        text_[f].SetText("");
      } else if (f != field || code == key::kEnter) {
        text_[f].SetText(Fixed4Text(shown[j]));
      }
    }
    if (!error.empty()) Error(error);
  }

  const Bound<Field, kFields.size()> text_;
  Control& two_roots_;
};

}  // namespace

KV_DEFINE_WINDOW(Pkc, PkcTable(), Pkc)

}  // namespace kv
