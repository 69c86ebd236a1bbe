// Close-wound coil: of the number of turns, the winding cross-section and the bare wire diameter one is
// wanted and follows from the other two; from the mean turn length follow the length of wire and the
// winding's DC resistance. A wanted diameter is taken from a real wire of the chosen brand.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/power.h"
#include "base/utf8.h"
#include "reference/wires.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "shell/wait_window.h"
#include "toolkit/desktop.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;

// This window's second frame and its buttons.
constexpr ControlId Option2(int index) {
  return {"Option2", index};
}
constexpr ControlId Frame2() {
  return {"Frame2"};
}

constexpr auto kRkpnControls = Controls({
    Label(ControlId{"Label3"}).At(4, 11).Size(1, 37).Text("Площадь поперечного сечения обмотки :"),
    TextBox(Text1(0)).At(2, 51).Size(1, 12),
    TextBox(Text1(1)).At(4, 51).Size(1, 12),
    TextBox(Text1(2)).At(6, 51).Size(1, 12),
    TextBox(Text1(3)).At(8, 51).Size(1, 12),
    TextBox(Text1(4)).At(10, 51).Size(1, 12).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    TextBox(Text1(5)).At(12, 51).Size(1, 12).Colors(Color::kLightGrey, Color::kBlack).Disabled(),
    Option(Option2(0)).In(Frame2()).At(0, 2).Size(1, 3).Text("Option2").Selected(),
    Option(Option2(1)).In(Frame2()).At(2, 2).Size(1, 3).Text("Option2"),
    Option(Option2(2)).In(Frame2()).At(4, 2).Size(1, 3).Text("Option2"),
    Option(Option1(0)).In(Frame1()).At(0, 1).Size(1, 3).Text("Option1"),
    Option(Option1(1)).In(Frame1()).At(1, 1).Size(1, 3).Text("Option1"),
    Option(Option1(2)).In(Frame1()).At(0, 13).Size(1, 3).Text("Option1"),
    Option(Option1(3)).In(Frame1()).At(1, 13).Size(1, 3).Text("Option1").Selected(),
    Option(Option1(4)).In(Frame1()).At(0, 25).Size(1, 3).Text("Option1"),
    Option(Option1(5)).In(Frame1()).At(1, 25).Size(1, 3).Text("Option1"),
    Option(Option1(6)).In(Frame1()).At(0, 37).Size(1, 3).Text("Option1"),
    Button(Command1()).At(14, 52).Size(3, 11).Text("Выход"),
    Label(ControlId{"Label4"}).At(6, 11).Size(1, 30).Text("Диаметр провода без изоляции :"),
    Label(ControlId{"Label5"}).At(10, 11).Size(1, 28).Text("Длина затраченного провода :"),
    Label(ControlId{"Label6"}).At(12, 11).Size(1, 40).Text("Сопротивление обмотки постоянному току :"),
    Label(ControlId{"Label7"}).In(Frame1()).At(0, 5).Size(1, 3).Text("ПЭЛ"),
    Label(ControlId{"Label8"}).In(Frame1()).At(0, 17).Size(1, 5).Text("ПЭВ-1"),
    Label(ControlId{"Label9"}).In(Frame1()).At(1, 17).Size(1, 5).Text("ПЭВ-2"),
    Label(ControlId{"Label10"}).In(Frame1()).At(1, 5).Size(1, 5).Text("ПЭЛШО"),
    Label(ControlId{"Label11"}).In(Frame1()).At(0, 29).Size(1, 5).Text("ПЭЛБО"),
    Label(ControlId{"Label12"}).In(Frame1()).At(1, 29).Size(1, 3).Text("ПБО"),
    Label(ControlId{"Label13"}).In(Frame1()).At(0, 41).Size(1, 3).Text("ПБД"),
    Frame(Frame2()).At(1, 0).Size(7, 10).Text("Искать"),
    Label(ControlId{"Label14"}).At(8, 64).Size(1, 2).Text("см"),
    Label(ControlId{"Label15"}).At(4, 64).Size(1, 3).Text("см¤"),
    Label(ControlId{"Label16"}).At(6, 64).Size(1, 2).Text("мм"),
    Label(ControlId{"Label17"}).At(10, 64).Size(1, 1).Text("м"),
    Label(ControlId{"Label18"}).At(12, 64).Size(1, 2).Text("Ом"),
    Label(Label1()).At(2, 11).Size(1, 35).Text("Количество витков провода обмотки :"),
    Label(ControlId{"Label2"}).At(8, 11).Size(1, 30).Text("Длина среднего витка обмотки :"),
    Frame(Frame1()).At(14, 0).Size(4, 47).Text("Марка провода"),
});

// Built when the window first opens, not at start-up.
const FormDef& RkpnTable() {
  static const FormDef table{
      .name = "R_K_P_N",
      .title = "Расчет катушки плотной намотки",
      .top = 1,
      .left = 4,
      .height = 20,
      .width = 69,
      .controls = kRkpnControls,
  };
  return table;
}

