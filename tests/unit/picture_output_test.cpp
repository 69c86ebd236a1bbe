#include "terminal/picture_output.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "networks/dbase.h"

namespace kv {
namespace {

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

// The rows of cell output as a terminal would show them (only the cursor moves the output makes).
std::vector<std::u32string> CellRows(const std::string& out, int rows) {
  std::vector<std::u32string> shown(rows);
  int row = 0;
  std::smatch m;
  std::string rest = out;
  std::regex part("\033\\[(?:(\\d+);1H|[0-9;]*[mJ]|H)|([^\033]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), part); it != std::sregex_iterator(); ++it) {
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
  EXPECT_NE(rows[6].find(U"U2"), std::u32string::npos);
  EXPECT_NE(rows[7].find(U"Cf= .1 мкФ"), std::u32string::npos);
  EXPECT_NE(rows[9].find(U"F= 1000 Гц"), std::u32string::npos);
  EXPECT_NE(rows[10].find(U"Fi= 115.7146 град."), std::u32string::npos);
  // The long line at the top of the bridge (y = 73) as a run of braille cells.
  EXPECT_NE(rows[3].find(U"⠤⠤⠤⠤⠤⠤"), std::u32string::npos) << ToUtf8(rows[3]);
  for (const auto& row : rows) EXPECT_LE(row.size(), 64u) << ToUtf8(row);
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
  for (char32_t ch : all) EXPECT_FALSE(ch >= 0x2800 && ch <= 0x28FF) << static_cast<unsigned>(ch);
}

TEST(PictureOutputTest, PixelWaysWriteTheirImageSequences) {
  GraphicsScreen g;
  DrawOscillatorsPicture(g, 10000, 1e-8, 649.7474, 3898.4842);
  struct Case {
    GraphicsWay way;
    const char* begins;  // the image's own sequence
    const char* erase;
  };
  for (const Case& c :
       std::vector<Case>{{GraphicsWay::kSixel, "\033P", "\033[0m\033[H\033[2J"},
                         {GraphicsWay::kKitty, "\033_G", "\033_Ga=d\033\\\033[0m\033[H\033[2J"},
                         {GraphicsWay::kIterm, "\033]1337;File=", "\033[0m\033[H\033[2J"}}) {
    TerminalAbilities t;
    t.way = c.way;
    std::string why;
    const std::string out = PictureOutput(g, t, why);
    EXPECT_EQ(out.rfind("\033[0;1;37;40m\033[H\033[2J", 0), 0u) << GraphicsWayName(c.way);
    EXPECT_NE(out.find(c.begins), std::string::npos) << GraphicsWayName(c.way);
    EXPECT_GT(out.size(), 1000u) << GraphicsWayName(c.way);
    EXPECT_EQ(PictureErase(t), c.erase);
  }
}

}  // namespace
}  // namespace kv
