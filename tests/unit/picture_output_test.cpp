/*
 * Checks the way from a drawn screen to the bytes a terminal receives: which output way is chosen,
 * how many cells the picture takes, and what the written sequences show. The tests fill a
 * TerminalAbilities by hand, take the area from PictureAreaFor and the bytes from PictureOutput,
 * and look for known pieces in them. The encoder tests go further: small decoders for sixels,
 * kitty, iTerm2 and braille turn the bytes back into a Decoded grid of lit and dark pixels. That
 * grid is compared with DrawPictureAt at the same size, or searched for the picture's long
 * straight lines. The area and the output must come from the same TerminalAbilities, or the
 * decoded grid is cut at the wrong width.
 */
#include "terminal/picture_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "networks/dbase.h"
#include "png/picture_png.h"
#include "toolkit/picture_drawing.h"

namespace kv {
namespace {

// A null attribute list stands for a terminal that has not answered yet. In an answer the first
// number is the class and the features follow it, so 4 means sixels from the second place on: {63,
// 1, 2, 4, ...} gives kSixel, {4} alone gives kCells.
TEST(GraphicsWayTest, EnvironmentAndDeviceAttributesChooseTheWay) {
  const std::vector<int> vt340{63, 1, 2, 4, 6, 9, 15, 22};  // xterm -ti vt340
  const std::vector<int> xterm{65, 1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28, 29};
  const std::vector<int> tmux{1, 2};
  const std::vector<int> no_features{4};  // 4 as the class, no feature
  struct Case {
    const char* name;
    GraphicsEnvironment env;
    const std::vector<int>* attributes;
    GraphicsWay way;
  };
  // The environments are filled by position: the forced way, the terminal's name, the program's
  // name, then the flags for kitty's window and for tmux. The rows fix the precedence: a known
  // forced way beats everything, an unknown one is passed over, and inside tmux the outer kitty's
  // mark no longer counts, so the attributes decide there.
  for (const Case& c : std::vector<Case>{
           {"xterm -ti vt340", {"", "xterm"}, &vt340, GraphicsWay::kSixel},
           {"plain xterm", {"", "xterm-256color"}, &xterm, GraphicsWay::kCells},
           {"no answer yet", {"", "xterm"}, nullptr, GraphicsWay::kCells},
           {"4 as the class only", {"", "xterm"}, &no_features, GraphicsWay::kCells},
           {"kitty", {"", "xterm-kitty"}, &xterm, GraphicsWay::kKitty},
           {"kitty by its window", {"", "xterm-256color", "", true}, nullptr, GraphicsWay::kKitty},
           {"iTerm2", {"", "xterm-256color", "iTerm.app"}, &xterm, GraphicsWay::kIterm},
           {"WezTerm", {"", "xterm-256color", "WezTerm"}, &vt340, GraphicsWay::kIterm},
           {"foot before its answer", {"", "foot"}, nullptr, GraphicsWay::kSixel},
           {"mlterm", {"", "mlterm"}, &vt340, GraphicsWay::kSixel},
           {"tmux", {"", "tmux-256color", "tmux", false, true}, &tmux, GraphicsWay::kCells},
           {"tmux started in kitty", {"", "screen", "", true, true}, &tmux, GraphicsWay::kCells},
           {"tmux with sixels", {"", "tmux-256color", "", false, true}, &vt340, GraphicsWay::kSixel},
           {"Linux console", {"", "linux"}, &tmux, GraphicsWay::kCells},
           {"forced sixel", {"sixel", "linux"}, nullptr, GraphicsWay::kSixel},
           {"forced kitty", {"kitty", "xterm"}, &vt340, GraphicsWay::kKitty},
           {"forced iterm", {"iterm", "xterm"}, nullptr, GraphicsWay::kIterm},
           {"forced cells", {"cells", "xterm-kitty"}, &vt340, GraphicsWay::kCells},
           {"unknown forced way", {"braille", "xterm"}, &vt340, GraphicsWay::kSixel},
       }) {
    EXPECT_EQ(ChooseGraphicsWay(c.env, c.attributes), c.way) << c.name;
  }
}

// The expected areas follow from the rows left above the bottom one. With 80x25 cells of 8x16, 24
// rows are 384 pixels high, 4:3 makes that 512 wide, and 512 / 8 is 64 columns. With 80x24 cells
// of 6x13, 23 rows are 299 pixels, the width is 398.7, and 66 whole columns fit. An area has at
// least one column and one row, even where the terminal is a single cell.
TEST(GraphicsWayTest, ThePictureFillsTheTerminalAtFourToThree) {
  struct Case {
    int cols, rows, cell_width, cell_height;
    PictureArea area;
  };
  for (const Case& c : std::vector<Case>{
           {80, 25, 8, 16, {64, 24}},   // the bottom row is for messages
           {80, 31, 8, 16, {80, 30}},   // 640 x 480 exactly
           {200, 25, 8, 16, {64, 24}},  // wide: as high as the terminal
           {80, 100, 8, 16, {80, 30}},  // tall: as wide as the terminal
           {80, 24, 6, 13, {66, 23}},   // xterm's default font
           {1, 1, 8, 16, {1, 1}},
       }) {
    TerminalAbilities t;
    t.cols = c.cols;
    t.rows = c.rows;
    t.cell_width = c.cell_width;
    t.cell_height = c.cell_height;
    const PictureArea a = PictureAreaFor(t);
    EXPECT_EQ(a.cols, c.area.cols) << c.cols << "x" << c.rows;
    EXPECT_EQ(a.rows, c.area.rows) << c.cols << "x" << c.rows;
  }
}

// xterm draws no sixel image larger than its maxGraphicSize (1000x1000 unless set): a larger one
// would not show at all.
TEST(GraphicsWayTest, SixelsStayWithinTheLargestImageTheTerminalDraws) {
  // The limits are in pixels, the area in whole cells, so a limited picture is rounded down to
  // cells. A width of 1000 allows 750 of height, which holds 37 rows of 20, hence 740. A height of
  // 500 is 25 rows and allows 666 of width, hence 66 columns. A limit of 0 means that none is
  // known.
  struct Case {
    GraphicsWay way;
    int most_width, most_height;
    PictureArea area;
  };
  // 120x40 cells of 10x20 pixels: 1040x780 unless the terminal draws less.
  for (const Case& c : std::vector<Case>{
           {GraphicsWay::kSixel, 0, 0, {104, 39}},
           {GraphicsWay::kSixel, 1000, 1000, {100, 37}},  // 1000x740
           {GraphicsWay::kSixel, 2560, 1920, {104, 39}},
           {GraphicsWay::kSixel, 1000, 500, {66, 25}},    // 660x500
           {GraphicsWay::kSixel, 5, 5, {1, 1}},           // too small for a picture
           {GraphicsWay::kKitty, 1000, 1000, {104, 39}},  // kitty scales its images itself
       }) {
    TerminalAbilities t;
    t.way = c.way;
    t.cols = 120;
    t.rows = 40;
    t.cell_width = 10;
    t.cell_height = 20;
    t.most_width = c.most_width;
    t.most_height = c.most_height;
    const PictureArea a = PictureAreaFor(t);
    EXPECT_EQ(a.cols, c.area.cols) << c.most_width << "x" << c.most_height;
    EXPECT_EQ(a.rows, c.area.rows) << c.most_width << "x" << c.most_height;
    // The 5x5 limit is smaller than one cell. The area still comes out as 1x1, so callers have to
    // ask PictureFits to learn that no picture can be shown.
    EXPECT_EQ(PictureFits(t), c.most_width != 5) << c.most_width << "x" << c.most_height;
    // The size written in the sixels' raster attributes must be the area in pixels, since the
    // terminal judges the image by it: 66x25 cells have to give 660;500. An empty screen is enough
    // here, as the raster's size does not depend on what is drawn.
    if (c.way == GraphicsWay::kSixel && c.most_width > 5) {
      std::string why;
      const std::string out = PictureOutput(GraphicsScreen(), t, why);
      const std::string size = "\"1;1;" + std::to_string(a.cols * 10) + ";" + std::to_string(a.rows * 20);
      EXPECT_NE(out.find(size), std::string::npos) << c.most_width << "x" << c.most_height;
    }
  }
}

// Where the largest sixel image the terminal draws holds the picture smaller than its window would
// show it, the bottom row says so, naming xterm's resource in xterm.
TEST(GraphicsWayTest, APictureHeldSmallByTheTerminalIsSaidSo) {
  struct Case {
    const char* name;
    GraphicsWay way;
    int cols, rows, cell_width, cell_height, most;
    bool xterm;
    const char* message;
  };
  const char* in_xterm = "Рисунок уменьшен: больше xterm не рисует; увеличьте XTerm*maxGraphicSize.";
  const char* elsewhere = "Рисунок уменьшен: больше терминал не рисует.";
  // A message is due when the size the window allows exceeds the limit. In 120x40 cells of 10x20
  // that size is 1040x780, over 1000 but under 2560; in 80x25 it is 640x480, under both. `most`
  // serves as the limit for width and height alike.
  for (const Case& c : std::vector<Case>{
           {"200x60 of 17x33 in xterm", GraphicsWay::kSixel, 200, 60, 17, 33, 1000, true, in_xterm},
           {"120x40 of 10x20 in xterm", GraphicsWay::kSixel, 120, 40, 10, 20, 1000, true, in_xterm},
           {"another terminal", GraphicsWay::kSixel, 120, 40, 10, 20, 1000, false, elsewhere},
           {"a raised limit", GraphicsWay::kSixel, 120, 40, 10, 20, 2560, true, ""},
           {"no answer", GraphicsWay::kSixel, 200, 60, 17, 33, 0, true, ""},
           {"80x25 of 10x20: 640x480", GraphicsWay::kSixel, 80, 25, 10, 20, 1000, true, ""},
           {"kitty", GraphicsWay::kKitty, 200, 60, 17, 33, 1000, false, ""},
       }) {
    TerminalAbilities t;
    t.way = c.way;
    t.cols = c.cols;
    t.rows = c.rows;
    t.cell_width = c.cell_width;
    t.cell_height = c.cell_height;
    t.most_width = t.most_height = c.most;
    EXPECT_EQ(HeldSmallMessage(t, c.xterm), c.message) << c.name;
    // The length is counted in characters after FromUtf8, because a Cyrillic letter takes two
    // bytes in UTF-8 and the byte count would be far too large.
    EXPECT_LE(FromUtf8(HeldSmallMessage(t, c.xterm)).size(), 79u) << c.name;  // 80 columns hold it
  }
}

// The rows of cell output as a terminal would show them (only the cursor moves the output makes).
std::vector<std::u32string> CellRows(const std::string& out, int rows) {
  // Text is appended to its row in the order it comes, and a move sets the row alone, so the index
  // in a row equals the screen column when the row is written from column 1 without gaps.
  std::vector<std::u32string> shown(rows);
  int row = 0;
  std::smatch m;
  std::string rest = out;
  // Group 1 is the row of a move to column 1, group 2 a run of text up to the next escape. Colour
  // changes, erasing and the plain home move match without a group and are dropped. A sequence
  // that is none of these would lose its escape byte and be taken for text, so new sequences in
  // the cell output need a place here.
  std::regex part("\033\\[(?:(\\d+);1H|[0-9;]*[mJ]|H)|([^\033]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), part); it != std::sregex_iterator(); ++it) {
    // Terminal rows count from 1, the vector from 0. The row stays in force for the following
    // runs, so a line split by colour changes is joined again.
    if ((*it)[1].matched) row = std::stoi((*it)[1]) - 1;
    if ((*it)[2].matched && row < rows) shown[row] += FromUtf8((*it)[2].str());
  }
  return shown;
}

TEST(PictureOutputTest, CellsShowTheLinesInBrailleAndTheTextsAsCharacters) {
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 1000, 1000, 1e-7, 2.0196);
  TerminalAbilities t;  // 80 x 25, cells of 8 x 16
  std::string why;
  const std::string out = PictureOutput(g, t, why);
  ASSERT_FALSE(out.empty()) << why;
  const std::vector<std::u32string> rows = CellRows(out, 25);
  // The three rows of texts 7, 8 and 9 keep rows of their own.
  EXPECT_NE(rows[5].find(U"Rf= 1000 Ом"), std::u32string::npos);
  // Thirty text rows are squeezed into 24, so screen rows 7, 8 and 9 scale to 4.8, 5.6 and 6.4.
  // Two of these round to 6, and one text would overwrite another if the last did not move on to
  // row 7.
  EXPECT_NE(rows[6].find(U"U2"), std::u32string::npos);
  EXPECT_NE(rows[7].find(U"Cf= .1 мкФ"), std::u32string::npos);
  EXPECT_NE(rows[9].find(U"F= 1000 Гц"), std::u32string::npos);
  EXPECT_NE(rows[10].find(U"Fi= 115.7146 град."), std::u32string::npos);
  // The long line at the top of the bridge (y = 73) as a run of braille cells.
  EXPECT_NE(rows[3].find(U"⠤⠤⠤⠤⠤⠤"), std::u32string::npos) << ToUtf8(rows[3]);
  for (const auto& row : rows) EXPECT_LE(row.size(), 64u) << ToUtf8(row);
  // The last row belongs to messages, so the picture must leave it untouched.
  EXPECT_TRUE(rows[24].empty());
}

TEST(PictureOutputTest, TheLinuxConsoleGetsHalvesOfCellsItsFontHas) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  TerminalAbilities t;
  t.linux_console = true;
  std::string why;
  const std::string out = PictureOutput(g, t, why);
  ASSERT_FALSE(out.empty()) << why;
  const std::vector<std::u32string> rows = CellRows(out, 25);
  std::u32string all;
  for (const auto& row : rows) all += row;
  EXPECT_NE(all.find(U"R1-R3 = 10000  Ом"), std::u32string::npos);
  EXPECT_NE(all.find_first_of(U"▀▄█"), std::u32string::npos);
  // The whole braille block is excluded, including its blank U+2800, which a font without braille
  // could not show as a blank either.
  for (char32_t ch : all) EXPECT_FALSE(ch >= 0x2800 && ch <= 0x28FF) << static_cast<unsigned>(ch);
  // Each cell's upper and lower half are the two dots of its column.
  const PictureArea a = PictureAreaFor(t);
  // One dot across and two down per cell. The texts are left out because the console writes them
  // as characters, and their places must be dark for the comparison below.
  const PictureBitmap dots = DrawPictureAt(g, a.cols, a.rows * 2, PictureTexts::kLeftOut);
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c) {
      // A row may end before the area does; the cells after its end count as blanks, so their dots
      // must be dark.
      const char32_t ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : U' ';
      // The blank is one of the four characters compared. A blank inside a text is therefore
      // checked too, and passes because kLeftOut keeps the texts' places dark.
      if (std::u32string_view(U" ▀▄█").find(ch) == std::u32string_view::npos) continue;  // a text's
      const bool top = dots.Lit(c, r * 2), bottom = dots.Lit(c, r * 2 + 1);
      EXPECT_EQ(ch, top && bottom ? U'█' : top ? U'▀' : bottom ? U'▄' : U' ') << r << "," << c;
    }
}

