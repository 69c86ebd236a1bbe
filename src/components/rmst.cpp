// Design of a low-power mains transformer on Ш plates: from the mains voltage and the secondary windings
// the load power, the core, a standard plate with its current density, the turns and wire of every
// winding and the fill of the core window; with the printed report and the copy of the window in a file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/cp866.h"
#include "base/numbers.h"
#include "base/power.h"
#include "components/rmst_design.h"
#include "shell/calculator_window.h"
#include "shell/fields.h"
#include "shell/modules.h"
#include "shell/window_copy.h"
#include "toolkit/desktop.h"
#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {

using namespace table;
using namespace rmst;

// The labels of this window are no array: each has a name of its own.
constexpr ControlId Single(std::string_view name) {
  return {name, -1};
}

// The secondaries' heading and the primary's number, shown and printed.
constexpr std::string_view kSecondariesHeading = " № Напряж. Ток    Витков Диаметр";
constexpr std::string_view kPrimaryNumber = "1";

// Tab places as the window's design numbers them.
constexpr auto kRmstControls = Controls({
    Frame(Frame1(0)).At(1, 1).Size(4, 37).Text("Первичная обмотка").Tab(27),
    Label(Label1()).In(Frame1(0)).At(0, 1).Size(1, 33).Text("№  Напряж. Ток     Витков Диаметр").Tab(28),
    Label(Single("Label2")).In(Frame1(0)).At(1, 1).Size(1, 1).Text(kPrimaryNumber).Tab(29),
    TextBox(Text1(0)).In(Frame1(0)).At(1, 3).Size(1, 5).Tab(1),
    Label(Single("Label30")).In(Frame1(0)).At(1, 9).Size(1, 1).Text("В").Tab(46),
    Label(Single("Label3")).In(Frame1(0)).At(1, 11).Size(1, 6).Text(kNoCurrent).Tab(30),
    Label(Single("Label31")).In(Frame1(0)).At(1, 18).Size(1, 1).Text("А").Tab(47),
    Label(Single("Label4")).In(Frame1(0)).At(1, 20).Size(1, 6).Tab(31),
    Label(Single("Label5")).In(Frame1(0)).At(1, 27).Size(1, 7).Text(kNoDiameter).Tab(32),
    Frame(Frame1(1))
        .At(6, 1)
        .Size(9, 37)
        .Text("Вторичные обмотки:")
        .Colors(Color::kLightGrey, Color::kBrown)
        .Tab(0),
    Label(Single("Label6")).In(Frame1(1)).At(0, 2).Size(1, 32).Text(kSecondariesHeading).Tab(19),
    Label(Single("Label7")).In(Frame1(1)).At(1, 2).Size(1, 2).Text("2").Tab(52),
    TextBox(Text1(1)).In(Frame1(1)).At(1, 5).Size(1, 5).Tab(2),
    Label(Single("Label32")).In(Frame1(1)).At(1, 11).Size(1, 1).Text("В").Tab(48),
    TextBox(Text1(2)).In(Frame1(1)).At(1, 13).Size(1, 4).Tab(3),
    Label(Single("Label33")).In(Frame1(1)).At(1, 18).Size(1, 1).Text("А").Tab(49),
    Label(Single("Label8")).In(Frame1(1)).At(1, 27).Size(1, 7).Text("     мм").Tab(20),
    List(List1()).In(Frame1(1)).At(2, 0).Size(5, 35).Tab(4),
    Frame(Frame1(2)).At(1, 39).Size(7, 32).Text("Тип штампа стали:").Tab(15),
    Label(Single("Label10")).In(Frame1(2)).At(0, 1).Size(1, 18).Text("Магнитная индукция").Tab(21),
    TextBox(Text1(4)).In(Frame1(2)).At(0, 20).Size(1, 6).Text("  7000").Tab(6),
    Label(Single("Label22")).In(Frame1(2)).At(0, 27).Size(1, 2).Text("Гс").Tab(38),
    Label(Single("Label11")).In(Frame1(2)).At(1, 1).Size(1, 12).Text("Ширина керна").Tab(16),
    TextBox(Text1(5)).In(Frame1(2)).At(1, 20).Size(1, 6).Tab(7),
    Label(Single("Label23")).In(Frame1(2)).At(1, 27).Size(1, 2).Text("мм").Tab(39),
    Label(Single("Label34")).In(Frame1(2)).At(2, 1).Size(1, 12).Text("Набор железа").Tab(50),
    TextBox(Text1(6)).In(Frame1(2)).At(2, 20).Size(1, 6).Tab(8),
    Label(Single("Label35")).In(Frame1(2)).At(2, 27).Size(1, 2).Text("мм").Tab(51),
    Label(Single("Label12")).In(Frame1(2)).At(3, 1).Size(1, 11).Text("Ширина окна").Tab(17),
    TextBox(Text1(7)).In(Frame1(2)).At(3, 20).Size(1, 6).Tab(9),
    Label(Single("Label24")).In(Frame1(2)).At(3, 27).Size(1, 2).Text("мм").Tab(40),
    Label(Single("Label13")).In(Frame1(2)).At(4, 1).Size(1, 11).Text("Высота окна").Tab(18),
    TextBox(Text1(8)).In(Frame1(2)).At(4, 20).Size(1, 6).Tab(10),
    Label(Single("Label25")).In(Frame1(2)).At(4, 27).Size(1, 2).Text("мм").Tab(41),
    Label(Single("Label14")).At(8, 41).Size(1, 14).Text("Плотность тока").Tab(22),
    TextBox(Text1(9)).At(8, 60).Size(1, 4).Tab(11),
    Label(Single("Label26")).At(8, 65).Size(1, 5).Text("А/мм¤").Tab(42),
    Frame(Frame1(3)).At(10, 39).Size(5, 32).Text("Заполнение окна обмотками").Tab(23),
    Label(Single("Label15")).In(Frame1(3)).At(0, 1).Size(1, 12).Text("Площадь окна").Tab(24),
    Label(Single("Label18")).In(Frame1(3)).At(0, 20).Size(1, 6).Tab(34),
    Label(Single("Label27")).In(Frame1(3)).At(0, 27).Size(1, 3).Text("см¤").Tab(43),
    Label(Single("Label16")).In(Frame1(3)).At(1, 1).Size(1, 15).Text("Сечение обмоток").Tab(25),
    Label(Single("Label19")).In(Frame1(3)).At(1, 20).Size(1, 6).Tab(35),
    Label(Single("Label28")).In(Frame1(3)).At(1, 27).Size(1, 3).Text("см¤").Tab(44),
    Label(Single("Label17")).In(Frame1(3)).At(2, 1).Size(1, 10).Text("Заполнение").Tab(26),
    Label(Single("Label20")).In(Frame1(3)).At(2, 20).Size(1, 6).Tab(36),
    Label(Single("Label29")).In(Frame1(3)).At(2, 27).Size(1, 2).Text("%").Tab(45),
    Label(Single("Label9")).At(16, 2).Size(1, 24).Text("Мощность трансформатора:").Tab(33),
    TextBox(Text1(3)).At(16, 27).Size(1, 6).Tab(5),
    Label(Single("Label21")).At(16, 34).Size(1, 2).Text("Вт").Tab(37),
    Button(Command1(0)).At(15, 40).Size(3, 10).Text("Печать").Tab(12),
    Button(Command1(1)).At(15, 51).Size(3, 10).Text("В файл").Tab(13),
    Button(Command1(2)).At(15, 62).Size(3, 9).Text("Выход").Tab(14),
});

