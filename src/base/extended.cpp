#include "base/extended.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kv {

namespace {

using extended_detail::CountLeadingZeros;

// The working numbers of the elementary functions: a 128-bit significand m (top bit set, or 0 for zero)
// and the value m * 2^(e - 127). Each operation truncates; its error is a few units of 2^-127.
struct Wide {
  UInt128 m = 0;
  int64_t e = 0;
  bool negative = false;
};

constexpr Wide W(uint64_t high, uint64_t low, int64_t e) {
  return Wide{(UInt128{high} << 64) | low, e, false};
}

constexpr Wide Normalized(UInt128 m, int64_t e, bool negative) {
  if (m == 0) return Wide{};
  const int shift = CountLeadingZeros(m);
  return Wide{m << shift, e - shift, negative};
}

constexpr Wide WideOf(int64_t k) {
  const uint64_t magnitude = k < 0 ? 0 - static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
  return Normalized(magnitude, 127, k < 0);
}

constexpr Wide WideOf(Extended x) {
  if (x.IsZero()) return Wide{};
  return Wide{UInt128{x.Significand()} << 64, x.Exponent(), x.SignBit()};
}

constexpr Extended ExtendedOf(const Wide& w) {
  if (w.m == 0) return Extended();
  return Extended::Round(w.negative, w.m, w.e - 127, false);
}

constexpr Wide Negated(Wide w) {
  w.negative = !w.negative;
  return w;
}

constexpr Wide Scaled(Wide w, int64_t power_of_two) {
  if (w.m != 0) w.e += power_of_two;
  return w;
}

constexpr Wide operator*(const Wide& a, const Wide& b) {
  if (a.m == 0 || b.m == 0) return Wide{};
  const UInt128 a1 = a.m >> 64, a0 = static_cast<uint64_t>(a.m);
  const UInt128 b1 = b.m >> 64, b0 = static_cast<uint64_t>(b.m);
  const UInt128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const UInt128 middle = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
  const UInt128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  const bool negative = a.negative != b.negative;
  if ((high >> 127) != 0) return Wide{high, a.e + b.e + 1, negative};
  return Wide{(high << 1) | (static_cast<uint64_t>(middle) >> 63), a.e + b.e, negative};
}

constexpr bool MagnitudeBelow(const Wide& a, const Wide& b) {
  if (a.m == 0 || b.m == 0) return a.m == 0 && b.m != 0;
  return a.e != b.e ? a.e < b.e : a.m < b.m;
}

constexpr Wide operator+(const Wide& a, const Wide& b) {
  if (a.m == 0) return b;
  if (b.m == 0) return a;
  const Wide& big = MagnitudeBelow(a, b) ? b : a;
  const Wide& small = MagnitudeBelow(a, b) ? a : b;
  const int64_t d = big.e - small.e;
  const UInt128 x = big.m >> 1;
  const UInt128 y = d >= 127 ? 0 : (small.m >> 1) >> d;
  const UInt128 sum = big.negative == small.negative ? x + y : x - y;
  return Normalized(sum, big.e + 1, big.negative);
}

constexpr Wide operator-(const Wide& a, const Wide& b) {
  return a + Negated(b);
}

// a / n for a whole n from 1 to 2^64 - 1.
constexpr Wide DividedBy(const Wide& a, uint64_t n) {
  if (a.m == 0) return a;
  const UInt128 q = a.m / n, rest = a.m % n;
  const int shift = CountLeadingZeros(q);
  return Wide{(q << shift) | ((rest << shift) / n), a.e - shift, a.negative};
}

Wide Reciprocal(const Wide& b) {
  // From the double nearest the top bits, two Newton steps: 53, 106, then all bits.
  const double top = static_cast<double>(static_cast<uint64_t>(b.m >> 64)) * 0x1p-63;  // in [1, 2)
  const double first = 1.0 / top;
  const uint64_t bits = static_cast<uint64_t>(std::ldexp(first, 63));
  Wide y = Normalized(UInt128{bits} << 64, -b.e, b.negative);
  const Wide one = WideOf(1);
  for (int i = 0; i < 2; ++i) y = y + y * (one - b * y);
  return y;
}

Wide operator/(const Wide& a, const Wide& b) {
  return a * Reciprocal(b);
}

// 1/n! and 1/(2n + 1) for the series.
template <int N>
constexpr std::array<Wide, N> InverseFactorials() {
  std::array<Wide, N> t{};
  t[0] = WideOf(1);
  for (int n = 1; n < N; ++n) t[n] = DividedBy(t[n - 1], static_cast<uint64_t>(n));
  return t;
}
template <int N>
constexpr std::array<Wide, N> InverseOdds() {
  std::array<Wide, N> t{};
  for (int n = 0; n < N; ++n) t[n] = DividedBy(WideOf(1), static_cast<uint64_t>(2 * n + 1));
  return t;
}
constexpr auto kInverseFactorial = InverseFactorials<36>();
constexpr auto kInverseOdd = InverseOdds<28>();

// ln 2, split so that k * kLn2High is exact for |k| < 2^27; log10(e); pi/2; atan(k/8).
constexpr Wide kLn2 = W(0xb17217f7d1cf79abu, 0xc9e3b39803f2f6afu, -1);
constexpr Wide kLn2High = W(0xb17217f7d1cf79abu, 0xc9e3b39800000000u, -1);
constexpr Wide kLn2Low = W(0xfcbdabd03cd0c99cu, 0xa62d8b628345d6e2u, -103);
constexpr Wide kLog10E = W(0xde5bd8a937287195u, 0x355baaafad33dc32u, -2);
constexpr Wide kHalfPi = W(0xc90fdaa22168c234u, 0xc4c6628b80dc1cd1u, 0);
constexpr std::array<Wide, 9> kAtanEighths = {
    Wide{},
    W(0xfeadd4d5617b6e32u, 0xc897989f3e888ef7u, -4),
    W(0xfadbafc96406eb15u, 0x6dc79ef5f7a217e5u, -3),
    W(0xb7b0ca0f26f78473u, 0x8aa32122dcfe4483u, -2),
    W(0xed63382b0dda7b45u, 0x6fe445ecbc3a8d03u, -2),
    W(0x8f005d5ef7f59f9bu, 0x5c835e1665c43747u, -1),
    W(0xa4bc7d1934f70924u, 0x19a87f2a457dac9eu, -1),
    W(0xb8053e2bc2319e73u, 0xcb2da55210a4443du, -1),
    W(0xc90fdaa22168c234u, 0xc4c6628b80dc1cd1u, -1),
};
constexpr uint64_t kTwoOverPi[] = {
#include "base/two_over_pi.inc"
};
constexpr int kTwoOverPiBits = static_cast<int>(sizeof(kTwoOverPi) / sizeof(kTwoOverPi[0])) * 64;

// Beyond these |arguments| Exp's result is an infinity or 0 in every case.
constexpr double kExpLimit = 11500;

// e^r for |r| up to about 0.35.
Wide ExpSeries(const Wide& r) {
  constexpr int kTerms = 30;
  Wide p = kInverseFactorial[kTerms - 1];
  for (int n = kTerms - 2; n >= 0; --n) p = p * r + kInverseFactorial[n];
  return p;
}

// e^x for |x| <= kExpLimit.
Wide WideExp(const Wide& x) {
  if (x.m == 0) return WideOf(1);
  const double approx =
      std::ldexp(static_cast<double>(static_cast<uint64_t>(x.m >> 64)), static_cast<int>(x.e - 63));
  const double signed_approx = x.negative ? -approx : approx;
  const int64_t k = static_cast<int64_t>(std::floor(signed_approx * 1.4426950408889634 + 0.5));
  Wide r = x;
  if (k != 0) {
    const Wide wk = WideOf(k);
    r = (x - wk * kLn2High) - wk * kLn2Low;
  }
  return Scaled(ExpSeries(r), k);
}

// ln x for x > 0 finite.
Wide WideLog(Extended x) {
  // x = f * 2^e with f in [sqrt(1/2), sqrt(2)); ln f = 2 atanh((f - 1) / (f + 1)).
  int64_t e = x.Exponent();
  Wide f{UInt128{x.Significand()} << 64, 0, false};
  if (x.Significand() > 0xb504f333f9de6484u) {
    f.e = -1;
    e += 1;
  }
  const Wide one = WideOf(1);
  const Wide s = (f - one) / (f + one);
  Wide ln_f;
  if (s.m != 0) {
    const Wide s2 = s * s;
    constexpr int kTerms = 27;
    Wide p = kInverseOdd[kTerms - 1];
    for (int n = kTerms - 2; n >= 0; --n) p = p * s2 + kInverseOdd[n];
    ln_f = Scaled(s * p, 1);
  }
  return e == 0 ? ln_f : WideOf(e) * kLn2 + ln_f;
}

// sin r and cos r for |r| up to about pi/4.
Wide SinSeries(const Wide& r) {
  constexpr int kTerms = 18;  // 1/(2n+1)! for n = 0 ... 17
  const Wide u = r * r;
  Wide p = kInverseFactorial[2 * kTerms - 1];
  for (int n = kTerms - 2; n >= 0; --n) p = kInverseFactorial[2 * n + 1] - p * u;
  return r * p;
}
Wide CosSeries(const Wide& r) {
  constexpr int kTerms = 18;
  const Wide u = r * r;
  Wide p = kInverseFactorial[2 * kTerms - 2];
  for (int n = kTerms - 2; n >= 0; --n) p = kInverseFactorial[2 * n] - p * u;
  return p;
}

// x = (quadrant + r / (pi/2)) * pi/2 with |r| <= pi/4, from the bits of 2/pi (finite x).
struct Reduced {
  int quadrant = 0;
  Wide r;
};

uint64_t TwoOverPiWord(int first_bit) {
  // The 64 bits from bit `first_bit` on (bit 1 is the first after the point); zeros outside the table.
  const auto bit_word = [](int word) -> uint64_t {
    return word >= 0 && word < kTwoOverPiBits / 64 ? kTwoOverPi[word] : 0;
  };
  const int index = first_bit - 1;
  const int word = index >= 0 ? index / 64 : -((-index + 63) / 64);
  const int offset = index - word * 64;
  if (offset == 0) return bit_word(word);
  return (bit_word(word) << offset) | (bit_word(word + 1) >> (64 - offset));
}

Reduced Reduce(Extended x) {
  Reduced out;
  if (x.IsZero()) return out;
  if (x.Exponent() < -1) {  // |x| < 1/2: x itself
    out.r = WideOf(x);
    return out;
  }
  // x * 2/pi modulo 4: bits of 2/pi that would give multiples of 4 are left out.
  const int64_t exponent = static_cast<int64_t>(x.Exponent()) - 63;  // x = significand * 2^exponent
  const int64_t first = exponent - 1 > 1 ? exponent - 1 : 1;
  constexpr int kWords = 5;
  uint64_t window[kWords];  // most significant first
  for (int i = 0; i < kWords; ++i) window[i] = TwoOverPiWord(static_cast<int>(first + 64 * i));
  // product = significand * window, least significant word first.
  uint64_t product[kWords + 1] = {};
  UInt128 carry = 0;
  for (int i = kWords - 1; i >= 0; --i) {
    const UInt128 t = UInt128{x.Significand()} * window[i] + carry;
    product[kWords - 1 - i] = static_cast<uint64_t>(t);
    carry = t >> 64;
  }
  product[kWords] = static_cast<uint64_t>(carry);
  // The value is product * 2^point_shift; the binary point lies `point` bits up.
  const int64_t point = first + 64 * kWords - 1 - exponent;
  const auto bit = [&](int64_t i) -> int {
    if (i < 0 || i >= 64 * (kWords + 1)) return 0;
    return static_cast<int>((product[i / 64] >> (i % 64)) & 1);
  };
  out.quadrant = bit(point) | (bit(point + 1) << 1);
  // The fraction as a 128-bit number with its top bit at point - 1 (a bit of weight 1/2).
  const auto bits_at = [&](int64_t top) -> UInt128 {
    UInt128 m = 0;
    for (int64_t i = top; i > top - 128; --i) m = (m << 1) | static_cast<unsigned>(bit(i));
    return m;
  };
  UInt128 fraction = bits_at(point - 1);
  bool negative = false;
  if ((fraction >> 127) != 0) {  // half or more: r is negative, toward the next quadrant
    fraction = 0 - fraction;
    negative = true;
    out.quadrant = (out.quadrant + 1) & 3;
  }
  if (fraction == 0) return out;
  // Leading zeros of the fraction are filled from the bits below it.
  const int zeros = CountLeadingZeros(fraction);
  UInt128 m = fraction;
  if (zeros > 0) {
    m = bits_at(point - 1 - zeros);
    if (negative) m = 0 - m;
  }
  const Wide f = Normalized(m, -1 - zeros, negative);
  out.r = f * kHalfPi;
  if (x.SignBit()) {
    out.r = Negated(out.r);
    out.quadrant = (4 - out.quadrant) & 3;
  }
  return out;
}

// x^n exactly where it fits 128 bits: x = odd * 2^power, n > 0.
std::optional<Extended> ExactPower(bool negative, uint64_t odd, int64_t power, int64_t n) {
  if (odd == 1) return Extended::Round(negative, 1, power * n, false);
  const int bits = 64 - std::countl_zero(odd);
  if (static_cast<int64_t>(bits) * n > 128) return std::nullopt;
  UInt128 p = 1;
  for (int64_t i = 0; i < n; ++i) p *= odd;
  return Extended::Round(negative, p, power * n, false);
}

bool IsWhole(Extended y) {
  return Trunc(y) == y;
}

bool IsOddWhole(Extended y) {
  if (!IsWhole(y)) return false;
  if (Abs(y) >= Extended(0x1p64)) return false;
  const Extended half = y / 2;
  return !IsWhole(half);
}

uint64_t IntegerSqrt(uint64_t n) {
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && UInt128{r} * r > n) --r;
  while (UInt128{r + 1} * (r + 1) <= n) ++r;
  return r;
}