TEST(PictureOutputTest, OnTheLinuxConsoleNoHalfCellFollowsAText) {
  // At 92x37 the dots in the last cell of "F= 50 Гц" are those its place leaves dark.
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 50, 1000, 1.59e-7, 2.0196);
  TerminalAbilities t;
  t.linux_console = true;
  t.cols = 92;
  t.rows = 37;
  std::string why;
  const std::vector<std::u32string> rows = CellRows(PictureOutput(g, t, why), 37);
  const std::u32string text = U"F= 50 Гц";
  for (const std::u32string& row : rows) {
    const size_t at = row.find(text);
    if (at == std::u32string::npos) continue;
    const size_t after = at + text.size();
    EXPECT_TRUE(after >= row.size() || row[after] == U' ') << ToUtf8(row);
  }
  // The loop skips rows without the text, so it would pass if the text were missing altogether;
  // this makes sure that it was found.
  EXPECT_TRUE(
      std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.find(text) != row.npos; }));
}

TEST(PictureOutputTest, PixelWaysWriteTheirImageSequences) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  struct Case {
    GraphicsWay way;
    const char* begins;  // the image's own sequence
    const char* erase;
  };
  // For kitty the erase sequence starts with its own command for deleting images; the reset of
  // colours and the clearing of the cells follow, as for the other two.
  for (const Case& c :
       std::vector<Case>{{GraphicsWay::kSixel, "\033P", "\033[0m\033[H\033[2J"},
                         {GraphicsWay::kKitty, "\033_G", "\033_Ga=d\033\\\033[0m\033[H\033[2J"},
                         {GraphicsWay::kIterm, "\033]1337;File=", "\033[0m\033[H\033[2J"}}) {
    TerminalAbilities t;
    t.way = c.way;
    std::string why;
    const std::string out = PictureOutput(g, t, why);
    // rfind with position 0 tests the beginning alone: the colours must be set before the screen
    // is cleared, so that it is cleared to black.
    EXPECT_EQ(out.rfind("\033[0;1;37;40m\033[H\033[2J", 0), 0u) << GraphicsWayName(c.way);
    EXPECT_NE(out.find(c.begins), std::string::npos) << GraphicsWayName(c.way);
    EXPECT_GT(out.size(), 1000u) << GraphicsWayName(c.way);
    EXPECT_EQ(PictureErase(t), c.erase);
    if (c.way == GraphicsWay::kKitty) {
      // Placed over the picture's cells: c= its columns, r= its rows.
      const PictureArea a = PictureAreaFor(t);
      // With equal numbers a swap of columns and rows would go unnoticed in the next check.
      ASSERT_NE(a.cols, a.rows);
      EXPECT_NE(out.find("c=" + std::to_string(a.cols) + ",r=" + std::to_string(a.rows) + ","),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A decoded image: lit or dark pixels.
struct Decoded {
  // A decoder that finds no image returns this default, 0x0, which the callers notice by comparing
  // the size.
  int width = 0, height = 0;
  std::vector<bool> lit;
  bool Lit(int x, int y) const {
    // Places outside the image count as dark, so StraightLine may try rows and columns beyond the
    // edges. Pixels are stored row by row.
    return x >= 0 && y >= 0 && x < width && y < height && lit[static_cast<size_t>(y) * width + x];
  }
};

// DEC sixels as a terminal draws them: raster attributes, colour registers (lit where the colour is
// light), repeats, carriage returns and new bands.
Decoded DecodeSixels(const std::string& out) {
  Decoded d;
  // Each search starts from the last one's result, and a search from npos finds nothing, so one
  // test of all three afterwards is enough.
  const size_t start = out.find("\033P"), q = out.find('q', start), end = out.find("\033\\", q);
  if (start == std::string::npos || q == std::string::npos || end == std::string::npos) return d;
  std::vector<bool> light(256, false);
  // Every pixel is kept with the lightness its colour has at that moment, as a register may be
  // redefined later. They are laid down in order at the end, so a later colour covers an earlier
  // one.
  std::vector<std::pair<std::pair<int, int>, bool>> marks;
  int x = 0, band = 0, colour = 0, most_x = 0;
  // Reads decimal digits from i on and leaves i at the first other character. Without digits the
  // result is 0, which is how an omitted parameter reads.
  auto number = [&](size_t& i) {
    int v = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(out[i]))) v = v * 10 + (out[i++] - '0');
    return v;
  };
  for (size_t i = q + 1; i < end;) {
    const char c = out[i];
    if (c == '"') {
      ++i;
      std::vector<int> p;
      for (;;) {
        p.push_back(number(i));
        if (i < end && out[i] == ';')
          ++i;
        else
          break;
      }
      // The first two parameters are the pixel's aspect, the last two the image's width and
      // height.
      if (p.size() == 4) d.width = p[2], d.height = p[3];
    } else if (c == '#') {
      ++i;
      // The mask keeps the index within the 256 registers.
      colour = number(i) & 255;
      if (i < end && out[i] == ';') {
        std::vector<int> p;
        while (i < end && out[i] == ';') {
          ++i;
          p.push_back(number(i));
        }
        // A colour number alone selects a register; with four more parameters it also defines it.
        // The last three are percentages, so their sum reaches 300 and the colour is light above
        // half of that: 100;100;100 is lit, 0;0;0 is dark.
        if (p.size() == 4) light[colour] = p[1] + p[2] + p[3] > 150;
      }
    } else if (c == '$') {
      // Back to the left edge of the same band, where another colour's pixels can follow. The
      // minus below moves on to the next band, six pixels lower.
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, ++band, ++i;
    } else {
      int count = 1;
      if (c == '!') {
        ++i;
        count = number(i);
      }
      // A sixel character is 63 plus six bits, the lowest bit being the top pixel: '?' is an empty
      // column, '@' (64) its top pixel alone, '~' (126) all six. With a repeat, "!12~" draws
      // twelve full columns.
      const int v = out[i++] - 63;
      for (int k = 0; k < count; ++k, ++x)
        for (int b = 0; b < 6; ++b)
          if (v >> b & 1) marks.push_back({{x, band * 6 + b}, light[colour]});
      // Empty columns move x as well, so blanks written past the right edge are caught too.
      most_x = std::max(most_x, x);
    }
  }
  // EXPECT rather than ASSERT, as ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_LE(most_x, d.width) << "sixels beyond the raster's width";
  d.lit.assign(static_cast<size_t>(d.width) * d.height, false);
  for (const auto& [at, on] : marks) {
    EXPECT_LT(at.second, d.height) << "sixels below the raster's height";
    if (at.first < d.width && at.second < d.height)
      d.lit[static_cast<size_t>(at.second) * d.width + at.first] = on;
  }
  return d;
}

// Collects six bits per letter and gives out a byte whenever eight or more are waiting. For "TW"
// the values 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77, the letter M, and four
// bits stay for the next byte.
std::string FromBase64(const std::string& in) {
  std::string out;
  int bits = 0, value = 0;
  for (char c : in) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the string's closing zero, so a zero byte has to be kept from it.
    // Characters outside the alphabet, such as the padding '=', are skipped.
    const char* p = c ? std::strchr(digits, c) : nullptr;
    if (!p) continue;
    value = value << 6 | static_cast<int>(p - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 255);
    }
  }
  return out;
}

