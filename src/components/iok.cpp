// Single-layer air-core coil: the inductance from diameter, length and turns, or a coil designed for a
// wanted inductance, and the wire diameter that fills the length when wound turn against turn.
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "components/iok_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& IokTable() {
  static const FormDef table{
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
  return table;
}

enum { kDiameter, kLength, kTurns, kInductance };

constexpr std::string_view kHelpLines[] = {"   В этой программе возможны как прямые, так и обратные",
                                           "расчеты. Так, введя  требуемое значение  индуктивности,",
                                           "можно получить вариант соответствующего конструктивного",
                                           "исполнения.",
                                           "  Так же указывается диаметр провода,обеспечивающий при",
                                           "плотной намотке ,заданную длину катушки и следовательно",
                                           "заданную индуктивность."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помошь"}};
constexpr FieldKeyRule kFieldKeys{.count = 4, .esc_closes = true, .f1_help = true};

class Iok : public CalculatorWindow {
 public:
  Iok(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindow::KeyUp(c, code, shift);
    if (Is(c, "Text1") && FieldKeys(c, code, kFieldKeys)) Calculate(c.index());
  }

 private:
  double Read(int field) const { return NumberIn(Text1(field)); }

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
    if (d0 > 0 && Read(kLength) / Extended(d0) > 6) {
      MsgBox(JoinLines({"Приближенная формула обеспечивает приемлемую точность вычислений",
                        "при условии,что длина катушки не превышает 5-6 ее диаметров!"}),
             mb::kOk, "Внимание!");
      if (Closed()) return;
      Text1(kLength).SetText("");
    }

    const double wanted = k == kInductance ? Read(kInductance) : 0;
    if (k == kInductance && wanted > 0) {
      Text1(kTurns).SetText(WithLeadingBlank(NumberText(iok::DesignTurns(wanted))));
      const float d = iok::DesignDiameter(wanted, Read(kTurns));
      Text1(kDiameter).SetText(WithLeadingBlank(SingleText(d)));
      const Extended l = iok::DesignLength(wanted, Read(kDiameter), Read(kTurns));
      Text1(kLength).SetText(WithLeadingBlank(Fixed4Text(l)));
    } else {
      const double d = Read(kDiameter);
      if (k < kInductance && d > 0) {
        const double l = Read(kLength), n = Read(kTurns);
        ShowResult(Text1(kInductance), [&] { return Fixed4Text(iok::Inductance(d, l, n)); });
        if (Closed()) return;
      } else if (d <= 0) {
        Text1(kInductance).SetText("");
      }
    }

    // The pitch of the winding: the wire, insulation included, that fills the length turn against turn.
    const double n = Read(kTurns);
    if (n > 0) {
      const double l = Read(kLength);
      ShowResult(Label1(0), [&] { return Fixed4Text(l / Extended(n) * 10); });
    }
  }
};

}  // namespace

KV_DEFINE_WINDOW(Iok, IokTable(), Iok)

}  // namespace kv