// x^y exactly when x is a perfect 2^j-th power and y * 2^j is a whole number (j <= 6), and the result
// has at most 128 bits: the results that may fall on a halfway point.
std::optional<Extended> ExactPowerOf(Extended x, Extended y) {
  if (Abs(y) > Extended(1 << 20)) return std::nullopt;
  const int zeros = std::countr_zero(x.Significand());
  uint64_t odd = x.Significand() >> zeros;
  int64_t power = static_cast<int64_t>(x.Exponent()) - 63 + zeros;
  // A power of two to a whole power is one too, also below the range's end (where it may be a tie).
  if (odd == 1 && IsWhole(y)) return Extended::Round(false, 1, power * y.ToInt64(), false);
  if (!(y > 0)) return std::nullopt;
  for (int j = 0; j <= 6; ++j) {
    if (j > 0) {
      const uint64_t root = IntegerSqrt(odd);
      if (root * root != odd || power % 2 != 0) return std::nullopt;
      odd = root;
      power /= 2;
    }
    const Extended n = y * Extended(1 << j);  // exact
    if (IsWhole(n)) return ExactPower(x.SignBit(), odd, power, n.ToInt64());
  }
  return std::nullopt;
}

}  // namespace

Extended::operator double() const {
  if (kind_ == Kind::kNaN) return BitCast<double>(uint64_t{0x7ff8000000000000u});
  const uint64_t sign = negative_ ? uint64_t{1} << 63 : 0;
  if (kind_ == Kind::kZero) return BitCast<double>(sign);
  if (kind_ == Kind::kInfinite) return BitCast<double>(sign | 0x7ff0000000000000u);
  const auto r = extended_detail::RoundToBits(significand_, static_cast<int64_t>(exponent_) - 63, false, 53,
                                              -1074, 1023);
  if (r.overflow) return BitCast<double>(sign | 0x7ff0000000000000u);
  if (r.q == 0) return BitCast<double>(sign);
  const uint64_t q = static_cast<uint64_t>(r.q);
  if (q < (uint64_t{1} << 52)) return BitCast<double>(sign | q);  // subnormal (lsb -1074)
  const int top_shift = 52 - (63 - std::countl_zero(q));
  const uint64_t m = q << top_shift;
  const int64_t top = r.lsb - top_shift + 52;
  return BitCast<double>(sign | (static_cast<uint64_t>(top + 1023) << 52) | (m & ((uint64_t{1} << 52) - 1)));
}

