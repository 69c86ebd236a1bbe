// T and H attenuators: from the resistance and the attenuation, typed as a voltage ratio or in decibels,
// the resistors of six matched circuits, all in four exact decimals.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "networks/attenuator.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

// The panel's static layout: positions are row then column, sizes height then width. A control may
// come before the frame that holds it, as the text box in Frame1(0) does here. The labels from
// Label1(79) to Label1(104) have no text of their own; they are the places the calculation fills
// with resistor values, and each needs its entry in kResultLabels.
constexpr auto kTnoControls = Controls({
    Frame(Frame1(1)).At(0, 21).Size(3, 20).Text("Коэф.ослабления"),
    TextBox(Text1(0)).In(Frame1(0)).At(0, 3).Size(1, 10),
    TextBox(Text1(1)).In(Frame1(1)).At(0, 3).Size(1, 10),
    TextBox(Text1(2)).In(Frame1(2)).At(0, 4).Size(1, 10),
    Label(Label1(1)).In(Frame1(1)).At(0, 14).Size(1, 3).Text("раз"),
    Frame(Frame1(2)).At(0, 44).Size(3, 20).Text("Затухание аттен."),
    Label(Label1(2)).In(Frame1(2)).At(0, 15).Size(1, 3).Text("дБ"),
    Label(Label1(3)).At(2, 41).Size(1, 3).Text("или"),
    Frame(Frame1(3)).At(3, 0).Size(8, 23),
    Label(Label1(4)).In(Frame1(3)).At(0, 0).Size(1, 4).Text("R1="),
    Label(Label1(5)).In(Frame1(3)).At(0, 11).Size(1, 4).Text("R1="),
    Label(Label1(6)).In(Frame1(3)).At(1, 0).Size(1, 22).Text("──█████───┬───█████──"),
    Label(Label1(8)).In(Frame1(3)).At(2, 9).Size(1, 3).Text("███"),
    Label(Label1(9)).In(Frame1(3)).At(3, 9).Size(1, 3).Text("███"),
    Label(Label1(10)).In(Frame1(3)).At(4, 0).Size(1, 21).Text("──────────┴──────────"),
    Label(Label1(11)).In(Frame1(3)).At(5, 9).Size(1, 3).Text("R2="),
    Frame(Frame1(4)).At(11, 0).Size(10, 23),
    Label(Label1(12)).In(Frame1(4)).At(1, 0).Size(1, 22).Text("──█████───┬───█████──"),
    Label(Label1(13)).In(Frame1(4)).At(2, 10).Size(1, 1).Text("│    "),
    Label(Label1(14)).In(Frame1(4)).At(0, 11).Size(1, 4).Text("R1="),
    Label(Label1(15)).In(Frame1(4)).At(3, 12).Size(1, 3).Text("R2="),
    Label(Label1(16)).In(Frame1(4)).At(3, 9).Size(1, 3).Text("███"),
    Label(Label1(17)).In(Frame1(4)).At(4, 9).Size(1, 3).Text("███"),
    Label(Label1(18)).In(Frame1(4)).At(0, 0).Size(1, 4).Text("R1="),
    Label(Label1(19)).In(Frame1(4)).At(5, 10).Size(1, 1).Text("│"),
    Label(Label1(20)).In(Frame1(4)).At(6, 0).Size(1, 21).Text("──█████───┴───█████──"),
    Label(Label1(21)).In(Frame1(4)).At(7, 0).Size(1, 3).Text("R1="),
    Label(Label1(22)).In(Frame1(4)).At(7, 11).Size(1, 3).Text("R1="),
    Frame(Frame1(5)).At(11, 23).Size(10, 23),
    Label(Label1(23)).In(Frame1(5)).At(1, 0).Size(1, 22).Text("───┬────█████────┬───"),
    Label(Label1(24)).In(Frame1(5)).At(3, 2).Size(1, 3).Text("███"),
    Label(Label1(27)).In(Frame1(5)).At(4, 0).Size(1, 1).Text("Z"),
    Label(Label1(29)).In(Frame1(5)).At(0, 8).Size(1, 3).Text("R1="),
    Label(Label1(25)).In(Frame1(5)).At(3, 16).Size(1, 3).Text("███"),
    Label(Label1(26)).In(Frame1(5)).At(4, 2).Size(1, 3).Text("███"),
    Label(Label1(31)).In(Frame1(5)).At(4, 16).Size(1, 3).Text("███"),
    Label(Label1(30)).In(Frame1(5)).At(6, 0).Size(1, 21).Text("───┴────█████────┴───"),
    Label(Label1(32)).In(Frame1(5)).At(4, 20).Size(1, 1).Text("Z"),
    Label(Label1(33)).In(Frame1(5)).At(7, 8).Size(1, 3).Text("R1="),
    Label(Label1(34)).In(Frame1(5)).At(3, 6).Size(1, 3).Text("R2="),
    Label(Label1(35)).In(Frame1(5)).At(4, 6).Size(1, 3).Text("R2="),
    Label(Label1(0)).In(Frame1(3)).At(3, 0).Size(1, 1).Text("Z"),
    Label(Label1(7)).In(Frame1(3)).At(3, 20).Size(1, 1).Text("Z"),
    Frame(Frame1(10)).At(3, 23).Size(8, 23),
    Label(Label1(28)).In(Frame1(10)).At(1, 0).Size(1, 22).Text("───┬────█████────┬───"),
    Label(Label1(36)).In(Frame1(10)).At(2, 2).Size(1, 3).Text("███"),
    Label(Label1(37)).In(Frame1(10)).At(3, 2).Size(1, 3).Text("███"),
    Label(Label1(38)).In(Frame1(10)).At(2, 16).Size(1, 3).Text("███"),
    Label(Label1(39)).In(Frame1(10)).At(3, 16).Size(1, 3).Text("███"),
    Label(Label1(40)).In(Frame1(10)).At(3, 20).Size(1, 1).Text("Z"),
    Label(Label1(41)).In(Frame1(10)).At(5, 11).Size(1, 3).Text("R2="),
    Label(Label1(42)).In(Frame1(10)).At(5, 0).Size(1, 3).Text("R2="),
    Label(Label1(43)).In(Frame1(10)).At(0, 8).Size(1, 3).Text("R1="),
    Label(Label1(45)).In(Frame1(10)).At(3, 0).Size(1, 1).Text("Z"),
    Label(Label1(46)).In(Frame1(10)).At(4, 0).Size(1, 21).Text("───┴─────────────┴───"),
    Frame(Frame1(6)).At(3, 46).Size(8, 29),
    Label(Label1(48)).In(Frame1(6)).At(2, 0).Size(1, 28).Text("───┴─█████───┬───█████─┴───"),
    Label(Label1(49)).In(Frame1(6)).At(3, 12).Size(1, 3).Text("███"),
    Label(Label1(50)).In(Frame1(6)).At(4, 12).Size(1, 3).Text("███"),
    Label(Label1(52)).In(Frame1(6)).At(4, 0).Size(1, 1).Text("Z"),
    Label(Label1(53)).In(Frame1(6)).At(4, 26).Size(1, 1).Text("Z"),
    Label(Label1(54)).In(Frame1(6)).At(5, 0).Size(1, 28).Text("─────────────┴─────────────"),
    Label(Label1(44)).In(Frame1(6)).At(1, 3).Size(1, 21).Text("┌───────█████───────┐"),
    Label(Label1(47)).In(Frame1(6)).At(0, 11).Size(1, 3).Text("R3="),
    Label(Label1(51)).In(Frame1(6)).At(3, 2).Size(1, 3).Text("R1="),
    Label(Label1(55)).In(Frame1(6)).At(3, 16).Size(1, 3).Text("R1="),
    Label(Label1(56)).In(Frame1(6)).At(4, 16).Size(1, 3).Text("R2="),
    Frame(Frame1(9)).At(11, 46).Size(10, 29),
    Label(Label1(57)).In(Frame1(9)).At(4, 12).Size(1, 3).Text("███"),
    Label(Label1(58)).In(Frame1(9)).At(3, 12).Size(1, 3).Text("███"),
    Label(Label1(59)).In(Frame1(9)).At(1, 3).Size(1, 21).Text("┌───────█████───────┐"),
    Label(Label1(60)).In(Frame1(9)).At(2, 0).Size(1, 28).Text("───┴─█████───┬───█████─┴───"),
    Label(Label1(61)).In(Frame1(9)).At(0, 7).Size(1, 3).Text("R3="),
    Label(Label1(62)).In(Frame1(9)).At(4, 0).Size(1, 1).Text("Z"),
    Label(Label1(63)).In(Frame1(9)).At(3, 3).Size(1, 3).Text("R1="),
    Label(Label1(64)).In(Frame1(9)).At(0, 17).Size(1, 3).Text("R1="),
    Label(Label1(65)).In(Frame1(9)).At(4, 16).Size(1, 3).Text("R2="),
    Label(Label1(67)).In(Frame1(9)).At(4, 26).Size(1, 1).Text("Z"),
    Label(Label1(68)).In(Frame1(9)).At(6, 3).Size(1, 21).Text("└───────█████───────┘"),
    Label(Label1(69)).In(Frame1(9)).At(7, 7).Size(1, 3).Text("R3="),
    Label(Label1(66)).In(Frame1(9)).At(5, 0).Size(1, 28).Text("───┬─█████───┴───█████─┬───"),
    Label(Label1(70)).In(Frame1(9)).At(4, 3).Size(1, 3).Text("R1="),
    Label(Label1(71)).In(Frame1(9)).At(7, 17).Size(1, 3).Text("R1="),
    Label(Label1(72)).In(Frame1(5)).At(2, 3).Size(1, 1).Text("│    "),
    Label(Label1(73)).In(Frame1(5)).At(2, 17).Size(1, 1).Text("│    "),
    Label(Label1(74)).In(Frame1(5)).At(5, 3).Size(1, 1).Text("│    "),
    Label(Label1(75)).In(Frame1(5)).At(5, 17).Size(1, 1).Text("│    "),
    Label(Label1(76)).In(Frame1(4)).At(4, 0).Size(1, 1).Text("Z"),
    Label(Label1(77)).In(Frame1(4)).At(4, 20).Size(1, 1).Text("Z"),
    Frame(Frame1(0)).At(0, 0).Size(3, 20).Text("Вх.и вых.сопрот."),
    Label(Label1(78)).In(Frame1(0)).At(0, 14).Size(1, 2).Text("Ом"),
    Button(Command1()).At(0, 65).Size(3, 9).Text("Выход"),
    Label(Label1(79)).In(Frame1(3)).At(0, 3).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(80)).In(Frame1(3)).At(0, 14).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(81)).In(Frame1(3)).At(5, 12).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(82)).In(Frame1(4)).At(0, 3).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(83)).In(Frame1(4)).At(0, 14).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(84)).In(Frame1(4)).At(7, 3).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(85)).In(Frame1(4)).At(7, 14).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(86)).In(Frame1(4)).At(3, 15).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(87)).In(Frame1(10)).At(0, 11).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(88)).In(Frame1(10)).At(5, 3).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(89)).In(Frame1(10)).At(5, 14).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(90)).In(Frame1(5)).At(0, 11).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(91)).In(Frame1(5)).At(7, 11).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(92)).In(Frame1(5)).At(3, 9).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(93)).In(Frame1(5)).At(4, 9).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(94)).In(Frame1(6)).At(0, 14).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(95)).In(Frame1(6)).At(3, 5).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(96)).In(Frame1(6)).At(3, 19).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(97)).In(Frame1(6)).At(4, 19).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(98)).In(Frame1(9)).At(0, 10).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(99)).In(Frame1(9)).At(0, 20).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(100)).In(Frame1(9)).At(3, 6).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(101)).In(Frame1(9)).At(4, 6).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(102)).In(Frame1(9)).At(7, 20).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(103)).In(Frame1(9)).At(7, 10).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
    Label(Label1(104)).In(Frame1(9)).At(4, 19).Size(1, 6).Colors(Color::kLightGrey, Color::kWhite),
});

