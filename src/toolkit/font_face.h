// The faces of the graphics screen's font: its own 8 x 16, the console font's 8 x 14 and 8 x 8, and the
// console's narrowest face, 6 x 12, for pictures of little more than half the screen.
#pragma once

#include <cstdint>

namespace kv {

enum class FontFace : uint8_t { k8x16, k8x14, k8x8, k6x12 };
constexpr int FaceHeight(FontFace face) {
  return face == FontFace::k8x16 ? 16 : face == FontFace::k8x14 ? 14 : face == FontFace::k8x8 ? 8 : 12;
}
constexpr int FaceWidth(FontFace face) {
  return face == FontFace::k6x12 ? 6 : 8;
}

}  // namespace kv
