/*
 * Checks how numbers are read, rounded and written, using tables of inputs with exact expected
 * results. ReadNumber turns a text into a double, and NumberReader must give the same value or the
 * same error when the text arrives in pieces and is cut back. Fixed4 holds a signed 64-bit count
 * of ten-thousandths; its conversions and arithmetic round ties to even, while NumberText,
 * SingleText and RoundedDigits round a half up on the exact decimal expansion. A result that does
 * not fit is expected to end in a RunError, whose code is compared through ErrorCode.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "support/extended_literal.h"
#include "support/run_error.h"

namespace kv {
namespace {

using testing::ErrorCode;

// The ends of the raw count. As values they are 922337203685477.5807 and -922337203685477.5808, so
// the negative side reaches one ten-thousandth further, which several overflow cases below rely
// on.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Builds a value straight from its count of ten-thousandths, so a case can name an exact operand
// without going through FromDouble's rounding: R(25000) is 2.5 and R(1) is .0001.
Fixed4 R(int64_t raw) {
  return Fixed4::FromRaw(raw);
}

// ---- RunError ----

TEST(RunErrorTest, CodesCarryTheirStandardTexts) {
  // Codes 0 and 99 have no text of their own and share the general one, so a lookup must not fail
  // on an unlisted code.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {err::kIllegalFunctionCall, "Illegal function call"},
      {err::kOverflow, "Overflow"},
      {err::kDivisionByZero, "Division by zero"},
      {err::kDeviceTimeout, "Device timeout"},
      {err::kDeviceFault, "Device fault"},
      {err::kOutOfPaper, "Out of paper"},
      {err::kDeviceUnavailable, "Device unavailable"},
      {0, "Application-defined or object-defined error"},
      {99, "Application-defined or object-defined error"},
  };
  for (const auto& c : cases) {
    RunError e(c.code);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_STREQ(e.what(), c.text);
    // The text is reachable both from a thrown error and from the bare code, and the two must
    // agree.
    EXPECT_EQ(RunError::TextOf(c.code), c.text);
  }
}

// ---- ReadNumber ----

TEST(ReadNumberTest, DecimalTexts) {
  // Blanks, tabs and line ends are skipped even inside a number, so "1 2" reads as 12. The first
  // character that cannot continue the number ends it without an error: the comma in "2,5" leaves
  // 2, and the second point in "1e5.5" leaves 1e5. An exponent letter without digits after it
  // counts for nothing, so "1e+" is 1.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},
      {"2,5", 2},
      {"1,5", 1},
      {"1 2", 12},
      {"2e3", 2000},
      {"2E3", 2000},
      {"2d3", 2000},
      {"2D-3", 0.002},
      {"1e+3", 1000},
      {"-.5", -0.5},
      {".5", 0.5},
      {"+7", 7},
      {"007", 7},
      {"0.1", 0.1},
      {"12\xD0\x92", 12},  // a Cyrillic letter ends the number
      {"1e", 1},
      {"1e+", 1},
      {"1.2.3", 1.2},
      {"1e5.5", 100000},
      {"1e2e3", 100},
      {" - 1 . 5 e 1 ", -15},
      {"\t1\r\n2", 12},
      {"5-3", 5},
      {"12abc", 12},
      {"1.7976931348623157e308", DBL_MAX},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      // Correctly rounded: an exact tie goes to even, anything beyond it goes up.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.0000000000000000001", 9007199254740994.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Exact equality is intended: the reading has to be the correctly rounded double, not merely a
    // close one.
    EXPECT_EQ(ReadNumber(c.text), c.value);
  }
}

// Three kinds of text end in zero here: those with no usable digit, such as "--5" or "&O8" (8 is
// not an octal digit), those whose digits are all zero whatever the exponent, and those too small
// for a double, such as "1e-330". A sign before the ampersand also leaves nothing to read, so
// "-&H1F" is 0 and not -31.
TEST(ReadNumberTest, NoDigitsOrZeroGivePositiveZero) {
  for (const char* text : {"",       "   ",      "abc",     ".",       "+",
                           "-",      "--5",      "e5",      ".e5",     "-0",
                           "-0.000", "0e999999", "-1e-400", "-1e-330", "1e-999999999999999999999",
                           "&",      "&H",       "&O",      "-&H1F",   "&HG",
                           "&O8"}) {
    SCOPED_TRACE(text);
    double v = ReadNumber(text);
    EXPECT_EQ(v, 0.0);
    // Needed beside the comparison above, because -0.0 == 0.0 holds and a negative zero would pass
    // it.
    EXPECT_FALSE(std::signbit(v));
  }
}

// The mantissa and the exponent have to be combined before rounding. In the first text the
// mantissa alone is 1e-400, which a double would turn into 0, and in the second it is 1e400, which
// would overflow; both whole numbers are exactly 1.
TEST(ReadNumberTest, LongMantissasAreScaledExactly) {
  EXPECT_EQ(ReadNumber("0." + std::string(399, '0') + "1e400"), 1.0);
  EXPECT_EQ(ReadNumber("1" + std::string(400, '0') + "e-400"), 1.0);
  EXPECT_EQ(ReadNumber(std::string(5000, '0') + "25"), 25.0);
}

// The decimal limit lies halfway between DBL_MAX and 2^1024, about 1.79769313486231581e308, so a
// text ending in ...159e308 is past it while ...157e308 still reads as DBL_MAX. The hexadecimal
// text is 2^64, one more than 64 bits can hold.
TEST(ReadNumberTest, BeyondTheDoubleRangeIsOverflow) {
  for (const char* text : {"1e999", "1.8e308", "-1e309", "1.7976931348623159e308", "1e99999999999999999999",
                           "&H10000000000000000"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorCode([&] { ReadNumber(text); }), err::kOverflow);
  }
}

// An ampersand without a letter means octal, and reading stops at the first character that is not
// a digit of the base: "&18" gives 1, and "&H1F.5" drops the fraction. The two longest texts are
// both 2^64 - 1, the largest whole number accepted; as a double it rounds to 2^64, and so does the
// expected literal.
TEST(ReadNumberTest, AmpersandFormsAreHexadecimalOrOctalWholeNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"&H1F", 31},
      {"&h1f", 31},
      {"& H 1 F", 31},
      {"&H1F.5", 31},
      {"&HFFz", 255},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
      {"&1777777777777777777777", 18446744073709551615.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadNumber(c.text), c.value);
  }
}

// ---- Fixed4 ----

// ReadNumber's result, or the error code it throws.
std::string Reading(const std::function<double()>& read) {
  try {
    const double x = read();
    char text[64];
    // The %a form writes the double exactly, so equal texts mean equal values, and unlike == it
    // also tells -0 from 0. Turning errors into text as well lets one comparison cover both
    // outcomes.
    std::snprintf(text, sizeof text, "%a", x);
    return text;
  } catch (const RunError& e) {
    return "error " + std::to_string(e.code());
  }
}

// A window writes a field's number in its own form after each key; over a number still being typed
// that would turn the next keys into another number.
TEST(RewriteCutsShortTest, UnfinishedNumbersAndRewritesThatChangeTheNextDigit) {
  // To follow a row, add one more digit to both texts. With 5, "1e-3" becomes 1e-35 but the
  // rewritten ".001" becomes .0015, so the rewrite cuts the number short. "007" and "7" become
  // 0075 and 75, which are equal, so that rewrite does no harm.
  const struct {
    const char* typed;
    const char* shown;
    bool cut;
  } cases[] = {
      // Unfinished: the point, the exponent letter or its sign, zeros after the point, a lone sign or
      // zeros alone.
      {"0.", "0", true},
      {"0.0", "0", true},
      {"10.0", "10", true},
      {"1.00", "1", true},
      {"1.50", "1.5", true},
      {".", "0", true},
      {"-", "0", true},
      {"+", "0", true},
      {"0", "", true},
      {"-0", "0", true},
      {"00", "0", true},
      {"1e", "1", true},
      {"1E-", "1", true},
      {"1.5d+", "1.5", true},
      {"&H", "0", true},
      {" 1 . ", "1", true},
      // Finished, but a digit more would read as another number than after the rewrite.
      {"1e-3", ".001", true},
      {"1.5E+2", "150", true},
      {"1.23456", "1.2346", true},
      {"0.00005", "0", true},
      {"&H1F", "31", true},
      {"-0.5", "", true},
      // Rewrites that the next digit reads alike: leading zeros, a sign dropped for the absolute
      // value, blanks.
      {"007", "7", false},
      {"0.5", ".5", false},
      {"-5", "5", false},
      {"-0.5", ".5", false},
      {"+5", "5", false},
      {"1 2", "12", false},
      {"5", "5", false},
      {"", "0", false},
      // Not only a number: the window's rule drops the rest at once.
      {"12a", "12", false},
      {"75E5x", "7500000", false},
      {"1,5", "1", false},
      {"-&H1", "0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RewriteCutsShort(c.typed, c.shown), c.cut) << c.typed << " -> " << c.shown;
}

TEST(NumberReaderTest, ReadsAPieceAtATimeWhatReadNumberReadsWhole) {
  // Random texts of the characters that matter to a number, long ones too (a double's rounding decided
  // by digits far out), each given in random pieces.
  std::mt19937 random(7);
  // The extra zeros and nines make long runs of them likely, which is where carries and roundings
  // travel far. The generator has a fixed seed and is used only through the remainder operator, so
  // the same texts come up on every run and a failure can be repeated.
  const std::string alphabet = "0123456789000009999.+-EeDdHhOo& x";
  // Hand-picked texts that random ones would rarely hit: the empty text, numbers beyond either end
  // of the range, the largest 64-bit whole number and the one with a digit too many, and mantissas
  // of hundreds of digits brought back to about 1 by their exponents.
  std::vector<std::string> texts = {"",
                                    "5",
                                    "-0",
                                    "1.5e3",
                                    "&H7FFF",
                                    "&o17",
                                    "&",
                                    "-&H10",
                                    " 1 2 . 5 ",
                                    ".e5",
                                    "1e400",
                                    "1e-400",
                                    "&HFFFFFFFFFFFFFFFF",
                                    "&1777777777777777777777",
                                    "&HFFFFFFFFFFFFFFFFF",
                                    "1" + std::string(900, '0') + "1e-900",
                                    "2.5" + std::string(1000, '0') + "1",
                                    std::string(2000, '9') + "e-2000"};
  // The midpoint between 1 and the next double goes to the even one, but up when a digit far beyond
  // the deciding ones is not 0.
  const std::string midpoint = "1.00000000000000011102230246251565404236316680908203125";
  // This text is exactly 1 + 2^-53. The two additions must stay in this order and ahead of the
  // random texts, since the check below takes the longer one with texts.back().
  texts.push_back(midpoint);
  texts.push_back(midpoint + std::string(900, '0') + "1");
  EXPECT_EQ(ReadNumber(midpoint), 1.0);
  EXPECT_GT(ReadNumber(texts.back()), 1.0);
  // Every tenth text has 1500 characters and the others 0 to 29. Every third one is digits after
  // its first character, since a fully random text usually ends its number early; the first
  // character still comes from the whole alphabet, so it may be a sign, a point or an ampersand.
  for (int i = 0; i < 3000; ++i) {
    std::string t;
    const int length = i % 10 == 0 ? 1500 : static_cast<int>(random() % 30);
    const bool digits_only = i % 3 == 0;
    for (int j = 0; j < length; ++j)
      t.push_back(digits_only && j > 0 ? static_cast<char>('0' + random() % 10)
                                       : alphabet[random() % alphabet.size()]);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    NumberReader reader;
    for (size_t at = 0; at < t.size();) {
      // Pieces of 1 to 40 characters, so a split can fall inside an exponent, after a sign or
      // between "&" and "H". The last piece may ask for more than is left: substr shortens it, and
      // the loop ends once the position passes the size.
      const size_t piece = 1 + random() % 40;
      reader.Add(std::string_view(t).substr(at, piece));
      at += piece;
    }
    // Value may end in an error here, for example on "1e400", and the same reader is then cut and
    // used again. Asking for the value must therefore leave its state usable, even after an
    // overflow.
    EXPECT_EQ(Reading([&] { return reader.Value(); }), Reading([&] { return ReadNumber(t); })) << t;
    // Cut at its end, a piece at a time and now and then far back (Backspace held down, then the text
    // emptied), and typed on: the reader reads what is left as ReadNumber does.
    std::string left = t;
    // The first three rounds drop 1 to 300 characters from the end and the fourth drops everything
    // that remains. The loop stops as soon as a round starts with nothing left, so short texts
    // usually get fewer rounds.
    for (int cut = 0; cut < 4 && !left.empty(); ++cut) {
      // The smaller of the two sizes is subtracted because the subtraction is unsigned: taking 300
      // from a text of 20 characters would wrap to a huge length.
      const size_t keep = cut == 3 ? 0 : left.size() - std::min(left.size(), size_t{1} + random() % 300);
      left.resize(keep);
      reader.CutTo(left);
      // An assertion that stops the test, because later rounds would continue from a reader
      // already in the wrong state.
      ASSERT_EQ(Reading([&] { return reader.Value(); }), Reading([&] { return ReadNumber(left); }))
          << t << " cut to " << keep;
      // After the second and fourth rounds a 7 is typed on. The text and the reader must receive
      // the same characters, or the next comparison would be between different texts.
      const std::string more = cut % 2 ? "7" : "";
      left += more;
      reader.Add(more);
    }
  }
}

TEST(Fixed4Test, FromDoubleRoundsToNearestTiesToEven) {
  const struct {
    Extended x;
    int64_t raw;
  } cases[] = {
      {0, 0},
      {-0.0_ext, 0},
      {2.5_ext, 25000},
      {-0.25_ext, -2500},
      {1.0_ext / 3, 3333},
      {2.0_ext / 3, 6667},
      {-2.0_ext / 3, -6667},
      {0.00004_ext, 0},
      {-0.00004_ext, 0},
      // Long double texts whose product by 10000 is exactly a half: ties go to the even neighbour.
      {0.00005_ext, 0},
      {0.00015_ext, 2},
      {0.00025_ext, 2},
      {-0.00005_ext, 0},
      {-0.00015_ext, -2},
      {-0.00025_ext, -2},
      // The doubles nearest these texts lie off the half, and the extended product keeps that.
      {0.00005, 1},  // 5.0000000000000002e-05
      {0.00015, 1},  // 1.4999999999999999e-04
      {0.00025, 3},  // 2.5000000000000001e-04
      {922337203685477.0_ext, 9223372036854770000},
      {922337203685477.5_ext, 9223372036854775000},
      {-922337203685477.5_ext, -9223372036854775000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(Fixed4::FromDouble(c.x).raw(), c.raw);
  }
}

// The first value is 9223372036854776250 counts against a largest count of 9223372036854775807, so
// it is only just outside. NaN is reported as overflow too and must not reach the conversion to an
// integer.
TEST(Fixed4Test, FromDoubleOutsideTheRangeIsOverflow) {
  for (Extended x :
       {922337203685477.625_ext, -922337203685477.625_ext, 922337203685478.0_ext, 1e15_ext, -1e300_ext,
        Extended(0x1p63) / 10000,  // 2^63 ten-thousandths: one beyond the largest
        ExtendedMax(), Extended::Infinity(), -Extended::Infinity(), Extended::NaN()}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_EQ(ErrorCode([&] { Fixed4::FromDouble(x); }), err::kOverflow);
  }
}

TEST(Fixed4Test, FromIntAndBackToFloatingPoint) {
  EXPECT_EQ(Fixed4::FromInt(5).raw(), 50000);
  EXPECT_EQ(Fixed4::FromInt(-922337203685477).raw(), -9223372036854770000);
  EXPECT_EQ(Fixed4::FromInt(922337203685477).raw(), 9223372036854770000);
  // One more whole unit would need 9223372036854780000 counts, which is past the largest, so
  // 922337203685477 is the last whole number that fits, and likewise on the negative side.
  EXPECT_EQ(ErrorCode([] { Fixed4::FromInt(922337203685478); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { Fixed4::FromInt(-922337203685478); }), err::kOverflow);
  EXPECT_EQ(R(25000).ToDouble(), 2.5);
  EXPECT_EQ(R(-1).ToExtended(), -0.0001_ext);
  EXPECT_EQ(R(kMin).ToExtended(), -922337203685477.5808_ext);
}

TEST(Fixed4Test, ComparesScaledIntegers) {
  EXPECT_LT(Fixed4::FromInt(1), R(10001));
  EXPECT_GT(R(1), Fixed4{});
  EXPECT_LT(R(-1), Fixed4{});
  // 1.00001 is 10000.1 counts and is rounded to 10000 when converted, so the two are equal;
  // comparison sees only the stored counts.
  EXPECT_EQ(Fixed4::FromDouble(1.00001_ext), Fixed4::FromInt(1));
  EXPECT_NE(R(kMin), R(kMax));
}

TEST(Fixed4Test, AdditionAndSubtractionAreExactAndCheckOverflow) {
  EXPECT_EQ((R(1) + R(2)).raw(), 3);
  EXPECT_EQ((R(kMax) + R(kMin)).raw(), -1);
  EXPECT_EQ((R(kMin) + R(kMax)).raw(), -1);
  EXPECT_EQ((R(kMax) - R(kMax)).raw(), 0);
  // Lands exactly on the lowest count, which must be accepted: the overflow check may not refuse
  // the end of the range itself.
  EXPECT_EQ((R(-1) - R(kMax)).raw(), kMin);
  EXPECT_EQ((-R(kMax)).raw(), -kMax);
  EXPECT_EQ((-R(-5)).raw(), 5);
  EXPECT_EQ(ErrorCode([] { R(kMax) + R(1); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMin) + R(-1); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMin) - R(1); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMax) - R(-1); }), err::kOverflow);
  // The lowest count has no positive counterpart: its negation would be 2^63, one above kMax.
  // Subtracting it from 0 and negating it must both be caught.
  EXPECT_EQ(ErrorCode([] { R(0) - R(kMin); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { -R(kMin); }), err::kOverflow);
}

// The raw result is a * b / 10000, rounded once: 250 * 250 = 62500 gives 6.25 and so 6, and 15000
// * 1 gives 1.5 and so 2. With kMax * 10000 the product before the division is far beyond 64 bits
// although the result fits, so the intermediate has to be wider.
TEST(Fixed4Test, ProductRoundsTheExactProductHalfToEven) {
  const struct {
    int64_t a, b, raw;
  } cases[] = {
      {25000, 25000, 62500},  // 2.5 * 2.5 = 6.25
      {3333, 30000, 9999},
      {250, 250, 6},  // .025 squared: .000625 becomes .0006
      {71, 71, 1},    // .5041 ten-thousandths
      {70, 70, 0},    // .49 ten-thousandths
      {5000, 1, 0},   // exact halves of a ten-thousandth
      {15000, 1, 2},
      {25000, 1, 2},
      {35000, 1, 4},
      {5001, 1, 1},
      {4999, 1, 0},
      {-5000, 1, 0},
      {-15000, 1, -2},
      {1, -25000, -2},
      {-5001, -1, 1},
      {kMax, 10000, kMax},
      {kMin, 10000, kMin},
      {kMax, 5000, 4611686018427387904},  // (2^63 - 1) / 2, a half, to even
      {kMax, -5000, -4611686018427387904},
      {300000000000, 300000000000, 9000000000000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " * " + std::to_string(c.b));
    EXPECT_EQ((R(c.a) * R(c.b)).raw(), c.raw);
    // Swapping the factors must not change the rounding or the overflow decision.
    EXPECT_EQ((R(c.b) * R(c.a)).raw(), c.raw);
  }
}

// Just outside the range as well as far outside: kMin times -1 would be 2^63 counts, one too many,
// and kMax times 1.0001 is only slightly too large.
TEST(Fixed4Test, ProductOutsideTheRangeIsOverflow) {
  EXPECT_EQ(ErrorCode([] { Fixed4::FromInt(100000000) * Fixed4::FromInt(10000000); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMin) * R(-10000); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMax) * R(kMax); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMax) * R(10001); }), err::kOverflow);
}

// The raw result is a * 10000 / b, rounded once: 3 * 10000 / 20000 = 1.5 gives 2, and 5 * 10000 /
// 20000 = 2.5 also gives 2. As with products, kMin * 10000 needs more than 64 bits before the
// division.
TEST(Fixed4Test, QuotientRoundsHalfToEven) {
  const struct {
    int64_t a, b, raw;
  } cases[] = {
      {10000, 30000, 3333},                                                  // 1/3
      {20000, 30000, 6667},                                                  // 2/3
      {-20000, 30000, -6667}, {20000, -30000, -6667}, {10000, 80000, 1250},  // 1/8
      {1, 20000, 0},                                                         // .0001 / 2: a half
      {3, 20000, 2},          {5, 20000, 2},          {-3, 20000, -2},
      {kMin, 10000, kMin},    {kMax, -10000, -kMax},  {0, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    EXPECT_EQ((R(c.a) / R(c.b)).raw(), c.raw);
  }
}

TEST(Fixed4Test, QuotientErrors) {
  EXPECT_EQ(ErrorCode([] { R(10000) / R(0); }), err::kDivisionByZero);
  EXPECT_EQ(ErrorCode([] { R(-1) / R(0); }), err::kDivisionByZero);
  // Zero divided by zero has a different code from any other division by zero, so the dividend
  // must be looked at before the error is chosen.
  EXPECT_EQ(ErrorCode([] { R(0) / R(0); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMax) / R(1); }), err::kOverflow);
  EXPECT_EQ(ErrorCode([] { R(kMin) / R(-10000); }), err::kOverflow);
}

// ---- Texts ----

TEST(Fixed4TextTest, ScaledValues) {
  // No zero is written before the point and none is kept at the end, so 5000 counts give ".5", but
  // zero itself is "0". The kMin row matters because its magnitude does not fit in int64_t, so its
  // digits cannot be had by simply negating the count.
  const struct {
    int64_t raw;
    const char* text;
  } cases[] = {
      {0, "0"},
      {25000, "2.5"},
      {5000, ".5"},
      {3333, ".3333"},
      {6667, ".6667"},
      {12340000, "1234"},
      {-2500, "-.25"},
      {1, ".0001"},
      {-1, "-.0001"},
      {10000, "1"},
      {100000, "10"},
      {10001, "1.0001"},
      {12345678, "1234.5678"},
      {-12345678, "-1234.5678"},
      {999999999999990000, "99999999999999"},
      {kMax, "922337203685477.5807"},
      {kMin, "-922337203685477.5808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(Fixed4Text(R(c.raw)), c.text);
  }
}

// Rounding to four decimals comes before the sign is written, so -0.00004 gives "0" and not "-0".
// The plain double 0.00005 lies slightly above the half and gives ".0001".
TEST(Fixed4TextTest, FloatingPointValuesAreRoundedFirst) {
  const struct {
    Extended x;
    const char* text;
  } cases[] = {
      {2.5_ext, "2.5"},   {0.5_ext, ".5"},     {1.0_ext / 3, ".3333"}, {2.0_ext / 3, ".6667"},
      {1234, "1234"},     {-0.25_ext, "-.25"}, {0.00004_ext, "0"},     {-0.00004_ext, "0"},
      {0, "0"},           {-0.0_ext, "0"},     {0.40984_ext, ".4098"}, {53.13010235415598_ext, "53.1301"},
      {0.00005, ".0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(Fixed4Text(c.x), c.text);
  }
  EXPECT_EQ(ErrorCode([] { Fixed4Text(1e15_ext); }), err::kOverflow);
}

// The value is first rounded to 15 significant digits. It is written plainly if that takes at most
// 15 digits before the point or 15 places after it, otherwise with D and an exponent of at least
// two digits. So 1.2e-14 needs 15 places and stays plain, while 1.23e-14 needs 16 and becomes
// "1.23D-14".
TEST(NumberTextTest, FifteenDigitsPlainOrWithExponent) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {2.5, "2.5"},
      {0.5, ".5"},
      {-0.5, "-.5"},
      {0.1, ".1"},
      {0.001, ".001"},
      {100, "100"},
      {-123.456, "-123.456"},
      {1.0 / 3, ".333333333333333"},
      {2.0 / 3, ".666666666666667"},
      {0.1 + 0.2, ".3"},
      {1e20, "1D+20"},
      {-1e20, "-1D+20"},
      {1.5e-16, "1.5D-16"},
      {2.5e300, "2.5D+300"},
      {1e100, "1D+100"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1D+15"},
      {1234567890123456.0, "1.23456789012346D+15"},
      {999999999999999.5, "1D+15"},  // rounding carries into a sixteenth integer digit
      {1e-15, ".000000000000001"},
      {1.2e-14, ".000000000000012"},
      {1.5e-15, "1.5D-15"},
      {1.23e-14, "1.23D-14"},
      {1e-16, "1D-16"},
      {0.0000123, ".0000123"},
      {0.0001234567890123456, "1.23456789012346D-04"},
      {123456.789, "123456.789"},
      {DBL_MAX, "1.79769313486232D+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247D-324"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.x), c.text);
  }
}

TEST(NumberTextTest, RoundsHalfUpOnTheExactDecimalExpansion) {
  // Exact sixteenth digits of 5 round up, whatever the parity.
  EXPECT_EQ(NumberText(1000000000000005.0), "1.00000000000001D+15");
  // Tells half up from half to even: the kept digits end in 2 and the next is exactly 5, so half
  // to even would leave 2 where 3 is expected.
  EXPECT_EQ(NumberText(1000000000000025.0), "1.00000000000003D+15");
  // The half is rounded on the magnitude, so a negative number moves away from zero just as its
  // positive twin does.
  EXPECT_EQ(NumberText(-1000000000000005.0), "-1.00000000000001D+15");
  // Exactly 5.099661697442884999986...: the sixteenth digit is 4, so it rounds down even though the
  // nearest seventeen-digit text ends in 5.
  EXPECT_EQ(NumberText(5.099661697442885), "5.09966169744288");
}

TEST(NumberTextTest, InfinityAndNaNAreOverflow) {
  for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ErrorCode([&] { NumberText(x); }), err::kOverflow);
  }
  EXPECT_EQ(ErrorCode([] { SingleText(std::numeric_limits<float>::infinity()); }), err::kOverflow);
}

// The same rule as for doubles with 7 in place of 15, and E for the exponent letter: 1e-7 takes
// seven places and stays plain, while 1.5e-7 would take eight and gets an exponent.
TEST(SingleTextTest, SevenDigitsAndE) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {0.4f, ".4"},
      {0.1f, ".1"},
      {-2.5f, "-2.5"},
      {1e10f, "1E+10"},
      {1.0f / 3, ".3333333"},
      {2.0f / 3, ".6666667"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {10000005.0f, "1.000001E+07"},  // an exact half rounds up
      {1e-7f, ".0000001"},
      {1.5e-7f, "1.5E-07"},
      {FLT_MAX, "3.402823E+38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SingleText(c.x), c.text);
  }
}

// The blank stands where a minus would, so positive and negative texts keep their digits in the
// same column.
TEST(WithLeadingBlankTest, OnlyTextsNotStartingWithMinus) {
  EXPECT_EQ(WithLeadingBlank("2.5"), " 2.5");
  EXPECT_EQ(WithLeadingBlank(".4016"), " .4016");
  EXPECT_EQ(WithLeadingBlank("0"), " 0");
  EXPECT_EQ(WithLeadingBlank("-.25"), "-.25");
  EXPECT_EQ(WithLeadingBlank(NumberText(-1e20)), "-1D+20");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(StoredConversionsTest, SingleRoundsToNearestUntilInfinity) {
  // FLT_MAX is 2^128 - 2^104, and the midpoint to 2^128 is 2^128 - 2^103. Adding 2^102 stays below
  // that midpoint and rounds back to FLT_MAX.
  const Extended max = FLT_MAX;
  EXPECT_EQ(ToSingle(33.5_ext), 33.5f);
  EXPECT_EQ(ToSingle(-max), -FLT_MAX);
  // Above the largest float but below the midpoint to the next power of two it still rounds down.
  EXPECT_EQ(ToSingle(max + 0x1p102_ext), FLT_MAX);
  // The midpoint itself already counts as overflow, since the tie would go to 2^128, which a float
  // cannot hold.
  for (Extended x : {0x1p128_ext - 0x1p103_ext, -(0x1p128_ext - 0x1p103_ext), 1e39_ext, Extended::NaN()})
    EXPECT_EQ(ErrorCode([x] { ToSingle(x); }), err::kOverflow) << static_cast<double>(x);
}

// The digits come back without trailing zeros and the exponent is that of the first digit. For
// -9.996 to three digits, 9.99 followed by 6 carries to 10.0, which leaves "1" with exponent 1.
TEST(RoundedDigitsTest, HalfUpOnTheExactExpansion) {
  const struct {
    double x;
    int digits;
    const char* sig;
    int exponent;
    const char* exponent_text;
  } cases[] = {
      {0.012345, 3, "123", -2, "1.23D-02"},
      {-9.996, 3, "1", 1, "-1D+01"},    // the carry runs through every digit
      {0.125, 2, "13", -1, "1.3D-01"},  // 0.125 is exact: half goes up
      {0.15, 1, "1", -1, "1D-01"},      // 0.15 is 0.1499999... as a double
      {123456789.0, 15, "123456789", 8, "1.23456789D+08"},
      {1e-300, 2, "1", -300, "1D-300"},
  };
  for (const auto& c : cases) {
    const Significand s = RoundedDigits(c.x, c.digits);
    EXPECT_EQ(s.digits, c.sig) << c.x;
    EXPECT_EQ(s.exponent, c.exponent) << c.x;
    // The significand carries no sign, so the caller passes it separately.
    EXPECT_EQ(ExponentText(c.x < 0, s, 'D'), c.exponent_text) << c.x;
  }
}

TEST(StoredConversionsTest, DoubleRoundsToNearestUntilInfinity) {
  // DBL_MAX is 2^1024 - 2^971 and the midpoint to 2^1024 is 2^1024 - 2^970. Adding 2^969 stays
  // below it, while the midpoint itself, first in the list below, is an overflow.
  const Extended max = DBL_MAX;
  EXPECT_EQ(ToDouble(0.1_ext), 0.1);
  EXPECT_EQ(ToDouble(max + 0x1p969_ext), DBL_MAX);  // below the midpoint to 2^1024
  for (Extended x : {0x1p1024_ext - 0x1p970_ext, -1e309_ext, Extended::Infinity(), Extended::NaN()})
    EXPECT_EQ(ErrorCode([x] { ToDouble(x); }), err::kOverflow) << static_cast<double>(x);
}

// Rounding comes before the range check: -32768.4 becomes -32768 and fits, while 32767.5 is a tie
// that goes to the even 32768, one beyond the largest 16-bit value.
TEST(StoredConversionsTest, SixteenBitsToNearestEven) {
  EXPECT_EQ(ToInt16(2.5_ext), 2);
  EXPECT_EQ(ToInt16(-32768.4_ext), -32768);
  for (Extended x : {32767.5_ext, Extended::Infinity()})
    EXPECT_EQ(ErrorCode([x] { ToInt16(x); }), err::kOverflow) << static_cast<double>(x);
}

}  // namespace
}  // namespace kv