// Built when the window first opens, not at start-up.
const FormDef& TnoTable() {
  static const FormDef table{
      .name = "T_N_O",
      .title = "Расчет Т и Н-образных аттенюаторов (удлинителей)",
      .top = 0,
      .left = 1,
      .height = 23,
      .width = 77,
      .controls = kTnoControls,
  };
  return table;
}

// The resistance, the attenuation as a ratio and in decibels.
enum class Field { kResistance, kRatio, kDecibels };
// The order must follow Field, because Field values serve as positions here and LastField is cast
// back to Field: the first box is the resistance, the second the ratio, the third the decibels.
constexpr std::array kFields{Text1(0), Text1(1), Text1(2)};

// A ratio of exactly 1.0000, which is no attenuation. The raw form counts ten-thousandths, so
// 10000 stands for 1.
constexpr Fixed4 kOne = Fixed4::FromRaw(10000);

// Each result label and the resistor value it shows.
struct ResultLabel {
  // The resistor is an index into the arrays r and s of TnoState, counted from 1. It is not the
  // number printed in the drawing: the label beside "R2=" in the first circuit shows resistor 3.
  ControlId label;
  int resistor;
};
// Several labels share one value because the circuits are symmetrical or reuse an arm. Labels 79
// and 80, the two series arms of the first circuit, both show resistor 1, and labels 82 to 85, the
// four arms of the circuit below it, all show resistor 8. The array size is fixed at 26, so a new
// label needs the size changed as well.
constexpr std::array<ResultLabel, 26> kResultLabels{
    {{Label1(79), 1},  {Label1(80), 1},   {Label1(81), 3},   {Label1(82), 8},   {Label1(83), 8},
     {Label1(84), 8},  {Label1(85), 8},   {Label1(86), 3},   {Label1(87), 6},   {Label1(88), 7},
     {Label1(89), 7},  {Label1(90), 9},   {Label1(91), 9},   {Label1(92), 7},   {Label1(93), 7},
     {Label1(94), 4},  {Label1(95), 5},   {Label1(96), 5},   {Label1(97), 2},   {Label1(98), 10},
     {Label1(99), 11}, {Label1(100), 11}, {Label1(101), 11}, {Label1(102), 11}, {Label1(103), 10},
     {Label1(104), 2}}};

