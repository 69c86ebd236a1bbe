// The colours of the text screen.
#pragma once

#include <cstdint>

namespace kv {

// The sixteen text colours.
enum class Color : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};
constexpr int ColorCode(Color c) {
  return static_cast<int>(c);
}

}  // namespace kv
