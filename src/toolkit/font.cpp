#include "toolkit/font.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kv {

// The PSF1 files' bytes, generated at build time from the installed console font's faces.
extern const unsigned char kConsoleFont16Psf[];
extern const std::size_t kConsoleFont16PsfSize;
extern const unsigned char kConsoleFont14Psf[];
extern const std::size_t kConsoleFont14PsfSize;
extern const unsigned char kConsoleFont8Psf[];
extern const std::size_t kConsoleFont8PsfSize;
extern const unsigned char kConsoleFont12Psf[];
extern const std::size_t kConsoleFont12PsfSize;

namespace {

struct Font {
  std::vector<GlyphRows> glyphs;
  std::unordered_map<char32_t, size_t> index;
  size_t replacement = 0;
};

// PSF1: magic 36 04, mode (bit 0: 512 glyphs, bit 1: a Unicode table follows), bytes per glyph; then
// the glyphs; then for each glyph its 16-bit code points ended by FFFF (FFFE starts sequences, unused).
Font Parse(const unsigned char* data, size_t size, int height) {
  Font font;
  if (size < 4 || data[0] != 0x36 || data[1] != 0x04 || data[3] != height) {
    font.glyphs.assign(1, GlyphRows{});
    return font;
  }
  const size_t count = (data[2] & 1) ? 512 : 256;
  size_t pos = 4;
  for (size_t g = 0; g < count && pos + height <= size; ++g, pos += height) {
    GlyphRows rows{};
    for (int r = 0; r < height; ++r) rows[r] = data[pos + r];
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

uint32_t Word(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// PSF2: magic 72 B5 4A 86, version, header size, flags (bit 0: a Unicode table follows), glyph count,
// bytes per glyph, height, width (one byte a row here: at most 8 wide); then the glyphs; then for each
// glyph its characters in UTF-8 ended by FF (FE starts sequences, unused).
Font ParsePsf2(const unsigned char* data, size_t size, int height) {
  Font font;
  if (size < 32 || Word(data) != 0x864AB572 || Word(data + 24) != static_cast<uint32_t>(height) ||
      Word(data + 28) > 8 || Word(data + 20) != static_cast<uint32_t>(height)) {
    font.glyphs.assign(1, GlyphRows{});
    return font;
  }
  const size_t count = std::min<size_t>(Word(data + 16), 4096);
  size_t pos = Word(data + 8);
  for (size_t g = 0; g < count && pos + height <= size; ++g, pos += height) {
    GlyphRows rows{};
    for (int r = 0; r < height; ++r) rows[r] = data[pos + r];
    font.glyphs.push_back(rows);
  }
  if (font.glyphs.empty()) font.glyphs.assign(1, GlyphRows{});
  if (Word(data + 12) & 1) {
    bool in_sequence = false;
    for (size_t g = 0; g < font.glyphs.size() && pos < size;) {
      const unsigned char b = data[pos];
      if (b == 0xFF) {
        ++g;
        ++pos;
        in_sequence = false;
        continue;
      }
      if (b == 0xFE) {
        in_sequence = true;
        ++pos;
        continue;
      }
      const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (pos + length > size) break;
      char32_t v = length == 1 ? b : b & (0x3F >> (length - 1));
      for (size_t i = 1; i < length; ++i) v = (v << 6) | (data[pos + i] & 0x3F);
      pos += length;
      if (!in_sequence) font.index.emplace(v, g);
    }
  }
  if (auto it = font.index.find(0xFFFD); it != font.index.end()) {
    font.replacement = it->second;
  } else if (auto q = font.index.find(U'?'); q != font.index.end()) {
    font.replacement = q->second;
  }
  return font;
}

const Font& TheFont(FontFace face = FontFace::k8x16) {
  static const Font font16 = Parse(kConsoleFont16Psf, kConsoleFont16PsfSize, 16);
  if (face == FontFace::k8x14) {
    static const Font font14 = Parse(kConsoleFont14Psf, kConsoleFont14PsfSize, 14);
    return font14;
  }
  if (face == FontFace::k8x8) {
    static const Font font8 = Parse(kConsoleFont8Psf, kConsoleFont8PsfSize, 8);
    return font8;
  }
  if (face == FontFace::k6x12) {
    static const Font font12 = ParsePsf2(kConsoleFont12Psf, kConsoleFont12PsfSize, 12);
    return font12;
  }
  return font16;
}

}  // namespace

bool HasGlyph(char32_t ch) {
  return TheFont().index.count(ch) != 0;
}

const GlyphRows& Glyph(char32_t ch, FontFace face) {
  const Font& f = TheFont(face);
  auto it = f.index.find(ch);
  return f.glyphs[it != f.index.end() ? it->second : f.replacement];
}

}  // namespace kv