// Kept for the whole run; nothing resets it when the window is opened again.
struct TnoState {
  // The Field in which a key last came up, stored as a number; 0 is the resistance. It decides
  // which value Calculate treats as typed and which one it derives.
  int16_t LastField = 0;
  Fixed4 z;  // input and output resistance, ohms
  Fixed4 k;  // attenuation as a voltage ratio
  Fixed4 a;  // attenuation in decibels
  attenuator::Resistors r;
  // Indexed from 1 like the resistors, hence the extra element; entry 0 is not used.
  std::array<std::string, attenuator::kResistorCount + 1> s;  // the texts of r
};

constexpr std::string_view kHelpLines[] = {"    Диапазон значений величины ослабления для данной",
                                           "программы  0-:-120 дБ. Вводить  величины  ослабления",
                                           "можно в разах (поле 'Коэф.ослабл.'), или в децибелах",
                                           "(поле 'Затухание аттен.')."};
const CalculatorTraits kTraits{.help = {kHelpLines, "Помощь"}};
// F1 is taken as the key goes down.
constexpr FieldKeyRule kFieldKeys{};

// The window recalculates on key release. KeyUp notes the field the key came up in, and Calculate
// then reads all three fields, derives the ratio from the decibels or the decibels from the ratio
// depending on that field, computes the resistors and writes fields and labels back. The work that
// can fail runs through Step, which holds the policy for errors in one place.
class Tno : public CalculatorWindowWith<TnoState> {
 public:
  Tno(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits), text_(form, kFields) {
    // The labels are looked up once and kept in the order of kResultLabels, so that one index
    // serves both arrays when the captions are set.
    for (size_t i = 0; i < kResultLabels.size(); ++i) result_labels_[i] = &form.Get(kResultLabels[i].label);
  }