// Built when the window first opens, not at start-up.
const FormDef& RmstTable() {
  static const FormDef table{
      .name = "R_m_s_t",
      .title = "Расчет маломощного силового трансформатора",
      .top = 1,
      .left = 2,
      .height = 20,
      .width = 74,
      .back = Color::kLightGrey,
      .fore = Color::kBlue,
      .controls = kRmstControls,
  };
  return table;
}

// The fields by what they hold; a field's place here is its index in the window.
enum class Field {
  kPrimaryVolts,
  kVolts,  // of the secondary being typed
  kAmps,
  kPower,
  kInduction,
  kTongue,
  kStack,
  kWindowWidth,
  kWindowHeight,
  kDensity,
};
constexpr std::array kFields{Text1(0), Text1(1), Text1(2), Text1(3), Text1(4),
                             Text1(5), Text1(6), Text1(7), Text1(8), Text1(9)};

// The labels that show the results, and the number of the winding being typed.
enum class Shows {
  kPrimaryCurrent,
  kPrimaryTurns,
  kPrimaryDiameter,
  kWindowArea,
  kCopperArea,
  kFill,
  kNextWinding
};
constexpr std::array kShows{Single("Label3"),  Single("Label4"),  Single("Label5"), Single("Label18"),
                            Single("Label19"), Single("Label20"), Single("Label7")};

