// The cells' characters on a terminal whose character set is of one byte a character.
#include "terminal/cell_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "terminal/screen_writer.h"

namespace kv {
namespace {

// xterm's line-drawing pairs, part of them.
constexpr const char* kAcsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

CellCharset Of(const char* set, const char* acsc) {
  std::optional<EightBitCharset> s = EightBitCharset::Named(set);
  EXPECT_TRUE(s) << set;
  return CellCharset(s ? *s : *EightBitCharset::Named("KOI8-R"), acsc);
}

TEST(CellCharset, TheSetsOwnBytesThenTheLineDrawingSetThenAscii) {
  struct Case {
    const char* set;
    const char* acsc;
    char32_t ch;
    Glyph glyph;
  };
  const Case cases[] = {
      {"KOI8-R", kAcsc, U'Ж', {'\xf6', false}},
      {"KOI8-R", kAcsc, U'╔', {'\xa5', false}},  // KOI8-R has the double lines
      {"KOI8-R", kAcsc, U'•', {'~', true}},      // but no bullet
      {"KOI8-R", "", U'•', {'*', false}},
      {"ISO-8859-5", kAcsc, U'Ж', {'\xb6', false}},
      {"ISO-8859-5", kAcsc, U'┌', {'l', true}},
      {"ISO-8859-5", kAcsc, U'╝', {'j', true}},  // double lines drawn single
      {"ISO-8859-5", kAcsc, U'└', {'m', true}},
      {"CP1251", kAcsc, U'┘', {'j', true}},
      {"ISO-8859-5", kAcsc, U'█', {'#', false}},  // xterm's pairs have no solid block
      {"ISO-8859-5", "", U'┌', {'+', false}},
      {"ISO-8859-5", "", U'═', {'=', false}},
      {"CP1251", kAcsc, U'—', {'\x97', false}},
      {"CP1251", kAcsc, U'│', {'x', true}},
      {"CP866", "", U'░', {'\xb0', false}},
      {"CP866", "", U'²', {'2', false}},
      {"CP866", kAcsc, U'漢', {'?', false}},
      {"CP866", kAcsc, U'7', {'7', false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Of(c.set, c.acsc).For(c.ch), c.glyph) << c.set << " U+" << std::hex << static_cast<int>(c.ch);
  }
}

TEST(CellCharset, TheScreenWriterEntersAndLeavesTheLineDrawingSet) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  TerminalStrings t;
  t.move_to = [](int r, int c) { return "<" + std::to_string(r) + "," + std::to_string(c) + ">"; };
  t.fore = [](int) { return std::string(); };
  t.back = [](int) { return std::string(); };
  t.reset = "<R>";
  t.hide_cursor = "<H>";
  t.line_drawing_on = "<ON>";
  t.line_drawing_off = "<OFF>";
  t.charset = std::make_shared<const CellCharset>(Of("ISO-8859-5", kAcsc));
  ScreenWriter w(t);
  CellScreen screen;
  std::string out;
  w.Frame(screen, 25, 80, out);
  screen.PutText(2, 0, "┌─Ом┐", 7, 0);
  out.clear();
  w.Frame(screen, 25, 80, out);
  EXPECT_EQ(out, "<2,0><ON>lq<OFF>\xbe\xdc<ON>k");
  // The set is left again for the next plain character; a reset that does not leave it says so.
  screen.PutText(2, 5, "x", 7, 0);
  out.clear();
  w.Frame(screen, 25, 80, out);
  EXPECT_EQ(out, "<OFF>x");
  // A notice is written in the set as well.
  out.clear();
  w.Notice(1, 1, "мало", out);
  EXPECT_EQ(out.substr(out.size() - 4), "\xdc\xd0\xdb\xde");
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace kv
