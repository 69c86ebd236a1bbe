// The extended precision of the formulas' intermediate results: a 64-bit significand with the exponent
// range of the 80-bit format (normal down to 2^-16382, gradual underflow to 2^-16445, overflow at 2^16384),
// computed in integers so that every machine and compiler gives the same bits. + - * / and Sqrt are
// correctly rounded (to nearest, ties to even); the elementary functions are computed with about 120 bits
// and rounded once, which makes them correctly rounded except within 2^-110 of a halfway point.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace kv {

__extension__ typedef unsigned __int128 UInt128;

// std::bit_cast, which not every standard library in use has yet.
template <class To, class From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

class Extended {
 public:
  constexpr Extended() = default;  // +0
  // Every double, float and integer of up to 64 bits is held exactly.
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, long double> &&
           !std::is_same_v<T, bool>) constexpr Extended(T v) {  // NOLINT(google-explicit-constructor):
                                                                // numbers mix with it as with a double
    if constexpr (std::is_floating_point_v<T>) {
      *this = OfDouble(static_cast<double>(v));
    } else if constexpr (std::is_signed_v<T>) {
      *this = OfMagnitude(v < 0, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    } else {
      *this = OfMagnitude(false, static_cast<uint64_t>(v));
    }
  }
  static constexpr Extended Infinity(bool negative = false) { return Special(Kind::kInfinite, negative); }
  static constexpr Extended NaN() { return Special(Kind::kNaN, false); }

  // Rounded to nearest, ties to even; beyond the range an infinity, below it a subnormal or zero.
  explicit operator double() const;
  explicit operator float() const;

  constexpr bool IsNaN() const { return kind_ == Kind::kNaN; }
  constexpr bool IsInfinite() const { return kind_ == Kind::kInfinite; }
  constexpr bool IsFinite() const { return kind_ == Kind::kZero || kind_ == Kind::kFinite; }
  constexpr bool IsZero() const { return kind_ == Kind::kZero; }
  constexpr bool SignBit() const { return negative_; }
  // Finite and non-zero: the value is Significand() * 2^(Exponent() - 63), the significand's top bit set.
  constexpr uint64_t Significand() const { return significand_; }
  constexpr int32_t Exponent() const { return exponent_; }

  // The whole number x, for |x| < 2^63 (a whole number: see Trunc, Floor, NearbyInt).
  constexpr int64_t ToInt64() const {
    if (kind_ != Kind::kFinite || exponent_ < 0 || exponent_ > 63) return 0;
    const uint64_t magnitude = significand_ >> (63 - exponent_);
    return negative_ ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  }

  constexpr Extended operator-() const {
    Extended r = *this;
    if (kind_ != Kind::kNaN) r.negative_ = !negative_;
    return r;
  }
  friend constexpr Extended operator+(const Extended& a, const Extended& b) { return Add(a, b, false); }
  friend constexpr Extended operator-(const Extended& a, const Extended& b) { return Add(a, b, true); }
  friend constexpr Extended operator*(const Extended& a, const Extended& b) { return Multiply(a, b); }
  friend constexpr Extended operator/(const Extended& a, const Extended& b) { return Divide(a, b); }
  constexpr Extended& operator+=(const Extended& b) { return *this = *this + b; }
  constexpr Extended& operator-=(const Extended& b) { return *this = *this - b; }
  constexpr Extended& operator*=(const Extended& b) { return *this = *this * b; }
  constexpr Extended& operator/=(const Extended& b) { return *this = *this / b; }

  friend constexpr bool operator==(const Extended& a, const Extended& b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(const Extended& a, const Extended& b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    const int sa = a.Sign(), sb = b.Sign();
    if (sa != sb) return sa < sb ? std::partial_ordering::less : std::partial_ordering::greater;
    if (sa == 0) return std::partial_ordering::equivalent;
    const int m = CompareMagnitude(a, b);
    const int c = sa > 0 ? m : -m;
    return c < 0 ? std::partial_ordering::less
                 : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
  }

  // m * 2^e (plus something below m's last bit when `inexact`), rounded to this format.
  static constexpr Extended Round(bool negative, UInt128 m, int64_t e, bool inexact);

 private:
  enum class Kind : uint8_t { kZero, kFinite, kInfinite, kNaN };

  static constexpr Extended Special(Kind kind, bool negative) {
    Extended r;
    r.kind_ = kind;
    r.negative_ = negative;
    return r;
  }
  static constexpr Extended Finite(bool negative, uint64_t significand, int32_t exponent) {
    Extended r;
    r.kind_ = Kind::kFinite;
    r.negative_ = negative;
    r.significand_ = significand;
    r.exponent_ = exponent;
    return r;
  }
  static constexpr Extended OfMagnitude(bool negative, uint64_t m) {
    if (m == 0) return Special(Kind::kZero, false);
    const int shift = std::countl_zero(m);
    return Finite(negative, m << shift, 63 - shift);
  }
  static constexpr Extended OfDouble(double d) {
    const uint64_t bits = BitCast<uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) return fraction != 0 ? NaN() : Infinity(negative);
    if (biased == 0 && fraction == 0) return Special(Kind::kZero, negative);
    const uint64_t m = biased == 0 ? fraction : (fraction | (uint64_t{1} << 52));
    const int shift = std::countl_zero(m);
    // m * 2^(biased - 1075), or m * 2^-1074 for a subnormal.
    const int lsb = biased == 0 ? -1074 : biased - 1075;
    return Finite(negative, m << shift, lsb + 63 - shift);
  }
  constexpr int Sign() const {
    if (kind_ == Kind::kZero) return 0;
    return negative_ ? -1 : 1;
  }
  // |a| against |b|, both non-zero and not NaN.
  static constexpr int CompareMagnitude(const Extended& a, const Extended& b) {
    if (a.IsInfinite() || b.IsInfinite()) return a.IsInfinite() - b.IsInfinite();
    if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
    if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
    return 0;
  }
  static constexpr Extended Add(const Extended& a, Extended b, bool subtract);
  static constexpr Extended Multiply(const Extended& a, const Extended& b);
  static constexpr Extended Divide(const Extended& a, const Extended& b);

  uint64_t significand_ = 0;
  int32_t exponent_ = 0;
  bool negative_ = false;
  Kind kind_ = Kind::kZero;
};