constexpr ControlId kWindings = List1();
constexpr ControlId kPrint = Command1(0);
constexpr ControlId kToFile = Command1(1);

// Which fields hold a value the user typed that stays in force (the core fields and the density); a
// winding added clears them all.
struct TypedFields {
  std::array<bool, kFields.size()> typed{};
  bool& operator[](Field f) { return typed[static_cast<size_t>(f)]; }
  bool operator[](Field f) const { return typed[static_cast<size_t>(f)]; }
};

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
  TypedFields UserSet;     // the tongue, stack, window and density fields
  Fixed4 PrimaryDiameter;  // d1
  Fixed4 WireDiameter;     // d
  Fixed4 InsulatedDiameter;
  // The field whose text changed last; none after a completed Enter.
  std::optional<Field> LastField;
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
// Enter in a field goes on to the next one, from the last to the first; Esc leaves the window open.
constexpr FieldKeyRule kFieldKeys{.enter = EnterRule::kNextModulo};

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

std::span<const std::string_view> HelpOf(Field f) {
  switch (f) {
    case Field::kPrimaryVolts:
      return kPrimaryHelp;
    case Field::kVolts:
    case Field::kAmps:
      return kWindingsHelp;
    case Field::kPower:
      return kPowerHelp;
    case Field::kInduction:
      return kInductionHelp;
    case Field::kTongue:
    case Field::kStack:
    case Field::kWindowWidth:
    case Field::kWindowHeight:
      return kCoreHelp;
    case Field::kDensity:
      break;
  }
  return kDensityHelp;
}

class Rmst : public CalculatorWindowWith<RmstState> {
 public:
  Rmst(Application& app, Form& form)
      : CalculatorWindowWith(app, form, kTraits),
        text_(form, kFields),
        label_(form, kShows),
        list_(form.Get(kWindings)),
        print_(form.Get(kPrint)),
        to_file_(form.Get(kToFile)) {}

  void Change(Control& c) override {
    if (auto field = text_.Which(c)) state().LastField = *field;
  }

  void Click(Control& c) override {
    CalculatorWindowWith::Click(c);
    if (&c == &print_) PrintReport();
    if (&c == &to_file_) CopyToFile();
  }

  void KeyDown(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyDown(c, code, shift);
    const bool print = &c == &print_;
    if (!print && &c != &to_file_) return;
    if (code == key::kEnter) {
      if (print) {
        PrintReport();
      } else {
        CopyToFile();
      }
    } else if (code == key::kF1) {
      ShowHelp(print ? kPrintHelp : kFileHelp, kFieldHelpTitle);
    }
  }

  void KeyUp(Control& c, int code, int shift) override {
    CalculatorWindowWith::KeyUp(c, code, shift);
    if (auto field = text_.Which(c)) FieldKey(*field, code);
    if (&c == &list_) ListKey(code);
  }