Extended::operator float() const {
  // Through the bits of the float, as the double conversion does.
  if (kind_ != Kind::kFinite) return static_cast<float>(static_cast<double>(*this));
  const uint32_t sign = negative_ ? uint32_t{1} << 31 : 0;
  const auto r =
      extended_detail::RoundToBits(significand_, static_cast<int64_t>(exponent_) - 63, false, 24, -149, 127);
  if (r.overflow) return BitCast<float>(sign | 0x7f800000u);
  if (r.q == 0) return BitCast<float>(sign);
  const uint32_t q = static_cast<uint32_t>(r.q);
  if (q < (uint32_t{1} << 23)) return BitCast<float>(sign | q);
  const int top_shift = 23 - (31 - std::countl_zero(q));
  const uint32_t m = q << top_shift;
  const int64_t top = r.lsb - top_shift + 23;
  return BitCast<float>(sign | (static_cast<uint32_t>(top + 127) << 23) | (m & ((uint32_t{1} << 23) - 1)));
}

Extended Trunc(Extended x) {
  if (!x.IsFinite() || x.IsZero() || x.Exponent() >= 63) return x;
  if (x.Exponent() < 0) return x.SignBit() ? -Extended() : Extended();
  const int drop = 63 - x.Exponent();
  const uint64_t m = x.Significand() >> drop << drop;
  return Extended::Round(x.SignBit(), m, static_cast<int64_t>(x.Exponent()) - 63, false);
}

