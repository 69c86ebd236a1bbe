// Design of a low-power mains transformer on Ш plates: from the mains voltage and the secondary windings
// the load power, the core, a standard plate with its current density, the turns and wire of every
// winding and the fill of the core window; with the printed report and the copy of the window in a file.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/cp866.h"
#include "base/numbers.h"
#include "components/rmst_design.h"
#include "math/power.h"
#include "shell/calculator_window.h"
#include "shell/modules.h"
#include "shell/window_copy.h"
#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using K = Kind;
using namespace rmst;

// Built when the window first opens, not at start-up.
const FormDef& RmstTable() {
  static const FormDef table{
      .name = "R_m_s_t",
      .title = "Расчет маломощного силового трансформатора",
      .top = 1,
      .left = 2,
      .height = 20,
      .width = 74,
      .back = 7,
      .fore = 1,
      .border = 1,
      .controls =
          {
              {27, K::kFrame, "Frame1", 0, "", 1, 1, 4, 37, "Первичная обмотка"},
              {28, K::kLabel, "Label1", -1, "Frame1(0)", 0, 1, 1, 33, "№  Напряж. Ток     Витков Диаметр"},
              {29, K::kLabel, "Label2", -1, "Frame1(0)", 1, 1, 1, 1, "1"},
              {1, K::kTextBox, "Text1", 0, "Frame1(0)", 1, 3, 1, 5, "", 3, 0},
              {46, K::kLabel, "Label30", -1, "Frame1(0)", 1, 9, 1, 1, "В"},
              {30, K::kLabel, "Label3", -1, "Frame1(0)", 1, 11, 1, 6, "         "},
              {47, K::kLabel, "Label31", -1, "Frame1(0)", 1, 18, 1, 1, "А"},
              {31, K::kLabel, "Label4", -1, "Frame1(0)", 1, 20, 1, 6, ""},
              {32, K::kLabel, "Label5", -1, "Frame1(0)", 1, 27, 1, 7, "     мм"},
              {0, K::kFrame, "Frame1", 1, "", 6, 1, 9, 37, "Вторичные обмотки:", 7, 6},
              {19, K::kLabel, "Label6", -1, "Frame1(1)", 0, 2, 1, 32, " № Напряж. Ток    Витков Диаметр"},
              {52, K::kLabel, "Label7", -1, "Frame1(1)", 1, 2, 1, 2, "2"},
              {2, K::kTextBox, "Text1", 1, "Frame1(1)", 1, 5, 1, 5, "", 3, 0},
              {48, K::kLabel, "Label32", -1, "Frame1(1)", 1, 11, 1, 1, "В"},
              {3, K::kTextBox, "Text1", 2, "Frame1(1)", 1, 13, 1, 4, "", 3, 0},
              {49, K::kLabel, "Label33", -1, "Frame1(1)", 1, 18, 1, 1, "А"},
              {20, K::kLabel, "Label8", -1, "Frame1(1)", 1, 27, 1, 7, "     мм"},
              {4, K::kList, "List1", -1, "Frame1(1)", 2, 0, 5, 35, ""},
              {15, K::kFrame, "Frame1", 2, "", 1, 39, 7, 32, "Тип штампа стали:"},
              {21, K::kLabel, "Label10", -1, "Frame1(2)", 0, 1, 1, 18, "Магнитная индукция"},
              {6, K::kTextBox, "Text1", 4, "Frame1(2)", 0, 20, 1, 6, "  7000", 3, 0},
              {38, K::kLabel, "Label22", -1, "Frame1(2)", 0, 27, 1, 2, "Гс"},
              {16, K::kLabel, "Label11", -1, "Frame1(2)", 1, 1, 1, 12, "Ширина керна"},
              {7, K::kTextBox, "Text1", 5, "Frame1(2)", 1, 20, 1, 6, "", 3, 0},
              {39, K::kLabel, "Label23", -1, "Frame1(2)", 1, 27, 1, 2, "мм"},
              {50, K::kLabel, "Label34", -1, "Frame1(2)", 2, 1, 1, 12, "Набор железа"},
              {8, K::kTextBox, "Text1", 6, "Frame1(2)", 2, 20, 1, 6, "", 3, 0},
              {51, K::kLabel, "Label35", -1, "Frame1(2)", 2, 27, 1, 2, "мм"},
              {17, K::kLabel, "Label12", -1, "Frame1(2)", 3, 1, 1, 11, "Ширина окна"},
              {9, K::kTextBox, "Text1", 7, "Frame1(2)", 3, 20, 1, 6, "", 3, 0},
              {40, K::kLabel, "Label24", -1, "Frame1(2)", 3, 27, 1, 2, "мм"},
              {18, K::kLabel, "Label13", -1, "Frame1(2)", 4, 1, 1, 11, "Высота окна"},
              {10, K::kTextBox, "Text1", 8, "Frame1(2)", 4, 20, 1, 6, "", 3, 0},
              {41, K::kLabel, "Label25", -1, "Frame1(2)", 4, 27, 1, 2, "мм"},
              {22, K::kLabel, "Label14", -1, "", 8, 41, 1, 14, "Плотность тока"},
              {11, K::kTextBox, "Text1", 9, "", 8, 60, 1, 4, "", 3, 0},
              {42, K::kLabel, "Label26", -1, "", 8, 65, 1, 5, "А/мм¤"},
              {23, K::kFrame, "Frame1", 3, "", 10, 39, 5, 32, "Заполнение окна обмотками"},
              {24, K::kLabel, "Label15", -1, "Frame1(3)", 0, 1, 1, 12, "Площадь окна"},
              {34, K::kLabel, "Label18", -1, "Frame1(3)", 0, 20, 1, 6, ""},
              {43, K::kLabel, "Label27", -1, "Frame1(3)", 0, 27, 1, 3, "см¤"},
              {25, K::kLabel, "Label16", -1, "Frame1(3)", 1, 1, 1, 15, "Сечение обмоток"},
              {35, K::kLabel, "Label19", -1, "Frame1(3)", 1, 20, 1, 6, ""},
              {44, K::kLabel, "Label28", -1, "Frame1(3)", 1, 27, 1, 3, "см¤"},
              {26, K::kLabel, "Label17", -1, "Frame1(3)", 2, 1, 1, 10, "Заполнение"},
              {36, K::kLabel, "Label20", -1, "Frame1(3)", 2, 20, 1, 6, ""},
              {45, K::kLabel, "Label29", -1, "Frame1(3)", 2, 27, 1, 2, "%"},
              {33, K::kLabel, "Label9", -1, "", 16, 2, 1, 24, "Мощность трансформатора:"},
              {5, K::kTextBox, "Text1", 3, "", 16, 27, 1, 6, "", 3, 0},
              {37, K::kLabel, "Label21", -1, "", 16, 34, 1, 2, "Вт"},
              {12, K::kButton, "Command1", 0, "", 15, 40, 3, 10, "Печать"},
              {13, K::kButton, "Command1", 1, "", 15, 51, 3, 10, "В файл"},
              {14, K::kButton, "Command1", 2, "", 15, 62, 3, 9, "Выход"},
          },
  };
  return table;
}

