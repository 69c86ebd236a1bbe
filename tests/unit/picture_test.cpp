/*
 * Checks the 80x25 character view of a 640x480 picture and its form for an Epson printer. Both
 * pack pixels into bits, so the tests set single pixels and look for the exact bit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/cell_screen.h"
#include "toolkit/graphics.h"
#include "toolkit/picture_print.h"
#include "toolkit/picture_view.h"

namespace kv {
namespace {

TEST(PictureViewTest, TextRowsGoToTheNearestCellRow) {
  // A text row is 16 pixels high and a cell row 19.2. The middle of text row 7 is at 104, and 104
  // / 19.2 = 5.4 gives cell row 5.
  const std::vector<std::pair<int, int>> rows = {{1, 0}, {2, 1}, {7, 5}, {8, 6}, {12, 9}, {13, 10}, {30, 24}};
  for (auto [text_row, cell_row] : rows) EXPECT_EQ(PictureTextRow(text_row), cell_row) << text_row;
}

TEST(PictureViewTest, DotsAreTheOrOfTheirPixels) {
  GraphicsScreen g;
  g.SetPixel(0, 0, 15);  // cell (0, 0), dot column 0 row 0
  g.SetPixel(7, 18, 4);  // cell (0, 0), dot column 1 row 3 (pixels 4..7 x 14..18)
  g.SetPixel(8, 19, 4);  // cell (1, 1), dot column 0 row 0 (pixels 8..11 x 19..23)
  g.SetPixel(639, 479, 1);
  g.Text(13, 14, "Fi=");
  CellScreen s;
  RenderPicture(g, s);
  EXPECT_EQ(s.At(0, 0).ch, U'\u2881');
  EXPECT_EQ(s.At(0, 0).fore, 15);
  EXPECT_EQ(s.At(1, 1).ch, U'\u2801');
  EXPECT_EQ(s.At(24, 79).ch, U'\u2880');
  // A cell without dots is a plain blank, not the empty braille character.
  EXPECT_EQ(s.At(1, 0).ch, U' ');
  EXPECT_EQ(s.RowText(10).substr(13, 3), "Fi=");
}

TEST(PicturePrintTest, EpsonBitImageRows) {
  GraphicsScreen g;
  g.SetPixel(0, 0, 15);
  g.SetPixel(0, 7, 15);
  g.SetPixel(639, 8, 2);
  std::vector<std::string> lines = PictureBitImageLines(g);
  // One line of set-up, 60 bands of 8 pixels and one closing line.
  ASSERT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines[0], (std::string{27, '@', 27, '3', 24}));
  // The length comes low byte first: 128 + 2 * 256 = 640 columns.
  EXPECT_EQ(lines[1].substr(0, 4), (std::string{27, 'K', static_cast<char>(128), 2}));
  ASSERT_EQ(lines[1].size(), 644u);
  // The top pixel is the highest bit, so rows 0 and 7 give 0x81.
  EXPECT_EQ(static_cast<unsigned char>(lines[1][4]), 0x81);
  EXPECT_EQ(static_cast<unsigned char>(lines[2][643]), 0x80);
  EXPECT_EQ(lines[2][4], 0);
  EXPECT_EQ(lines[61], (std::string{27, '2'}));
}

}  // namespace
}  // namespace kv