Extended Floor(Extended x) {
  const Extended t = Trunc(x);
  return (x.SignBit() && t != x) ? t - 1 : t;
}

Extended NearbyInt(Extended x) {
  if (!x.IsFinite() || x.IsZero() || x.Exponent() >= 63) return x;
  // Rounding to a whole number is rounding to the bits above the point: the same rounding as a result's.
  const UInt128 m = x.Significand();
  const int64_t e = static_cast<int64_t>(x.Exponent()) - 63;
  const auto r = extended_detail::RoundToBits(m, e, false, 64, 0, 16383);
  if (r.q == 0) return x.SignBit() ? -Extended() : Extended();
  return Extended::Round(x.SignBit(), r.q, r.lsb, false);
}

Extended Sqrt(Extended x) {
  if (x.IsNaN() || x.IsZero()) return x;
  if (x.SignBit()) return Extended::NaN();
  if (x.IsInfinite()) return x;
  // x = m * 2^e with e even and m in [2^126, 2^128).
  int64_t e = static_cast<int64_t>(x.Exponent()) - 127;
  UInt128 m = UInt128{x.Significand()} << 64;
  if (e % 2 != 0) {
    m >>= 1;
    e += 1;
  }
  UInt128 r = static_cast<UInt128>(std::sqrt(static_cast<double>(m)));
  for (int i = 0; i < 3; ++i) r = (r + m / r) / 2;
  while (r * r > m) --r;
  while ((r + 1) <= m / (r + 1)) ++r;
  const UInt128 rest = m - r * r;
  // The root never lies on a halfway point: it is above r + 1/2 exactly when rest > r.
  return Extended::Round(false, r + (rest > r ? 1 : 0), e / 2, false);
}

