// Single-layer coil, typed as a user types it.
#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Р> \"и\" ";  // Радиоэлементы -> Индуктивность однослойной катушки
const char* kForm = "I_O_K";

const char* kLengthWarning =
    "Приближенная формула обеспечивает приемлемую точность вычислений\r"
    "при условии,что длина катушки не превышает 5-6 ее диаметров!";

struct IokCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the diameter field
  std::string d, l, n, inductance, wire;
  const char* message_title = nullptr;  // the one message box shown, if any
  const char* message_text = nullptr;
};

void PrintTo(const IokCase& c, std::ostream* os) {
  *os << c.name;
}

class IokCases : public ::testing::TestWithParam<IokCase> {};

TEST_P(IokCases, ShowsTheFieldsAndTheWireDiameter) {
  const IokCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Text1", 0), c.d);
  EXPECT_EQ(run.Text(kForm, "Text1", 1), c.l);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), c.n);
  EXPECT_EQ(run.Text(kForm, "Text1", 3), c.inductance);
  EXPECT_EQ(run.Text(kForm, "Label1", 0), c.wire);
  if (c.message_title) {
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(run.Messages()[0]["title"], c.message_title);
    EXPECT_EQ(run.Messages()[0]["text"], c.message_text);
  } else {
    EXPECT_TRUE(run.Messages().empty());
  }
  EXPECT_TRUE(run.state["running"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IokCases,
    ::testing::Values(
        // A wanted inductance designs a coil; the design's texts keep their leading blank.
        IokCase{"DesignForOneMicrohenry", "<Tab> <Tab> <Tab> \"1\"", " .4", " .4016", " 19", "1", ".2114"},
        IokCase{"DesignForTenMicrohenries", "<Tab> <Tab> <Tab> \"10\"", " .9", " .9656", " 41", "10",
                ".2355"},
        // So small a coil rounds to no whole millimetre of diameter.
        IokCase{"DesignBelowAMillimetre", "<Tab> <Tab> <Tab> \"2e-4\"", " 0", " 0", " 1", "2e-4", "0"},
        IokCase{"InductanceFromTheCoil", "\"1\" <Enter> \"2\" <Enter> \"10\"", "1", "2", "10", ".4098", "2"},
        // The comma key types the decimal point.
        IokCase{"CommaTypesThePoint", "\"1,5\" <Enter> \"2\" <Enter> \"10\"", "1.5", "2", "10", ".8459", "2"},
        // Four decimals at most, no leading zero: 1/30 of a centimetre is .3333 mm.
        IokCase{"FourDecimalsWithoutLeadingZero", "\"1\" <Enter> \"1\" <Enter> \"30\"", "1", "1", "30",
                "6.25", ".3333"},
        // Longer than six diameters: the warning, the length emptied, the inductance for l = 0.
        IokCase{"TooLongForTheFormula", "\"1\" <Enter> \"3\" <Enter> \"10\" <S-Tab> \"7\" <Enter>", "1", "",
                "10", "2.2727", "0", "Внимание!", kLengthWarning},
        // A zero being typed stays (0.962 can be typed); it is emptied as the focus leaves.
        IokCase{"ZeroInductanceWithoutDiameterWaits", "<Tab> <Tab> <Tab> \"0\"", "", "", "", "0", ""},
        IokCase{"ZeroInductanceWithoutDiameterEmptiesIt", "<Tab> <Tab> <Tab> \"0\" <Tab>", "", "", "", "",
                ""},
        IokCase{"FractionTypedWithoutDiameter", "<Tab> <Tab> <Tab> \"0.962\"", " .4", " .4244", " 19",
                "0.962", ".2234"},
        IokCase{"ZeroInductanceWithDiameterIsKept", "\"1\" <Tab> <Tab> <Tab> <BS> \"0\"", "1", "", "", "0",
                ""},
        IokCase{"EmptyDiameterEmptiesTheInductance",
                "\"1\" <Enter> \"2\" <Enter> \"10\" <S-Tab> <S-Tab> <BS>", "", "2", "10", "", "2"},
        IokCase{"TurnsWithZeroDiameterEmptyTheInductance", "<Tab> <Tab> <Tab> \"2e-4\" <S-Tab> \"5\"", " 0",
                " 0", " 15", "", "0"},
        // " 19" still reads as 19: the diameter typed after a design gives the inductance back.
        IokCase{"DesignedTurnsReadWithTheirBlank", "<Tab> <Tab> <Tab> \"1\" <Enter> <End> \"5\"", " .45",
                " .4016", " 19", "1.2192", ".2114"},
        // No turns: the wire diameter keeps its last text.
        IokCase{"NoTurnsKeepsTheWireDiameter", "\"1\" <Enter> \"2\" <Enter> \"10\" <BS> <BS>", "1", "2", "",
                "0", "20"}),
    kv::testing::CaseName());

// Inputs that give no number a coil could have: the error instead of a wrong or stale number.
INSTANTIATE_TEST_SUITE_P(
    Errors, IokCases,
    ::testing::Values(
        // Below 1/7200 µH the design has no turn.
        IokCase{"DesignWithoutATurn", "\"1\" <Tab> <Tab> <Tab> <BS> \"0.0001\" <Enter>", "", "", "", "0.0001",
                "", "Ошибка!", "Division by zero"},
        // The diameter in tenths of a millimetre leaves the 16-bit range.
        IokCase{"DesignTooLarge", "<Tab> <Tab> <Tab> \"1e12\" <Enter>", "", "", "", "1e12", "", "Ошибка!",
                "Overflow"},
        IokCase{"LengthMinusShapeTimesDiameter",
                "<Tab> \"-.4399999976158142\" <Tab> \"10\" <S-Tab> <S-Tab> \"1\" <Enter>", "1",
                "-.4399999976158142", "10", "", "-.44", "Ошибка!", "Division by zero"},
        IokCase{"InductanceBeyondFourDecimals", "<Tab> \"1\" <Tab> \"1e10\" <S-Tab> <S-Tab> \"1\" <Enter>",
                "1", "1", "1e10", "", "0", "Ошибка!", "Overflow"},
        IokCase{"InductanceBeyondSinglePrecision", "<Tab> \"1\" <Tab> \"1e20\" <S-Tab> <S-Tab> \"9\" <Enter>",
                "9", "1", "1e20", "", "0", "Ошибка!", "Overflow"},
        IokCase{"WireDiameterBeyondFourDecimals", "\"1e15\" <Enter> \"1e15\" <Enter> \"1\" <Enter>", "1e15",
                "1e15", "1", "6944444121088", "", "Ошибка!", "Overflow"},
        IokCase{"FieldBeyondTheNumberRange", "<Tab> \"2\" <Tab> \"1e400\" <Enter>", "", "2", "1e400", "", "",
                "Ошибка!", "Overflow"},
        IokCase{"WantedInductanceBeyondTheNumberRange",
                "\"1\" <Tab> <Tab> <Tab> \"e400\" <Home> \"1\" <Enter>", "", "", "", "10e400", "", "Ошибка!",
                "Overflow"}),
    kv::testing::CaseName());

TEST(Iok, EnterMovesToTheNextFieldAndWrapsToTheFirst) {
  Played run = Play(std::string(kOpen) + "<Enter> <State> <Enter> <Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 1);
  EXPECT_EQ(run.states[1]["focus"]["index"], 3);
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Iok, HelpOnF1AndOnTheFreeAreaThenTheCalculationRuns) {
  // F1 in the inductance field: the help box, then the design for the field's text.
  Played run =
      Play(std::string(kOpen) + "<Tab> <Tab> <Tab> \"1\" <BS> <F1> <State> <Enter> \"1\" <Click 12 50>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помошь");
    EXPECT_EQ(m["type"], 0);
  }
  std::string text = run.Messages()[0]["text"];
  EXPECT_EQ(text.rfind("   В этой программе возможны как прямые, так и обратные\r", 0), 0u);
  EXPECT_NE(text.find("\rзаданную индуктивность."), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 6);
  EXPECT_EQ(run.Text(kForm, "Text1", 2), " 19");
}

TEST(Iok, EscClosesAndReopeningShowsEmptyFields) {
  Played run = Play(std::string(kOpen) + "<Tab> <Tab> <Tab> \"1\" <Esc> <State> " + kOpen);
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
  EXPECT_EQ(run.Text(kForm, "Label1", 0), "");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Iok, ExitButtonClosesOnEnterAndOnClick) {
  Played by_enter = Play(std::string(kOpen) + "<S-Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button: window top 2, border, table row 12 to 14; left 19, border, column 12.
  Played by_click = Play(std::string(kOpen) + "<Click 16 38>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
}

TEST(Iok, ResultLabelIsWhiteOnBlue) {
  Played run = Play(std::string(kOpen));
  EXPECT_EQ(run.Back(kForm, "Label1", 0), 1);
  EXPECT_EQ(run.Control(kForm, "Label1", 0)["fore"], 15);
  EXPECT_EQ(run.Back(kForm, "Text1", 3), 3);
}

}  // namespace
}  // namespace kv::testing
