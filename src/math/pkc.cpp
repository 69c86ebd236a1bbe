// Complex numbers: one Z in algebraic, trigonometric and polar form, its reciprocal and its power, all
// in four exact decimals. Whatever field is typed in, Z is taken from that field's form and every other
// field follows.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/numbers.h"
#include "math/power.h"
#include "shell/modules.h"
#include "shell/window.h"

namespace kv {

namespace {

using K = Kind;

const FormDef kPkc{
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

constexpr int kFields = 12;

// Single-precision pi, as the angle conversions use it.
constexpr long double kPi = 3.1415925f;
static_assert(kPi == 3.1415925025939941);

// Kept for the whole run; the window has no Load of its own.
struct PkcState {
  int last_field = 0;
  Fixed4 x, y;  // Z
  Fixed4 m, f;  // its modulus and argument in degrees
  Fixed4 u, v;  // 1/Z
  Fixed4 r;     // the modulus of 1/Z
  Fixed4 n;     // the exponent
  Fixed4 p, q;  // Z^n
  Fixed4 s, g;  // its modulus and argument
};

long double L(Fixed4 a) {
  return a.ToLongDouble();
}

Fixed4 F(long double a) {
  return Fixed4::FromDouble(a);
}

Fixed4 Read(const Control& field) {
  return F(ReadNumber(field.Text()));
}

long double Radians(long double degrees) {
  return degrees * kPi / 180;
}

long double Degrees(long double radians) {
  return radians / kPi * 180;
}

// (a^2 + b^2)^0.5, squares and root by the general power.
Fixed4 Modulus(Fixed4 a, Fixed4 b) {
  return F(Power(Power(L(a), 2) + Power(L(b), 2), 0.5L));
}

// The argument of a + jb in degrees, -90 to 270.
Fixed4 Angle(Fixed4 a, Fixed4 b) {
  if (a.raw() != 0 && b.raw() != 0) {
    const long double t = Degrees(std::atan(Divide(L(b), L(a))));
    return F(a.raw() > 0 ? t : t + 180);
  }
  if (a.raw() != 0) return Fixed4::FromInt(a.raw() > 0 ? 0 : 180);
  return Fixed4::FromInt(b.raw() > 0 ? 90 : b.raw() < 0 ? -90 : 0);
}

// Folds an argument above 180 degrees into -180 to 180.
Fixed4 Fold(Fixed4 a) {
  return a > Fixed4::FromInt(180) ? a - Fixed4::FromInt(360) : a;
}

// The argument of Z = 1/W from W = u + jv, -180 to 180.
Fixed4 ReciprocalAngle(Fixed4 u, Fixed4 v) {
  Fixed4 f;
  if (u.raw() != 0 && v.raw() != 0) {
    const long double t = Degrees(std::atan(Divide(L(v), L(u))));
    f = F(u.raw() > 0 ? -t : -(t + 180));
  } else if (u.raw() != 0) {
    f = Fixed4::FromInt(u.raw() > 0 ? 0 : 180);
  } else {
    f = Fixed4::FromInt(v.raw() > 0 ? -90 : v.raw() < 0 ? 90 : 0);
  }
  return f < Fixed4::FromInt(-180) ? f + Fixed4::FromInt(360) : f;
}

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
  std::function<void(PkcState&)> run;
};

class Pkc : public Window {
 public:
  using Window::Window;

  void Click(Control& c) override {
    if (Is(c, "Command1")) Close();
  }

  void KeyDown(Control& c, int code, int) override {
    if (Is(c, "Command1") && code == 13) Close();
  }

  void FormClick() override { Help(); }

  void KeyUp(Control& c, int code, int) override {
    if (!Is(c, "Text1")) return;
    const int i = c.index();
    st().last_field = i;
    if (code == 13) {
      FocusNextWithWrap(i, kFields);
    } else if (code == 112) {
      Help();
      if (Closed()) return;
    }
    if (i > 9) Ctl("Frame4").SetVisible(true);
    if (i < 9) Ctl("Frame4").SetVisible(false);
    // An empty field, a lone minus and texts starting below it (a blank, a plus) compute nothing.
    if (CompareCp866(c.Text(), "-") > 0) Compute(code);
  }

 private:
  PkcState& st() const { return app().State<PkcState>(); }

  void Help() const {
    ShowHelp({"  Программа производит преобразования комплексных чисел, находит",
              "их обратные (1/Z)  величины и их степени (Z^n). Ввод комплексных",
              "чисел возможен в любом их формате, а так же в подстепенном выра-",
              "жении (при этом надо учитывать, что корней комплексных чисел два",
              "и они различаются знаком (ё))."},
             "Помощь");
  }

  // ---- The steps ----

  static void Algebraic(PkcState& w) {
    w.x = F(L(w.m) * std::cos(Radians(L(w.f))));
    w.y = F(L(w.m) * std::sin(Radians(L(w.f))));
  }

