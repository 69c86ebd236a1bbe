// Extended values written as decimal (or hexadecimal) literals in tests: 0.1_ext is 0.1 rounded to the
// 64-bit significand, not the double 0.1. Read by GNU MPFR, independently of the type itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
// After <cstdint>: MPFR declares its intmax_t functions only then.
#include <mpfr.h>

#include "base/extended.h"

namespace kv {

inline Extended operator""_ext(const char* digits) {
  mpfr_t v, m;
  mpfr_init2(v, 64);
  mpfr_init2(m, 64);
  mpfr_set_str(v, digits, 0, MPFR_RNDN);
  Extended result;
  if (!mpfr_zero_p(v)) {
    const mpfr_exp_t e = mpfr_get_exp(v);  // v = 0.1... * 2^e
    mpfr_abs(m, v, MPFR_RNDN);
    mpfr_mul_2si(m, m, 64 - e, MPFR_RNDN);
    result = Extended::Round(mpfr_signbit(v) != 0, mpfr_get_uj(m, MPFR_RNDN), e - 64, false);
  }
  mpfr_clear(v);
  mpfr_clear(m);
  return result;
}

// The largest finite value.
inline Extended ExtendedMax() {
  return Extended::Round(false, ~uint64_t{0}, 16383 - 63, false);
}

// For test messages: the nearest double and the exact bits.
inline std::ostream& operator<<(std::ostream& os, const Extended& x) {
  if (!x.IsFinite() || x.IsZero()) return os << static_cast<double>(x);
  char bits[48];
  std::snprintf(bits, sizeof bits, " (0x%016llxp%d)", static_cast<unsigned long long>(x.Significand()),
                x.Exponent() - 63);
  return os << static_cast<double>(x) << bits;
}

}  // namespace kv
