// The transformer design's own arithmetic and texts: standard plates, 16-bit and single conversions,
// numbers fitted to their fields, the winding lines and the printed report.
#include "components/rmst_design.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "base/utf8.h"
#include "support/extended_literal.h"
#include "toolkit/keys.h"

namespace kv::rmst {
namespace {

// The tests climb from small helpers to the whole design: plate choice and checked conversions,
// then texts fitted to fields, then winding lines and the report, and last Results. Results takes
// its secondary windings as ready lines, which Winding builds with FitTyped and WindingLine, and
// Column reads numbers back out of such lines. A shifted column would therefore change the
// calculation as well as the look of the report. Calculations that leave their range are expected
// to throw RunError, while a typed text that does not fit gives an empty optional. Each test
// builds its own input, so their order does not matter.
TEST(RmstPlates, NextStandardWidthAtOrAbove) {
  const struct {
    int a;
    int plate_a, b;
    float h;
    // Raw value in ten-thousandths: 38000 for the 22 mm plate is the 3.8 that the report and the
    // mains example use as density.
    int64_t j_raw;
  } cases[] = {
      {-3, 2, 2, 5.0f, 50000},     {0, 2, 2, 5.0f, 50000},     {2, 2, 2, 5.0f, 50000},
      {7, 8, 8, 20.0f, 47000},     {13, 14, 9, 25.0f, 44000},  {19, 19, 12, 33.5f, 41000},
      {21, 22, 11, 33.0f, 38000},  {23, 25, 25, 62.5f, 37000}, {29, 32, 32, 80.0f, 32000},
      {40, 40, 40, 100.0f, 28000}, {41, 41, 0, 0.0f, 25000},   {32767, 32767, 0, 0.0f, 25000},
  };
  // Widths below the smallest plate, zero and negatives included, get the 2 mm plate. Past the
  // largest, 40, there is no plate to give: 41 comes back as its own width with b and h at 0 and a
  // density of 2.5, so callers can tell this case by the zeros.
  for (const auto& c : cases) {
    const Plate p = StandardPlate(static_cast<int16_t>(c.a));
    EXPECT_EQ(p.a, c.plate_a) << c.a;
    EXPECT_EQ(p.b, c.b) << c.a;
    EXPECT_EQ(p.h, c.h) << c.a;
    EXPECT_EQ(p.j.raw(), c.j_raw) << c.a;
  }
}

TEST(RmstConversions, SixteenBitsToNearestEven) {
  const struct {
    Extended x;
    int expected;
  } cases[] = {{2.5_ext, 2},  {3.5_ext, 4},         {-2.5_ext, -2},        {19.68_ext, 20},
               {0.49_ext, 0}, {32767.4_ext, 32767}, {-32768.4_ext, -32768}};
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
  for (const auto& c : cases) EXPECT_EQ(ToInt16(c.x), c.expected) << static_cast<double>(c.x);
  // The range is judged after rounding: 32767.4 still fits as 32767, but 32767.5 is a tie whose
  // even neighbour is 32768, one too many.
  for (Extended x : {32767.5_ext, -32768.6_ext, 1e30_ext, Extended::Infinity()})
    EXPECT_THROW(ToInt16(x), RunError) << static_cast<double>(x);
  EXPECT_EQ(ToSingle(33.5_ext), 33.5f);
  EXPECT_EQ(ToSingle(Extended(FLT_MAX)), FLT_MAX);
  EXPECT_THROW(ToSingle(1e39_ext), RunError);
  EXPECT_THROW(ToSingle(Extended::NaN()), RunError);
}

TEST(RmstTexts, FirstCharactersKeepTheWholePart) {
  const struct {
    const char* text;
    int width;
    const char* expected;  // nullptr: overflow
  } cases[] = {
      {" .0545", 6, " .0545"},   {" 16.6667", 6, " 16.66"},   {" 3.63", 6, "  3.63"},
      {" 12345.6", 6, " 12345"}, {" 123456.7", 6, "123456"},  {" 1234567", 6, nullptr},
      {" .1353", 5, " .135"},    {" 1.5D+20", 6, nullptr},    {" 0", 6, "     0"},
      {"-12.5", 4, "-12."},      {" 1.5D+20", 8, " 1.5D+20"},
  };
  // Decimals are cut, not rounded: 16.6667 in six columns is " 16.66". The leading blank is given
  // up only when the whole part needs its place, as for 123456.7. A text with an exponent must fit
  // entire, because losing the end of "D+20" would change its size.
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_EQ(FirstOf(c.text, c.width), c.expected) << c.text;
    } else {
      EXPECT_THROW(FirstOf(c.text, c.width), RunError) << c.text;
    }
  }
}

