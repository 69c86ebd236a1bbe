#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"
#include "networks/dbase.h"
#include "toolkit/cell_screen.h"
#include "toolkit/graphics.h"

namespace kv {
namespace {

TEST(FontTest, GlyphsHaveTheirRowsOfDots) {
  struct Case {
    char32_t ch;
    GlyphRows rows;
  };
  for (const Case& c : std::vector<Case>{
           {U'Ж',
            {0x00, 0x00, 0xD6, 0xD6, 0xD6, 0x7C, 0x38, 0x7C, 0xD6, 0xD6, 0xD6, 0xD6, 0x00, 0x00, 0x00, 0x00}},
           {U'1',
            {0x00, 0x00, 0x18, 0x38, 0x78, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00, 0x00, 0x00, 0x00}},
           {U'²',
            {0x00, 0x70, 0xD8, 0x30, 0x60, 0xC8, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
           {U' ', {}},
       }) {
    EXPECT_TRUE(HasGlyph(c.ch)) << static_cast<unsigned>(c.ch);
    EXPECT_EQ(Glyph(c.ch), c.rows) << static_cast<unsigned>(c.ch);
  }
}

// The smaller faces the pictures take at other sizes: the same letters, fewer rows; rows below a face's
// own are dark.
TEST(FontTest, EveryFaceHasItsGlyphs) {
  struct Case {
    FontFace face;
    GlyphRows rows;
  };
  for (const Case& c : std::vector<Case>{
           {FontFace::k8x14,
            {0x00, 0x00, 0x00, 0xD6, 0xD6, 0xD6, 0x7C, 0x10, 0x7C, 0xD6, 0xD6, 0xD6, 0x00, 0x00}},
           {FontFace::k8x8, {0xD6, 0xD6, 0x7C, 0x10, 0x7C, 0xD6, 0xD6, 0x00}},
           {FontFace::k6x12, {0x00, 0x00, 0xA8, 0xA8, 0xA8, 0x70, 0x70, 0xA8, 0xA8, 0xA8, 0x00, 0x00}},
       }) {
    EXPECT_EQ(Glyph(U'Ж', c.face), c.rows) << FaceHeight(c.face);
    // Every character the pictures write has a glyph of its own in every face.
    for (char32_t ch : FromUtf8("R1-R3 = 10000  Ом C1-C3 пФ F2 Гц Тип II Rf= Cf= мкФ Fi= град. U1/2"))
      EXPECT_NE(Glyph(ch, c.face), Glyph(U'中', c.face))
          << FaceHeight(c.face) << " " << static_cast<unsigned>(ch);
  }
}

TEST(FontTest, AMissingCharacterDrawsTheReplacementGlyph) {
  EXPECT_FALSE(HasGlyph(U'中'));
  EXPECT_EQ(Glyph(U'中'), Glyph(U'?'));
  // Rules out a blank replacement, which would satisfy the equality above while showing nothing.
  EXPECT_NE(Glyph(U'中'), GlyphRows{});
}

TEST(FontTest, EveryCharacterThePicturesWriteHasAGlyph) {
  std::vector<GraphicsScreen> pictures(4);
  DrawPhaseShiftersPicture(pictures[0], 1000, 1000, 1e-7, 2.0196);
  DrawPhaseShiftersPicture(pictures[1], -1e20, 999999999999, 2.2e-9, -0.5);
  DrawOscillatorsPicture(pictures[2], 10000, 1e-8, 649.7474, 3898.4842);
  DrawOscillatorsPicture(pictures[3], 4700.9, 1e-20, 1e25, -3);
  std::u32string written;
  for (const GraphicsScreen& g : pictures)
    for (const GraphicsText& t : g.texts()) written += FromUtf8(t.text);
  // What the program's texts may hold besides: the Russian alphabet and the unit signs.
  written += U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя0123456789¤±.=-+D";
  // Characters pass through ScreenGlyph first, so the font needs a glyph for what it returns, not
  // for the written character itself.
  for (char32_t ch : written) EXPECT_TRUE(HasGlyph(ScreenGlyph(ch))) << static_cast<unsigned>(ch);
}

TEST(FontTest, ATextFillsItsCellsWithGlyphsOnTheBackground) {
  GraphicsScreen g;
  g.Draw("BM0,20 R639");  // a line through text row 2, which the text's cells cover
  g.Text(2, 3, "Ж1");
  g.Text(30, 80, "Ж1");  // the second character falls off the screen
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a row is its leftmost dot. Rows and columns of text count from 1, so
      // row 2, column 3 starts at pixel (16, 16).
      const int dot = 0x80 >> x;
      EXPECT_EQ(g.Pixel(16 + x, 16 + y), (Glyph(U'Ж')[y] & dot) ? 15 : 0) << x << "," << y;
      EXPECT_EQ(g.Pixel(24 + x, 16 + y), (Glyph(U'1')[y] & dot) ? 15 : 0) << x << "," << y;
      EXPECT_EQ(g.Pixel(632 + x, 464 + y), (Glyph(U'Ж')[y] & dot) ? 15 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(g.Pixel(15, 20), 15);  // the line goes on outside the cells
  EXPECT_EQ(g.Pixel(32, 20), 15);
  EXPECT_EQ(g.texts().back(), (GraphicsText{30, 80, "Ж1"}));
}

}  // namespace
}  // namespace kv
