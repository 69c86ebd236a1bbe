#include "base/power.h"

#include <cmath>

#include "base/numbers.h"

namespace kv {

namespace {

// A value that would not survive being stored as a double.
Extended CheckRange(Extended r) {
  if (!std::isfinite(static_cast<double>(r))) throw RunError(err::kOverflow);
  return r;
}

}  // namespace

Extended Power(Extended x, Extended n) {
  if (!IsFinite(x) || !IsFinite(n)) throw RunError(err::kOverflow);
  if (n == 0) return 1;
  if (x == 0) {
    if (n < 0) throw RunError(err::kIllegalFunctionCall);
    return 0;
  }
  if (x < 0 && Trunc(n) != n) throw RunError(err::kIllegalFunctionCall);
  // For a negative x and a whole n the sign is that of (-1)^n.
  return CheckRange(Pow(x, n));
}

Extended Divide(Extended a, Extended b) {
  if (b == 0) throw RunError(a == 0 ? err::kOverflow : err::kDivisionByZero);
  return CheckRange(a / b);
}

}  // namespace kv