TEST(RmstTexts, RightAlignedNumbersAreNeverCutOnTheLeft) {
  const struct {
    const char* text;
    int width;
    const char* expected;  // nullptr: overflow
  } cases[] = {
      {" 22", 6, "    22"},  {" 123456", 6, "123456"},   {" 1234567", 6, nullptr},    {" 3.8", 4, " 3.8"},
      {" 3.333", 4, "3.33"}, {" 12.3456", 7, "12.3456"}, {" 123.4567", 7, "123.456"}, {" 33.5", 6, "  33.5"},
  };
  // Unlike FirstOf, the leading blank goes first when room is short, which saves a decimal: "
  // 3.333" in four columns gives "3.33", not " 3.3".
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_EQ(RightOf(c.text, c.width), c.expected) << c.text;
    } else {
      EXPECT_THROW(RightOf(c.text, c.width), RunError) << c.text;
    }
  }
}

TEST(RmstTexts, TypedTextsFitTheirColumnOrNothing) {
  const struct {
    const char* typed;
    int width;
    const char* expected;  // nullptr: does not fit
  } cases[] = {
      {"12", 5, "   12"},     {"", 4, "    "},       {"1.125", 4, nullptr}, {"0.125", 4, ".125"},
      {"  1.5", 4, " 1.5"},   {"12abc", 4, "  12"},  {"12.50", 5, "12.50"}, {"12.500", 5, " 12.5"},
      {"123456", 5, nullptr}, {"1e999", 4, nullptr}, {"В12", 4, " В12"},
  };
  // A text that fits is kept as typed, even "12.50" or one that is no number. A longer one is
  // replaced by its number if that fits: "12.500" becomes " 12.5", and "0.125" loses its zero to
  // fill four columns. Width counts characters, not bytes, so the Cyrillic letter in the last case
  // takes one column.
  for (const auto& c : cases) {
    const std::optional<std::string> fitted = FitTyped(c.typed, c.width);
    if (c.expected) {
      // This must be an ASSERT, since reading an empty optional on the next line would be
      // undefined.
      ASSERT_TRUE(fitted.has_value()) << c.typed;
      EXPECT_EQ(*fitted, c.expected) << c.typed;
    } else {
      EXPECT_FALSE(fitted.has_value()) << c.typed;
    }
  }
}

TEST(RmstTexts, SizeAndPowerTexts) {
  EXPECT_EQ(SizeText(Fixed4::FromDouble(12)), "    12");
  // Cut to six columns, not rounded, or it would read 27.88.
  EXPECT_EQ(PowerText(Fixed4::FromDouble(27.8784)), " 27.87");
  EXPECT_EQ(SizeText(static_cast<int16_t>(20)), "    20");
  // The longest 16-bit number fills the six columns exactly.
  EXPECT_EQ(SizeText(static_cast<int16_t>(-32768)), "-32768");
  EXPECT_EQ(BlankText(2.5f), " 2.5");
  EXPECT_EQ(BlankText(-3.0), "-3");
  EXPECT_EQ(BlankText(1e20), " 1D+20");
}