 private:
  enum class Added { kNo, kYes, kRefused };

  double Number(Field f) const { return NumberIn(text_[f]); }

  // ---- Keys ----

  void FieldKey(Field f, int k) {
    if (f != Field::kAmps) {
      FieldKeys(text_, f, k, kFieldKeys);
    } else if (k == key::kEnter) {
      if (ReadsZero(Field::kVolts) || ReadsZero(Field::kAmps)) {
        // The typing of windings is over.
        list_.SetFocus();
      } else {
        // The winding is added before the focus goes back to its voltage.
        Compute(k, f);
        text_[Field::kVolts].SetFocus();
        return;
      }
    }
    if (k == key::kF1) ShowHelp(HelpOf(f), kFieldHelpTitle);
    Compute(k, f);
  }

  // A text that cannot be read counts as not 0 here; adding the winding reports it.
  bool ReadsZero(Field f) const {
    try {
      return Number(f) == 0;
    } catch (const RunError&) {
      return false;
    }
  }

  void ListKey(int k) {
    if (k == key::kDelete) {
      DeleteWinding(k);
    } else if (k == key::kEnter) {
      text_[Field::kPower].SetFocus();
    } else if (k == key::kF1) {
      ShowHelp(kListHelp, kFieldHelpTitle);
    }
  }

  // ---- The windings list ----

  // The list shows `lines`, keeping its selected line and its scrolling.
  void ShowWindings(const std::vector<std::string>& lines) {
    if (windings_ == lines) return;
    windings_ = lines;
    const int selected = list_.ListIndex(), top = list_.TopItem();
    list_.Clear();
    for (const std::string& line : windings_) list_.AddItem(line);
    if (selected < list_.ListCount()) list_.SetListIndex(selected);
    list_.SetTopItem(top);
  }

  void ShowNextWinding(const std::string& number) { label_[Shows::kNextWinding].SetCaption(number); }

  // Enter in the winding fields: the typed winding goes into the list.
  Added AddWinding() {
    RmstState& s = state();
    double volts = 0, amps = 0;
    try {
      volts = Number(Field::kVolts);
      amps = Number(Field::kAmps);
    } catch (const RunError& e) {
      ReportError(e);
      return Added::kRefused;
    }
    if (!(volts > 0 && amps > 0)) return Added::kNo;
    const std::optional<std::string> v5 = FitTyped(text_[Field::kVolts].Text(), 5),
                                     a4 = FitTyped(text_[Field::kAmps].Text(), 4);
    // A value cut to its column would be another value: it is not taken.
    if (!v5) {
      Warning("Напряжение обмотки должно умещаться в 5 знаков!");
      return Added::kRefused;
    }
    if (!a4) {
      Warning("Ток обмотки должен умещаться в 4 знака!");
      return Added::kRefused;
    }
    if (static_cast<int>(windings_.size()) >= kMaxWindings) {
      Warning("Вторичных обмоток может быть не больше 98!");
      return Added::kRefused;
    }
    const int count = static_cast<int>(windings_.size());
    std::vector<std::string> lines = windings_;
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
    windings_ = std::move(lines);
    list_.AddItem(windings_.back());
    list_.SetTopItem(list_.ListCount() - list_.ListRows());  // the new winding in sight
    const int next = count + 3;
    ShowNextWinding(next <= 99 ? std::to_string(next) : "");
    text_[Field::kVolts].SetText("");
    text_[Field::kAmps].SetText("");
    s.DesignPower = load;
    text_[Field::kPower].SetText(power);
    s.EnteredPower = s.DesignPower;
    s.UserSet = {};
    return Added::kYes;
  }

