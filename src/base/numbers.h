// Numbers as the windows read and show them: ReadNumber, the four-decimal Fixed4 type and the two result
// texts, and the run-time errors the windows raise or trap.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/extended.h"

namespace kv {

// Run-time error codes and their standard texts.
namespace err {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kDeviceUnavailable = 68;
}  // namespace err

// The one error type of the program: a code and its standard text.
class RunError : public std::runtime_error {
 public:
  explicit RunError(int code);
  int code() const { return code_; }
  static std::string TextOf(int code);

 private:
  int code_;
};

// The double a field's text denotes (blanks ignored, optional sign, digits, point, E or D exponent;
// "&H"/"&O"/"&" prefixed whole numbers in hexadecimal or octal). No digits give 0.
// A zero result is always +0. Values too small for a double read as 0; values too large throw
// RunError(kOverflow). The ampersand forms are unsigned whole numbers 0 to 2^64 - 1 (larger: kOverflow);
// a sign before the ampersand reads as 0.
double ReadNumber(std::string_view text);

// Whether writing `shown` over `typed`, a number the user is typing into a field, would cut it short:
// `typed` (blanks aside) is nothing but the start of a number, and either it is still unfinished (it
// ends in the point, in the exponent letter or its sign, or in zeros after the point; or it is a lone
// sign, or zeros alone) or a digit typed next would make of `shown` another number than of `typed`
// (the sign aside: a window may keep the absolute value).
bool RewriteCutsShort(std::string_view typed, std::string_view shown);

// ReadNumber of a text given a piece at a time: a text that only grows at its end (typed or pasted into
// a field) costs what is added, however long it is. Value() is ReadNumber of all the pieces so far.
class NumberReader {
 public:
  void Add(std::string_view more);
  // Reads as if only `text` had been given: the start of what was given, cut at its end (Backspace at
  // the end of a field). Costs what was cut and a little more, not the whole text; returns the bytes it
  // read again.
  size_t CutTo(std::string_view text);
  double Value() const;

 private:
  enum class Phase { kStart, kAmpersand, kBased, kWhole, kFraction, kExponentSign, kExponent, kDone };
  // Everything read so far but the significant digits themselves.
  struct Counts {
    Phase phase = Phase::kStart;
    bool negative = false;
    // The digits of the whole part and the fraction, counted; the significant ones are kept from the
    // first one that is not 0, up to as many as decide a double's rounding, and whether one beyond
    // those is not 0.
    int64_t digit_count = 0, whole_digits = 0, first_significant = -1, last_significant = -1;
    size_t kept = 0;  // of kept_
    bool exponent_negative = false;
    int64_t exponent = 0;
    // The ampersand forms.
    bool based_form = false;
    int base = 8;
    uint64_t based = 0;
    bool based_overflow = false;
  };
  // Where a cut can start reading again: every this many bytes given.
  static constexpr size_t kCheckpointBytes = 64;
  struct Checkpoint {
    size_t at;
    Counts counts;
  };
  void Significant(int c);
  Counts s_;
  std::string kept_;
  size_t given_ = 0;                     // bytes given
  size_t stopped_at_ = 0;                // the byte that ended the number, once the phase is kDone
  std::vector<Checkpoint> checkpoints_;  // by `at`, rising
};

// A quantity times 10000 in a signed 64-bit integer: four exact decimals.
class Fixed4 {
 public:
  constexpr Fixed4() = default;
  static constexpr Fixed4 FromRaw(int64_t raw) {
    Fixed4 f;
    f.raw_ = raw;
    return f;
  }
  // x times 10000 rounded to nearest, ties to even; RunError(kOverflow) outside the range.
  static Fixed4 FromDouble(Extended x);
  // A whole number n (n times 10000 exactly); RunError(kOverflow) outside the range.
  static Fixed4 FromInt(int64_t n);
  constexpr int64_t raw() const { return raw_; }
  Extended ToExtended() const { return Extended(raw_) / 10000; }
  double ToDouble() const { return static_cast<double>(ToExtended()); }

  // Exact; RunError(kOverflow) when the result leaves the range.
  friend Fixed4 operator+(Fixed4 a, Fixed4 b);
  friend Fixed4 operator-(Fixed4 a, Fixed4 b);
  Fixed4 operator-() const;
  // The exact 128-bit product of the scaled integers divided by 10000, rounded half to even.
  friend Fixed4 operator*(Fixed4 a, Fixed4 b);
  // a / b rounded to four decimals (half to even); RunError(kDivisionByZero) for b = 0 (kOverflow for 0 / 0,
  // the invalid operation), RunError(kOverflow) when out of range. Calculations that divide in floating
  // point go through ToExtended and FromDouble instead.
  friend Fixed4 operator/(Fixed4 a, Fixed4 b);
  constexpr auto operator<=>(const Fixed4&) const = default;

 private:
  int64_t raw_ = 0;
};

// The two conversions of the formulas that compute with four-decimal values: a value in extended
// precision, and a result rounded to four decimals (RunError(kOverflow) outside the range).
inline Extended ToExtended(Fixed4 x) {
  return x.ToExtended();
}
inline Fixed4 ToFixed4(Extended x) {
  return Fixed4::FromDouble(x);
}
// A four-decimal value as the double nearest it, for the formulas that take it as a double.
inline Extended AsDouble(Fixed4 x) {
  return x.ToDouble();
}

// A value stored in a 16-bit integer: to the nearest, ties to the even one; RunError(kOverflow) outside
// the 16-bit range.
int16_t ToInt16(Extended x);
// A value stored in a double, rounded to nearest; RunError(kOverflow) where it would round to an
// infinity (and for NaN).
double ToDouble(Extended x);
// A value stored in single precision, rounded to nearest; RunError(kOverflow) where it would round to
// an infinity (and for NaN).
float ToSingle(Extended x);

// Result texts. Both give no leading blank (what a field shows); WithLeadingBlank adds it for texts that
// do not start with "-" (report lines keep it).
std::string Fixed4Text(Fixed4 x);
std::string Fixed4Text(Extended x);  // converts through Fixed4::FromDouble (may throw kOverflow)
// 15 significant digits, "D" exponent where plain notation would not do. Infinities and NaN have no text:
// RunError(kOverflow).
std::string NumberText(double x);
// The same for a single-precision value: 7 digits and "E" (also kOverflow for infinities and NaN).
std::string SingleText(float x);
std::string WithLeadingBlank(const std::string& text);

// The significant digits of a finite x other than 0, rounded half up on its exact decimal expansion,
// without trailing zeros, and the decimal exponent of the first: 0.012345 to 3 digits is "123", -2.
struct Significand {
  std::string digits;
  int exponent = 0;
};
Significand RoundedDigits(double x, int digits);
// Those digits in exponent notation: one digit, the point and the others, `letter`, the exponent's sign
// and at least two digits of it ("-1.23D-02").
std::string ExponentText(bool negative, const Significand& s, char letter);

}  // namespace kv