  static void Reciprocal(PkcState& w) {
    if (w.m.raw() > 0) {
      w.r = F(Divide(1, L(w.m)));
      w.u = F(L(w.r) * std::cos(Radians(-L(w.f))));
      w.v = F(L(w.r) * std::sin(Radians(-L(w.f))));
    } else {
      w.r = w.u = w.v = Fixed4();
    }
  }

  void PowerStep(PkcState& w) const {
    w.n = Read(Text1(9));
    w.s = F(Power(L(w.m), L(w.n)));
    w.g = w.f * w.n;
    w.p = F(L(w.s) * std::cos(Radians(L(w.g))));
    w.q = F(L(w.s) * std::sin(Radians(L(w.g))));
  }

  void FromAlgebraic(PkcState& w) const {
    w.x = Read(Text1(0));
    w.y = Read(Text1(1));
    w.m = Modulus(w.x, w.y);
    w.f = Fold(Angle(w.x, w.y));
  }

  // A modulus of 0 or below is ignored; `angle` is the field of the angle or -1 to keep it.
  void FromModulus(PkcState& w, int modulus, int angle) const {
    const double typed = ReadNumber(Text1(modulus).Text());
    if (typed > 0) w.m = F(typed);
    if (angle >= 0) w.f = Read(Text1(angle));
  }

  void FromReciprocal(PkcState& w) const {
    w.u = Read(Text1(7));
    w.v = Read(Text1(8));
    w.r = Modulus(w.u, w.v);
    if (w.r.raw() > 0) w.m = F(Divide(1, L(w.r)));
    w.f = ReciprocalAngle(w.u, w.v);
  }

  // The principal n-th root of p + jq.
  void FromPower(PkcState& w) const {
    w.n = Read(Text1(9));
    w.p = Read(Text1(10));
    w.q = Read(Text1(11));
    w.s = Modulus(w.p, w.q);
    w.g = Fold(Angle(w.p, w.q));
    if (w.n.raw() > 0) {
      w.m = F(Power(L(w.s), Divide(1, L(w.n))));
      w.f = F(Divide(L(w.g), L(w.n)));
    } else {
      w.n = w.m = w.f = Fixed4();
    }
  }

  std::vector<Stage> Plan(int field) const {
    const Stage algebraic{0, kShowsX | kShowsY, [](PkcState& w) { Algebraic(w); }};
    const Stage reciprocal{0, kShowsU | kShowsV, [](PkcState& w) { Reciprocal(w); }};
    const Stage power{kShowsN, kShowsP | kShowsQ, [this](PkcState& w) { PowerStep(w); }};
    const uint16_t polar = kShowsM | kShowsF;
    switch (field) {
      case 0:
      case 1:
        return {{kShowsX | kShowsY, polar, [this](PkcState& w) { FromAlgebraic(w); }}, reciprocal, power};
      case 2:
      case 3:
      case 4: {
        const int angle = field == 2 ? -1 : field;
        const uint16_t in = static_cast<uint16_t>(Bit(2) | (angle >= 0 ? Bit(angle) : 0));
        return {{in, static_cast<uint16_t>(polar & ~in),
                 [this, angle](PkcState& w) { FromModulus(w, 2, angle); }},
                algebraic,
                reciprocal,
                power};
      }
      case 5:
      case 6: {
        const uint16_t in = Bit(5) | Bit(6);
        return {{in, static_cast<uint16_t>(polar & ~in), [this](PkcState& w) { FromModulus(w, 5, 6); }},
                algebraic,
                reciprocal,
                power};
      }
      case 7:
      case 8:
        return {{kShowsU | kShowsV, polar, [this](PkcState& w) { FromReciprocal(w); }}, algebraic, power};
      case 9:
        return {power};
      default:
        return {{kShowsN | kShowsP | kShowsQ, polar, [this](PkcState& w) { FromPower(w); }},
                algebraic,
                reciprocal};
    }
  }

  // Runs the steps for the field typed in last, keeping the values of each step that succeeds. A step
  // that fails (a value beyond four decimals' range, a power without a result) changes no value; its
  // results and those of the steps after it are emptied, the fields it reads are left as typed, and the
  // error is shown.
  void Compute(int code) {
    PkcState& s = st();
    const int field = s.last_field;
    const std::vector<Stage> stages = Plan(field);
    uint16_t untouched = 0, cleared = 0;
    std::string error;
    for (size_t i = 0; i < stages.size(); ++i) {
      PkcState w = s;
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
      } else if (j != field || code == 13) {
        Text1(j).SetText(Fixed4Text(shown[j]));
      }
    }
    if (!error.empty()) MsgBox(error, mb::kOk, "Ошибка!");
  }
};

}  // namespace

KV_DEFINE_WINDOW(Pkc, kPkc, Pkc)

}  // namespace kv
