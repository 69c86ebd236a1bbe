// The complex-number conversions, step by step as the window runs them, with the numbers it shows.
#include "math/pkc_calc.h"

#include <gtest/gtest.h>

#include <string>

#include "support/extended_literal.h"

namespace kv::pkc {
namespace {

Fixed4 V(Extended x) {
  return Fixed4::FromDouble(x);
}

// The expected texts below have no zero before the point and none at the end, as in ".12".
std::string T(Fixed4 x) {
  return Fixed4Text(x);
}

TEST(ComplexConversions, FromTheAlgebraicForm) {
  const struct {
    Extended x, y, n;
    const char *m, *f, *u, *v, *p, *q;
  } cases[] = {
      {3, 4, 0, "5", "53.1301", ".12", "-.16", "1", "0"},
      {3, 4, 2, "5", "53.1301", ".12", "-.16", "-7", "24"},
      {-1, 0, 0, "1", "180", "-1", "0", "1", "0"},
      {-1, -1, 0, "1.4142", "-135", "-.5", ".5", "1", "0"},
      {1, 1, 0, "1.4142", "45", ".5", "-.5", "1", "0"},
      {0, 0, 2, "0", "0", "0", "0", "0", "0"},
  };
  // For 3+4i the modulus is 5 and the reciprocal (3-4i)/25 = .12-.16i; its square is -7+24i.
  // Exponent 0 gives 1, and zero yields zeros instead of a division error.
  for (const auto& c : cases) {
    Complex z;
    // This has to come first, since the next two calls work on the number it puts into z.
    FromAlgebraic(z, V(c.x), V(c.y));
    Reciprocal(z);
    RaiseTo(z, V(c.n));
    const std::string at =
        std::to_string(static_cast<double>(c.x)) + " " + std::to_string(static_cast<double>(c.y));
    EXPECT_EQ(T(z.m), c.m) << at;
    EXPECT_EQ(T(z.f), c.f) << at;
    EXPECT_EQ(T(z.u), c.u) << at;
    EXPECT_EQ(T(z.v), c.v) << at;
    EXPECT_EQ(T(z.p), c.p) << at;
    EXPECT_EQ(T(z.q), c.q) << at;
  }
}

TEST(ComplexConversions, FromThePolarForm) {
  Complex z;
  FromPolar(z, 1, V(60));
  Algebraic(z);
  Reciprocal(z);
  // Cubing turns 60 degrees into 180, which gives -1. The imaginary part must round to a clean 0.
  RaiseTo(z, V(3));
  EXPECT_EQ(T(z.x), ".5");
  EXPECT_EQ(T(z.y), ".866");
  EXPECT_EQ(T(z.u), ".5");
  EXPECT_EQ(T(z.v), "-.866");
  EXPECT_EQ(T(z.p), "-1");
  EXPECT_EQ(T(z.q), "0");
  // A modulus of 0 or below is ignored; the angle alone changes.
  FromPolar(z, -2, V(90));
  EXPECT_EQ(T(z.m), "1");
  EXPECT_EQ(T(z.f), "90");
}

TEST(ComplexConversions, FromTheReciprocal) {
  Complex z;
  // 1/(.2+.4i) = (.2-.4i)/.2 = 1-2i, with the modulus √5 = 2.2361.
  FromReciprocal(z, V(.2_ext), V(.4_ext));
  Algebraic(z);
  EXPECT_EQ(T(z.x), "1");
  EXPECT_EQ(T(z.y), "-2");
  EXPECT_EQ(T(z.m), "2.2361");
  EXPECT_EQ(T(z.f), "-63.435");
  // A reciprocal of 0 keeps the modulus and sets the angle to 0.
  FromReciprocal(z, Fixed4(), Fixed4());
  EXPECT_EQ(T(z.m), "2.2361");
  EXPECT_EQ(T(z.f), "0");
}

TEST(ComplexConversions, RootFromThePower) {
  Complex z;
  // The square root of -4: the modulus is √4 = 2 and the angle 180/2 = 90 degrees, which is 2i.
  FromPower(z, V(2), V(-4), Fixed4());
  Algebraic(z);
  EXPECT_EQ(T(z.x), "0");
  EXPECT_EQ(T(z.y), "2");
  EXPECT_EQ(T(z.m), "2");
  EXPECT_EQ(T(z.f), "90");
  // No exponent: no root.
  FromPower(z, V(-1), V(-4), Fixed4());
  EXPECT_EQ(T(z.n), "0");
  EXPECT_EQ(T(z.m), "0");
  EXPECT_EQ(T(z.f), "0");
}

TEST(ComplexConversions, AnglesOnTheAxes) {
  // The reciprocal's angle is the negated one, except on the negative real axis, where it stays
  // 180 and does not become -180.
  const struct {
    Extended a, b;
    const char *angle, *reciprocal;
  } cases[] = {
      {1, 0, "0", "0"},     {-1, 0, "180", "180"}, {0, 1, "90", "-90"},
      {0, -1, "-90", "90"}, {0, 0, "0", "0"},      {-1, 1, "135", "-135"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(T(Angle(V(c.a), V(c.b))), c.angle)
        << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
    EXPECT_EQ(T(ReciprocalAngle(V(c.a), V(c.b))), c.reciprocal)
        << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
  }
}

TEST(ComplexConversions, PowersWithoutAResultAreErrors) {
  Complex z;  // a modulus of 0
  EXPECT_THROW(RaiseTo(z, V(-1)), RunError);
  // 1000 to the power 1000 is 10^3000, too large for a result, while the case before it would
  // divide by 0.
  FromAlgebraic(z, V(1000), Fixed4());
  EXPECT_THROW(RaiseTo(z, V(1000)), RunError);
}

}  // namespace
}  // namespace kv::pkc
