// Exact conversions between doubles and decimal texts, which every number the windows read or show
// passes through: <charconv>'s where the C++ library has them for floating point, else the C
// library's, which are exact as well (strtod rounds correctly, printf writes every digit asked for).
// Both ways are built where both exist, so that they can be held against each other.
#pragma once

#include <string>

namespace kv::exact {

// The double nearest to a decimal text (d.ddd...e[+-]n). False when it lies beyond the doubles, to
// infinity or to zero; subnormal values are taken.
bool ParseDouble(const std::string& text, double& value);
// x >= 0 as d.ddd...e[+-]xx with `places` digits after the point, written from `begin`; returns the
// end of the text.
char* ScientificDigits(double x, int places, char* begin, char* end);

// The C library's ways, the fallback of the two above.
bool ParseDoubleByStrtod(const std::string& text, double& value);
char* ScientificDigitsByPrintf(double x, int places, char* begin, char* end);

}  // namespace kv::exact
