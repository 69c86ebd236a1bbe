// Shielded coil, typed as a user types it.
#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

const char* kOpen = "<A-Р> \"э\" ";  // Радиоэлементы -> Индуктивность экранированной катушки
const char* kForm = "I_E_K";

struct IekCase {
  const char* name;
  const char* keys;  // after opening; the focus starts in the coil diameter field
  std::string result;
  int screen_diameter_back = 3, screen_length_back = 3;
  const char* error = nullptr;  // the one error message shown, if any
};

void PrintTo(const IekCase& c, std::ostream* os) {
  *os << c.name;
}

class IekCases : public ::testing::TestWithParam<IekCase> {};

TEST_P(IekCases, ShowsTheInductanceInTheScreen) {
  const IekCase& c = GetParam();
  Played run = Play(std::string(kOpen) + c.keys);
  ASSERT_TRUE(run.IsOpen(kForm));
  EXPECT_EQ(run.Text(kForm, "Label1", 12), c.result);
  EXPECT_EQ(run.Back(kForm, "Text1", 3), c.screen_diameter_back);
  EXPECT_EQ(run.Back(kForm, "Text1", 4), c.screen_length_back);
  for (int i : {0, 1, 2}) EXPECT_EQ(run.Back(kForm, "Text1", i), 3);
  if (c.error) {
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
    EXPECT_EQ(run.Messages()[0]["text"], c.error);
  } else {
    EXPECT_TRUE(run.Messages().empty());
  }
  EXPECT_TRUE(run.state["running"].get<bool>());
}

// d, l, L0, D, h in that order, each followed by Enter.
INSTANTIATE_TEST_SUITE_P(
    Keys, IekCases,
    ::testing::Values(
        IekCase{"HalfDiameterHalfLength",
                "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"20\" <Enter> \"40\"", "8.2031"},
        IekCase{"TwoThirds", "\"8\" <Enter> \"10\" <Enter> \"5\" <Enter> \"12\" <Enter> \"15\"", "3.1276"},
        // Near the half of the last decimal the product kept in extended precision decides: 7.65625 and
        // 9.52875 exactly, as computed 7.65625000000000001 and 9.52874999999999999.
        IekCase{"ExtendedProductAboveTheHalf",
                "\"1\" <Enter> \"1\" <Enter> \"9\" <Enter> \"2\" <Enter> \"3\"", "7.6563"},
        IekCase{"ExtendedProductBelowTheHalf",
                "\"1\" <Enter> \"1\" <Enter> \"11\" <Enter> \"2\" <Enter> \"5\"", "9.5287"},
        IekCase{"NoInductanceWithoutScreen",
                "\"10\" <Enter> \"20\" <Enter> \"0\" <Enter> \"20\" <Enter> \"40\"", "0"},
        IekCase{"ScreenAsWideAsTheCoil", "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"10\" <Enter> \"40\"",
                "", 12, 3},
        IekCase{"ScreenAsLongAsTheCoil", "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"20\" <Enter> \"20\"",
                "", 3, 12},
        IekCase{"CorrectedScreenTurnsBackToCyan",
                "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"10\" <Enter> \"40\" <S-Tab> \"0\"", "9.3656"},
        // A size that is not positive changes nothing, neither the result nor the colours.
        IekCase{"NegativeCoilDiameterKeepsTheResult",
                "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"20\" <Enter> \"40\" <Enter> <Home> \"-\"",
                "8.2031"},
        IekCase{"ZeroScreenDiameterKeepsTheColours",
                "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"10\" <Enter> \"40\" <S-Tab> <BS> <BS> \"0\"",
                "", 12, 3},
        IekCase{"NegativeScreenLengthKeepsTheColours",
                "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"20\" <Enter> \"4\" <BS> \"-40\"", "", 3, 12},
        // The 8 columns of the result cut the decimals.
        IekCase{"DecimalsCutToTheColumns",
                "\"1\" <Enter> \"1\" <Enter> \"12345.6789\" <Enter> \"1000\" <Enter> \"1000\"", "12345.67"}),
    kv::testing::CaseName());

// Results that cannot be shown: the error instead of a wrong number.
INSTANTIATE_TEST_SUITE_P(
    Errors, IekCases,
    ::testing::Values(
        // 123456758.0123 has more whole digits than the 8 columns.
        IekCase{"WholePartWiderThanTheColumns",
                "\"1\" <Enter> \"1\" <Enter> <Enter> \"1000\" <Enter> \"1000\" <Enter> <Enter> <Enter> "
                "\"123456789\" <Enter>",
                "", 3, 3, "Overflow"},
        IekCase{"BeyondFourDecimals",
                "\"1\" <Enter> \"1\" <Enter> <Enter> \"1000\" <Enter> \"1000\" <Enter> <Enter> <Enter> "
                "\"1e20\" <Enter>",
                "", 3, 3, "Overflow"},
        IekCase{"FieldBeyondTheNumberRange", "\"1e400\" <Enter>", "", 3, 3, "Overflow"}),
    kv::testing::CaseName());

TEST(Iek, EnterMovesModuloFive) {
  Played run = Play(std::string(kOpen) + "<Enter> <Enter> <Enter> <Enter> <State> <Enter>");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0]["focus"]["index"], 4);
  EXPECT_EQ(run.state["focus"]["control"], "Text1");
  EXPECT_EQ(run.state["focus"]["index"], 0);
}

TEST(Iek, HelpOnF1AndOnTheFreeArea) {
  // The free area: window top 3, border, row 10; left 7, border, column 2.
  Played run = Play(std::string(kOpen) + "<F1> <Enter> <Click 14 10>");
  ASSERT_EQ(run.Messages().size(), 2u);
  for (const auto& m : run.Messages()) {
    EXPECT_EQ(m["title"], "Помощь");
    EXPECT_EQ(m["text"],
              "  Применение немагнитного экрана уменьшает индуктивность\r"
              "катушки.  Введя  параметры  катушки и ее экрана получите\r"
              "величину идуктивности с учетом экрана.");
  }
}

TEST(Iek, EscClosesAndReopeningShowsEmptyFields) {
  Played run =
      Play(std::string(kOpen) +
           "\"10\" <Enter> \"20\" <Enter> \"10\" <Enter> \"20\" <Enter> \"40\" <Esc> <State> " + kOpen);
  EXPECT_EQ(run.states[0]["windows"].size(), 1u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run.Text(kForm, "Text1", i), "");
  EXPECT_EQ(run.Text(kForm, "Label1", 12), "");
}

TEST(Iek, ExitButtonClosesOnEnterAndOnClick) {
  Played by_enter = Play(std::string(kOpen) + "<S-Tab> <Enter>");
  EXPECT_FALSE(by_enter.IsOpen(kForm));
  // The button: window top 3, border, rows 9 to 11; left 7, border, columns 24 to 36.
  Played by_click = Play(std::string(kOpen) + "<Click 14 36>");
  EXPECT_FALSE(by_click.IsOpen(kForm));
}

TEST(Iek, ResultLabelIsWhiteOnBlueInTheScreenFrame) {
  Played run = Play(std::string(kOpen));
  Json label = run.Control(kForm, "Label1", 12);
  EXPECT_EQ(label["back"], 1);
  EXPECT_EQ(label["fore"], 15);
  EXPECT_EQ(label["parent"], "Frame1(1)");
}

}  // namespace
}  // namespace kv::testing
