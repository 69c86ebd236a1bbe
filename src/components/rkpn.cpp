// Close-wound coil: of the number of turns, the winding cross-section and the bare wire diameter one is
// wanted and follows from the other two; from the mean turn length follow the length of wire and the
// winding's DC resistance. A wanted diameter is taken from a real wire of the chosen brand.
#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "base/power.h"
#include "base/utf8.h"
#include "reference/wires.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "shell/wait_window.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;

// Built when the window first opens, not at start-up.
const FormDef& RkpnTable() {
  static const FormDef table{
      .name = "R_K_P_N",
      .title = "Расчет катушки плотной намотки",
      .top = 1,
      .left = 4,
      .height = 20,
      .width = 69,
      .back = 7,
      .fore = 0,
      .border = 1,
      .controls =
          {
              {0, K::kLabel, "Label3", -1, "", 4, 11, 1, 37, "Площадь поперечного сечения обмотки :"},
              {1, K::kTextBox, "Text1", 0, "", 2, 51, 1, 12, "", 3, 0},
              {2, K::kTextBox, "Text1", 1, "", 4, 51, 1, 12, "", 3, 0},
              {3, K::kTextBox, "Text1", 2, "", 6, 51, 1, 12, "", 3, 0},
              {4, K::kTextBox, "Text1", 3, "", 8, 51, 1, 12, "", 3, 0},
              {5, K::kTextBox, "Text1", 4, "", 10, 51, 1, 12, "", 7, 0, false},
              {6, K::kTextBox, "Text1", 5, "", 12, 51, 1, 12, "", 7, 0, false},
              {7, K::kOption, "Option2", 0, "Frame2", 0, 2, 1, 3, "Option2", 7, 0, true, true, true},
              {8, K::kOption, "Option2", 1, "Frame2", 2, 2, 1, 3, "Option2"},
              {9, K::kOption, "Option2", 2, "Frame2", 4, 2, 1, 3, "Option2"},
              {10, K::kOption, "Option1", 0, "Frame1", 0, 1, 1, 3, "Option1"},
              {11, K::kOption, "Option1", 1, "Frame1", 1, 1, 1, 3, "Option1"},
              {12, K::kOption, "Option1", 2, "Frame1", 0, 13, 1, 3, "Option1"},
              {13, K::kOption, "Option1", 3, "Frame1", 1, 13, 1, 3, "Option1", 7, 0, true, true, true},
              {14, K::kOption, "Option1", 4, "Frame1", 0, 25, 1, 3, "Option1"},
              {15, K::kOption, "Option1", 5, "Frame1", 1, 25, 1, 3, "Option1"},
              {16, K::kOption, "Option1", 6, "Frame1", 0, 37, 1, 3, "Option1"},
              {17, K::kButton, "Command1", -1, "", 14, 52, 3, 11, "Выход"},
              {18, K::kLabel, "Label4", -1, "", 6, 11, 1, 30, "Диаметр провода без изоляции :"},
              {19, K::kLabel, "Label5", -1, "", 10, 11, 1, 28, "Длина затраченного провода :"},
              {20, K::kLabel, "Label6", -1, "", 12, 11, 1, 40, "Сопротивление обмотки постоянному току :"},
              {21, K::kLabel, "Label7", -1, "Frame1", 0, 5, 1, 3, "ПЭЛ"},
              {22, K::kLabel, "Label8", -1, "Frame1", 0, 17, 1, 5, "ПЭВ-1"},
              {23, K::kLabel, "Label9", -1, "Frame1", 1, 17, 1, 5, "ПЭВ-2"},
              {24, K::kLabel, "Label10", -1, "Frame1", 1, 5, 1, 5, "ПЭЛШО"},
              {25, K::kLabel, "Label11", -1, "Frame1", 0, 29, 1, 5, "ПЭЛБО"},
              {26, K::kLabel, "Label12", -1, "Frame1", 1, 29, 1, 3, "ПБО"},
              {27, K::kLabel, "Label13", -1, "Frame1", 0, 41, 1, 3, "ПБД"},
              {28, K::kFrame, "Frame2", -1, "", 1, 0, 7, 10, "Искать"},
              {29, K::kLabel, "Label14", -1, "", 8, 64, 1, 2, "см"},
              {30, K::kLabel, "Label15", -1, "", 4, 64, 1, 3, "см¤"},
              {31, K::kLabel, "Label16", -1, "", 6, 64, 1, 2, "мм"},
              {32, K::kLabel, "Label17", -1, "", 10, 64, 1, 1, "м"},
              {33, K::kLabel, "Label18", -1, "", 12, 64, 1, 2, "Ом"},
              {34, K::kLabel, "Label1", -1, "", 2, 11, 1, 35, "Количество витков провода обмотки :"},
              {35, K::kLabel, "Label2", -1, "", 8, 11, 1, 30, "Длина среднего витка обмотки :"},
              {36, K::kFrame, "Frame1", -1, "", 14, 0, 4, 47, "Марка провода"},
          },
  };
  return table;
}

