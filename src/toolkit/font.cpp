#include "toolkit/font.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kv {

// The PSF1 file's bytes, generated at build time from the installed console font.
extern const unsigned char kConsoleFontPsf[];
extern const std::size_t kConsoleFontPsfSize;

namespace {

struct Font {
  std::vector<GlyphRows> glyphs;
  std::unordered_map<char32_t, size_t> index;
  size_t replacement = 0;
};

// PSF1: magic 36 04, mode (bit 0: 512 glyphs, bit 1: a Unicode table follows), bytes per glyph; then
// the glyphs; then for each glyph its 16-bit code points ended by FFFF (FFFE starts sequences, unused).
Font Parse(const unsigned char* data, size_t size) {
  Font font;
  if (size < 4 || data[0] != 0x36 || data[1] != 0x04 || data[3] != kGlyphHeight) {
    font.glyphs.assign(1, GlyphRows{});
    return font;
  }
  const size_t count = (data[2] & 1) ? 512 : 256;
  size_t pos = 4;
  for (size_t g = 0; g < count && pos + kGlyphHeight <= size; ++g, pos += kGlyphHeight) {
    GlyphRows rows;
    for (int r = 0; r < kGlyphHeight; ++r) rows[r] = data[pos + r];
    font.glyphs.push_back(rows);
  }
  if (font.glyphs.empty()) font.glyphs.assign(1, GlyphRows{});
  if (data[2] & 2) {
    bool in_sequence = false;
    for (size_t g = 0; g < font.glyphs.size() && pos + 2 <= size; pos += 2) {
      const char32_t v = data[pos] | (data[pos + 1] << 8);
      if (v == 0xFFFF) {
        ++g;
        in_sequence = false;
      } else if (v == 0xFFFE) {
        in_sequence = true;
      } else if (!in_sequence) {
        font.index.emplace(v, g);
      }
    }
  } else {
    for (size_t g = 0; g < font.glyphs.size(); ++g) font.index.emplace(static_cast<char32_t>(g), g);
  }
  if (auto it = font.index.find(0xFFFD); it != font.index.end()) {
    font.replacement = it->second;
  } else if (auto q = font.index.find(U'?'); q != font.index.end()) {
    font.replacement = q->second;
  }
  return font;
}

const Font& TheFont() {
  static const Font font = Parse(kConsoleFontPsf, kConsoleFontPsfSize);
  return font;
}

}  // namespace

bool HasGlyph(char32_t ch) {
  return TheFont().index.count(ch) != 0;
}

const GlyphRows& Glyph(char32_t ch) {
  const Font& f = TheFont();
  auto it = f.index.find(ch);
  return f.glyphs[it != f.index.end() ? it->second : f.replacement];
}

}  // namespace kv