Extended Exp(Extended x) {
  if (x.IsNaN()) return x;
  if (x.IsInfinite()) return x.SignBit() ? Extended() : x;
  if (x > Extended(kExpLimit)) return Extended::Infinity();
  if (x < Extended(-kExpLimit)) return Extended();
  return ExtendedOf(WideExp(WideOf(x)));
}

Extended Log(Extended x) {
  if (x.IsNaN()) return x;
  if (x.IsZero()) return Extended::Infinity(true);
  if (x.SignBit()) return Extended::NaN();
  if (x.IsInfinite()) return x;
  return ExtendedOf(WideLog(x));
}

Extended Log10(Extended x) {
  if (x.IsNaN() || x.IsZero() || x.SignBit() || x.IsInfinite()) return Log(x);
  return ExtendedOf(WideLog(x) * kLog10E);
}

Extended Pow(Extended x, Extended y) {
  if (y.IsZero() || x == 1) return 1;
  if (x.IsNaN() || y.IsNaN()) return Extended::NaN();
  const bool odd = IsOddWhole(y);
  if (x.IsZero()) {
    const bool negative = x.SignBit() && odd;
    return y < 0 ? Extended::Infinity(negative) : (negative ? -Extended() : Extended());
  }
  if (y.IsInfinite()) {
    if (x == -1) return 1;
    const bool above_one = Abs(x) > 1;
    return above_one == (y > 0) ? Extended::Infinity() : Extended();
  }
  if (x.IsInfinite()) {
    const bool negative = x.SignBit() && odd;
    return y < 0 ? (negative ? -Extended() : Extended()) : Extended::Infinity(negative);
  }
  if (x < 0 && !IsWhole(y)) return Extended::NaN();
  const bool negative = x < 0 && odd;
  const Extended magnitude = Abs(x);
  if (y == 0.5) return Sqrt(magnitude);
  if (const auto exact = ExactPowerOf(magnitude, y)) return negative ? -*exact : *exact;
  const Wide exponent = WideOf(y) * WideLog(magnitude);
  const double size = std::ldexp(static_cast<double>(static_cast<uint64_t>(exponent.m >> 64)),
                                 static_cast<int>(std::min<int64_t>(exponent.e, 20000) - 63));
  Extended r;
  if (size > kExpLimit) {
    r = exponent.negative ? Extended() : Extended::Infinity();
  } else {
    r = ExtendedOf(WideExp(exponent));
  }
  return negative ? -r : r;
}

