/*
 * Converts between doubles and decimal texts with <charconv> or the C library, as a feature macro
 * decides at compile time. The strtod and printf versions are built either way.
 */
#include "base/exact_decimal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kv::exact {

bool ParseDoubleByStrtod(const std::string& text, double& value) {
  errno = 0;
  value = std::strtod(text.c_str(), nullptr);
  // ERANGE alone is no failure, since strtod may set it for a subnormal such as 1e-310; 1e400
  // (infinity) and 1e-400 (zero) are refused.
  return !(errno == ERANGE && (std::isinf(value) || value == 0.0));
}

char* ScientificDigitsByPrintf(double x, int places, char* begin, char* end) {
  const int n = std::snprintf(begin, static_cast<size_t>(end - begin), "%.*e", places, x);
  // snprintf returns the length it wanted, so the end is held to the buffer's last byte, where the
  // terminating zero stands.
  return begin + std::clamp(n, 0, static_cast<int>(end - begin) - 1);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
bool ParseDouble(const std::string& text, double& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)ptr;
  return ec != std::errc::result_out_of_range;
}

char* ScientificDigits(double x, int places, char* begin, char* end) {
  return std::to_chars(begin, end, x, std::chars_format::scientific, places).ptr;
}
#else
bool ParseDouble(const std::string& text, double& value) {
  return ParseDoubleByStrtod(text, value);
}

char* ScientificDigits(double x, int places, char* begin, char* end) {
  return ScientificDigitsByPrintf(x, places, begin, end);
}
#endif

}  // namespace kv::exact