TEST(RmstLines, ColumnsOfAWindingLine) {
  const std::string line = WindingLine(2, "   12", "   1");
  EXPECT_EQ(line, " 2    12 В    1 А " + std::string(14, ' '));
  // Counted after decoding, because the two unit letters take two bytes each in UTF-8.
  EXPECT_EQ(FromUtf8(line).size(), 32u);
  const std::string done = WithResults(line, "   178", "  .5797");
  EXPECT_EQ(done, " 2    12 В    1 А    178   .5797");
  // Every column range the computation reads gives the same values.
  for (auto [from, to] : {std::pair{3, 9}, {4, 9}}) EXPECT_EQ(Column(done, from, to), 12) << from;
  // Columns count from 1 and both ends belong to the range. The amperes stand in 12 to 15, so the
  // range up to 17 takes in the unit letter too, and the number must end before it.
  for (auto [from, to] : {std::pair{11, 16}, {12, 16}, {12, 17}})
    EXPECT_EQ(Column(done, from, to), 1) << from;
  EXPECT_EQ(Column(done, 19, 24), 178);
  EXPECT_EQ(Column(done, 26, 32), .5797);
  // A range past the end of the line reads as 0 and does not fail.
  EXPECT_EQ(Column(done, 40, 45), 0);
  // Two-digit numbers fill both columns; only the last two digits have room.
  EXPECT_EQ(Renumbered(done, 12), "12    12 В    1 А    178   .5797");
  // The number has columns 1 and 2 to itself, so a second digit leaves the voltage range from 3
  // untouched.
  EXPECT_EQ(Column(Renumbered(done, 12), 3, 9), 12);
  EXPECT_EQ(WindingLine(11, "  1.5", " .25").substr(0, 2), "11");
}

TEST(RmstReportLines, ColumnsAndFieldsThatRunPastThem) {
  Report r;
  r.power = Fixed4::FromDouble(12);
  r.density = Fixed4::FromDouble(3.8);
  r.heading = " № Напряж. Ток    Витков Диаметр";
  r.primary_number = "1";
  r.primary_volts = "  220";
  r.primary_amps = " .0545";
  r.primary_turns = "  3266";
  r.primary_diameter = " .135";
  r.windings = {" 2    12 В    1 А    178   .5797"};
  r.induction = "  7000";
  r.tongue = 22;
  r.stack = "    20";
  r.window_width = 11;
  r.window_height = 33.5f;
  r.window_area = "  3.63";
  r.copper_area = " 1.313";
  r.fill = " 36.17";
  const std::vector<std::string> lines = ReportLines(r);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "           Расчет трансформатора");
  EXPECT_EQ(lines[5], " 1   220В .0545А    3266   .135мм");
  EXPECT_EQ(lines[6], " 2    12 В    1 А    178   .5797мм");
  EXPECT_EQ(lines[11], "Высота окна :  33.5 мм");
  EXPECT_EQ(lines[14], "Заполнение окна :  36.17%");
  // A current caption of nine blanks passes column 19: the turns start a line of their own.
  r.primary_amps = "         ";
  const std::vector<std::string> split = ReportLines(r);
  ASSERT_EQ(split.size(), 16u);
  // Number, volts and unit take 9 columns, nine blanks and the next unit bring the line to 19, and
  // the turns should have begun in column 19. The report thus grows from 15 lines to 16.
  EXPECT_EQ(split[5], " 1   220В" + std::string(9, ' ') + "А");
  EXPECT_EQ(split[6], std::string(18, ' ') + "  3266   .135мм");
}

}  // namespace
}  // namespace kv::rmst

