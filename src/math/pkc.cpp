// Complex numbers: one Z in algebraic, trigonometric and polar form, its reciprocal and its power, all
// in four exact decimals. Whatever field is typed in, Z is taken from that field's form and every other
// field follows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/numbers.h"
#include "math/pkc_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& PkcTable() {
  static const FormDef table{
      .name = "P_K_C",
      .title = "Пересчет комплексных чисел",
      .top = 0,
      .left = 6,
      .height = 21,
      .width = 65,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", -1, "", 0, 1, 9, 61, "Форма представления числа"},
              {1, K::kLabel, "Label1", -1, "Frame1", 1, 1, 1, 37, "Алгебраическая       Z =          +j*  "},
              {2, K::kLabel, "Label2", -1, "Frame1", 3, 1, 1, 56,
               "Тригонометрическая   Z = |      |(cos      +j*sin      )"},
              {3, K::kLabel, "Label3", -1, "Frame1", 5, 1, 1, 37, "Полярная             Z = |      |*e^j"},
              {4, K::kTextBox, "Text1", 0, "Frame1", 1, 27, 1, 6, "", 3, 0},
              {5, K::kTextBox, "Text1", 1, "Frame1", 1, 38, 1, 6, "", 3, 0},
              {6, K::kTextBox, "Text1", 2, "Frame1", 3, 27, 1, 6, "", 3, 0},
              {7, K::kTextBox, "Text1", 3, "Frame1", 3, 38, 1, 6, "", 3, 0},
              {8, K::kTextBox, "Text1", 4, "Frame1", 3, 50, 1, 6, "", 3, 0},
              {9, K::kTextBox, "Text1", 5, "Frame1", 5, 27, 1, 6, "", 3, 0},
              {10, K::kTextBox, "Text1", 6, "Frame1", 5, 38, 1, 6, "", 3, 0},
              {11, K::kLabel, "Label4", -1, "Frame1", 2, 2, 1, 7, "z=x+j*y"},
              {12, K::kLabel, "Label5", -1, "Frame1", 4, 2, 1, 18, "z=|z|(cosf+j*sinf)"},
              {13, K::kLabel, "Label6", -1, "Frame1", 6, 2, 1, 13, "z=|z|*e^(j*f)"},
              {14, K::kFrame, "Frame2", -1, "", 9, 1, 4, 48, "Обратное комплексное число (1/Z)"},
              {15, K::kLabel, "Label7", -1, "Frame2", 1, 1, 1, 37, "Алгебраическая       Z =          +j*  "},
              {16, K::kTextBox, "Text1", 7, "Frame2", 1, 27, 1, 6, "", 3, 0},
              {17, K::kTextBox, "Text1", 8, "Frame2", 1, 38, 1, 6, "", 3, 0},
              {18, K::kFrame, "Frame3", -1, "", 13, 1, 6, 48, "Степень комплексного числа (Z^n)"},
              {19, K::kLabel, "Label8", -1, "Frame3", 3, 1, 1, 37, "Алгебраическая       Z =          +j*  "},
              {20, K::kLabel, "Label9", -1, "Frame3", 1, 1, 1, 18, "Показатель степени"},
              {21, K::kTextBox, "Text1", 9, "Frame3", 1, 27, 1, 6, "", 3, 0},
              {22, K::kTextBox, "Text1", 10, "Frame3", 3, 27, 1, 6, "", 3, 0},
              {23, K::kTextBox, "Text1", 11, "Frame3", 3, 38, 1, 6, "", 3, 0},
              {24, K::kButton, "Command1", -1, "", 14, 51, 5, 11, "Выход"},
              {25, K::kFrame, "Frame4", -1, "", 8, 50, 5, 12, "Внимание", 7, 7, true, false},
              {26, K::kLabel, "Label10", -1, "Frame4", 1, 0, 1, 9, "Z = +Z,-Z", 2, 15},
          },
  };
  return table;
}

constexpr int kFields = 12;

// Kept for the whole run; the window has no Load of its own.
struct PkcState {
  int last_field = 0;
  pkc::Complex z;
};

constexpr std::string_view kHelpLines[] = {"  Программа производит преобразования комплексных чисел, находит",
                                           "их обратные (1/Z)  величины и их степени (Z^n). Ввод комплексных",
                                           "чисел возможен в любом их формате, а так же в подстепенном выра-",
                                           "жении (при этом надо учитывать, что корней комплексных чисел два",
                                           "и они различаются знаком (ё))."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.count = kFields, .f1_help = true};

