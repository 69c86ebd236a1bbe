// The preferred-value series E3, E6, E12 and E24 within one decade: a card that only shows its captions.
#include "shell/calculator_window.h"
#include "shell/modules.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& RjadyTable() {
  static const FormDef table{
      .name = "R_J_A_D_Y",
      .title = "Ряды Е3-:-Е24 номиналов радиоэлементов",
      .top = 1,
      .left = 1,
      .height = 20,
      .width = 76,
      .controls =
          {
              {0, K::kButton, "Command1", -1, "", 15, 1, 3, 72, "Выход"},
              {1, K::kFrame, "Frame1", 0, "", 1, 1, 3, 62, "Е3"},
              {2, K::kFrame, "Frame1", 1, "", 7, 1, 3, 62, "Е12"},
              {3, K::kLabel, "Label1", 2, "Frame1(1)", 0, 1, 1, 58,
               "1.0  1.2  1.5  1.8  2.2  2.7  3.3  3.9  4.7  5.6  6.8  8.2"},
              {4, K::kLabel, "Label1", 0, "Frame1(0)", 0, 1, 1, 58,
               "1.0                 2.2                 4.7"},
              {5, K::kFrame, "Frame1", 2, "", 4, 1, 3, 62, "Е6"},
              // The E6 values stand under E3 and E12; the caption keeps its five trailing blanks.
              {6, K::kLabel, "Label1", 1, "Frame1(2)", 0, 1, 1, 58,
               "1.0       1.5       2.2       3.3       4.7       6.8     "},
              {7, K::kFrame, "Frame1", 3, "", 10, 1, 5, 62, "Е24"},
              {8, K::kLabel, "Label1", 3, "Frame1(3)", 0, 1, 1, 58,
               "1.0  1.1  1.2  1.3  1.5  1.6  1.8  2.0  2.2  2.4  2.7  3.0"},
              {9, K::kLabel, "Label1", 4, "Frame1(3)", 2, 1, 1, 58,
               "3.3  3.6  3.9  4.3  4.7  5.1  5.6  6.2  6.8  7.5  8.2  9.1"},
              {10, K::kFrame, "Frame2", 0, "", 1, 63, 3, 10, ""},
              {11, K::kLabel, "Label1", 5, "Frame2(0)", 0, 1, 1, 6, "* 10^n"},
              {12, K::kFrame, "Frame2", 1, "", 4, 63, 3, 10, ""},
              {13, K::kLabel, "Label1", 6, "Frame2(1)", 0, 1, 1, 6, "* 10^n"},
              {14, K::kFrame, "Frame2", 2, "", 7, 63, 3, 10, ""},
              {15, K::kLabel, "Label1", 7, "Frame2(2)", 0, 1, 1, 6, "* 10^n"},
              {16, K::kFrame, "Frame2", 3, "", 10, 63, 5, 10, ""},
              {17, K::kLabel, "Label1", 8, "Frame2(3)", 1, 1, 1, 6, "* 10^n"},
          },
  };
  return table;
}

const CalculatorTraits kTraits{};

// The exit button is the only control that takes the focus, so Enter always closes the card.
class Rjady : public CalculatorWindow {
 public:
  Rjady(Application& app, Form& form) : CalculatorWindow(app, form, kTraits) {}
};

}  // namespace

KV_DEFINE_WINDOW(Rjady, RjadyTable(), Rjady)

}  // namespace kv
