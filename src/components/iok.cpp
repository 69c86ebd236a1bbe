// Single-layer air-core coil: the inductance from diameter, length and turns, or a coil designed for a
// wanted inductance, and the wire diameter that fills the length when wound turn against turn.
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "math/power.h"
#include "shell/modules.h"
#include "shell/window.h"

namespace kv {

namespace {

using K = Kind;

const FormDef kIok{
    .name = "I_O_K",
    .title = "Индуктивность однослойной катушки",
    .top = 2,
    .left = 19,
    .height = 17,
    .width = 42,
    .back = 7,
    .fore = 0,
    .border = 1,
    .controls =
        {
            {0, K::kLabel, "Label1", 10, "", 1, 3, 1, 17, "Диаметр катушки :"},
            {1, K::kTextBox, "Text1", 0, "", 1, 22, 1, 12, "", 3, 0},
            {2, K::kLabel, "Label1", 5, "", 1, 35, 1, 2, "см"},
            {3, K::kLabel, "Label1", 1, "", 3, 5, 1, 15, "Длина намотки :"},
            {4, K::kTextBox, "Text1", 1, "", 3, 22, 1, 12, "", 3, 0},
            {5, K::kLabel, "Label1", 6, "", 3, 35, 1, 2, "см"},
            {6, K::kLabel, "Label1", 2, "", 5, 6, 1, 14, "Число витков :"},
            {7, K::kTextBox, "Text1", 2, "", 5, 22, 1, 12, "", 3, 0},
            {8, K::kLabel, "Label1", 3, "", 7, 5, 1, 15, "Индуктивность :"},
            {9, K::kTextBox, "Text1", 3, "", 7, 22, 1, 12, "", 3, 0},
            {10, K::kLabel, "Label1", 7, "", 7, 35, 1, 4, "мкГн"},
            {11, K::kButton, "Command1", -1, "", 12, 12, 3, 15, "Выход"},
            {12, K::kLabel, "Label1", 4, "", 9, 1, 1, 19, "Диаметр провода для"},
            {13, K::kLabel, "Label1", 9, "", 10, 3, 1, 17, "плотной укладки :"},
            {14, K::kLabel, "Label1", 0, "", 10, 22, 1, 12, "", 1, 15},
            {15, K::kLabel, "Label1", 8, "", 10, 35, 1, 2, "мм"},
        },
};

enum { kDiameter, kLength, kTurns, kInductance };

// Single-precision constants of the formulas.
constexpr long double kHundredth = 0.01f;
constexpr long double kShape = 0.44f;
constexpr long double kThird = 1.0f / 3.0f;

// A value stored in single precision; beyond its range it is an overflow.
float ToSingle(long double x) {
  // 2^128 - 2^103 is the midpoint above the largest float: from there on the value rounds to infinity.
  if (!(std::fabs(x) < 0x1p128L - 0x1p103L)) throw RunError(err::kOverflow);
  return static_cast<float>(x);
}

// Rounded to the nearest 16-bit integer, ties to even; beyond that range an overflow.
int Round16(long double x) {
  if (!std::isfinite(x)) throw RunError(err::kOverflow);
  const long double r = std::nearbyint(x);
  if (r < -32768.0L || r > 32767.0L) throw RunError(err::kOverflow);
  return static_cast<int>(r);
}

// The inductance in µH of a coil of diameter d and length l (cm) with n turns, in single precision.
float Inductance(double d, double l, double n) {
  const long double dn = static_cast<long double>(d) * n * n;
  return ToSingle(Divide(dn, l / static_cast<long double>(d) + kShape) * kHundredth);
}

// The whole number of turns of a coil designed for the inductance (µH): its length about its diameter.
double DesignTurns(double inductance) {
  return static_cast<double>(std::floor(std::pow(7200.0L * inductance, kThird)));
}

// The diameter (cm) for those turns, in whole millimetres and single precision.
float DesignDiameter(double inductance, double turns) {
  const long double n2 = static_cast<long double>(turns) * turns;
  return static_cast<float>(Round16(Divide(1440.0L * inductance, n2))) / 10.0f;
}

// The winding length (cm) that gives the inductance with that diameter and those turns.
double DesignLength(double inductance, double d, double turns) {
  const long double d_l = static_cast<long double>(d);
  return static_cast<double>(d_l * (Divide(d_l * turns * turns, inductance) * kHundredth - kShape));
}

class Iok : public Window {
 public:
  using Window::Window;