Decoded FromPng(const std::string& file) {
  Decoded d;
  RgbImage image;
  if (!DecodePng(std::vector<unsigned char>(file.begin(), file.end()), image)) return d;
  d.width = image.width;
  d.height = image.height;
  // The red byte of each three decides, which is enough for a picture of light lines on a dark
  // ground.
  for (size_t i = 0; i < image.rgb.size(); i += 3) d.lit.push_back(image.rgb[i] > 127);
  return d;
}

// kitty's chunks: the keys of the first, the PNG of all of them together.
Decoded DecodeKitty(const std::string& out, std::string& keys) {
  std::string data;
  for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
    const size_t semicolon = out.find(';', at), end = out.find("\033\\", at);
    // The caller must pass `keys` empty, or the first chunk's keys are not stored. The 3 skips the
    // escape, '_' and 'G'.
    if (keys.empty()) keys = out.substr(at + 3, semicolon - at - 3);
    data += out.substr(semicolon + 1, end - semicolon - 1);
  }
  return FromPng(FromBase64(data));
}

Decoded DecodeIterm(const std::string& out, std::string& keys) {
  // The image's sequence ends with BEL, and the first colon parts its arguments from the base64
  // data. The 12 below is the length of the opening up to and including "File=".
  const size_t at = out.find("\033]1337;File="), colon = out.find(':', at), end = out.find('\a', at);
  keys = out.substr(at + 12, colon - at - 12);
  return FromPng(FromBase64(out.substr(colon + 1, end - colon - 1)));
}

