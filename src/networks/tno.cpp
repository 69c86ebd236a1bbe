// T and H attenuators: from the resistance and the attenuation, typed as a voltage ratio or in decibels,
// the resistors of six matched circuits, all in four exact decimals.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "base/numbers.h"
#include "networks/attenuator.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& TnoTable() {
  static const FormDef table{
      .name = "T_N_O",
      .title = "Расчет Т и Н-образных аттенюаторов (удлинителей)",
      .top = 0,
      .left = 1,
      .height = 23,
      .width = 77,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kFrame, "Frame1", 1, "", 0, 21, 3, 20, "Коэф.ослабления"},
              {1, K::kTextBox, "Text1", 0, "Frame1(0)", 0, 3, 1, 10, "", 3, 0},
              {2, K::kTextBox, "Text1", 1, "Frame1(1)", 0, 3, 1, 10, "", 3, 0},
              {3, K::kTextBox, "Text1", 2, "Frame1(2)", 0, 4, 1, 10, "", 3, 0},
              {4, K::kLabel, "Label1", 1, "Frame1(1)", 0, 14, 1, 3, "раз"},
              {5, K::kFrame, "Frame1", 2, "", 0, 44, 3, 20, "Затухание аттен."},
              {6, K::kLabel, "Label1", 2, "Frame1(2)", 0, 15, 1, 3, "дБ"},
              {7, K::kLabel, "Label1", 3, "", 2, 41, 1, 3, "или"},
              {8, K::kFrame, "Frame1", 3, "", 3, 0, 8, 23, ""},
              {9, K::kLabel, "Label1", 4, "Frame1(3)", 0, 0, 1, 4, "R1="},
              {10, K::kLabel, "Label1", 5, "Frame1(3)", 0, 11, 1, 4, "R1="},
              {11, K::kLabel, "Label1", 6, "Frame1(3)", 1, 0, 1, 22, "──█████───┬───█████──"},
              {12, K::kLabel, "Label1", 8, "Frame1(3)", 2, 9, 1, 3, "███"},
              {13, K::kLabel, "Label1", 9, "Frame1(3)", 3, 9, 1, 3, "███"},
              {14, K::kLabel, "Label1", 10, "Frame1(3)", 4, 0, 1, 21, "──────────┴──────────"},
              {15, K::kLabel, "Label1", 11, "Frame1(3)", 5, 9, 1, 3, "R2="},
              {16, K::kFrame, "Frame1", 4, "", 11, 0, 10, 23, ""},
              {17, K::kLabel, "Label1", 12, "Frame1(4)", 1, 0, 1, 22, "──█████───┬───█████──"},
              {18, K::kLabel, "Label1", 13, "Frame1(4)", 2, 10, 1, 1, "│    "},
              {19, K::kLabel, "Label1", 14, "Frame1(4)", 0, 11, 1, 4, "R1="},
              {20, K::kLabel, "Label1", 15, "Frame1(4)", 3, 12, 1, 3, "R2="},
              {21, K::kLabel, "Label1", 16, "Frame1(4)", 3, 9, 1, 3, "███"},
              {22, K::kLabel, "Label1", 17, "Frame1(4)", 4, 9, 1, 3, "███"},
              {23, K::kLabel, "Label1", 18, "Frame1(4)", 0, 0, 1, 4, "R1="},
              {24, K::kLabel, "Label1", 19, "Frame1(4)", 5, 10, 1, 1, "│"},
              {25, K::kLabel, "Label1", 20, "Frame1(4)", 6, 0, 1, 21, "──█████───┴───█████──"},
              {26, K::kLabel, "Label1", 21, "Frame1(4)", 7, 0, 1, 3, "R1="},
              {27, K::kLabel, "Label1", 22, "Frame1(4)", 7, 11, 1, 3, "R1="},
              {28, K::kFrame, "Frame1", 5, "", 11, 23, 10, 23, ""},
              {29, K::kLabel, "Label1", 23, "Frame1(5)", 1, 0, 1, 22, "───┬────█████────┬───"},
              {30, K::kLabel, "Label1", 24, "Frame1(5)", 3, 2, 1, 3, "███"},
              {31, K::kLabel, "Label1", 27, "Frame1(5)", 4, 0, 1, 1, "Z"},
              {32, K::kLabel, "Label1", 29, "Frame1(5)", 0, 8, 1, 3, "R1="},
              {33, K::kLabel, "Label1", 25, "Frame1(5)", 3, 16, 1, 3, "███"},
              {34, K::kLabel, "Label1", 26, "Frame1(5)", 4, 2, 1, 3, "███"},
              {35, K::kLabel, "Label1", 31, "Frame1(5)", 4, 16, 1, 3, "███"},
              {36, K::kLabel, "Label1", 30, "Frame1(5)", 6, 0, 1, 21, "───┴────█████────┴───"},
              {37, K::kLabel, "Label1", 32, "Frame1(5)", 4, 20, 1, 1, "Z"},
              {38, K::kLabel, "Label1", 33, "Frame1(5)", 7, 8, 1, 3, "R1="},
              {39, K::kLabel, "Label1", 34, "Frame1(5)", 3, 6, 1, 3, "R2="},
              {40, K::kLabel, "Label1", 35, "Frame1(5)", 4, 6, 1, 3, "R2="},
              {41, K::kLabel, "Label1", 0, "Frame1(3)", 3, 0, 1, 1, "Z"},
              {42, K::kLabel, "Label1", 7, "Frame1(3)", 3, 20, 1, 1, "Z"},
              {43, K::kFrame, "Frame1", 10, "", 3, 23, 8, 23, ""},
              {44, K::kLabel, "Label1", 28, "Frame1(10)", 1, 0, 1, 22, "───┬────█████────┬───"},
              {45, K::kLabel, "Label1", 36, "Frame1(10)", 2, 2, 1, 3, "███"},
              {46, K::kLabel, "Label1", 37, "Frame1(10)", 3, 2, 1, 3, "███"},
              {47, K::kLabel, "Label1", 38, "Frame1(10)", 2, 16, 1, 3, "███"},
              {48, K::kLabel, "Label1", 39, "Frame1(10)", 3, 16, 1, 3, "███"},
              {49, K::kLabel, "Label1", 40, "Frame1(10)", 3, 20, 1, 1, "Z"},
              {50, K::kLabel, "Label1", 41, "Frame1(10)", 5, 11, 1, 3, "R2="},
              {51, K::kLabel, "Label1", 42, "Frame1(10)", 5, 0, 1, 3, "R2="},
              {52, K::kLabel, "Label1", 43, "Frame1(10)", 0, 8, 1, 3, "R1="},
              {53, K::kLabel, "Label1", 45, "Frame1(10)", 3, 0, 1, 1, "Z"},
              {54, K::kLabel, "Label1", 46, "Frame1(10)", 4, 0, 1, 21, "───┴─────────────┴───"},
              {55, K::kFrame, "Frame1", 6, "", 3, 46, 8, 29, ""},
              {56, K::kLabel, "Label1", 48, "Frame1(6)", 2, 0, 1, 28, "───┴─█████───┬───█████─┴───"},
              {57, K::kLabel, "Label1", 49, "Frame1(6)", 3, 12, 1, 3, "███"},
              {58, K::kLabel, "Label1", 50, "Frame1(6)", 4, 12, 1, 3, "███"},
              {59, K::kLabel, "Label1", 52, "Frame1(6)", 4, 0, 1, 1, "Z"},
              {60, K::kLabel, "Label1", 53, "Frame1(6)", 4, 26, 1, 1, "Z"},
              {61, K::kLabel, "Label1", 54, "Frame1(6)", 5, 0, 1, 28, "─────────────┴─────────────"},
              {62, K::kLabel, "Label1", 44, "Frame1(6)", 1, 3, 1, 21, "┌───────█████───────┐"},
              {63, K::kLabel, "Label1", 47, "Frame1(6)", 0, 11, 1, 3, "R3="},
              {64, K::kLabel, "Label1", 51, "Frame1(6)", 3, 2, 1, 3, "R1="},
              {65, K::kLabel, "Label1", 55, "Frame1(6)", 3, 16, 1, 3, "R1="},
              {66, K::kLabel, "Label1", 56, "Frame1(6)", 4, 16, 1, 3, "R2="},
              {67, K::kFrame, "Frame1", 9, "", 11, 46, 10, 29, ""},
              {68, K::kLabel, "Label1", 57, "Frame1(9)", 4, 12, 1, 3, "███"},
              {69, K::kLabel, "Label1", 58, "Frame1(9)", 3, 12, 1, 3, "███"},
              {70, K::kLabel, "Label1", 59, "Frame1(9)", 1, 3, 1, 21, "┌───────█████───────┐"},
              {71, K::kLabel, "Label1", 60, "Frame1(9)", 2, 0, 1, 28, "───┴─█████───┬───█████─┴───"},
              {72, K::kLabel, "Label1", 61, "Frame1(9)", 0, 7, 1, 3, "R3="},
              {73, K::kLabel, "Label1", 62, "Frame1(9)", 4, 0, 1, 1, "Z"},
              {74, K::kLabel, "Label1", 63, "Frame1(9)", 3, 3, 1, 3, "R1="},
              {75, K::kLabel, "Label1", 64, "Frame1(9)", 0, 17, 1, 3, "R1="},
              {76, K::kLabel, "Label1", 65, "Frame1(9)", 4, 16, 1, 3, "R2="},
              {77, K::kLabel, "Label1", 67, "Frame1(9)", 4, 26, 1, 1, "Z"},
              {78, K::kLabel, "Label1", 68, "Frame1(9)", 6, 3, 1, 21, "└───────█████───────┘"},
              {79, K::kLabel, "Label1", 69, "Frame1(9)", 7, 7, 1, 3, "R3="},
              {80, K::kLabel, "Label1", 66, "Frame1(9)", 5, 0, 1, 28, "───┬─█████───┴───█████─┬───"},
              {81, K::kLabel, "Label1", 70, "Frame1(9)", 4, 3, 1, 3, "R1="},
              {82, K::kLabel, "Label1", 71, "Frame1(9)", 7, 17, 1, 3, "R1="},
              {83, K::kLabel, "Label1", 72, "Frame1(5)", 2, 3, 1, 1, "│    "},
              {84, K::kLabel, "Label1", 73, "Frame1(5)", 2, 17, 1, 1, "│    "},
              {85, K::kLabel, "Label1", 74, "Frame1(5)", 5, 3, 1, 1, "│    "},
              {86, K::kLabel, "Label1", 75, "Frame1(5)", 5, 17, 1, 1, "│    "},
              {87, K::kLabel, "Label1", 76, "Frame1(4)", 4, 0, 1, 1, "Z"},
              {88, K::kLabel, "Label1", 77, "Frame1(4)", 4, 20, 1, 1, "Z"},
              {89, K::kFrame, "Frame1", 0, "", 0, 0, 3, 20, "Вх.и вых.сопрот."},
              {90, K::kLabel, "Label1", 78, "Frame1(0)", 0, 14, 1, 2, "Ом"},
              {91, K::kButton, "Command1", -1, "", 0, 65, 3, 9, "Выход"},
              {92, K::kLabel, "Label1", 79, "Frame1(3)", 0, 3, 1, 6, "", 7, 15},
              {93, K::kLabel, "Label1", 80, "Frame1(3)", 0, 14, 1, 6, "", 7, 15},
              {94, K::kLabel, "Label1", 81, "Frame1(3)", 5, 12, 1, 6, "", 7, 15},
              {95, K::kLabel, "Label1", 82, "Frame1(4)", 0, 3, 1, 6, "", 7, 15},
              {96, K::kLabel, "Label1", 83, "Frame1(4)", 0, 14, 1, 6, "", 7, 15},
              {97, K::kLabel, "Label1", 84, "Frame1(4)", 7, 3, 1, 6, "", 7, 15},
              {98, K::kLabel, "Label1", 85, "Frame1(4)", 7, 14, 1, 6, "", 7, 15},
              {99, K::kLabel, "Label1", 86, "Frame1(4)", 3, 15, 1, 6, "", 7, 15},
              {100, K::kLabel, "Label1", 87, "Frame1(10)", 0, 11, 1, 6, "", 7, 15},
              {101, K::kLabel, "Label1", 88, "Frame1(10)", 5, 3, 1, 6, "", 7, 15},
              {102, K::kLabel, "Label1", 89, "Frame1(10)", 5, 14, 1, 6, "", 7, 15},
              {103, K::kLabel, "Label1", 90, "Frame1(5)", 0, 11, 1, 6, "", 7, 15},
              {104, K::kLabel, "Label1", 91, "Frame1(5)", 7, 11, 1, 6, "", 7, 15},
              {105, K::kLabel, "Label1", 92, "Frame1(5)", 3, 9, 1, 6, "", 7, 15},
              {106, K::kLabel, "Label1", 93, "Frame1(5)", 4, 9, 1, 6, "", 7, 15},
              {107, K::kLabel, "Label1", 94, "Frame1(6)", 0, 14, 1, 6, "", 7, 15},
              {108, K::kLabel, "Label1", 95, "Frame1(6)", 3, 5, 1, 6, "", 7, 15},
              {109, K::kLabel, "Label1", 96, "Frame1(6)", 3, 19, 1, 6, "", 7, 15},
              {110, K::kLabel, "Label1", 97, "Frame1(6)", 4, 19, 1, 6, "", 7, 15},
              {111, K::kLabel, "Label1", 98, "Frame1(9)", 0, 10, 1, 6, "", 7, 15},
              {112, K::kLabel, "Label1", 99, "Frame1(9)", 0, 20, 1, 6, "", 7, 15},
              {113, K::kLabel, "Label1", 100, "Frame1(9)", 3, 6, 1, 6, "", 7, 15},
              {114, K::kLabel, "Label1", 101, "Frame1(9)", 4, 6, 1, 6, "", 7, 15},
              {115, K::kLabel, "Label1", 102, "Frame1(9)", 7, 20, 1, 6, "", 7, 15},
              {116, K::kLabel, "Label1", 103, "Frame1(9)", 7, 10, 1, 6, "", 7, 15},
              {117, K::kLabel, "Label1", 104, "Frame1(9)", 4, 19, 1, 6, "", 7, 15},
          },
  };
  return table;
}