namespace extended_detail {

constexpr int CountLeadingZeros(UInt128 m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
}

// m * 2^e (m != 0) rounded to `precision` bits, to nearest with ties to even, with the last bit at
// 2^min_lsb at the lowest: the result is q * 2^lsb; `overflow` where its top bit would lie above 2^max_top.
struct RoundedBits {
  UInt128 q = 0;
  int64_t lsb = 0;
  bool overflow = false;
};
constexpr RoundedBits RoundToBits(UInt128 m, int64_t e, bool inexact, int precision, int64_t min_lsb,
                                  int64_t max_top) {
  const int shift = CountLeadingZeros(m);
  m <<= shift;
  e -= shift;  // m in [2^127, 2^128)
  const int64_t top = e + 127;
  int64_t lsb = top - (precision - 1);
  if (lsb < min_lsb) lsb = min_lsb;
  const int64_t drop = lsb - e;  // at least 64
  RoundedBits r;
  bool up = false;
  if (drop > 128) {
    up = false;  // below half of the last place
  } else if (drop == 128) {
    up = m > (UInt128{1} << 127) || inexact;  // a tie rounds to the even 0
  } else {
    r.q = m >> drop;
    const UInt128 rest = m & ((UInt128{1} << drop) - 1);
    const UInt128 half = UInt128{1} << (drop - 1);
    up = rest > half || (rest == half && (inexact || (r.q & 1) != 0));
  }
  r.q += up ? 1 : 0;
  if ((r.q >> precision) != 0) {
    r.q >>= 1;
    lsb += 1;
  }
  r.lsb = lsb;
  if (r.q != 0) {
    const int64_t result_top = lsb + 127 - CountLeadingZeros(r.q);
    r.overflow = result_top > max_top;
  }
  return r;
}

}  // namespace extended_detail