// Braille cells back to their dots (texts and blanks as dark dots).
Decoded DecodeBraille(const std::string& out, int cols, int rows) {
  Decoded d;
  d.width = cols * 2;
  d.height = rows * 4;
  d.lit.assign(static_cast<size_t>(d.width) * d.height, false);
  // Indexed by column, then row. The bits run down the left column for three rows, then the right,
  // and the fourth row has the two highest: ⠤ is U+2824, and 0x24 is 0x04 and 0x20, the third dot
  // of both columns.
  constexpr int kBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  const std::vector<std::u32string> shown = CellRows(out, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < static_cast<int>(shown[r].size()) && c < cols; ++c) {
      const char32_t ch = shown[r][c];
      if (ch < 0x2800 || ch > 0x28FF) continue;
      for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 4; ++dr)
          if ((ch - 0x2800) & kBit[dc][dr])
            d.lit[static_cast<size_t>(r * 4 + dr) * d.width + c * 2 + dc] = true;
    }
  return d;
}

// A straight run of lit pixels from (x0, y0) to (x1, y1) of the screen, found in the image within
// `slack` pixels of its place scaled: all of it in one row (or column), none of it displaced.
::testing::AssertionResult StraightLine(const Decoded& d, int x0, int y0, int x1, int y1, int slack) {
  const double sx = d.width / 640.0, sy = d.height / 480.0;
  const bool across = y0 == y1;
  // The run takes in the pixels that lie wholly within the scaled line, shortened by the slack at
  // both ends. From x = 40 to 258 at width 603 the scale is 0.942, the edges are 37.69 and 244.03,
  // and pixels 38 to 243 must be lit.
  const int from = static_cast<int>(std::ceil((across ? x0 * sx : y0 * sy) + slack));
  const int to = static_cast<int>(std::floor((across ? (x1 + 1) * sx : (y1 + 1) * sy) - 1 - slack));
  const double at = across ? (y0 + 0.5) * sy : (x0 + 0.5) * sx;
  // The rows or columns tried reach one further than the slack on either side of the scaled
  // middle. For y = 60 at height 456 the middle is 57.475, so with no slack rows 56, 57 and 58 are
  // tried. One of them must hold the whole run, so a line that steps from one to the next fails.
  for (int off = -slack - 1; off <= slack + 1; ++off) {
    const int line = static_cast<int>(std::floor(at)) + off;
    // An empty run must not pass as a line, which matters for an image too small or not decoded.
    bool whole = from <= to;
    for (int i = from; i <= to && whole; ++i) whole = across ? d.Lit(i, line) : d.Lit(line, i);
    if (whole) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no straight line from " << x0 << "," << y0 << " to " << x1 << ","
                                       << y1 << " in " << d.width << "x" << d.height;
}

// The long lines of the oscillators' picture: the feedback lines over both circuits and their ends.
void ExpectTheLongLines(const Decoded& d, int slack, const std::string& what) {
  // The second circuit is the first one moved 305 pixels to the right.
  for (int shift : {0, 305}) {
    EXPECT_TRUE(StraightLine(d, 40 + shift, 60, 258 + shift, 60, slack)) << what;
    EXPECT_TRUE(StraightLine(d, 40 + shift, 60, 40 + shift, 100, slack)) << what;
    EXPECT_TRUE(StraightLine(d, 258 + shift, 60, 258 + shift, 100, slack)) << what;
  }
  // Nothing wraps round to the left edge: the picture leaves the strip left of x = 34 dark.
  const int strip = static_cast<int>(30 * d.width / 640.0);
  // The strip stops at 30 rather than 34 to leave room for rounding and for the lines' width.
  // ASSERT ends this function at the first lit pixel instead of reporting thousands; the calling
  // test goes on.
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < strip; ++x) ASSERT_FALSE(d.Lit(x, y)) << what << " at " << x << "," << y;
}