// The secondary windings a list can number in its two columns (2 to 99).
constexpr int kMaxWindings = 98;

constexpr double kLoadTolerance = 1.01;  // a power 1 % below the load still carries it

// The design values of the module: kept while the window is closed and opened again.
struct RmstState {
  Fixed4 DesignPower;
  Fixed4 EnteredPower;
  int16_t TongueWidth = 0;
  int16_t WindowWidth = 0;
  float WindowHeight = 0;
  Fixed4 CurrentDensity;
  int16_t CoreArea = 0;
  int16_t StackThickness = 0;
  Fixed4 TurnsPerVolt;
  Fixed4 CopperArea;
  std::array<bool, 10> UserSet{};  // fields 5 to 9
  Fixed4 PrimaryDiameter;          // d1
  Fixed4 WireDiameter;             // d
  Fixed4 InsulatedDiameter;
  int16_t LastField = 0;
  // The results last computed and what they were computed from: a key that changes none of it (typing
  // a new winding, say) does not compute the windings over again.
  std::optional<std::pair<DesignValues, DesignResults>> LastDesign;
};

bool SameButWindings(const DesignValues& a, const DesignValues& b) {
  auto key = [](const DesignValues& v) {
    return std::tie(v.primary_volts, v.induction, v.power, v.density, v.core_area, v.window_width,
                    v.window_height, v.primary_wire);
  };
  return key(a) == key(b);
}

// The load: the sum of voltage times current over the winding lines.
Fixed4 LoadPower(const std::vector<std::string>& lines) {
  Fixed4 sum;
  for (const std::string& line : lines) {
    const Extended volts = Column(line, 3, 9), amps = Column(line, 11, 16);
    sum = sum + ToFixed4(volts * amps);
  }
  return sum;
}

