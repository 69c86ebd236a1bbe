// Phase-shift oscillators with a three-section RC ladder: type I (series capacitors, resistors to
// ground) and type II (series resistors, capacitors to ground). Both frequencies from R and C, or R and
// the other frequency from C and one frequency; both circuits can be shown with the values and printed.
#include <cstdint>

#include "base/numbers.h"
#include "networks/dbase.h"
#include "networks/gsfs_calc.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& GsfsTable() {
  static const FormDef table{
      .name = "G_S_F_S",
      .title = "Генераторы с фазовым сдвигом",
      .top = 3,
      .left = 9,
      .height = 14,
      .width = 59,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label1", 0, "", 1, 1, 1, 34, "Номинал R фазосдвигающей цепочки :"},
              {1, K::kLabel, "Label1", 1, "", 3, 1, 1, 34, "Номинал C фазосдвигающей цепочки :"},
              {2, K::kLabel, "Label1", 2, "", 5, 6, 1, 29, "Частота колебаний в I схеме :"},
              {3, K::kLabel, "Label1", 3, "", 7, 4, 1, 31, "Частота колебаний во II схеме :"},
              {4, K::kTextBox, "Text1", 0, "", 1, 36, 1, 17, "", 3, 0},
              {5, K::kTextBox, "Text1", 1, "", 3, 36, 1, 17, "", 3, 0},
              {6, K::kTextBox, "Text1", 2, "", 5, 36, 1, 17, "", 3, 0},
              {7, K::kTextBox, "Text1", 3, "", 7, 36, 1, 17, "", 3, 0},
              {8, K::kLabel, "Label1", 4, "", 1, 54, 1, 3, "Ом"},
              {9, K::kLabel, "Label1", 5, "", 3, 54, 1, 3, "пФ"},
              {10, K::kLabel, "Label1", 6, "", 5, 54, 1, 3, "Гц"},
              {11, K::kLabel, "Label1", 7, "", 7, 54, 1, 3, "Гц"},
              {12, K::kButton, "Command1", 0, "", 9, 0, 3, 20, "Посмотреть схему"},
              {13, K::kButton, "Command1", 1, "", 9, 20, 3, 20, "Отпечатать схему"},
              {14, K::kButton, "Command1", 2, "", 9, 40, 3, 17, "Выход"},
          },
  };
  return table;
}

enum { kR, kC, kF1, kF2, kFields };

// Kept for the whole run.
struct GsfsState {
  int16_t LastField = 0;
  double R = 0;   // Ω
  double C = 0;   // F
  double F1 = 0;  // Hz, type I
  double F2 = 0;  // Hz, type II
  int16_t PrintFlag = 0;
};

constexpr std::string_view kHelpLines[] = {"   Программа предназначена для прямых и обратных расчетов частот",
                                           "и номиналов элементов фазосдвигающих цепей  двух схем  автогене-",
                                           "раторов. В качестве  усилителя  может  быть  использована  любая",
                                           "схема обеспечивающая усиление напряжения более 29 раз, и имеющая",
                                           "входное сопротивление намного больше, а выходное намного меньше,",
                                           "номиналов элементов фазосдвигающей цепи."};
// Command1(0) shows the circuits, Command1(1) prints them, Command1(2) closes.
const CalculatorTraits kTraits{.exit = {.index = 2}, .help = {kHelpLines, "Помощь"}};
constexpr FieldKeyRule kFieldKeys{.count = kFields, .esc_closes = true, .f1_help = true};

class Gsfs : public CalculatorWindowWith<GsfsState> {
 public:
  Gsfs(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (Is(c, "Command1") && !IsExitButton(c)) Button(c.index(), false);
  }

  // Esc on any of the buttons closes the window too.
  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (!Is(c, "Command1") || Closed()) return;
    if (code == key::kEsc) {
      Close();
    } else if (code == key::kEnter) {
      Button(c.index(), true);
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    state().LastField = static_cast<int16_t>(c.index());
    if (FieldKeys(c, code, kFieldKeys)) Calculate();
  }

 private:
  // Shows the circuits, printed after Command1(1); a key on that button reminds of the printer first.
  void Button(int i, bool by_key) {
    Calculate();
    state().PrintFlag = i == 1 ? -1 : 0;
    if (i == 1 && by_key)
      MsgBox("Включите принтер, заправьте бумагу, нажмите 'ON LINE' на принтере.", mb::kOk, "Напоминание");
    try {
      DrawOscillators(app(), state().R, state().C, state().F1, state().F2, state().PrintFlag);
    } catch (const RunError& e) {
      ReportError(e);
    }
  }

  // Shows a result; when it has no text the result computed from it is emptied too.
  bool Shown(int field, double x, int dependent) {
    if (ShowFixed4(Text1(field), x)) return true;
    Text1(dependent).SetText("");
    return false;
  }

  void Calculate() {
    GsfsState& st = state();
    try {
      st.R = NumberIn(Text1(kR));
      st.C = static_cast<double>(NumberIn(Text1(kC)) / Extended(1000000000000.0));
      if (st.LastField < kF1) {
        if (st.R > 0 && st.C > 0) {
          st.F1 = gsfs::TypeOne(st.C, st.R);
          if (!Shown(kF1, st.F1, kF2)) return;
          st.F2 = gsfs::TypeTwo(st.C, st.R);
          ShowFixed4(Text1(kF2), st.F2);
        }
      } else {
        // A typed frequency of one type gives R, and R the frequency of the other type.
        const bool type_one = st.LastField == kF1;
        const int other = type_one ? kF2 : kF1;
        const double f = NumberIn(Text1(type_one ? kF1 : kF2));
        if (st.C > 0 && f > 0) {
          (type_one ? st.F1 : st.F2) = f;
          st.R = type_one ? gsfs::TypeOne(st.C, f) : gsfs::TypeTwo(st.C, f);
          if (!Shown(kR, st.R, other)) return;
          double& other_f = type_one ? st.F2 : st.F1;
          other_f = type_one ? gsfs::TypeTwo(st.C, st.R) : gsfs::TypeOne(st.C, st.R);
          ShowFixed4(Text1(other), other_f);
        }
      }
    } catch (const RunError& e) {
      ReportError(e);
    }
  }
};

}  // namespace

KV_DEFINE_WINDOW(Gsfs, GsfsTable(), Gsfs)

}  // namespace kv