TEST(PictureEncodersTest, PixelWaysAtOddSizesShowThePictureDrawnAtThatSize) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  for (auto [width, height] :
       std::vector<std::pair<int, int>>{{607, 455}, {641, 481}, {1119, 839}, {603, 456}}) {
    // One cell of the picture's size above the bottom row.
    TerminalAbilities t;
    // With one column and two rows, the area above the bottom row is a single cell, so the cell's
    // size becomes the picture's size and odd pixel sizes can be asked for directly.
    t.cols = 1;
    t.rows = 2;
    t.cell_width = width;
    t.cell_height = height;
    const PictureBitmap want = DrawPictureAt(g, width, height);
    for (GraphicsWay way : {GraphicsWay::kSixel, GraphicsWay::kKitty, GraphicsWay::kIterm}) {
      t.way = way;
      const std::string what =
          std::string(GraphicsWayName(way)) + " " + std::to_string(width) + "x" + std::to_string(height);
      std::string why, keys;
      const std::string out = PictureOutput(g, t, why);
      ASSERT_FALSE(out.empty()) << what << ": " << why;
      const Decoded d = way == GraphicsWay::kSixel   ? DecodeSixels(out)
                        : way == GraphicsWay::kKitty ? DecodeKitty(out, keys)
                                                     : DecodeIterm(out, keys);
      // The sizes come first: a failed decoding gives 0x0, and comparing its pixels would only
      // bury the cause.
      ASSERT_EQ(d.width, width) << what;
      ASSERT_EQ(d.height, height) << what;
      if (way == GraphicsWay::kKitty) {
        // The single cell must appear as c=1 and r=1, and m=0 in the first chunk says that no
        // other follows: at these sizes the image goes out in one piece.
        EXPECT_EQ(keys, "a=T,f=100,q=2,C=1,c=1,r=1,m=0") << what;
      }
      if (way == GraphicsWay::kIterm) {
        // Width and height are in cells here. Without preserveAspectRatio=0 the terminal could
        // shrink the image inside them instead of filling them.
        EXPECT_NE(keys.find(";width=1;height=1;preserveAspectRatio=0"), std::string::npos);
      }
      // The comparison below would pass if DrawPictureAt itself drew a line wrongly, as both sides
      // come from it; this check rests on the screen's coordinates instead.
      ExpectTheLongLines(d, 0, what);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(d.Lit(x, y), want.Lit(x, y)) << what << " at " << x << "," << y;
    }
  }
}