// A click on the window's free area.
constexpr std::string_view kHelpLines[] = {"    При расчете размещения обмоток в окне сердечника",
                                           "используются  данные диаметров проводов марки ПЭВ-2 ",
                                           "с изоляцией.При использовании эмалированных проводов",
                                           "других марок (без тряпичной изоляции) , расчет раз -",
                                           "мещения практически совпадает.",
                                           ""};
// Command1(0) prints the report, Command1(1) copies the window to the file, Command1(2) closes.
const CalculatorTraits kTraits{.exit = {.index = 2}, .help = {kHelpLines, "Помощь"}};

// F1 on the buttons and in the fields.
constexpr std::string_view kPrintHelp[] = {"  Включите принтер заправьте бумагу и нажимайте",
                                           "эту кнопку для получения бумажной копии расчета",
                                           "трансформатора."};
constexpr std::string_view kFileHelp[] = {"    Вы можете отправить копию окна с расчетом",
                                          "трансформатора в файл с именем 'transfor.txt'",
                                          "для сохранения и будущего просмотра."};
constexpr std::string_view kPrimaryHelp[] = {"   Введите напряжение сетевой обмотки трансформатора",
                                             "и нажмите 'Enter' или 'Tab' для перехода в следующее",
                                             "окно. Используйте  точку (.) для  отделения  дробной",
                                             "части числа!"};
constexpr std::string_view kWindingsHelp[] = {"   Напряжение и ток  вторичных обмоток трансформатора",
                                              "вводите последовательно нажимая 'Enter'. По окончании",
                                              "ввода нажмите 'Enter' при  пустой  строке  ввода. Для",
                                              "удаления ненужной обмотки переместитесь в окно списка",
                                              "обмоток , выделите , курсорными клавишами , удаляемую",
                                              "и нажмите 'Delete'."};
constexpr std::string_view kPowerHelp[] = {"        Вы можете ввести мощность трансформатора",
                                           "большую нежели потребляется обмотками , например",
                                           "для облегчения размещения обмоток."};
constexpr std::string_view kInductionHelp[] = {"   Если Вы знаете магнитную проницаемость используемой",
                                               "трансформаторной стали - введите здесь ее значение.", ""};
constexpr std::string_view kCoreHelp[] = {"   В этих окнах Вы можете ввести фактические размеры",
                                          "исползуемого сердечника трансформатора."};
constexpr std::string_view kDensityHelp[] = {"  Значение плотности тока , предлагаемое 'по умолчанию', взято",
                                             "из справочников , и обеспечивает  минимальный  вес и стоимость",
                                             "трансформатора. Имея запас площади окна для размещения обмоток",
                                             "Вы можете занизить  допустимую плотность тока , для уменьшения",
                                             "потерь и нагрева трансформатора."};
constexpr std::string_view kListHelp[] = {"   Просматривать список обмоток можно с помощью курсорных",
                                          "клавиш.Для удаления из этого окна ненужной обмотки , надо",
                                          "выделить ее курсорными клавишами и нажать 'Delete'"};
constexpr std::string_view kFieldHelpTitle = "Помошь";

class Rmst : public CalculatorWindowWith<RmstState> {
 public:
  Rmst(Application& app, Form& form) : CalculatorWindowWith(app, form, kTraits) {}

  void Change(Control& c) override {
    if (Is(c, "Text1")) state().LastField = static_cast<int16_t>(c.index());
  }

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (Is(c, "Command1") && !IsExitButton(c)) Command(c.index());
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    if (!Is(c, "Command1") || IsExitButton(c)) return;
    if (code == key::kEnter) {
      Command(c.index());
    } else if (code == key::kF1) {
      ShowHelp(c.index() == 0 ? kPrintHelp : kFileHelp, kFieldHelpTitle);
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (Is(c, "Text1")) FieldKey(c.index(), code);
    if (Is(c, "List1")) ListKey(code);
  }

 private:
  enum class Added { kNo, kYes, kRefused };

  Control& List() const { return Ctl("List1"); }
  Control& Label(const char* name) const { return Ctl(name); }
  std::vector<std::string> Lines() const { return List().Items(); }

  // ---- Keys ----