  void DeleteWinding(int k) {
    if (windings_.empty()) return;
    const int selected = list_.ListIndex();
    if (selected < 0) {
      MsgBox("Удаляемая обмотка должна быть отмечена", BoxType::kOk, "Напоминание");
      return;
    }
    windings_.erase(windings_.begin() + selected);
    for (size_t n = 0; n < windings_.size(); ++n)
      windings_[n] = Renumbered(windings_[n], static_cast<int>(n) + 2);
    // The lines are put in anew: no line is selected, so that a second Delete cannot take another one.
    const int top = list_.TopItem();
    list_.Clear();
    for (const std::string& line : windings_) list_.AddItem(line);
    list_.SetTopItem(top);
    ShowNextWinding(RightAligned(BlankText(static_cast<double>(windings_.size() + 2)), 2));
    RmstState& s = state();
    try {
      s.DesignPower = LoadPower(windings_);
      text_[Field::kPower].SetText(PowerText(s.DesignPower));
      s.EnteredPower = s.DesignPower;
    } catch (const RunError& e) {
      ReportError(e);
    }
    // As if from the primary voltage field.
    Compute(k, Field::kPrimaryVolts);
  }

  // ---- The computation ----

  void Compute(int k, Field f) {
    try {
      Run(k, f);
    } catch (const RunError& e) {
      ClearResults();
      ReportError(e);
    }
    if (k == key::kEnter) state().LastField.reset();
  }

  void Run(int k, Field f) {
    RmstState& s = state();
    if (k == key::kEnter && (f == Field::kVolts || f == Field::kAmps) && AddWinding() == Added::kRefused)
      return;
    if (windings_.empty()) {
      ClearResults();
    } else {
      Design(k, f);
      // The results follow the power the design has just settled.
      ComputeResults();
    }
    if (s.DesignPower > Fixed4::FromInt(1000)) {
      Warning(JoinLines(
          {"Расчет трансформатора такой мощности , по приближенным формулам", "может быть некорректным!"}));
    }
    if (f != Field::kWindowWidth && f != Field::kWindowHeight) {
      // The fill as shown.
      const double percent = ReadNumber(results_.fill);
      if (percent > 80 && percent < 100) Warning("Будет трудно разместить обмотки!");
      if (percent > 100) Warning("Разместить обмотки невозможно!");
    }
  }

  // What the key changes in the design: a value typed in the field changed last takes effect as it is
  // typed, Enter anywhere else designs anew.
  void Design(int k, Field f) {
    RmstState& s = state();
    const bool typed = s.LastField == f;
    if (f == Field::kPower && typed) {
      s.EnteredPower = ToFixed4(Number(Field::kPower));
      PowerCheck();
      s.LastField.reset();
    } else if (f == Field::kTongue && Number(f) > 0 && typed) {
      s.TongueWidth = ToInt16(Number(f));
      s.CoreArea = CoreAreaFor(s.DesignPower);
      s.StackThickness = StackFor();
      text_[Field::kStack].SetText(StackText());
      s.UserSet[Field::kTongue] = true;
      s.UserSet[Field::kWindowWidth] = s.UserSet[Field::kWindowHeight] = s.UserSet[Field::kDensity] = false;
    } else if (k == key::kEnter && f == Field::kStack && Number(f) > 0 && typed) {
      CoreCheck();
    } else if (f == Field::kWindowWidth && Number(f) > 0 && typed) {
      s.WindowWidth = ToInt16(Number(f));
      s.UserSet[f] = true;
    } else if (f == Field::kWindowHeight && Number(f) > 0 && typed) {
      s.WindowHeight = ToSingle(Number(f));
      s.UserSet[f] = true;
    } else if (f == Field::kDensity && Number(f) > 0 && typed) {
      s.CurrentDensity = ToFixed4(Number(f));
      s.UserSet[f] = true;
    } else if (k == key::kEnter) {
      FullDesign();
    }
  }