Extended Sin(Extended x) {
  if (x.IsNaN() || x.IsZero()) return x;
  if (x.IsInfinite()) return Extended::NaN();
  const Reduced d = Reduce(x);
  switch (d.quadrant) {
    case 0:
      return ExtendedOf(SinSeries(d.r));
    case 1:
      return ExtendedOf(CosSeries(d.r));
    case 2:
      return ExtendedOf(Negated(SinSeries(d.r)));
    default:
      return ExtendedOf(Negated(CosSeries(d.r)));
  }
}

Extended Cos(Extended x) {
  if (x.IsNaN()) return x;
  if (x.IsInfinite()) return Extended::NaN();
  if (x.IsZero()) return 1;
  const Reduced d = Reduce(x);
  switch (d.quadrant) {
    case 0:
      return ExtendedOf(CosSeries(d.r));
    case 1:
      return ExtendedOf(Negated(SinSeries(d.r)));
    case 2:
      return ExtendedOf(Negated(CosSeries(d.r)));
    default:
      return ExtendedOf(SinSeries(d.r));
  }
}

Extended Tan(Extended x) {
  if (x.IsNaN() || x.IsZero()) return x;
  if (x.IsInfinite()) return Extended::NaN();
  const Reduced d = Reduce(x);
  const Wide s = SinSeries(d.r), c = CosSeries(d.r);
  return ExtendedOf(d.quadrant % 2 == 0 ? s / c : Negated(c / s));
}

Extended Atan(Extended x) {
  if (x.IsNaN() || x.IsZero()) return x;
  Wide r;
  if (x.IsInfinite()) {
    r = kHalfPi;
  } else {
    const Wide one = WideOf(1);
    const bool above_one = Abs(x) > 1;
    Wide a = WideOf(Abs(x));
    if (above_one) a = one / a;
    // atan a = atan(k/8) + atan((a - k/8) / (1 + a k/8)), |the second argument| <= 1/16.
    const uint64_t top = static_cast<uint64_t>(a.m >> 64);
    const double approx = std::ldexp(static_cast<double>(top), static_cast<int>(a.e - 63));
    const int k = static_cast<int>(std::floor(approx * 8 + 0.5));
    const Wide c = Scaled(WideOf(k), -3);
    const Wide t = k == 0 ? a : (a - c) / (one + a * c);
    Wide p;
    if (t.m != 0) {
      const Wide u = t * t;
      constexpr int kTerms = 18;
      p = kInverseOdd[kTerms - 1];
      for (int n = kTerms - 2; n >= 0; --n) p = kInverseOdd[n] - p * u;
      p = t * p;
    }
    r = kAtanEighths[k] + p;
    if (above_one) r = kHalfPi - r;
  }
  return ExtendedOf(x.SignBit() ? Negated(r) : r);
}

}  // namespace kv