  void FieldKey(int i, int k) {
    if (k == key::kEnter && i != 2 && i < 9) Text1(i + 1).SetFocus();
    if (k == key::kEnter && i == 2) {
      if (ReadsZero(Text1(1)) || ReadsZero(Text1(2))) {
        // The typing of windings is over.
        List().SetFocus();
      } else {
        // The winding is added before the focus goes back to its voltage.
        Compute(k, i);
        if (!Closed()) Text1(1).SetFocus();
        return;
      }
    }
    if (k == key::kEnter && i == 9) Text1(0).SetFocus();
    if (k == key::kF1) FieldHelp(i);
    if (!Closed()) Compute(k, i);
  }

  // A text that cannot be read counts as not 0 here; adding the winding reports it.
  static bool ReadsZero(const Control& c) {
    try {
      return NumberIn(c) == 0;
    } catch (const RunError&) {
      return false;
    }
  }

  void FieldHelp(int i) const {
    using Lines = std::span<const std::string_view>;
    const Lines lines = i == 0   ? Lines(kPrimaryHelp)
                        : i <= 2 ? Lines(kWindingsHelp)
                        : i == 3 ? Lines(kPowerHelp)
                        : i == 4 ? Lines(kInductionHelp)
                        : i <= 8 ? Lines(kCoreHelp)
                                 : Lines(kDensityHelp);
    ShowHelp(lines, kFieldHelpTitle);
  }

  void ListKey(int k) {
    if (k == key::kDelete) {
      DeleteWinding(k);
    } else if (k == key::kEnter) {
      Text1(3).SetFocus();
    } else if (k == key::kF1) {
      ShowHelp(kListHelp, kFieldHelpTitle);
    }
  }

  void Command(int index) {
    if (index == 0) PrintReport();
    if (index == 1) CopyToFile();
  }

  // ---- The windings list ----

  // Replaces the list's lines, keeping the selected line and the scrolling.
  void SetLines(const std::vector<std::string>& lines) const {
    Control& list = List();
    if (list.Items() == lines) return;
    const int selected = list.ListIndex(), top = list.TopItem();
    list.Clear();
    for (const std::string& line : lines) list.AddItem(line);
    if (selected < list.ListCount()) list.SetListIndex(selected);
    list.SetTopItem(top);
  }

  // Enter in the winding fields: the typed winding goes into the list.
  Added AddWinding() {
    RmstState& s = state();
    double volts = 0, amps = 0;
    try {
      volts = NumberIn(Text1(1));
      amps = NumberIn(Text1(2));
    } catch (const RunError& e) {
      ReportError(e);
      return Added::kRefused;
    }
    if (!(volts > 0 && amps > 0)) return Added::kNo;
    const std::optional<std::string> v5 = FitTyped(Text1(1).Text(), 5), a4 = FitTyped(Text1(2).Text(), 4);
    // A value cut to its column would be another value: it is not taken.
    if (!v5) {
      MsgBox("Напряжение обмотки должно умещаться в 5 знаков!", mb::kOk, "Внимание!");
      return Added::kRefused;
    }
    if (!a4) {
      MsgBox("Ток обмотки должен умещаться в 4 знака!", mb::kOk, "Внимание!");
      return Added::kRefused;
    }
    std::vector<std::string> lines = Lines();
    if (static_cast<int>(lines.size()) >= kMaxWindings) {
      MsgBox("Вторичных обмоток может быть не больше 98!", mb::kOk, "Внимание!");
      return Added::kRefused;
    }
    const int count = static_cast<int>(lines.size());
    lines.push_back(WindingLine(count + 2, *v5, *a4));
    Fixed4 load;
    std::string power;
    try {
      load = LoadPower(lines);
      power = PowerText(load);
    } catch (const RunError& e) {
      ReportError(e);
      return Added::kRefused;
    }
    Control& list = List();
    list.AddItem(lines.back());
    list.SetTopItem(list.ListCount() - list.ListRows());  // the new winding in sight
    const int next = count + 3;
    Label("Label7").SetCaption(next <= 99 ? std::to_string(next) : "");
    Text1(1).SetText("");
    Text1(2).SetText("");
    s.DesignPower = load;
    Text1(3).SetText(power);
    s.EnteredPower = s.DesignPower;
    for (int i = 5; i <= 9; ++i) s.UserSet[static_cast<size_t>(i)] = false;
    return Added::kYes;
  }