enum { kResistance, kRatio, kDecibels };

constexpr Fixed4 kOne = Fixed4::FromRaw(10000);

// Each result label and the resistor value it shows.
struct ResultLabel {
  int label;
  int resistor;
};
constexpr std::array<ResultLabel, 26> kResultLabels{{
    {79, 1}, {80, 1},  {81, 3}, {82, 8},  {83, 8},  {84, 8},  {85, 8},   {86, 3},  {87, 6},
    {88, 7}, {89, 7},  {90, 9}, {91, 9},  {92, 7},  {93, 7},  {94, 4},   {95, 5},  {96, 5},
    {97, 2}, {98, 10}, {99, 5}, {100, 5}, {101, 5}, {102, 5}, {103, 10}, {104, 2},
}};

// Kept for the whole run; nothing resets it when the window is opened again.
struct TnoState {
  int16_t last_field = 0;
  Fixed4 z;  // input and output resistance, ohms
  Fixed4 k;  // attenuation as a voltage ratio
  Fixed4 a;  // attenuation in decibels
  attenuator::Resistors r;
  std::array<std::string, 11> s;  // the texts of r
};

constexpr std::string_view kHelpLines[] = {"    Диапазон значений величины ослабления для данной",
                                           "программы  0-:-120 дБ. Вводить  величины  ослабления",
                                           "можно в разах (поле 'Коэф.ослабл.'), или в децибелах",
                                           "(поле 'Затухание аттен.')."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
// F1 is taken as the key goes down.
constexpr FieldKeyRule kFieldKeys{.count = 3};

class Tno : public CalculatorWindowWith<TnoState> {
 public:
  Tno(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (Is(c, "Text1") && code == key::kF1) Help();
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (!Is(c, "Text1")) return;
    state().last_field = static_cast<int16_t>(c.index());
    FieldKeys(c, code, kFieldKeys);
    // The "." key (and Delete, which shares its code) leaves the field as typed.
    if (code != key::kPoint) Calculate();
  }

 private:
  Fixed4 FieldValue(int i) const { return ToFixed4(std::fabs(NumberIn(Text1(i)))); }

  // Runs one step of the calculation under the window's error handler. An overflow zeroes the three
  // values, empties the fields, is reported and the step runs again with the zeros; another error is
  // reported and the calculation goes on with the next step. A second overflow in one calculation
  // ends it after its message: with everything already zero the step would only overflow again.
  // False when the calculation ends.
  bool Step(const std::function<void()>& step) {
    for (;;) {
      if (Closed()) return false;
      try {
        step();
        return true;
      } catch (const RunError& e) {
        if (e.code() != err::kOverflow) {
          MsgBox(e.what(), mb::kOk, "Ошибка!");
          return !Closed();
        }
        TnoState& s = state();
        s.z = s.k = s.a = Fixed4();
        for (int i = 0; i < 3; ++i) Text1(i).SetText("");
        MsgBox("Очень большое число!", mb::kOk, "Ошибка!");
        if (Closed() || ++overflows_ > 1) return false;
      }
    }
  }

  void Calculate() {
    overflows_ = 0;
    TnoState& s = state();
    if (!Step([&] { s.z = FieldValue(kResistance); })) return;
    if (!Step([&] { s.k = FieldValue(kRatio); })) return;
    if (!Step([&] { s.a = FieldValue(kDecibels); })) return;
    switch (s.last_field) {
      case kResistance:
        if (!Step([&] { Text1(kResistance).SetText(Fixed4Text(s.z)); })) return;
        break;
      case kRatio:
        if (s.k > kOne) {
          if (!Step([&] { s.a = attenuator::Decibels(s.k); })) return;
          if (!Step([&] { Text1(kDecibels).SetText(Fixed4Text(s.a)); })) return;
        }
        break;
      case kDecibels:
        if (!Step([&] { s.k = attenuator::Ratio(s.a); })) return;
        if (!Step([&] { Text1(kRatio).SetText(Fixed4Text(s.k)); })) return;
        break;
    }
    if (s.k < kOne) return;

    // Resistors computed partly before an overflow and partly from the zeros after it belong to no
    // attenuator: the labels then keep the design they showed.
    bool design_lost = false;
    if (s.k == kOne) {
      for (int i = 1; i <= 10; ++i) s.r[i] = attenuator::ResistorWithoutLoss(i);
      s.a = Fixed4();
    } else {
      const int before = overflows_;
      for (int i = 1; i <= 10; ++i)
        if (!Step([&] { s.r[i] = attenuator::Resistor(i, s.z, s.k, s.r); })) return;
      design_lost = overflows_ > before;
    }
    for (int i = 1; i <= 10; ++i)
      if (!Step([&] { s.s[i] = attenuator::ResistorText(s.r[i]); })) return;
    if (!Step([&] { Text1(kResistance).SetText(Fixed4Text(s.z)); })) return;
    if (!Step([&] { Text1(kRatio).SetText(Fixed4Text(s.k)); })) return;
    if (!Step([&] { Text1(kDecibels).SetText(Fixed4Text(s.a)); })) return;
    if (design_lost) return;
    for (const ResultLabel& l : kResultLabels) Label1(l.label).SetCaption(s.s[l.resistor]);
  }

  int overflows_ = 0;  // in the running calculation
};

}  // namespace

KV_DEFINE_WINDOW(Tno, TnoTable(), Tno)

}  // namespace kv