namespace kv::rmst {
namespace {

// One secondary winding of `volts` and `amps` as the list holds it.
std::string Winding(int number, const char* volts, const char* amps) {
  // Both optionals are read unchecked, so callers must pass volts that fit five columns and
  // amperes that fit four.
  return WindingLine(number, *FitTyped(volts, 5), *FitTyped(amps, 4));
}

TEST(RmstResults, TwelveVoltsFromTheMains) {
  // 220 V primary, 12 V 1 A secondary, B 7000: the standard plate of 22 mm, S = 433 mm².
  const DesignResults r = Results({.primary_volts = 220,
                                   .induction = 7000,
                                   .power = Fixed4::FromInt(12),
                                   .density = Fixed4::FromDouble(3.8_ext),
                                   .core_area = 433,
                                   .window_width = 11,
                                   .window_height = 33,
                                   .windings = {Winding(2, "12", "1")}});
  EXPECT_EQ(r.primary_current, " .0545");
  EXPECT_EQ(r.window_area, "  3.63");
  EXPECT_EQ(Fixed4Text(r.turns_per_volt), "14.8466");
  // 14.8466 turns per volt times 220 is 3266.25, shown as 3266; times 12 it is 178.16, which gives
  // the secondary's 178.
  EXPECT_EQ(r.primary_turns, "  3266");
  EXPECT_EQ(r.primary_diameter, " .135");
  ASSERT_EQ(r.windings.size(), 1u);
  EXPECT_EQ(Column(r.windings[0], 19, 24), 178);
  EXPECT_EQ(Fixed4Text(r.wire), ".5797");
  EXPECT_EQ(Fixed4Text(r.insulated), ".6353");
  // 178 * .6353² for the secondary, .135² * 3266 for the primary's bare wire as shown.
  EXPECT_EQ(Fixed4Text(r.copper), "131.3648");
  // The copper sum is in mm² and this text in cm², so 131.3648 becomes 1.3136 and is cut to 1.313.
  EXPECT_EQ(r.copper_area, " 1.313");
  EXPECT_EQ(r.fill, " 36.17");  // 1.313 / 3.63, both as shown
}

TEST(RmstResults, PrimaryWireFollowsTheCurrentAsShown) {
  // 200 W at 12 V: 16.6667 A shows as 16.66, and the wire is that of 16.66 A (2.9177 for 16.6667).
  const DesignResults r = Results({.primary_volts = 12,
                                   .induction = 7000,
                                   .power = Fixed4::FromInt(200),
                                   .density = Fixed4::FromDouble(2.5_ext),
                                   .core_area = 1768,
                                   .window_width = 21,
                                   .window_height = 52.5f,
                                   .windings = {Winding(2, "100", "2")}});
  EXPECT_EQ(r.primary_current, " 16.66");
  // This is the check that tells the two currents apart: 2.9171 and 2.9177 would both be cut to "
  // 2.91" in the diameter text.
  EXPECT_EQ(Fixed4Text(r.primary_wire), "2.9171");
  EXPECT_EQ(r.primary_diameter, " 2.91");
}

TEST(RmstResults, WhatIsNotKnownStaysEmpty) {
  const Fixed4 earlier_wire = Fixed4::FromDouble(0.5_ext);
  const struct {
    const char* name;
    double primary_volts, induction;
    Fixed4 density;
    const char *current, *turns, *diameter;
  } cases[] = {
      {"NoPrimaryVoltage", 0, 7000, Fixed4::FromDouble(2.5_ext), kNoCurrent, "", kNoDiameter},
      {"NoInduction", 220, 0, Fixed4::FromDouble(2.5_ext), " .0545", "", " .166"},
      {"NoCurrentDensity", 220, 7000, Fixed4(), " .0545", "  3266", kNoDiameter},
  };
  for (const auto& c : cases) {
    // Each case leaves out one input, and only what depends on it may go blank. Without induction
    // the current and wire are still known but not the turns; without density the turns are known
    // but not the wire.
    const DesignResults r = Results({.primary_volts = c.primary_volts,
                                     .induction = c.induction,
                                     .power = Fixed4::FromInt(12),
                                     .density = c.density,
                                     .core_area = 433,
                                     .window_width = 11,
                                     .window_height = 33,
                                     .primary_wire = earlier_wire,
                                     .windings = {Winding(2, "12", "1")}});
    EXPECT_EQ(r.primary_current, c.current) << c.name;
    EXPECT_EQ(r.primary_turns, c.turns) << c.name;
    EXPECT_EQ(r.primary_diameter, c.diameter) << c.name;
    EXPECT_EQ(r.copper_area, "") << c.name;
    EXPECT_EQ(r.fill, "") << c.name;
    if (c.density == Fixed4()) {
      // With no density there is no new wire to work out, so the value passed in must come back
      // unchanged.
      EXPECT_EQ(r.primary_wire, earlier_wire) << c.name;
    }
  }
}

TEST(RmstResults, TurnsBeyondADoubleAreAnOverflow) {
  // The voltage itself is a valid double. With induction and core area both 1 the turns per volt
  // are so many that the product passes the largest double, about 1.8e308, and must throw instead
  // of becoming infinity.
  EXPECT_THROW(Results({.primary_volts = 1e305,
                        .induction = 1,
                        .power = Fixed4::FromInt(12),
                        .density = Fixed4::FromDouble(2.5_ext),
                        .core_area = 1,
                        .windings = {Winding(2, "12", "1")}}),
               RunError);
}

}  // namespace
}  // namespace kv::rmst