  void DeleteWinding(int k) {
    Control& list = List();
    if (list.ListCount() == 0) return;
    const int selected = list.ListIndex();
    if (selected < 0) {
      MsgBox("Удаляемая обмотка должна быть отмечена", mb::kOk, "Напоминание");
      return;
    }
    std::vector<std::string> lines = Lines();
    lines.erase(lines.begin() + selected);
    for (size_t n = 0; n < lines.size(); ++n) lines[n] = Renumbered(lines[n], static_cast<int>(n) + 2);
    // The lines are put in anew: no line is selected, so that a second Delete cannot take another one.
    const int top = list.TopItem();
    list.Clear();
    for (const std::string& line : lines) list.AddItem(line);
    list.SetTopItem(top);
    Label("Label7").SetCaption(RightAligned(BlankText(static_cast<double>(lines.size() + 2)), 2));
    RmstState& s = state();
    try {
      s.DesignPower = LoadPower(lines);
      Text1(3).SetText(PowerText(s.DesignPower));
      s.EnteredPower = s.DesignPower;
    } catch (const RunError& e) {
      ReportError(e);
    }
    if (!Closed()) Compute(k, 0);
  }

  // ---- The computation ----

  void Compute(int k, int i) {
    try {
      Run(k, i);
    } catch (const RunError& e) {
      if (Closed()) return;
      ClearResults();
      ReportError(e);
    }
    if (k == key::kEnter) state().LastField = -9;
  }

  void Run(int k, int i) {
    RmstState& s = state();
    if (k == key::kEnter && (i == 1 || i == 2) && AddWinding() == Added::kRefused) return;
    std::string fill;  // as its caption shows it
    if (List().ListCount() == 0) {
      ClearResults();
    } else {
      Design(k, i);
      if (Closed()) return;
      // The results follow the power the design has just settled.
      fill = ShowResults();
    }
    if (s.DesignPower > Fixed4::FromInt(1000)) {
      MsgBox(JoinLines({"Расчет трансформатора такой мощности , по приближенным формулам",
                        "может быть некорректным!"}),
             mb::kOk, "Внимание!");
      if (Closed()) return;
    }
    if (i != 7 && i != 8) {
      const double percent = ReadNumber(fill);
      if (percent > 80 && percent < 100) MsgBox("Будет трудно разместить обмотки!", mb::kOk, "Внимание!");
      if (percent > 100) MsgBox("Разместить обмотки невозможно!", mb::kOk, "Внимание!");
    }
  }

  // What the key changes in the design.
  void Design(int k, int i) {
    RmstState& s = state();
    if (i == 3 && s.LastField == 3) {
      s.EnteredPower = ToFixed4(NumberIn(Text1(3)));
      PowerCheck();
      s.LastField = -9;
    } else if (i == 5 && NumberIn(Text1(5)) > 0 && s.LastField == 5) {
      s.TongueWidth = ToInt16(NumberIn(Text1(5)));
      s.CoreArea = CoreAreaFor(s.DesignPower);
      s.StackThickness = StackFor();
      Text1(6).SetText(StackText());
      s.UserSet[5] = true;
      s.UserSet[7] = s.UserSet[8] = s.UserSet[9] = false;
    } else if (k == key::kEnter && i == 6 && NumberIn(Text1(6)) > 0 && s.LastField == 6) {
      CoreCheck();
    } else if (i == 7 && NumberIn(Text1(7)) > 0 && s.LastField == 7) {
      s.WindowWidth = ToInt16(NumberIn(Text1(7)));
      s.UserSet[7] = true;
    } else if (i == 8 && NumberIn(Text1(8)) > 0 && s.LastField == 8) {
      s.WindowHeight = ToSingle(NumberIn(Text1(8)));
      s.UserSet[8] = true;
    } else if (i == 9 && NumberIn(Text1(9)) > 0 && s.LastField == 9) {
      s.CurrentDensity = ToFixed4(NumberIn(Text1(9)));
      s.UserSet[9] = true;
    } else if (k == key::kEnter) {
      FullDesign();
    }
  }