// The entry fields (turns, cross-section cm², bare diameter mm, mean turn length cm), then the results
// (length of wire m, resistance Ω).
enum class Field { kTurns, kSection, kDiameter, kMeanTurn, kLength, kResistance };
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4), Text1(5)};
constexpr size_t kEntryFields = 4;
// The fields of which one is wanted, and the buttons that choose it, named by that field.
constexpr Field kWantable[] = {Field::kTurns, Field::kSection, Field::kDiameter};
constexpr std::array kWantedButtons{Option2(0), Option2(1), Option2(2)};
// The wire brands, in the order of WireBrands.
constexpr std::array kBrandButtons{Option1(0), Option1(1), Option1(2), Option1(3),
                                   Option1(4), Option1(5), Option1(6)};
static_assert(kBrandButtons.size() == kWireBrandCount);

// The width of the fields: every number the window writes is right-aligned in it.
constexpr size_t kWidth = 12;

// Single-precision pi.
constexpr Extended kPi = 3.1415925f;
static_assert(kPi == 3.1415925025939941);
// Four times the resistivity of copper, Ω·mm²/m.
constexpr double kFourRho = 0.0704;

// Module-level values: kept for the whole run, also while the window is closed.
struct RkpnState {
  int16_t Brand = 0;       // the wire brand chosen
  int16_t FocusField = 0;  // the entry field that last received the focus
  Fixed4 d;                // bare wire diameter, mm
  Fixed4 Dins;             // diameter over insulation, mm
  Fixed4 LastTarget;       // the wanted diameter over insulation of the last wire search
  Fixed4 R1;               // resistance of 1 m of the wire, Ω
  Fixed4 n;                // turns per cm² of winding cross-section
  Fixed4 S;                // winding cross-section, cm²
  Fixed4 N;                // number of turns
  Fixed4 P;                // mean turn length times cross-section
  Fixed4 Lw;               // length of wire, m
  Fixed4 Rw;               // DC resistance of the winding, Ω
};

// A value right-aligned in a field. A value whose digits would not all fit is beyond what the field
// can show: RunError(kOverflow), never a number cut at the left.
std::string FieldText(Fixed4 x) {
  const std::string text = Fixed4Text(x);
  if (text.size() > kWidth) throw RunError(err::kOverflow);
  return RightAligned(WithLeadingBlank(text), kWidth);
}

// Resistance of 1 m of wire of bare diameter d: 4ρ / (π d²), d² to four decimals first.
Fixed4 ResistancePerMetre(Fixed4 d) {
  return ToFixed4(Divide(kFourRho, kPi * ToExtended(d * d)));
}

const CalculatorTraits kTraits{};

class Rkpn : public CalculatorWindowWith<RkpnState> {
 public:
  Rkpn(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits),
        text_(form, kFields),
        wanted_button_(form, kWantedButtons),
        brand_button_(form, kBrandButtons) {}

  void Load() override {
    for (Field f : kWantable)
      if (wanted_button_[f].Value()) SetInputRole(text_[f], false);
    state().Brand = 3;  // "ПЭВ-2"
  }

  void GotFocus(Control& c) override {
    RkpnState& s = state();
    if (const std::optional<Field> field = text_.Which(c)) {
      s.FocusField = static_cast<int16_t>(*field);
    } else if (const std::optional<int> brand = brand_button_.Which(c)) {
      if (*brand != s.Brand) s.LastTarget = Fixed4();
      s.Brand = static_cast<int16_t>(*brand);
      Calculate();
    } else if (wanted_button_.Which(c)) {
      for (Field f : kWantable) SetInputRole(text_[f], !wanted_button_[f].Value());
      Calculate();
    }
  }

  void LostFocus(Control& c) override {
    if (text_.Which(c)) Calculate();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (code != key::kEnter || !text_.Which(c)) return;
    // Enter skips the wanted field: the next enabled one of the four entry fields.
    RkpnState& s = state();
    for (size_t step = 0; step < kEntryFields; ++step) {
      s.FocusField = static_cast<int16_t>((s.FocusField + 1) % kEntryFields);
      if (text_[static_cast<Field>(s.FocusField)].Enabled()) break;
    }
    text_[static_cast<Field>(s.FocusField)].SetFocus();
  }

 private:
  const WireBrand& Brand() const { return WireBrands[static_cast<size_t>(state().Brand)]; }

  Fixed4 Reading(Field field) const { return Fixed4In(text_[field]); }
  double Number(Field field) const { return NumberIn(text_[field]); }

