/*
 * Converts a complex number between its forms by way of the modulus m and the argument f. The From
 * steps fill these two from parts, a typed modulus, a reciprocal or a power; Algebraic, Reciprocal
 * and RaiseTo read them to fill the other fields, so a From step comes first. Each step writes
 * straight into the Complex, and its later lines read the four-decimal values just stored there.
 */
#include "math/pkc_calc.h"

#include <cmath>

#include "base/power.h"

namespace kv::pkc {

namespace {

// Single-precision pi, as the angle conversions use it.
constexpr Extended kPi = 3.1415925f;
static_assert(kPi == 3.1415925025939941);

Extended Radians(Extended degrees) {
  return degrees * kPi / 180;
}

Extended Degrees(Extended radians) {
  return radians / kPi * 180;
}

// Folds an argument above 180 degrees into -180 to 180.
Fixed4 Fold(Fixed4 a) {
  // Exactly 180 stays as it is; 233.1301 becomes -126.8699.
  return a > Fixed4::FromInt(180) ? a - Fixed4::FromInt(360) : a;
}

}  // namespace

Fixed4 Modulus(Fixed4 a, Fixed4 b) {
  return ToFixed4(Power(Power(ToExtended(a), 2) + Power(ToExtended(b), 2), 0.5));
}

Fixed4 Angle(Fixed4 a, Fixed4 b) {
  if (a.raw() != 0 && b.raw() != 0) {
    const Extended t = Degrees(Atan(Divide(ToExtended(b), ToExtended(a))));
    // Atan reaches only from -90 to 90, so a negative a needs the half turn added: for a = -3 and
    // b = -4 it gives 53.13, and the result is 233.13.
    return ToFixed4(a.raw() > 0 ? t : t + 180);
  }
  if (a.raw() != 0) return Fixed4::FromInt(a.raw() > 0 ? 0 : 180);
  return Fixed4::FromInt(b.raw() > 0 ? 90 : b.raw() < 0 ? -90 : 0);
}

Fixed4 ReciprocalAngle(Fixed4 u, Fixed4 v) {
  Fixed4 f;
  if (u.raw() != 0 && v.raw() != 0) {
    const Extended t = Degrees(Atan(Divide(ToExtended(v), ToExtended(u))));
    f = ToFixed4(u.raw() > 0 ? -t : -(t + 180));
  } else if (u.raw() != 0) {
    f = Fixed4::FromInt(u.raw() > 0 ? 0 : 180);
  } else {
    f = Fixed4::FromInt(v.raw() > 0 ? -90 : v.raw() < 0 ? 90 : 0);
  }
  // For u = v = -1 the negated angle is -225, which becomes 135.
  return f < Fixed4::FromInt(-180) ? f + Fixed4::FromInt(360) : f;
}

void FromAlgebraic(Complex& z, Fixed4 x, Fixed4 y) {
  z.x = x;
  z.y = y;
  z.m = Modulus(x, y);
  z.f = Fold(Angle(x, y));
}

void FromModulus(Complex& z, double typed_modulus) {
  if (typed_modulus > 0) z.m = ToFixed4(typed_modulus);
}

void FromPolar(Complex& z, double typed_modulus, Fixed4 angle) {
  FromModulus(z, typed_modulus);
  z.f = angle;
}

void FromReciprocal(Complex& z, Fixed4 u, Fixed4 v) {
  z.u = u;
  z.v = v;
  z.r = Modulus(u, v);
  // Division by a zero modulus would raise, so z.m then keeps what it held.
  if (z.r.raw() > 0) z.m = ToFixed4(Divide(1, ToExtended(z.r)));
  z.f = ReciprocalAngle(u, v);
}

void FromPower(Complex& z, Fixed4 n, Fixed4 p, Fixed4 q) {
  z.n = n;
  z.p = p;
  z.q = q;
  z.s = Modulus(p, q);
  z.g = Fold(Angle(p, q));
  if (n.raw() > 0) {
    // For n = 3 and the power 0 + 8j, s is 8 and g is 90, so the modulus is 2 and the angle 30.
    z.m = ToFixed4(Power(ToExtended(z.s), Divide(1, ToExtended(n))));
    z.f = ToFixed4(Divide(ToExtended(z.g), ToExtended(n)));
  } else {
    z.n = z.m = z.f = Fixed4();
  }
}

void Algebraic(Complex& z) {
  z.x = ToFixed4(ToExtended(z.m) * Cos(Radians(ToExtended(z.f))));
  z.y = ToFixed4(ToExtended(z.m) * Sin(Radians(ToExtended(z.f))));
}

void Reciprocal(Complex& z) {
  if (z.m.raw() > 0) {
    z.r = ToFixed4(Divide(1, ToExtended(z.m)));
    z.u = ToFixed4(ToExtended(z.r) * Cos(Radians(-ToExtended(z.f))));
    z.v = ToFixed4(ToExtended(z.r) * Sin(Radians(-ToExtended(z.f))));
  } else {
    z.r = z.u = z.v = Fixed4();
  }
}

void RaiseTo(Complex& z, Fixed4 n) {
  z.n = n;
  z.s = ToFixed4(Power(ToExtended(z.m), ToExtended(n)));
  // The product is not folded: 120 degrees to the power 3 gives 360.
  z.g = z.f * n;
  z.p = ToFixed4(ToExtended(z.s) * Cos(Radians(ToExtended(z.g))));
  z.q = ToFixed4(ToExtended(z.s) * Sin(Radians(ToExtended(z.g))));
}

}  // namespace kv::pkc