  void FullDesign() {
    RmstState& s = state();
    PowerCheck();
    if (Closed()) return;
    s.CoreArea = CoreAreaFor(s.DesignPower);
    if (!s.UserSet[5]) s.TongueWidth = ToInt16(Power(s.CoreArea, 0.5));
    if (!s.UserSet[7] && !s.UserSet[8] && !s.UserSet[9]) {
      const Plate p = StandardPlate(s.TongueWidth);
      s.TongueWidth = p.a;
      s.WindowWidth = p.b;
      s.WindowHeight = p.h;
      s.CurrentDensity = p.j;
    }
    if (!s.UserSet[6]) s.StackThickness = StackFor();
    if (auto fitted = FitTyped(Text1(0).Text(), 5)) Text1(0).SetText(*fitted);
    Text1(5).SetText(RightOf(BlankText(static_cast<double>(s.TongueWidth)), 6));
    Text1(7).SetText(RightOf(BlankText(static_cast<double>(s.WindowWidth)), 6));
    Text1(6).SetText(StackText());
    Text1(8).SetText(RightOf(BlankText(s.WindowHeight), 6));
    Text1(9).SetText(RightOf(BlankText(s.CurrentDensity), 4));
    // The field being typed in shows the start of its text.
    if (Control* f = form().focus(); f && f->kind() == Kind::kTextBox) f->SetSelStart(0);
  }

  // S = 125 * sqrt(P), mm².
  static int16_t CoreAreaFor(Fixed4 power) { return ToInt16(125 * Power(power.ToExtended(), 0.5)); }

  // c = S / a; without a tongue width there is no stack thickness.
  int16_t StackFor() const {
    const RmstState& s = state();
    if (s.TongueWidth == 0) return 0;
    return ToInt16(Extended(s.CoreArea) / s.TongueWidth);
  }

  std::string StackText() const {
    const RmstState& s = state();
    return s.TongueWidth == 0 ? std::string() : SizeText(s.StackThickness);
  }

  // The typed power against the load.
  void PowerCheck() {
    RmstState& s = state();
    if (s.EnteredPower > s.DesignPower) {
      const bool take =
          MsgBox("Расчитывать для указанной мощности?", mb::kYesNo, "Уточните!") == mb::kAnswerYes;
      if (Closed()) return;
      // Declined, the power typed is dropped with its text, so that it is not asked for again.
      if (take) {
        s.DesignPower = s.EnteredPower;
      } else {
        s.EnteredPower = s.DesignPower;
      }
      Text1(3).SetText(PowerText(s.DesignPower));
    } else if (s.EnteredPower < s.DesignPower) {
      // Not less than the windings take.
      if (ToFixed4(s.EnteredPower.ToExtended() * kLoadTolerance) < LoadPower(Lines())) {
        MsgBox("Введенная мощность меньше указанной для обмоток!", mb::kOk, "Внимание!");
        if (Closed()) return;
        Text1(3).SetText(PowerText(s.DesignPower));
        s.EnteredPower = s.DesignPower;
      } else {
        s.DesignPower = s.EnteredPower;
      }
    }
  }

  // A typed stack thickness, on Enter: the power of the core as typed.
  void CoreCheck() {
    RmstState& s = state();
    const Extended a = NumberIn(Text1(5)), c = NumberIn(Text1(6));
    // Without a tongue width the stack carries nothing.
    const Fixed4 core = a > 0 ? ToFixed4(Power(a * c / 125, 2)) : Fixed4();
    if (core > s.DesignPower) {
      if (MsgBox("Расчитывать по фактическому набору пластин?", mb::kYesNo, "Уточните!") == mb::kAnswerYes) {
        if (Closed()) return;
        s.TongueWidth = ToInt16(a);
        s.StackThickness = ToInt16(c);
        UseCorePower(core);
        s.UserSet[5] = s.UserSet[6] = true;
      } else {
        if (Closed()) return;
        s.StackThickness = StackFor();
        Text1(6).SetText(StackText());
      }
    } else if (ToFixed4(core.ToExtended() * kLoadTolerance) < LoadPower(Lines())) {
      MsgBox("Железо с таким набором не обеспечит требуемую мощность!", mb::kOk, "Внимание!");
      if (Closed()) return;
      Text1(6).SetText(StackText());
    } else {
      s.StackThickness = ToInt16(c);
      UseCorePower(core);
    }
  }

  // The design goes over to the power of the core typed; its section with it.
  void UseCorePower(Fixed4 core) {
    RmstState& s = state();
    s.DesignPower = core;
    s.CoreArea = CoreAreaFor(core);
    Text1(3).SetText(PowerText(s.DesignPower));
  }

