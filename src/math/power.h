// The power and the division of the windows' arithmetic, in extended precision, with the run-time errors
// they raise.
#pragma once

namespace kv {

// x to the power n. x^0 is 1 for every x; 0^n is 0 for n > 0. RunError(kIllegalFunctionCall) for 0 to a
// negative power and for a negative x to a power that is not whole; RunError(kOverflow) for a result
// beyond the double range.
long double Power(long double x, long double n);

// a / b. RunError(kDivisionByZero) for b = 0 (kOverflow for 0 / 0); RunError(kOverflow) for a quotient
// beyond the double range.
long double Divide(long double a, long double b);

}  // namespace kv
