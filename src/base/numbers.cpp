#include "base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

#include "base/exact_decimal.h"

namespace kv {

namespace {

__extension__ typedef __int128 Int128;

// Raw units in one whole: 1.5 is held as raw 15000.
constexpr int64_t kScale = 10000;

[[noreturn]] void ThrowOverflow() {
  throw RunError(err::kOverflow);
}

// The range check for * and /. Their 128-bit intermediates cannot overflow, since a product of two
// 64-bit values has a magnitude of at most 2^126.
Fixed4 FromWide(Int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) ThrowOverflow();
  return Fixed4::FromRaw(static_cast<int64_t>(v));
}

// n / d rounded to the nearest integer, ties to the even one; d != 0.
Int128 DivideRoundEven(Int128 n, Int128 d) {
  Int128 q = n / d;
  Int128 r = n % d;
  if (r != 0) {
    Int128 twice = 2 * (r < 0 ? -r : r);
    Int128 abs_d = d < 0 ? -d : d;
    // Division truncates toward zero, so rounding moves q away from zero. The direction comes from
    // the operands, as q may be 0 and carry no sign: -7000 / 10000 gives q = 0, twice = 14000,
    // result -1. Ties: 25000 / 10000 stays 2, 35000 / 10000 goes from 3 to 4.
    if (twice > abs_d || (twice == abs_d && q % 2 != 0)) q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  return q;
}

// ---- Reading ----

bool IsIgnored(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks a field's text, stepping over the characters that are ignored anywhere.
class TextCursor {
 public:
  // Holds a view, so the text must outlive the cursor.
  explicit TextCursor(std::string_view text) : text_(text) {}
  // The next significant character, upper-cased (ASCII letters only); -1 at the end.
  int Peek() {
    while (pos_ < text_.size() && IsIgnored(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return -1;
    // Unsigned, so that a byte above 127 comes out positive and cannot be mistaken for the end
    // marker -1.
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    return c;
  }
  // Call after a Peek that found a character: Peek is what moves past ignored characters, and
  // without it this could step over a blank instead.
  void Advance() { ++pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// Gives -1 for whatever is not a digit of the base, the end marker included, which is what stops
// the reading loops: '8' is refused in base 8.
int DigitValue(int c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// After the ampersand: the base its letter names ("H" hexadecimal, "O" or none octal), the letter read.
int ReadBaseLetter(TextCursor& cur) {
  if (cur.Peek() == 'H') {
    cur.Advance();
    return 16;
  }
  if (cur.Peek() == 'O') cur.Advance();
  return 8;
}

// "&H..." hexadecimal, "&O..." or "&..." octal: an unsigned whole number.
double ReadBased(TextCursor& cur) {
  const int base = ReadBaseLetter(cur);
  uint64_t value = 0;
  for (int v; (v = DigitValue(cur.Peek(), base)) >= 0; cur.Advance()) {
    if (value >
        (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(v)) / static_cast<uint64_t>(base))
      ThrowOverflow();
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(v);
  }
  return static_cast<double>(value);
}

// The number of the significant digits `significant` (the first and the last not 0) whose first digit
// has the decimal exponent `lead_exp` (-400 to 400), correctly rounded.
double DecimalValue(bool negative, std::string_view significant, int64_t lead_exp) {
  // Rebuilds the number in one fixed form: digits "1234" with lead_exp 2 become "1.234e2".
  std::string canonical;
  canonical.reserve(significant.size() + 16);
  canonical.push_back(significant[0]);
  if (significant.size() > 1) {
    canonical.push_back('.');
    canonical.append(significant, 1);
  }
  canonical.push_back('e');
  canonical += std::to_string(lead_exp);
  double value = 0.0;
  // The text is well formed here, so a failed parse is taken as out of range, and the sign of the
  // exponent tells overflow from a value too small to hold.
  if (!exact::ParseDouble(canonical, value)) {
    if (lead_exp >= 0) ThrowOverflow();
    return 0.0;
  }
  return negative ? -value : value;
}

// Stops at the first character that does not fit and ignores the rest: "12x" reads as 12, and
// "1.5E" as 1.5.
double ReadDecimal(TextCursor& cur) {
  bool negative = false;
  if (cur.Peek() == '+' || cur.Peek() == '-') {
    negative = cur.Peek() == '-';
    cur.Advance();
  }
  std::string digits;  // integer and fraction digits together
  int64_t int_digits = 0;
  for (; IsDigit(cur.Peek()); cur.Advance(), ++int_digits) digits.push_back(static_cast<char>(cur.Peek()));
  if (cur.Peek() == '.') {
    cur.Advance();
    for (; IsDigit(cur.Peek()); cur.Advance()) digits.push_back(static_cast<char>(cur.Peek()));
  }
  if (digits.empty()) return 0.0;

  int64_t exponent = 0;
  if (cur.Peek() == 'E' || cur.Peek() == 'D') {
    cur.Advance();
    bool exp_negative = false;
    if (cur.Peek() == '+' || cur.Peek() == '-') {
      exp_negative = cur.Peek() == '-';
      cur.Advance();
    }
    // Saturates far beyond any double's range so that long exponents cannot wrap.
    for (; IsDigit(cur.Peek()); cur.Advance())
      exponent = std::min<int64_t>(exponent * 10 + (cur.Peek() - '0'), 1000000);
    if (exp_negative) exponent = -exponent;
  }

  size_t first = digits.find_first_not_of('0');
  // Zero is settled before the exponent is looked at, so "0E999" is 0 and not an overflow.
  if (first == std::string::npos) return 0.0;
  size_t last = digits.find_last_not_of('0');
  // Decimal exponent of the first significant digit.
  int64_t lead_exp = int_digits - static_cast<int64_t>(first) - 1 + exponent;
  if (lead_exp > 400) ThrowOverflow();
  if (lead_exp < -400) return 0.0;

  return DecimalValue(negative, std::string_view(digits).substr(first, last - first + 1), lead_exp);
}

}  // namespace

// ---- Writing ----

Significand RoundedDigits(double x, int digits) {
  // 780 places after the point hold the exact expansion of every double (at most 767 significant digits).
  constexpr int kExactPlaces = 780;
  // The longest text is a digit, the point, 780 places and an exponent such as e-308, 787
  // characters in all.
  char buf[kExactPlaces + 16];
  const char* end = exact::ScientificDigits(std::fabs(x), kExactPlaces, buf, buf + sizeof buf);
  // buf: d.ddd...e[+-]xxx
  std::string all;
  all.push_back(buf[0]);
  const char* p = buf + 2;
  for (; p < end && *p != 'e'; ++p) all.push_back(*p);
  Significand out;
  ++p;  // 'e'
  // from_chars accepts a minus sign but not a plus.
  if (*p == '+') ++p;
  std::from_chars(p, end, out.exponent);

  std::string& sig = out.digits;
  sig = all.substr(0, static_cast<size_t>(digits));
  // One digit decides half-up rounding because the expansion is exact and was not rounded before.
  // `digits` must be from 1 to 780.
  if (all[static_cast<size_t>(digits)] >= '5') {
    int i = digits - 1;
    for (; i >= 0 && sig[static_cast<size_t>(i)] == '9'; --i) sig[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++sig[static_cast<size_t>(i)];
    } else {
      // The carry ran through every digit: 9.996 to three digits goes from "999" to "000", then
      // "100" with the exponent raised to 1.
      sig.insert(sig.begin(), '1');
      sig.pop_back();
      ++out.exponent;
    }
  }
  // For x = 0 this leaves no digits at all, so callers that need a first digit must handle zero
  // themselves.
  sig.erase(sig.find_last_not_of('0') + 1);
  return out;
}

// Needs at least one digit. The exponent gets a sign and at least two digits: "125" with exponent
// -7 and letter D gives 1.25D-07.
std::string ExponentText(bool negative, const Significand& s, char letter) {
  std::string out = negative ? "-" : "";
  out.push_back(s.digits[0]);
  if (s.digits.size() > 1) {
    out.push_back('.');
    out.append(s.digits, 1);
  }
  out.push_back(letter);
  out.push_back(s.exponent < 0 ? '-' : '+');
  std::string e = std::to_string(std::abs(s.exponent));
  if (e.size() < 2) e.insert(e.begin(), '0');
  return out + e;
}

namespace {

// The value rounded to `digits` significant digits, half up on its exact decimal expansion, without
// trailing zeros; plain notation where it fits, else one digit, the point, `letter` and the exponent.
std::string DecimalText(double x, int digits, char letter) {
  if (!std::isfinite(x)) ThrowOverflow();
  if (x == 0.0) return "0";

  const Significand rounded = RoundedDigits(x, digits);
  const std::string& sig = rounded.digits;
  const int exp10 = rounded.exponent;
  const int len = static_cast<int>(sig.size());
  const int last_pos = exp10 - (len - 1);  // decimal position of the last digit

  // Plain notation allows at most `digits` digits before the point and as many places after it.
  // With 15, 1e14 is written out and 1e15 becomes 1D+15; 1e-15 is still plain, but 1.23e-14 needs
  // 16 places and takes an exponent.
  if (exp10 + 1 > digits || -last_pos > digits) return ExponentText(x < 0, rounded, letter);
  std::string out = x < 0 ? "-" : "";
  if (exp10 >= 0) {
    std::string int_part = sig.substr(0, std::min(len, exp10 + 1));
    // Fills up to the units place: digits "12" with exponent 3 give 1200.
    int_part.append(static_cast<size_t>(std::max(0, exp10 + 1 - len)), '0');
    out += int_part;
    if (len > exp10 + 1) {
      out.push_back('.');
      out.append(sig, static_cast<size_t>(exp10 + 1));
    }
  } else {
    // No zero is written before the point: 0.025 has exponent -2, so one zero follows the point,
    // giving .025.
    out.push_back('.');
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out += sig;
  }
  return out;
}

}  // namespace

int16_t ToInt16(Extended x) {
  // Needed for NaN, which would pass the range test below because its comparisons are false.
  if (!IsFinite(x)) throw RunError(err::kOverflow);
  const Extended r = NearbyInt(x);
  // The range applies to the rounded value: 32767.4 is accepted, 32767.5 rounds to 32768 and
  // throws, and -32768.5 ties to the even -32768 and is accepted.
  if (r < -32768 || r > 32767) throw RunError(err::kOverflow);
  return static_cast<int16_t>(r.ToInt64());
}

double ToDouble(Extended x) {
  const double d = static_cast<double>(x);
  // Tested after the conversion, so that a finite value that rounds to infinity is caught too.
  // Very small values become subnormal or zero without an error.
  if (!std::isfinite(d)) throw RunError(err::kOverflow);
  return d;
}

float ToSingle(Extended x) {
  // 2^128 - 2^103 is the midpoint above the largest float: from there on the value rounds to infinity.
  if (!(Abs(x) < 0x1p128 - 0x1p103)) throw RunError(err::kOverflow);
  // NaN does not get here: the negated comparison is true for it.
  return static_cast<float>(x);
}

RunError::RunError(int code) : std::runtime_error(TextOf(code)), code_(code) {}

std::string RunError::TextOf(int code) {
  switch (code) {
    case err::kIllegalFunctionCall:
      return "Illegal function call";
    case err::kOverflow:
      return "Overflow";
    case err::kDivisionByZero:
      return "Division by zero";
    case err::kDeviceTimeout:
      return "Device timeout";
    case err::kDeviceFault:
      return "Device fault";
    case err::kOutOfPaper:
      return "Out of paper";
    case err::kDeviceUnavailable:
      return "Device unavailable";
    // Other codes share this text; code_ still keeps the number given.
    default:
      return "Application-defined or object-defined error";
  }
}

// Malformed text is no error: text without digits gives 0. The ampersand must come first, so
// "-&H10" also reads as 0.
double ReadNumber(std::string_view text) {
  TextCursor cur(text);
  if (cur.Peek() == '&') {
    cur.Advance();
    return ReadBased(cur);
  }
  return ReadDecimal(cur);
}

namespace {

// The start of a number and nothing after it, blanks aside; or nothing (std::nullopt) when the text
// holds anything else. Says whether that start is still unfinished.
std::optional<bool> UnfinishedStart(std::string_view text) {
  TextCursor cur(text);
  if (cur.Peek() == '&') {
    cur.Advance();
    const int base = ReadBaseLetter(cur);
    bool digits = false;
    for (; DigitValue(cur.Peek(), base) >= 0; cur.Advance()) digits = true;
    if (cur.Peek() != -1) return std::nullopt;
    return !digits;
  }
  bool sign = false;
  if (cur.Peek() == '+' || cur.Peek() == '-') {
    sign = true;
    cur.Advance();
  }
  bool digits = false, only_zeros = true, point = false;
  int last = -1;
  for (; IsDigit(cur.Peek()); cur.Advance()) {
    digits = true;
    only_zeros = only_zeros && cur.Peek() == '0';
  }
  if (cur.Peek() == '.') {
    point = true;
    cur.Advance();
    last = '.';
    for (; IsDigit(cur.Peek()); cur.Advance()) {
      digits = true;
      last = cur.Peek();
    }
  }
  if (digits && (cur.Peek() == 'E' || cur.Peek() == 'D')) {
    cur.Advance();
    if (cur.Peek() == '+' || cur.Peek() == '-') cur.Advance();
    bool exponent_digits = false;
    for (; IsDigit(cur.Peek()); cur.Advance()) exponent_digits = true;
    if (cur.Peek() != -1) return std::nullopt;
    return !exponent_digits;
  }
  if (cur.Peek() != -1) return std::nullopt;
  if (!digits) return sign || point;  // a lone sign or point; an empty text is no number begun
  if (point) return last == '.' || last == '0';
  return only_zeros;
}

// The magnitude a text reads as; nothing when it is beyond a double.
std::optional<double> MagnitudeOf(const std::string& text) {
  try {
    return std::fabs(ReadNumber(text));
  } catch (const RunError&) {
    return std::nullopt;
  }
}

}  // namespace

bool RewriteCutsShort(std::string_view typed, std::string_view shown) {
  if (typed == shown) return false;
  const std::optional<bool> unfinished = UnfinishedStart(typed);
  if (!unfinished) return false;
  if (*unfinished) return true;
  for (const char next : {'0', '1'}) {
    if (MagnitudeOf(std::string(typed) + next) != MagnitudeOf(std::string(shown) + next)) return true;
  }
  return false;
}

Fixed4 Fixed4::FromDouble(Extended x) {
  if (!IsFinite(x)) ThrowOverflow();
  const Extended y = x * 10000;         // in extended precision, rounded once
  const Extended whole = NearbyInt(y);  // ties to even
  // The upper bound is excluded because 2^63 does not fit in 64 signed bits, while -2^63 does.
  if (whole < -0x1p63 || whole >= 0x1p63) ThrowOverflow();
  return FromRaw(whole.ToInt64());
}

Fixed4 Fixed4::FromInt(int64_t n) {
  // Dividing the limits keeps the multiplication below from overflowing; the largest magnitude
  // accepted is 922337203685477 for either sign.
  if (n > std::numeric_limits<int64_t>::max() / kScale || n < std::numeric_limits<int64_t>::min() / kScale)
    ThrowOverflow();
  return FromRaw(n * kScale);
}

Fixed4 operator+(Fixed4 a, Fixed4 b) {
  int64_t r;
  if (__builtin_add_overflow(a.raw_, b.raw_, &r)) ThrowOverflow();
  return Fixed4::FromRaw(r);
}

Fixed4 operator-(Fixed4 a, Fixed4 b) {
  int64_t r;
  if (__builtin_sub_overflow(a.raw_, b.raw_, &r)) ThrowOverflow();
  return Fixed4::FromRaw(r);
}

Fixed4 Fixed4::operator-() const {
  // The lowest 64-bit value has no positive counterpart.
  if (raw_ == std::numeric_limits<int64_t>::min()) ThrowOverflow();
  return FromRaw(-raw_);
}

Fixed4 operator*(Fixed4 a, Fixed4 b) {
  // The raw product carries the scale twice, so one is divided out: 1.5 * 0.5 is 15000 * 5000 /
  // 10000 = 7500, or 0.75.
  return FromWide(DivideRoundEven(static_cast<Int128>(a.raw_) * b.raw_, kScale));
}

Fixed4 operator/(Fixed4 a, Fixed4 b) {
  // 0 / 0 is reported as an overflow, any other division by zero as such.
  if (b.raw_ == 0) throw RunError(a.raw_ == 0 ? err::kOverflow : err::kDivisionByZero);
  // The scales of the operands cancel, so the dividend is scaled up first: 1 / 3 is 10000 * 10000
  // / 30000 = 3333, or 0.3333.
  return FromWide(DivideRoundEven(static_cast<Int128>(a.raw_) * kScale, b.raw_));
}

std::string Fixed4Text(Fixed4 x) {
  const int64_t raw = x.raw();
  if (raw == 0) return "0";
  // Magnitude in unsigned arithmetic so that the most negative value has one too.
  const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string out = raw < 0 ? "-" : "";
  const uint64_t whole = mag / kScale;
  uint64_t frac = mag % kScale;
  if (whole != 0) out += std::to_string(whole);
  if (frac != 0) {
    // Adding the scale keeps the leading zeros: raw -500 has frac 500, so 10500 gives "0500",
    // trimmed to "05", and the result is -.05.
    std::string f = std::to_string(frac + kScale).substr(1);  // four digits with leading zeros
    f.erase(f.find_last_not_of('0') + 1);
    out += '.';
    out += f;
  }
  return out;
}

std::string Fixed4Text(Extended x) {
  return Fixed4Text(Fixed4::FromDouble(x));
}

std::string NumberText(double x) {
  return DecimalText(x, 15, 'D');
}

std::string SingleText(float x) {
  // Widening to double is exact, so the digits are those of the float itself.
  return DecimalText(static_cast<double>(x), 7, 'E');
}

// The blank takes the place of a minus sign; an empty text becomes a single blank.
std::string WithLeadingBlank(const std::string& text) {
  if (!text.empty() && text[0] == '-') return text;
  return " " + text;
}

// ---- Reading a piece at a time ----

namespace {
// More significant digits than any double's rounding depends on (767 at most): past them only whether
// one of them is not 0 counts.
constexpr size_t kDecidingDigits = 800;
}  // namespace

void NumberReader::Add(std::string_view more) {
  size_t i = 0;
  for (; i < more.size() && s_.phase != Phase::kDone; ++i) {
    if (given_ > 0 && given_ % kCheckpointBytes == 0 &&
        (checkpoints_.empty() || checkpoints_.back().at < given_)) {
      s_.kept = kept_.size();
      checkpoints_.push_back({given_, s_});
    }
    const char ch = more[i];
    ++given_;
    if (IsIgnored(ch)) continue;
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    Significant(c);
    if (s_.phase == Phase::kDone) stopped_at_ = given_ - 1;
  }
  // What follows the end of the number changes nothing.
  given_ += more.size() - i;
}

size_t NumberReader::CutTo(std::string_view text) {
  const size_t n = text.size();
  if (n >= given_) {
    Add(text.substr(given_));
    return 0;
  }
  // Only what came after the number's end was cut.
  if (s_.phase == Phase::kDone && stopped_at_ < n) {
    given_ = n;
    return 0;
  }
  while (!checkpoints_.empty() && checkpoints_.back().at > n) checkpoints_.pop_back();
  size_t from = 0;
  if (checkpoints_.empty()) {
    s_ = Counts();
  } else {
    s_ = checkpoints_.back().counts;
    from = checkpoints_.back().at;
  }
  // The digits kept then are the first ones of those kept now.
  kept_.resize(s_.kept);
  given_ = from;
  Add(text.substr(from));
  return n - from;
}

void NumberReader::Significant(int c) {
  switch (s_.phase) {
    case Phase::kStart:
      if (c == '&') {
        s_.based_form = true;
        s_.phase = Phase::kAmpersand;
        return;
      }
      s_.phase = Phase::kWhole;
      if (c == '+' || c == '-') {
        s_.negative = c == '-';
        return;
      }
      Significant(c);
      return;
    case Phase::kAmpersand:
      s_.phase = Phase::kBased;
      if (c == 'H' || c == 'O') {
        s_.base = c == 'H' ? 16 : 8;
        return;
      }
      Significant(c);
      return;
    case Phase::kBased: {
      const int v = DigitValue(c, s_.base);
      if (v < 0) {
        s_.phase = Phase::kDone;
        return;
      }
      const uint64_t b = static_cast<uint64_t>(s_.base);
      if (s_.based > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(v)) / b) {
        s_.based_overflow = true;
        s_.phase = Phase::kDone;
        return;
      }
      s_.based = s_.based * b + static_cast<uint64_t>(v);
      return;
    }
    case Phase::kWhole:
    case Phase::kFraction:
      if (IsDigit(c)) {
        if (s_.phase == Phase::kWhole) ++s_.whole_digits;
        if (c != '0') {
          if (s_.first_significant < 0) s_.first_significant = s_.digit_count;
          s_.last_significant = s_.digit_count;
        }
        if (s_.first_significant >= 0 && kept_.size() < kDecidingDigits + 1)
          kept_.push_back(static_cast<char>(c));
        ++s_.digit_count;
      } else if (c == '.' && s_.phase == Phase::kWhole) {
        s_.phase = Phase::kFraction;
      } else if (c == 'E' || c == 'D') {
        s_.phase = Phase::kExponentSign;
      } else {
        s_.phase = Phase::kDone;
      }
      return;
    case Phase::kExponentSign:
      s_.phase = Phase::kExponent;
      if (c == '+' || c == '-') {
        s_.exponent_negative = c == '-';
        return;
      }
      Significant(c);
      return;
    case Phase::kExponent:
      if (!IsDigit(c)) {
        s_.phase = Phase::kDone;
        return;
      }
      // Saturates far beyond any double's range so that long exponents cannot wrap.
      s_.exponent = std::min<int64_t>(s_.exponent * 10 + (c - '0'), 1000000);
      return;
    case Phase::kDone:
      return;
  }
}

double NumberReader::Value() const {
  if (s_.based_form) {
    if (s_.based_overflow) ThrowOverflow();
    return static_cast<double>(s_.based);
  }
  if (s_.first_significant < 0) return 0.0;
  const int64_t exponent = s_.exponent_negative ? -s_.exponent : s_.exponent;
  const int64_t lead_exp = s_.whole_digits - s_.first_significant - 1 + exponent;
  if (lead_exp > 400) ThrowOverflow();
  if (lead_exp < -400) return 0.0;
  const size_t significant = static_cast<size_t>(s_.last_significant - s_.first_significant + 1);
  if (significant <= kDecidingDigits)
    return DecimalValue(s_.negative, std::string_view(kept_).substr(0, significant), lead_exp);
  // A digit that is not 0 lies beyond the deciding ones: it only tips the rounding upwards.
  return DecimalValue(s_.negative, kept_.substr(0, kDecidingDigits) + "1", lead_exp);
}

}  // namespace kv
