// Form tables: the rows the builders make, the faults a table is refused for (as it is compiled, and
// for a table made at run time when its form is first built), and the controls they give.
#include "toolkit/form_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/no_services.h"
#include "toolkit/desktop.h"

namespace kv {
namespace {

using namespace table;
using testing::NoServices;

// The builders set what they name and leave the rest at the defaults; the tab place is the row's
// place unless given.
constexpr auto kRows = Controls({
    Frame(Frame1(2)).At(4, 1).Size(5, 30).Text("Схема"),
    TextBox(Text1(3)).In(Frame1(2)).At(1, 23).Size(1, 5).Disabled(),
    Label(Label1(0)).At(0, 2).Size(1, 8).Text("R1=").Aligned(Align::kRight).Bordered(),
    Option(Option1(1)).In(Frame1(2)).At(0, 0).Size(1, 3).Selected().NoTabStop().Tab(9),
    Button(Command1()).At(8, 1).Size(3, 9).Text("Выход").Colors(Color::kLightRed, Color::kWhite).Hidden(),
});

static_assert(kRows.rows[1].kind == Kind::kTextBox && kRows.rows[1].name == "Text1" &&
              kRows.rows[1].index == 3);
static_assert(kRows.rows[1].container == Frame1(2));
static_assert(kRows.rows[1].back == Color::kCyan && kRows.rows[1].fore == Color::kBlack &&
              !kRows.rows[1].enabled);
static_assert(kRows.rows[1].top == 1 && kRows.rows[1].left == 23 && kRows.rows[1].height == 1);
static_assert(kRows.rows[2].back == Color::kLightGrey && kRows.rows[2].align == Align::kRight &&
              kRows.rows[2].border == 1);
static_assert(kRows.rows[3].value && !kRows.rows[3].tab_stop && kRows.rows[3].tab == 9);
static_assert(kRows.rows[4].tab == 4 && kRows.rows[4].back == Color::kLightRed &&
              kRows.rows[4].fore == Color::kWhite);
static_assert(!kRows.rows[4].visible && kRows.rows[4].index == -1);

// Each fault, found in the row that has it; the same rows written with Controls(...) do not compile.
struct FaultCase {
  std::vector<ControlDef> rows;
  Fault::What what;
  size_t row;
};

constexpr ControlDef At(ControlDef d, int tab) {
  d.tab = tab;
  return d;
}

TEST(FormTableTest, EachFaultIsFoundInItsRow) {
  const ControlDef frame = Frame(Frame1(0)).Size(3, 10).def();
  const ControlDef label = Label(Label1(0)).Size(1, 4).In(Frame1(0)).def();
  const FaultCase cases[] = {
      {{frame, At(label, 1)}, Fault::What::kNone, 0},
      // A frame may come after the controls in it.
      {{At(label, 1), frame}, Fault::What::kNone, 0},
      {{frame, At(Label(Label1(1)).Size(1, 0).def(), 1)}, Fault::What::kNoSize, 1},
      {{frame, At(label, 1), At(label, 2)}, Fault::What::kTwice, 2},
      {{frame, At(Label(Label1(1)).Size(1, 2).In(Frame1(1)).def(), 1)}, Fault::What::kNoFrame, 1},
      // The container is a control of that name, but no frame.
      {{frame, At(label, 1), At(Label(Label1(2)).Size(1, 2).In(Label1(0)).def(), 2)},
       Fault::What::kNoFrame,
       2},
      {{frame, At(label, 0)}, Fault::What::kSameTab, 1},
  };
  for (const FaultCase& c : cases) {
    const Fault f = FindFault(c.rows.data(), c.rows.size());
    EXPECT_EQ(f.what, c.what) << "case with " << c.rows.size() << " rows, fault expected in row " << c.row;
    if (c.what != Fault::What::kNone) {
      EXPECT_EQ(f.row, c.row);
    }
  }
  constexpr ControlDef twice[] = {Label(Label1(0)).Size(1, 1).def(),
                                  At(Label(Label1(0)).Size(1, 1).def(), 1)};
  static_assert(FindFault(twice, 2).what == Fault::What::kTwice);
}

// Tables written as bare rows (not checked at compile time) are checked when their form is first built,
// with the form and the control in the message.
TEST(FormTableTest, ABareTableIsRefusedWhenItsFormIsBuilt) {
  struct Case {
    std::vector<ControlDef> controls;
    std::string message;
  };
  const Case cases[] = {
      {{{.kind = Kind::kLabel,
         .name = "Label1",
         .index = 0,
         .width = 4,
         .text = "R1=",
         .container = {"Frame1", 2}}},
       "form T, control Label1(0): no frame Frame1(2)"},
      {{{0, Kind::kLabel, "Label1", 0, 0, 0, 1, 4, "R1="}, {1, Kind::kLabel, "Label1", 0, 1, 0, 1, 4, "R2="}},
       "form T, control Label1(0): a second control of this name"},
      {{{0, Kind::kTextBox, "Text1", -1, 0, 0, 1, 0}}, "form T, control Text1: no size"},
      {{{0, Kind::kLabel, "Label1", -1, 0, 0, 1, 4},
        {.tab = 1, .kind = Kind::kTextBox, .name = "Text1", .index = 0, .width = 4, .container = {"Label1"}}},
       "form T, control Text1(0): no frame Label1"},
  };
  NoServices services;
  Desktop desktop{services};
  for (const Case& c : cases) {
    const FormDef def{.name = "T", .title = "T", .controls = c.controls};
    try {
      desktop.Load(def, nullptr);
      ADD_FAILURE() << "built: " << c.message;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(FormTableTest, TheFormHasTheControlsOfItsRowsInTheirFrames) {
  NoServices services;
  Desktop desktop{services};
  const FormDef def{.name = "T", .title = "T", .height = 14, .width = 40, .controls = kRows};
  Form& form = desktop.Load(def, nullptr);
  const Control& text = form.Get(Text1(3));
  EXPECT_EQ(text.parent(), &form.Get(Frame1(2)));
  EXPECT_EQ(text.BackColor(), Color::kCyan);
  EXPECT_EQ(text.ForeColor(), Color::kBlack);
  EXPECT_FALSE(text.Enabled());
  EXPECT_EQ(form.Get(Label1(0)).align(), Align::kRight);
  EXPECT_EQ(form.Get(Label1(0)).parent(), nullptr);
  EXPECT_EQ(form.Get(Command1()).BackColor(), Color::kLightRed);
  EXPECT_TRUE(form.Get(Option1(1)).Value());
}

}  // namespace
}  // namespace kv
