// The 8 x 16 bitmap font of the graphics screen: the console font of the system (Cyrillic, 512 glyphs),
// built into the program, with its 8 x 14 and 8 x 8 faces for pictures drawn smaller.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/font_face.h"

namespace kv {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// The rows of a glyph from the top; in each row the leftmost dot is the high bit. A face of fewer rows
// leaves the rows below its own dark.
using GlyphRows = std::array<uint8_t, kGlyphHeight>;

// Whether the font has a glyph of its own for the character.
bool HasGlyph(char32_t ch);
// The glyph of a character; the font's replacement glyph (that of U+FFFD, or else "?") for a character
// it lacks.
const GlyphRows& Glyph(char32_t ch, FontFace face = FontFace::k8x16);

}  // namespace kv