  // Shows the results of the design and keeps its values. Returns the fill of the window as shown.
  std::string ShowResults() {
    RmstState& s = state();
    DesignValues values{.primary_volts = NumberIn(Text1(0)),
                        .induction = NumberIn(Text1(4)),
                        .power = s.DesignPower,
                        .density = s.CurrentDensity,
                        .core_area = s.CoreArea,
                        .window_width = s.WindowWidth,
                        .window_height = s.WindowHeight,
                        .primary_wire = s.PrimaryDiameter};
    // The lines are compared where they stand; they are copied only when the windings are computed.
    if (!s.LastDesign || !SameButWindings(s.LastDesign->first, values) ||
        s.LastDesign->first.windings != List().Items()) {
      values.windings = Lines();
      DesignResults computed = rmst::Results(values);  // may throw: nothing is kept then
      s.LastDesign.emplace(std::move(values), std::move(computed));
    }
    const DesignResults& r = s.LastDesign->second;
    s.TurnsPerVolt = r.turns_per_volt;
    s.PrimaryDiameter = r.primary_wire;
    s.WireDiameter = r.wire;
    s.InsulatedDiameter = r.insulated;
    s.CopperArea = r.copper;
    Label("Label3").SetCaption(r.primary_current);
    Label("Label18").SetCaption(r.window_area);
    Label("Label4").SetCaption(r.primary_turns);
    Label("Label5").SetCaption(r.primary_diameter);
    SetLines(r.windings);
    Label("Label19").SetCaption(r.copper_area);
    Label("Label20").SetCaption(r.fill);
    return r.fill;
  }

  // The results as before any computation; the lines keep their windings only.
  void ClearResults() {
    Label("Label3").SetCaption(kNoCurrent);
    Label("Label4").SetCaption("");
    Label("Label5").SetCaption(kNoDiameter);
    Label("Label18").SetCaption("");
    Label("Label19").SetCaption("");
    Label("Label20").SetCaption("");
    std::vector<std::string> lines = Lines();
    for (std::string& line : lines) line = WithResults(line, std::string(6, ' '), std::string(7, ' '));
    SetLines(lines);
  }

  // ---- Report and copy ----

  Report ReportNow() const {
    const RmstState& s = state();
    Report r;
    r.power = s.DesignPower;
    r.density = s.CurrentDensity;
    r.heading = Label("Label6").Caption();
    r.primary_number = Label("Label2").Caption();
    r.primary_volts = Text1(0).Text();
    r.primary_amps = Label("Label3").Caption();
    r.primary_turns = Label("Label4").Caption();
    r.primary_diameter = Label("Label5").Caption();
    r.windings = Lines();
    r.induction = Text1(4).Text();
    r.tongue = s.TongueWidth;
    r.stack = Text1(6).Text();
    r.window_width = s.WindowWidth;
    r.window_height = s.WindowHeight;
    r.window_area = Label("Label18").Caption();
    r.copper_area = Label("Label19").Caption();
    r.fill = Label("Label20").Caption();
    return r;
  }

  // The report on the printer, handed over whole at its end. A line the printer refuses for want of
  // paper or of being on line is dropped (OK) or sent again (Cancel); any other failure is told and ends
  // the report, nothing of it printed.
  void PrintReport() {
    Printer& printer = app().services().printer();
    // Whatever ends the report early, what was collected of it is dropped.
    struct Job {
      Printer& p;
      ~Job() { p.CancelPrinting(); }
    } job{printer};
    const std::vector<std::string> lines = ReportLines(ReportNow());
    for (size_t n = 0; n < lines.size();) {
      if (Closed()) return;
      const int code = printer.PrintLine(ToCp866(lines[n]));
      if (code == 0) {
        ++n;
      } else if (code == err::kDeviceFault || code == err::kOutOfPaper) {
        if (MsgBox("Заправьте бумагу и включите ON LINE на принтере!", mb::kOkCancel, "Ошибка!") ==
            mb::kAnswerOk)
          ++n;
      } else {
        MsgBox(printer.Trouble(), mb::kOk, "Ошибка!");
        return;
      }
    }
    if (printer.EndPrinting() != 0) MsgBox(printer.Trouble(), mb::kOk, "Ошибка!");
  }

  void CopyToFile() {
    // The second line says what is wrong with the file.
    std::string why;
    if (AppendWindowCopy(app().desktop(), form(), "transfor.txt", &why) == err::kDeviceUnavailable)
      MsgBox("Критическая ошибка устройства печати!\r" + why, mb::kOk, "Внимание!");
  }
};

}  // namespace

KV_DEFINE_WINDOW(Rmst, RmstTable(), Rmst)

}  // namespace kv
