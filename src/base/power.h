// The power and the division of the windows' arithmetic, in extended precision, with the run-time errors
// they raise.
#pragma once

#include "base/extended.h"

namespace kv {

// x to the power n. x^0 is 1 for every x; 0^n is 0 for n > 0. RunError(kIllegalFunctionCall) for 0 to a
// negative power and for a negative x to a power that is not whole; RunError(kOverflow) for a result
// beyond the double range.
Extended Power(Extended x, Extended n);

// a / b. RunError(kDivisionByZero) for b = 0 (kOverflow for 0 / 0); RunError(kOverflow) for a quotient
// beyond the double range.
Extended Divide(Extended a, Extended b);

}  // namespace kv
