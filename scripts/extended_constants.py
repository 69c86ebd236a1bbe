#!/usr/bin/env python3
"""Prints the constants of src/base/extended.cpp and the table src/base/two_over_pi.inc (needs python3-mpmath)."""
import mpmath

mpmath.mp.prec = 17500


def wide(x, bits=128):
    """x as m * 2^(e - 127) with `bits` significant bits of m at the top of 128, truncated."""
    x = mpmath.mpf(x)
    e = int(mpmath.floor(mpmath.log(x, 2)))
    m = int(mpmath.floor(x * mpmath.mpf(2) ** (bits - 1 - e)))
    assert m >> (bits - 1) == 1
    return m << (128 - bits), e


def show(name, x, bits=128):
    m, e = wide(x, bits)
    return "constexpr Wide %s = W(0x%016xu, 0x%016xu, %d);" % (name, m >> 64, m & (2**64 - 1), e)


ln2 = mpmath.log(2)
print(show("kLn2", ln2))
m, e = wide(ln2, 100)
high = mpmath.mpf(m) * mpmath.mpf(2) ** (e - 127)
print(show("kLn2High", high, 100))
print(show("kLn2Low", ln2 - high))
print(show("kLog10E", 1 / mpmath.log(10)))
print(show("kHalfPi", mpmath.pi / 2))
for k in range(1, 9):
    print(show("atan(%d/8)" % k, mpmath.atan(mpmath.mpf(k) / 8)))
words = 16700 // 64 + 1
bits = int(mpmath.floor(2 / mpmath.pi * mpmath.mpf(2) ** (64 * words)))
table = [(bits >> (64 * (words - 1 - i))) & (2**64 - 1) for i in range(words)]
print("// two_over_pi.inc")
print(",\n".join("    " + ", ".join("0x%016xu" % w for w in table[i:i + 4]) for i in range(0, words, 4)))