  // Help opens only when the key goes down in one of the three input fields; other controls get
  // just the base class's handling.
  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (text_.Which(c) && code == key::kF1) Help();
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    const std::optional<Field> field = text_.Which(c);
    if (!field) return;
    // Noted before Calculate, which chooses the direction of the conversion by it. Any key counts,
    // even one that changes no text, so a key released in the decibels field makes the decibels
    // the source from then on.
    state().LastField = static_cast<int16_t>(*field);
    FieldKeys(text_, *field, code, kFieldKeys);
    // The "." key (and Delete, which shares its code) leaves the field as typed.
    if (code != key::kPoint) Calculate();
  }

 private:
  // The sign is dropped, so -20 typed as decibels counts as 20. The conversion to four decimals
  // can raise RunError, which is why Calculate calls this only inside Step.
  Fixed4 FieldValue(Field field) const { return ToFixed4(std::fabs(NumberIn(text_[field]))); }

  // Runs one step of the calculation under the window's error handler. An overflow zeroes the three
  // values, empties the fields, is reported and the step runs again with the zeros; another error is
  // reported and the calculation goes on with the next step. A second overflow in one calculation
  // ends it after its message: with everything already zero the step would only overflow again.
  // False when the calculation ends.
  bool Step(const std::function<void()>& step) {
    // The loop makes at most two rounds for a step: an overflow leads to a second try, and the
    // count in overflows_ stops a third. The count spans the whole calculation, so an overflow in
    // an earlier step uses up the retry of a later one.
    for (;;) {
      try {
        step();
        return true;
      } catch (const RunError& e) {
        // Returning true lets the calculation go on. The failing expression threw before its
        // assignment, so the value the step was to set keeps what it held before.
        if (e.code() != err::kOverflow) {
          Error(e.what());
          return true;
        }
        TnoState& s = state();
        // Both the values and the texts have to be cleared. A reading step takes its number from
        // the field, so with the text left in place the second try would meet the same number and
        // overflow again. The resistors in s.r are not touched.
        s.z = s.k = s.a = Fixed4();
        for (Control* field : text_) field->SetText("");
        Error("Очень большое число!");
        if (++overflows_ > 1) return false;
      }
    }
  }

  // Runs in a fixed order: read the three fields, convert from the field last used, compute the
  // resistors, make their texts, rewrite the fields, and set the captions last. Each early return
  // therefore leaves the labels with the previous complete design, never a mixture of two.
  void Calculate() {
    overflows_ = 0;
    TnoState& s = state();
    Control& resistance = text_[Field::kResistance];
    Control& ratio = text_[Field::kRatio];
    Control& decibels = text_[Field::kDecibels];
    if (!Step([&] { s.z = FieldValue(Field::kResistance); })) return;
    if (!Step([&] { s.k = FieldValue(Field::kRatio); })) return;
    if (!Step([&] { s.a = FieldValue(Field::kDecibels); })) return;
    // Only one direction is converted per run; converting both ways would replace the number the
    // user typed by a rounded image of itself. A key in the resistance field changes neither the
    // ratio nor the decibels, so the resistors are redone for the attenuation already entered.
    switch (static_cast<Field>(s.LastField)) {
      case Field::kResistance:
        if (!Step([&] { resistance.RewriteNumber(Fixed4Text(s.z)); })) return;
        break;
      case Field::kRatio:
        // A ratio of 10 corresponds to 20 dB. A ratio of exactly 1 is left to the branch for no
        // loss, which sets the decibels to 0, and a smaller one ends the calculation further down
        // with the decibels field as it was.
        if (s.k > kOne) {
          if (!Step([&] { s.a = attenuator::Decibels(s.k); })) return;
          if (!Step([&] { decibels.RewriteNumber(Fixed4Text(s.a)); })) return;
        }
        break;
      case Field::kDecibels:
        // The ratio is what the resistors are computed from, so decibels have to be turned into it
        // first: 20 dB corresponds to a ratio of 10.
        if (!Step([&] { s.k = attenuator::Ratio(s.a); })) return;
        if (!Step([&] { ratio.RewriteNumber(Fixed4Text(s.k)); })) return;
        break;
    }
    // A ratio below 1 would be a gain, which resistors cannot give. The labels keep their last
    // values, so a number still being typed, such as 0.5, does not disturb them.
    if (s.k < kOne) return;

    // Resistors computed partly before an overflow and partly from the zeros after it belong to no
    // attenuator: the labels then keep the design they showed.
    bool design_lost = false;
    // Fixed4 holds exact decimals, so equality is a reliable test here. The case stands apart
    // because the shunt arm of a matched T pad, 2Zk/(k² - 1), has no finite value at k = 1.
    if (s.k == kOne) {
      for (int i = 1; i <= attenuator::kResistorCount; ++i) s.r[i] = attenuator::ResistorWithoutLoss(i);
      // Needed when the ratio was typed: the switch above derives decibels only for ratios over 1.
      // After a ratio of 10 is changed to 1, the field would otherwise go on showing the decibels
      // of the old ratio.
      s.a = Fixed4();
    } else {
      // Remembers the overflows met while reading and converting, so that the comparison after the
      // loop sees only those of the resistors.
      const int before = overflows_;
      // The resistors are computed in ascending order, and each call is handed the array being
      // filled: entries below i come from this run, while those above i still hold the previous
      // design. Changing the order would change what a call finds there.
      for (int i = 1; i <= attenuator::kResistorCount; ++i)
        if (!Step([&] { s.r[i] = attenuator::Resistor(i, s.z, s.k, s.r); })) return;
      design_lost = overflows_ > before;
    }
    // All texts are made before any label changes, so an overflow that ends the calculation here
    // leaves the captions on screen whole.
    for (int i = 1; i <= attenuator::kResistorCount; ++i)
      if (!Step([&] { s.s[i] = attenuator::ResistorText(s.r[i]); })) return;
    // The fields are rewritten from the state, so they show the four-decimal values the resistors
    // were computed from. This happens even when the design was lost: the step that overflowed
    // emptied the fields, and they now get the zeros.
    if (!Step([&] { resistance.RewriteNumber(Fixed4Text(s.z)); })) return;
    if (!Step([&] { ratio.RewriteNumber(Fixed4Text(s.k)); })) return;
    if (!Step([&] { decibels.RewriteNumber(Fixed4Text(s.a)); })) return;
    if (design_lost) return;
    // Captions come from the texts by resistor number, so labels 79 and 80 both receive the text
    // of resistor 1.
    for (size_t i = 0; i < kResultLabels.size(); ++i)
      result_labels_[i]->SetCaption(s.s[kResultLabels[i].resistor]);
  }

  const Bound<Field, kFields.size()> text_;
  // Pointers to the form's controls, in the order of kResultLabels; the window does not own them.
  std::array<Control*, kResultLabels.size()> result_labels_{};
  int overflows_ = 0;  // in the running calculation
};

}  // namespace

KV_DEFINE_WINDOW(Tno, TnoTable(), Tno)

}  // namespace kv