  void FullDesign() {
    RmstState& s = state();
    PowerCheck();
    s.CoreArea = CoreAreaFor(s.DesignPower);
    if (!s.UserSet[Field::kTongue]) s.TongueWidth = ToInt16(Power(s.CoreArea, 0.5));
    if (!s.UserSet[Field::kWindowWidth] && !s.UserSet[Field::kWindowHeight] && !s.UserSet[Field::kDensity]) {
      const Plate p = StandardPlate(s.TongueWidth);
      s.TongueWidth = p.a;
      s.WindowWidth = p.b;
      s.WindowHeight = p.h;
      s.CurrentDensity = p.j;
    }
    if (!s.UserSet[Field::kStack]) s.StackThickness = StackFor();
    Control& primary = text_[Field::kPrimaryVolts];
    if (auto fitted = FitTyped(primary.Text(), 5)) primary.SetText(*fitted);
    text_[Field::kTongue].SetText(RightOf(BlankText(static_cast<double>(s.TongueWidth)), 6));
    text_[Field::kWindowWidth].SetText(RightOf(BlankText(static_cast<double>(s.WindowWidth)), 6));
    text_[Field::kStack].SetText(StackText());
    text_[Field::kWindowHeight].SetText(RightOf(BlankText(s.WindowHeight), 6));
    text_[Field::kDensity].SetText(RightOf(BlankText(s.CurrentDensity), 4));
    // The field being typed in shows the start of its text.
    if (Control* focused = form().focus(); focused && focused->kind() == Kind::kTextBox)
      focused->SetSelStart(0);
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

  void ShowPower() { text_[Field::kPower].SetText(PowerText(state().DesignPower)); }

  // The typed power against the load.
  void PowerCheck() {
    RmstState& s = state();
    if (s.EnteredPower > s.DesignPower) {
      // Declined, the power typed is dropped with its text, so that it is not asked for again.
      if (MsgBox("Расчитывать для указанной мощности?", BoxType::kYesNo, "Уточните!") == Answer::kYes) {
        s.DesignPower = s.EnteredPower;
      } else {
        s.EnteredPower = s.DesignPower;
      }
      ShowPower();
    } else if (s.EnteredPower < s.DesignPower) {
      // Not less than the windings take.
      if (ToFixed4(s.EnteredPower.ToExtended() * kLoadTolerance) < LoadPower(windings_)) {
        Warning("Введенная мощность меньше указанной для обмоток!");
        ShowPower();
        s.EnteredPower = s.DesignPower;
      } else {
        s.DesignPower = s.EnteredPower;
      }
    }
  }

  // A typed stack thickness, on Enter: the power of the core as typed.
  void CoreCheck() {
    RmstState& s = state();
    const Extended a = Number(Field::kTongue), c = Number(Field::kStack);
    // Without a tongue width the stack carries nothing.
    const Fixed4 core = a > 0 ? ToFixed4(Power(a * c / 125, 2)) : Fixed4();
    if (core > s.DesignPower) {
      if (MsgBox("Расчитывать по фактическому набору пластин?", BoxType::kYesNo, "Уточните!") ==
          Answer::kYes) {
        s.TongueWidth = ToInt16(a);
        s.StackThickness = ToInt16(c);
        UseCorePower(core);
        s.UserSet[Field::kTongue] = s.UserSet[Field::kStack] = true;
      } else {
        s.StackThickness = StackFor();
        text_[Field::kStack].SetText(StackText());
      }
    } else if (ToFixed4(core.ToExtended() * kLoadTolerance) < LoadPower(windings_)) {
      Warning("Железо с таким набором не обеспечит требуемую мощность!");
      text_[Field::kStack].SetText(StackText());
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
    ShowPower();
  }

  // Computes the results of the design, keeps them and their values, and shows them.
  void ComputeResults() {
    RmstState& s = state();
    DesignValues values{.primary_volts = Number(Field::kPrimaryVolts),
                        .induction = Number(Field::kInduction),
                        .power = s.DesignPower,
                        .density = s.CurrentDensity,
                        .core_area = s.CoreArea,
                        .window_width = s.WindowWidth,
                        .window_height = s.WindowHeight,
                        .primary_wire = s.PrimaryDiameter,
                        .windings = {}};  // taken only when the windings are computed
    // The lines are compared where they stand; they are copied only when the windings are computed.
    if (!s.LastDesign || !SameButWindings(s.LastDesign->first, values) ||
        s.LastDesign->first.windings != windings_) {
      values.windings = windings_;
      DesignResults computed = rmst::Results(values);  // may throw: nothing is kept then
      s.LastDesign.emplace(std::move(values), std::move(computed));
    }
    const DesignResults& r = s.LastDesign->second;
    s.TurnsPerVolt = r.turns_per_volt;
    s.PrimaryDiameter = r.primary_wire;
    s.WireDiameter = r.wire;
    s.InsulatedDiameter = r.insulated;
    s.CopperArea = r.copper;
    ShowResults(r);
  }

  // The results as before any computation; the lines keep their windings only.
  void ClearResults() {
    DesignResults none;
    none.windings = windings_;
    for (std::string& line : none.windings)
      line = WithResults(line, std::string(6, ' '), std::string(7, ' '));
    ShowResults(none);
  }

  void ShowResults(const DesignResults& r) {
    results_ = r;
    label_[Shows::kPrimaryCurrent].SetCaption(r.primary_current);
    label_[Shows::kWindowArea].SetCaption(r.window_area);
    label_[Shows::kPrimaryTurns].SetCaption(r.primary_turns);
    label_[Shows::kPrimaryDiameter].SetCaption(r.primary_diameter);
    ShowWindings(r.windings);
    label_[Shows::kCopperArea].SetCaption(r.copper_area);
    label_[Shows::kFill].SetCaption(r.fill);
  }

  // ---- Report and copy ----

  Report ReportNow() const {
    const RmstState& s = state();
    Report r;
    r.power = s.DesignPower;
    r.density = s.CurrentDensity;
    r.heading = kSecondariesHeading;
    r.primary_number = kPrimaryNumber;
    r.primary_volts = text_[Field::kPrimaryVolts].Text();
    r.primary_amps = results_.primary_current;
    r.primary_turns = results_.primary_turns;
    r.primary_diameter = results_.primary_diameter;
    r.windings = windings_;
    r.induction = text_[Field::kInduction].Text();
    r.tongue = s.TongueWidth;
    r.stack = text_[Field::kStack].Text();
    r.window_width = s.WindowWidth;
    r.window_height = s.WindowHeight;
    r.window_area = results_.window_area;
    r.copper_area = results_.copper_area;
    r.fill = results_.fill;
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
      const int code = printer.PrintLine(ToCp866(lines[n]));
      if (code == 0) {
        ++n;
      } else if (code == err::kDeviceFault || code == err::kOutOfPaper) {
        if (Error("Заправьте бумагу и включите ON LINE на принтере!", BoxType::kOkCancel) == Answer::kOk) ++n;
      } else {
        Error(printer.Trouble());
        return;
      }
    }
    if (printer.EndPrinting() != 0) Error(printer.Trouble());
  }

  // The window as it shows the design.
  void CopyToFile() {
    // The second line says what is wrong with the file.
    std::string why;
    if (AppendWindowCopy(app().desktop(), form(), "transfor.txt", &why) == err::kDeviceUnavailable)
      Warning("Критическая ошибка устройства печати!\r" + why);
  }

  const Bound<Field, kFields.size()> text_;
  const Bound<Shows, kShows.size()> label_;
  Control& list_;
  Control& print_;
  Control& to_file_;
  // What this opening shows, as values: the winding lines of the list and the results of the labels.
  // Closing the window drops them; the design values stay.
  std::vector<std::string> windings_;
  DesignResults results_;
};

}  // namespace

KV_DEFINE_WINDOW(Rmst, RmstTable(), Rmst)

}  // namespace kv