constexpr Extended Extended::Round(bool negative, UInt128 m, int64_t e, bool inexact) {
  if (m == 0) return Special(Kind::kZero, negative);
  const extended_detail::RoundedBits r = extended_detail::RoundToBits(m, e, inexact, 64, -16445, 16383);
  if (r.overflow) return Infinity(negative);
  if (r.q == 0) return Special(Kind::kZero, negative);
  const uint64_t q = static_cast<uint64_t>(r.q);
  const int shift = std::countl_zero(q);
  return Finite(negative, q << shift, static_cast<int32_t>(r.lsb + 63 - shift));
}

constexpr Extended Extended::Add(const Extended& a, Extended b, bool subtract) {
  if (subtract) b = -b;
  if (a.IsNaN() || b.IsNaN()) return NaN();
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsInfinite() && b.IsInfinite() && a.negative_ != b.negative_) return NaN();
    return a.IsInfinite() ? a : b;
  }
  if (a.IsZero() || b.IsZero()) {
    if (a.IsZero() && b.IsZero()) return Special(Kind::kZero, a.negative_ && b.negative_);
    return a.IsZero() ? b : a;
  }
  const bool a_larger = CompareMagnitude(a, b) >= 0;
  const Extended& big = a_larger ? a : b;
  const Extended& small = a_larger ? b : a;
  const int64_t d = static_cast<int64_t>(big.exponent_) - small.exponent_;
  const UInt128 x = UInt128{big.significand_} << 63;  // top bit 126: room for the carry
  const UInt128 y = UInt128{small.significand_} << 63;
  UInt128 aligned = 0;
  bool inexact = false;
  if (d >= 128) {
    inexact = true;
  } else {
    aligned = y >> d;
    inexact = (y & ((UInt128{1} << d) - 1)) != 0;
  }
  UInt128 sum;
  if (big.negative_ == small.negative_) {
    sum = x + aligned;
  } else {
    // The part shifted out lies between 0 and 1 of the last place: take 1 off and keep it inexact.
    sum = x - aligned - (inexact ? 1 : 0);
    if (sum == 0 && !inexact) return Extended();  // x - x is +0
  }
  return Round(big.negative_, sum, static_cast<int64_t>(big.exponent_) - 126, inexact);
}

constexpr Extended Extended::Multiply(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.IsNaN() || b.IsNaN()) return NaN();
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsZero() || b.IsZero()) return NaN();
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Special(Kind::kZero, negative);
  const UInt128 product = UInt128{a.significand_} * b.significand_;
  return Round(negative, product, static_cast<int64_t>(a.exponent_) + b.exponent_ - 126, false);
}

constexpr Extended Extended::Divide(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.IsNaN() || b.IsNaN()) return NaN();
  if (a.IsInfinite()) return b.IsInfinite() ? NaN() : Infinity(negative);
  if (b.IsInfinite()) return Special(Kind::kZero, negative);
  if (b.IsZero()) return a.IsZero() ? NaN() : Infinity(negative);
  if (a.IsZero()) return Special(Kind::kZero, negative);
  const UInt128 n = UInt128{a.significand_} << 64;
  UInt128 q = n / b.significand_;
  UInt128 rest = n % b.significand_;
  // Two more quotient bits, so that at least 66 are known; the remainder tells whether more follow.
  q = (q << 2) | ((rest << 2) / b.significand_);
  rest = (rest << 2) % b.significand_;
  return Round(negative, q, static_cast<int64_t>(a.exponent_) - b.exponent_ - 66, rest != 0);
}

// Correctly rounded square root; NaN below 0 (Sqrt(-0) is -0).
Extended Sqrt(Extended x);
// The elementary functions with the results of the C library's: Exp(large) is an infinity, Log(0) is
// -infinity, Log of a negative number is NaN, Pow follows pow() for zeros, infinities and signs.
Extended Exp(Extended x);
Extended Log(Extended x);
Extended Log10(Extended x);
Extended Pow(Extended x, Extended y);
Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Tan(Extended x);
Extended Atan(Extended x);

constexpr Extended Abs(Extended x) {
  return x.SignBit() ? -x : x;
}
constexpr bool IsFinite(Extended x) {
  return x.IsFinite();
}
constexpr bool IsInfinite(Extended x) {
  return x.IsInfinite();
}
// Whole numbers: toward zero, toward minus infinity, to the nearest with ties to even. Exact.
Extended Trunc(Extended x);
Extended Floor(Extended x);
Extended NearbyInt(Extended x);

}  // namespace kv