  // An entry field keeps the rightmost 12 characters of its text, right-aligned. Blanks are dropped
  // first, wherever they are: they do not count in the number, and a digit typed before the blanks of
  // an aligned text is not cut away.
  void Align(Field field) const {
    std::string t = text_[field].Text();
    std::erase(t, ' ');
    Put(field, RightAligned(t, kWidth));
  }
  // The entry fields typed in; the wanted one shows a result.
  void AlignInputs(std::optional<Field> wanted) const {
    for (size_t i = 0; i < kEntryFields; ++i)
      if (static_cast<Field>(i) != wanted) Align(static_cast<Field>(i));
  }

  void Show(Field field, Fixed4 x) {
    Put(field, FieldText(x));
    written_[static_cast<size_t>(field)] = true;
  }

  // A field written by the calculation shows its text from the first character, the field typed in
  // next included.
  void Put(Field field, const std::string& text) const {
    text_[field].SetText(text);
    text_[field].SetSelStart(0);
  }

  // The first wire of the brand close enough to the wanted diameter over insulation held in Dins.
  void SearchWire() {
    RkpnState& s = state();
    if (s.Dins <= Fixed4()) return;
    s.LastTarget = s.Dins;
    s.Dins = Fixed4();
    WaitWindow wait(app().desktop(), WaitWindow::Kind::kWireSearch);
    const FoundWire w = FindWire(s.Brand, s.LastTarget);
    if (w.found) {
      s.d = w.d;
      s.Dins = w.Dins;
    } else {
      Warning("Подходящего провода этой марки найти не удалось!");
      s.d = Fixed4();
      s.Dins = Fixed4();
    }
  }

  void Calculate() {
    // The wanted value is the disabled one of the first three fields: the buttons may already show
    // another choice while the focus leaves a field.
    std::optional<Field> wanted;
    for (Field f : kWantable)
      if (!wanted && !text_[f].Enabled()) wanted = f;
    written_ = {};
    if (Control* f = form().focus(); f && f->kind() == Kind::kTextBox) f->SetSelStart(0);
    try {
      Compute(wanted);
    } catch (const RunError& e) {
      // A value beyond what can be held or shown: the results not yet written would be those of
      // other inputs, so they are emptied.
      for (std::optional<Field> field :
           {wanted, std::optional(Field::kLength), std::optional(Field::kResistance)})
        if (field && !written_[static_cast<size_t>(*field)]) Put(*field, "");
      ReportError(e);
    }
  }

  void Compute(std::optional<Field> wanted) {
    RkpnState& s = state();
    // Cut first, so that the results always belong to the numbers the fields show.
    AlignInputs(wanted);

    // The wire from the typed diameter.
    if (text_[Field::kDiameter].Enabled()) {
      s.d = Reading(Field::kDiameter);
      if (s.d > Fixed4()) {
        s.R1 = ResistancePerMetre(s.d);
        s.Dins = Brand().A * s.d + Brand().B;
      }
      if (s.Dins > Fixed4()) s.n = ToFixed4(Divide(100, Power(ToExtended(s.Dins), 2)));
    }

    // The wanted value.
    if (wanted == Field::kTurns) {
      s.S = Reading(Field::kSection);
      s.N = s.S * s.n;
      Show(Field::kTurns, s.N);
    } else if (wanted == Field::kSection) {
      if (s.n > Fixed4()) s.S = ToFixed4(Number(Field::kTurns) / ToExtended(s.n));
      Show(Field::kSection, s.S);
    } else if (wanted == Field::kDiameter) {
      s.S = Reading(Field::kSection);
      if (s.S > Fixed4()) s.n = ToFixed4(Number(Field::kTurns) / ToExtended(s.S));
      if (s.n > Fixed4()) {
        s.Dins = ToFixed4(Power(100 / ToExtended(s.n), 0.5));
      } else if (s.n < Fixed4()) {
        Error("Число витков и(или) сечение не может быть отрицательным!");
      }
      if (s.Dins != s.LastTarget) SearchWire();
      if (s.d > Fixed4()) s.R1 = ResistancePerMetre(s.d);
      Show(Field::kDiameter, s.d);
    }

    // Length of wire and resistance.
    s.P = ToFixed4(Number(Field::kMeanTurn) * ToExtended(s.S));
    s.Lw = ToFixed4(ToExtended(s.P * s.n) / 100);
    AlignInputs(wanted);
    Show(Field::kLength, s.Lw);
    if (wanted == Field::kDiameter && s.d <= Fixed4()) {
      // No wire was found: there is no resistance to show (R1 is still that of an earlier wire).
      Put(Field::kResistance, "");
      written_[static_cast<size_t>(Field::kResistance)] = true;
      return;
    }
    s.Rw = s.Lw * s.R1;
    Show(Field::kResistance, s.Rw);
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Field, kWantedButtons.size()> wanted_button_;
  const Bound<int, kBrandButtons.size()> brand_button_;
  std::array<bool, kFields.size()> written_{};
};

}  // namespace

KV_DEFINE_WINDOW(Rkpn, RkpnTable(), Rkpn)

}  // namespace kv