// The fields that show each value.
constexpr uint16_t Bit(int j) {
  return static_cast<uint16_t>(1u << j);
}
constexpr uint16_t kShowsX = Bit(0), kShowsY = Bit(1), kShowsM = Bit(2) | Bit(5);
constexpr uint16_t kShowsF = Bit(3) | Bit(4) | Bit(6), kShowsU = Bit(7), kShowsV = Bit(8);
constexpr uint16_t kShowsN = Bit(9), kShowsP = Bit(10), kShowsQ = Bit(11);

// One step of the computation: the fields it reads and the fields of the values it sets.
struct Stage {
  uint16_t inputs;
  uint16_t results;
  std::function<void(pkc::Complex&)> run;
};

class Pkc : public CalculatorWindowWith<PkcState> {
 public:
  Pkc(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    const int i = c.index();
    state().last_field = i;
    if (!FieldKeys(c, code, kFieldKeys)) return;
    if (i > 9) Ctl("Frame4").SetVisible(true);
    if (i < 9) Ctl("Frame4").SetVisible(false);
    // An empty field, a lone minus and texts starting below it (a blank, a plus) compute nothing.
    if (CompareCp866(c.Text(), "-") > 0) Compute(code);
  }

 private:
  Fixed4 Read(int field) const { return Fixed4In(Text1(field)); }

  std::vector<Stage> Plan(int field) const {
    const Stage algebraic{0, kShowsX | kShowsY, [](pkc::Complex& z) { pkc::Algebraic(z); }};
    const Stage reciprocal{0, kShowsU | kShowsV, [](pkc::Complex& z) { pkc::Reciprocal(z); }};
    const Stage power{kShowsN, kShowsP | kShowsQ, [this](pkc::Complex& z) { pkc::RaiseTo(z, Read(9)); }};
    const uint16_t polar = kShowsM | kShowsF;
    switch (field) {
      case 0:
      case 1:
        return {
            {kShowsX | kShowsY, polar, [this](pkc::Complex& z) { pkc::FromAlgebraic(z, Read(0), Read(1)); }},
            reciprocal,
            power};
      case 2:
      case 3:
      case 4: {
        const int angle = field == 2 ? -1 : field;
        const uint16_t in = static_cast<uint16_t>(Bit(2) | (angle >= 0 ? Bit(angle) : 0));
        return {{in, static_cast<uint16_t>(polar & ~in),
                 [this, angle](pkc::Complex& z) {
                   const double modulus = NumberIn(Text1(2));
                   if (angle < 0) {
                     pkc::FromModulus(z, modulus);
                   } else {
                     pkc::FromPolar(z, modulus, Read(angle));
                   }
                 }},
                algebraic,
                reciprocal,
                power};
      }
      case 5:
      case 6: {
        const uint16_t in = Bit(5) | Bit(6);
        return {{in, static_cast<uint16_t>(polar & ~in),
                 [this](pkc::Complex& z) { pkc::FromPolar(z, NumberIn(Text1(5)), Read(6)); }},
                algebraic,
                reciprocal,
                power};
      }
      case 7:
      case 8:
        return {
            {kShowsU | kShowsV, polar, [this](pkc::Complex& z) { pkc::FromReciprocal(z, Read(7), Read(8)); }},
            algebraic,
            power};
      case 9:
        return {power};
      default:
        return {{kShowsN | kShowsP | kShowsQ, polar,
                 [this](pkc::Complex& z) { pkc::FromPower(z, Read(9), Read(10), Read(11)); }},
                algebraic,
                reciprocal};
    }
  }

  // Runs the steps for the field typed in last, keeping the values of each step that succeeds. A step
  // that fails (a value beyond four decimals' range, a power without a result) changes no value; its
  // results and those of the steps after it are emptied, the fields it reads are left as typed, and the
  // error is shown.
  void Compute(int code) {
    const int field = state().last_field;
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
    const Fixed4 shown[kFields] = {s.x, s.y, s.m, s.f, s.f, s.m, s.f, s.u, s.v, s.n, s.p, s.q};
    for (int j = 0; j < kFields; ++j) {
      if (untouched & Bit(j)) continue;
      if (cleared & Bit(j)) {
        Text1(j).SetText("");
      } else if (j != field || code == key::kEnter) {
        Text1(j).SetText(Fixed4Text(shown[j]));
      }
    }
    if (!error.empty()) MsgBox(error, mb::kOk, "Ошибка!");
  }
};

}  // namespace

KV_DEFINE_WINDOW(Pkc, PkcTable(), Pkc)

}  // namespace kv