  void Click(Control& c) override {
    if (Is(c, "Command1")) Close();
  }

  void FormClick() override { Help(); }

  void KeyDown(Control& c, int code, int) override {
    if (Is(c, "Command1") && code == 13) Close();
  }

  void KeyUp(Control& c, int code, int) override {
    if (!Is(c, "Text1")) return;
    if (FieldKeys(c, code, EnterRule::kNextWithWrap, 4, true, [this] { Help(); })) Calculate(c.index());
  }

 private:
  void Help() const {
    ShowHelp({"   В этой программе возможны как прямые, так и обратные",
              "расчеты. Так, введя  требуемое значение  индуктивности,",
              "можно получить вариант соответствующего конструктивного", "исполнения.",
              "  Так же указывается диаметр провода,обеспечивающий при",
              "плотной намотке ,заданную длину катушки и следовательно", "заданную индуктивность."},
             "Помошь");
  }

  double Read(int field) const { return ReadNumber(Text1(field).Text()); }

  // Writes the text `make_text` gives; when it raises an error, the error is shown and the field
  // emptied, so no wrong number stays on screen.
  template <class MakeText>
  void Show(Control& field, MakeText make_text) {
    std::string text;
    try {
      text = make_text();
    } catch (const RunError& e) {
      field.SetText("");
      ReportError(e);
      return;
    }
    field.SetText(text);
  }

  // The calculation after a key released in field k. Every step reads the fields afresh, also those an
  // earlier step has just written.
  void Calculate(int k) {
    // A wanted inductance designs a coil; an unreadable one is still meant as a design.
    bool design = k == kInductance;
    if (design) {
      try {
        design = Read(kInductance) > 0;
      } catch (const RunError&) {
      }
    }
    try {
      Steps(k);
    } catch (const RunError& e) {
      // A field beyond the number range, or a design that cannot be made: no result of this key stays.
      if (design) {
        for (int i : {kTurns, kDiameter, kLength}) Text1(i).SetText("");
      } else if (k != kInductance) {
        Text1(kInductance).SetText("");
      }
      Label1(0).SetText("");
      ReportError(e);
    }
  }

  void Steps(int k) {
    const double d0 = Read(kDiameter);
    if (d0 > 0 && Read(kLength) / static_cast<long double>(d0) > 6) {
      MsgBox(JoinLines({"Приближенная формула обеспечивает приемлемую точность вычислений",
                        "при условии,что длина катушки не превышает 5-6 ее диаметров!"}),
             mb::kOk, "Внимание!");
      if (Closed()) return;
      Text1(kLength).SetText("");
    }

    const double wanted = k == kInductance ? Read(kInductance) : 0;
    if (k == kInductance && wanted > 0) {
      Text1(kTurns).SetText(WithLeadingBlank(NumberText(DesignTurns(wanted))));
      const float d = DesignDiameter(wanted, Read(kTurns));
      Text1(kDiameter).SetText(WithLeadingBlank(SingleText(d)));
      const double l = DesignLength(wanted, Read(kDiameter), Read(kTurns));
      Text1(kLength).SetText(WithLeadingBlank(Fixed4Text(l)));
    } else {
      const double d = Read(kDiameter);
      if (k < kInductance && d > 0) {
        const double l = Read(kLength), n = Read(kTurns);
        Show(Text1(kInductance), [&] { return Fixed4Text(Inductance(d, l, n)); });
        if (Closed()) return;
      } else if (d <= 0) {
        Text1(kInductance).SetText("");
      }
    }

    // The pitch of the winding: the wire, insulation included, that fills the length turn against turn.
    const double n = Read(kTurns);
    if (n > 0) {
      const double l = Read(kLength);
      Show(Label1(0), [&] { return Fixed4Text(l / static_cast<long double>(n) * 10); });
    }
  }
};

}  // namespace

KV_DEFINE_WINDOW(Iok, kIok, Iok)

}  // namespace kv
