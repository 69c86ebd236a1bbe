// The complex-number conversions: one Z in algebraic, trigonometric and polar form, its reciprocal and
// its power, every value in four exact decimals and angles in degrees. A step raises RunError for a
// value beyond four decimals' range or a power without a result, with some of its values already set:
// a caller that keeps its values runs the step on a copy.
#pragma once

#include "base/numbers.h"

namespace kv::pkc {

struct Complex {
  Fixed4 x, y;  // Z
  Fixed4 m, f;  // its modulus and argument
  Fixed4 u, v;  // 1/Z
  Fixed4 r;     // the modulus of 1/Z
  Fixed4 n;     // the exponent
  Fixed4 p, q;  // Z^n
  Fixed4 s, g;  // its modulus and argument
};

// (a^2 + b^2)^0.5, the squares and the root by the general power.
Fixed4 Modulus(Fixed4 a, Fixed4 b);
// The argument of a + jb, -90 to 270 degrees.
Fixed4 Angle(Fixed4 a, Fixed4 b);
// The argument of Z = 1/W from W = u + jv, -180 to 180 degrees.
Fixed4 ReciprocalAngle(Fixed4 u, Fixed4 v);

// Z from its parts x + jy.
void FromAlgebraic(Complex& z, Fixed4 x, Fixed4 y);
// Z from a typed modulus and angle: a modulus of 0 or below is ignored.
void FromPolar(Complex& z, double typed_modulus, Fixed4 angle);
// Z from a typed modulus alone; its angle stays.
void FromModulus(Complex& z, double typed_modulus);
// Z from its reciprocal u + jv; a reciprocal of 0 keeps the modulus.
void FromReciprocal(Complex& z, Fixed4 u, Fixed4 v);
// Z as the principal n-th root of p + jq; an exponent of 0 or below gives n = 0 and Z = 0.
void FromPower(Complex& z, Fixed4 n, Fixed4 p, Fixed4 q);

// x and y from the modulus and the angle.
void Algebraic(Complex& z);
// 1/Z; 0 for a modulus of 0.
void Reciprocal(Complex& z);
// Z^n for the exponent n.
void RaiseTo(Complex& z, Fixed4 n);

}  // namespace kv::pkc