TEST(PictureEncodersTest, CellsAtOddSizesShowTheLinesStraight) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  for (auto [cols, rows] : std::vector<std::pair<int, int>>{{101, 39}, {67, 25}, {199, 61}}) {
    TerminalAbilities t;
    t.cols = cols;
    t.rows = rows;
    const PictureArea a = PictureAreaFor(t);
    std::string why;
    const std::string out = PictureOutput(g, t, why);
    ASSERT_FALSE(out.empty()) << why;
    const Decoded d = DecodeBraille(out, a.cols, a.rows);
    // A cell has 2x4 dots and the area is whole cells, so the dot grid is coarse and a line may
    // land one dot off; hence a slack of 1, where the pixel ways get 0.
    ExpectTheLongLines(d, 1, std::to_string(cols) + "x" + std::to_string(rows));
    for (const std::u32string& row : CellRows(out, rows)) EXPECT_LE(static_cast<int>(row.size()), a.cols);
  }
}

TEST(PictureEncodersTest, NoSizeBreaksThePicture) {
  GraphicsScreen g;
  DrawPhaseShiftersPicture(g, 1000, 1000, 1e-7, 2.0196);
  struct Case {
    int cols, rows, cell_width, cell_height;
    bool fits;
  };
  // `fits` is about the pixels left after the bottom row is taken away: 80x2 cells of 8x16 are
  // wide enough but leave a picture just 16 pixels high.
  for (const Case& c : std::vector<Case>{{1, 1, 8, 16, false},
                                         {6, 6, 1, 1, false},
                                         {200, 5, 8, 1, false},  // five pixels high
                                         {80, 2, 8, 16, false},
                                         {7, 5, 8, 16, false},
                                         {12, 5, 8, 16, true},  // 64 x 64 pixels
                                         {80, 24, 6, 12, true},
                                         {200, 60, 16, 32, true}}) {
    for (GraphicsWay way :
         {GraphicsWay::kSixel, GraphicsWay::kKitty, GraphicsWay::kIterm, GraphicsWay::kCells}) {
      TerminalAbilities t;
      t.way = way;
      t.cols = c.cols;
      t.rows = c.rows;
      t.cell_width = c.cell_width;
      t.cell_height = c.cell_height;
      if (way != GraphicsWay::kCells) {
        EXPECT_EQ(PictureFits(t), c.fits) << GraphicsWayName(way) << " " << c.cols << "x" << c.rows;
      }
      std::string why;
      // Something must be written even where PictureFits says no, so a tiny window does not end in
      // empty output.
      EXPECT_FALSE(PictureOutput(g, t, why).empty()) << why;
      // The bottom row's message stops short of the last column, which would wrap or scroll.
      const std::string m = PictureMessage(t, "Рисунок сохранён в picture-0001.png.");
      // The message's text stands between the line's erasure, four bytes long, and the last colour
      // reset. It is measured in characters, and in a terminal one column wide nothing of it may
      // remain.
      const size_t text = m.find("\033[2K") + 4;
      EXPECT_LE(FromUtf8(m.substr(text, m.rfind("\033[0m") - text)).size(), static_cast<size_t>(c.cols - 1));
    }
  }
}

}  // namespace
}  // namespace kv