enum { kTurns, kSection, kDiameter, kMeanTurn, kLength, kResistance };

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
  Rkpn(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Load() override {
    for (int i = 0; i < 3; ++i)
      if (Ctl("Option2", i).Value()) SetInputRole(Text1(i), false);
    state().Brand = 3;  // "ПЭВ-2"
  }

  void GotFocus(Control& c) override {
    RkpnState& s = state();
    if (Is(c, "Text1")) {
      s.FocusField = static_cast<int16_t>(c.index());
    } else if (Is(c, "Option1")) {
      if (c.index() != s.Brand) s.LastTarget = Fixed4();
      s.Brand = static_cast<int16_t>(c.index());
      Calculate();
    } else if (Is(c, "Option2")) {
      for (int j = 0; j < 3; ++j) SetInputRole(Text1(j), !Ctl("Option2", j).Value());
      Calculate();
    }
  }

  void LostFocus(Control& c) override {
    if (Is(c, "Text1")) Calculate();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (code != key::kEnter || !Is(c, "Text1")) return;
    // Enter skips the wanted field: the next enabled one of the four entry fields.
    RkpnState& s = state();
    for (int step = 0; step < 4; ++step) {
      s.FocusField = static_cast<int16_t>((s.FocusField + 1) % 4);
      if (Text1(s.FocusField).Enabled()) break;
    }
    Text1(s.FocusField).SetFocus();
  }

 private:
  const WireBrand& Brand() const { return WireBrands[static_cast<size_t>(state().Brand)]; }

  Fixed4 Reading(int field) const { return Fixed4In(Text1(field)); }
  double Number(int field) const { return NumberIn(Text1(field)); }

  // An entry field keeps the rightmost 12 characters of its text, right-aligned. Blanks are dropped
  // first, wherever they are: they do not count in the number, and a digit typed before the blanks of
  // an aligned text is not cut away.
  void Align(int field) const {
    std::string t = Text1(field).Text();
    std::erase(t, ' ');
    Put(field, RightAligned(t, kWidth));
  }

  void Show(int field, Fixed4 x) {
    Put(field, FieldText(x));
    written_[field] = true;
  }

  // A field written by the calculation shows its text from the first character, the field typed in
  // next included.
  void Put(int field, const std::string& text) const {
    Text1(field).SetText(text);
    Text1(field).SetSelStart(0);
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
      MsgBox("Подходящего провода этой марки найти не удалось!", mb::kOk, "Внимание!");
      s.d = Fixed4();
      s.Dins = Fixed4();
    }
  }

  void Calculate() {
    // The wanted value is the disabled one of the first three fields.
    int wanted = -1;
    for (int i = kDiameter; i >= kTurns; --i)
      if (!Text1(i).Enabled()) wanted = i;
    for (bool& w : written_) w = false;
    if (Control* f = form().focus(); f && f->kind() == Kind::kTextBox) f->SetSelStart(0);
    try {
      Compute(wanted);
    } catch (const RunError& e) {
      // A value beyond what can be held or shown: the results not yet written would be those of
      // other inputs, so they are emptied.
      for (int field : {wanted, int{kLength}, int{kResistance}})
        if (field >= 0 && !written_[field]) Put(field, "");
      ReportError(e);
    }
  }

  void Compute(int wanted) {
    RkpnState& s = state();
    // Cut first, so that the results always belong to the numbers the fields show.
    for (int i = kTurns; i <= kMeanTurn; ++i) Align(i);

    // The wire from the typed diameter.
    if (Text1(kDiameter).Enabled()) {
      s.d = Reading(kDiameter);
      if (s.d > Fixed4()) {
        s.R1 = ResistancePerMetre(s.d);
        s.Dins = Brand().A * s.d + Brand().B;
      }
      if (s.Dins > Fixed4()) s.n = ToFixed4(Divide(100, Power(ToExtended(s.Dins), 2)));
    }

    // The wanted value.
    if (wanted == kTurns) {
      s.S = Reading(kSection);
      s.N = s.S * s.n;
      Show(kTurns, s.N);
    } else if (wanted == kSection) {
      if (s.n > Fixed4()) s.S = ToFixed4(Number(kTurns) / ToExtended(s.n));
      Show(kSection, s.S);
    } else if (wanted == kDiameter) {
      s.S = Reading(kSection);
      if (s.S > Fixed4()) s.n = ToFixed4(Number(kTurns) / ToExtended(s.S));
      if (s.n > Fixed4()) {
        s.Dins = ToFixed4(Power(100 / ToExtended(s.n), 0.5));
      } else if (s.n < Fixed4()) {
        MsgBox("Число витков и(или) сечение не может быть отрицательным!", mb::kOk, "Ошибка!");
      }
      if (s.Dins != s.LastTarget) SearchWire();
      if (s.d > Fixed4()) s.R1 = ResistancePerMetre(s.d);
      Show(kDiameter, s.d);
    }

    // Length of wire and resistance.
    s.P = ToFixed4(Number(kMeanTurn) * ToExtended(s.S));
    s.Lw = ToFixed4(ToExtended(s.P * s.n) / 100);
    for (int i = kTurns; i <= kMeanTurn; ++i) Align(i);
    Show(kLength, s.Lw);
    if (wanted == kDiameter && s.d <= Fixed4()) {
      // No wire was found: there is no resistance to show (R1 is still that of an earlier wire).
      Put(kResistance, "");
      written_[kResistance] = true;
      return;
    }
    s.Rw = s.Lw * s.R1;
    Show(kResistance, s.Rw);
  }

  bool written_[6] = {};
};

}  // namespace

KV_DEFINE_WINDOW(Rkpn, RkpnTable(), Rkpn)

}  // namespace kv
