// The bytes the terminal gets for each frame, in a made-up terminal language that a small terminal
// model below reads back: what the model shows after each frame must be the frame.
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace kv {
namespace {

// A ScreenWriter remembers what it last sent, so most tests send a first frame, drop its bytes and
// then check what one change costs. The fake strings put each command in brackets, which keeps
// expected output readable and lets FakeTerminal::Feed split it into commands and characters.
// Command and Put then update the model's cells, cursor and rendition, and ExpectShows compares
// them with the screen, using the same TerminalStrings the writer was given. Forget and Notice
// make the next frame a whole one again.
TerminalStrings FakeStrings() {
  TerminalStrings t;
  t.move_to = [](int r, int c) { return "<" + std::to_string(r) + "," + std::to_string(c) + ">"; };
  t.fore = [](int c) { return "{F" + std::to_string(c) + "}"; };
  t.back = [](int c) { return "{B" + std::to_string(c) + "}"; };
  t.left = "<L>";
  t.clear = "<CLR>";
  t.reset = "<R>";
  t.bold = "<BOLD>";
  t.reverse = "<REV>";
  t.default_colours = "<OP>";
  t.hide_cursor = "<HIDE>";
  t.show_cursor = "<SHOW>";
  // The table is indexed by fore * 16 + back and starts as an identity, so {F14}{B1} in an
  // expected string means screen colours 14 and 1. Tests that need bold, reverse or default
  // colours overwrite single entries.
  for (int f = 0; f < 16; ++f) {
    for (int b = 0; b < 16; ++b) {
      Rendition& r = t.renditions[static_cast<size_t>(f * 16 + b)];
      r.fore = static_cast<uint8_t>(f);
      r.back = static_cast<uint8_t>(b);
    }
  }
  return t;
}

// A terminal that understands the fake strings: a cursor with the pending wrap of the last column,
// the current rendition, and what each cell shows.
struct FakeTerminal {
  // A cell keeps the rendition that was current when it was written; later colour commands do not
  // touch it.
  struct Shown {
    char32_t ch = U' ';
    Rendition r;
    bool operator==(const Shown&) const = default;
  };
  int rows, cols;
  std::vector<Shown> cells;
  int row = 0, col = 0;
  bool pending_wrap = false;
  Rendition r;
  bool cursor_visible = true;
  // Scrolls are counted but the cells are not moved. The random test requires the count to stay 0,
  // so a moved picture is not needed.
  int scrolls = 0;
  // Models a terminal that scrolls as soon as its bottom right cell is written, without waiting
  // for another character.
  bool last_cell_scrolls = false;

  FakeTerminal(int rows_, int cols_) : rows(rows_), cols(cols_), cells(static_cast<size_t>(rows_ * cols_)) {}

  Shown& At(int r_, int c_) { return cells[static_cast<size_t>(r_ * cols + c_)]; }

  void Put(char32_t ch) {
    // A character in the last column leaves the cursor there, and only the next character wraps. A
    // move, a step left or a clear in between cancels the wrap.
    if (pending_wrap) {
      pending_wrap = false;
      col = 0;
      if (++row >= rows) {
        row = rows - 1;
        ++scrolls;
      }
    }
    At(row, col) = Shown{ch, r};
    if (col == cols - 1) {
      if (last_cell_scrolls && row == rows - 1) ++scrolls;
      pending_wrap = true;
    } else {
      ++col;
    }
  }

  void Feed(const std::string& bytes) {
    std::u32string text = FromUtf8(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U'<' || c == U'{') {
        // A bracket always starts a command here, so screens fed to this model must not contain <
        // or { as text. A command must also arrive whole within one call.
        const size_t end = text.find(c == U'<' ? U'>' : U'}', i);
        ASSERT_NE(end, std::u32string::npos);
        Command(ToUtf8(text.substr(i + 1, end - i - 1)));
        i = end;
      } else {
        Put(c);
      }
    }
  }

  void Command(const std::string& cmd) {
    if (cmd == "CLR") {
      // Clearing paints with the current rendition, so a reset has to come before the clear or old
      // attributes would fill the screen.
      for (Shown& s : cells) s = Shown{U' ', r};
      row = col = 0;
      pending_wrap = false;
    } else if (cmd == "R") {
      // A reset drops bold and reverse but the colours too, which is why a writer must send the
      // colours again after it.
      r = Rendition{};
      r.default_colours = true;
    } else if (cmd == "OP") {
      r.default_colours = true;
    } else if (cmd == "BOLD") {
      r.bold = true;
    } else if (cmd == "REV") {
      r.reverse = true;
    } else if (cmd == "L") {
      pending_wrap = false;
      if (col > 0) --col;
    } else if (cmd == "HIDE" || cmd == "SHOW") {
      // Whole words have to be matched before the first-letter test below: BOLD also begins with
      // B, and std::stoi would throw on the rest of it.
      cursor_visible = cmd == "SHOW";
    } else if (cmd[0] == 'F' || cmd[0] == 'B') {
      (cmd[0] == 'F' ? r.fore : r.back) = static_cast<uint8_t>(std::stoi(cmd.substr(1)));
      r.default_colours = false;
    } else {
      // Whatever is left is taken as a cursor address, row and column counted from 0. An unknown
      // command ends up here too and makes std::stoi throw.
      const size_t comma = cmd.find(',');
      row = std::stoi(cmd.substr(0, comma));
      col = std::stoi(cmd.substr(comma + 1));
      pending_wrap = false;
    }
  }

  // Whether the terminal shows `screen` in its top-left cells (the renditions compared as the
  // terminal got them: colours, bold, reverse).
  void ExpectShows(const CellScreen& screen, int shown_rows, const TerminalStrings& strings) {
    for (int r_ = 0; r_ < shown_rows; ++r_) {
      for (int c_ = 0; c_ < kScreenCols; ++c_) {
        // On such a terminal the corner cannot be written without scrolling, so its content is not
        // compared.
        if (last_cell_scrolls && r_ == rows - 1 && c_ == cols - 1) continue;
        const Cell& cell = screen.At(r_, c_);
        const Rendition& want =
            strings.renditions[static_cast<size_t>((cell.fore & 15) * 16 + (cell.back & 15))];
        const Shown& got = At(r_, c_);
        ASSERT_EQ(got.ch, static_cast<char32_t>(Printable(cell.ch))) << "row " << r_ << " col " << c_;
        ASSERT_EQ(got.r.bold, want.bold) << "row " << r_ << " col " << c_;
        ASSERT_EQ(got.r.reverse, want.reverse) << "row " << r_ << " col " << c_;
        ASSERT_EQ(got.r.default_colours, want.default_colours) << "row " << r_ << " col " << c_;
        // Under default colours the stored fore and back are leftovers of earlier commands and
        // mean nothing.
        if (!want.default_colours) {
          ASSERT_EQ(got.r.fore, want.fore) << "row " << r_ << " col " << c_;
          ASSERT_EQ(got.r.back, want.back) << "row " << r_ << " col " << c_;
        }
      }
    }
    // A hidden cursor may rest anywhere, so its place is compared only when it is visible.
    if (screen.cursor_visible) {
      EXPECT_TRUE(cursor_visible);
      EXPECT_EQ(row, screen.cursor_row);
      EXPECT_EQ(col, screen.cursor_col);
    } else {
      EXPECT_FALSE(cursor_visible);
    }
  }
};

class ScreenWriterTest : public ::testing::Test {
 protected:
  // The widths behind Printable depend on the character locale. It is set for the whole process,
  // hence the return to "C" after each test.
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

// Gives the bytes of this frame alone, but also moves the writer's memory on, so calls that ignore
// the result are set-up steps.
std::string FrameOf(ScreenWriter& w, const CellScreen& screen, int rows = 25, int cols = 80) {
  std::string out;
  w.Frame(screen, rows, cols, out);
  return out;
}

TEST_F(ScreenWriterTest, FirstFrameIsWholeAndAnUnchangedOneCostsNothing) {
  ScreenWriter w(FakeStrings());
  CellScreen screen;
  screen.PutText(0, 0, "Ом", 14, 1);
  const std::string first = FrameOf(w, screen);
  // rfind with position 0 tests for a prefix only; the blanks of the rest of the screen follow.
  EXPECT_EQ(first.rfind("<R><OP><CLR><0,0>{F14}{B1}Ом{F7}{B0}", 0), 0u) << first.substr(0, 80);
  EXPECT_EQ(FrameOf(w, screen), "");
  w.Forget();
  EXPECT_EQ(FrameOf(w, screen), first);
}

TEST_F(ScreenWriterTest, ChangesAreJoinedAcrossShortGapsAndMovedToAcrossLongOnes) {
  struct Case {
    const char* name;
    std::vector<int> columns;  // changed cells of row 3
    std::string expected;
  };
  const Case cases[] = {
      {"one cell", {10}, "<3,10>x"},
      {"a gap of four is written again", {10, 15}, "<3,10>x    x"},
      {"a gap of five is moved over", {10, 16}, "<3,10>x<3,16>x"},
      {"the last column leaves the cursor unknown", {79}, "<3,79>x"},
  };
  // Columns 10 and 15 have four unchanged cells between them, 10 and 16 have five. No colours are
  // expected, because the first frame ended in 7 on 0, the colours of the new cells.
  for (const Case& c : cases) {
    ScreenWriter w(FakeStrings());
    CellScreen screen;
    FrameOf(w, screen);
    for (int col : c.columns) screen.Put(3, col, U'x', 7, 0);
    EXPECT_EQ(FrameOf(w, screen), c.expected) << c.name;
  }
  // After the last column the next row is reached by a move, never by the terminal's wrap.
  ScreenWriter w(FakeStrings());
  CellScreen screen;
  FrameOf(w, screen);
  screen.Put(3, 79, U'a', 7, 0);
  screen.Put(4, 0, U'b', 7, 0);
  EXPECT_EQ(FrameOf(w, screen), "<3,79>a<4,0>b");
}

TEST_F(ScreenWriterTest, AttributesTurnedOffResetAndSendTheColoursAgain) {
  TerminalStrings t = FakeStrings();
  // Colours 8 to 15 become bold plus the colour 8 lower, as on a terminal with eight colours.
  for (int f = 8; f < 16; ++f) {
    for (int b = 0; b < 16; ++b) {
      Rendition& r = t.renditions[static_cast<size_t>(f * 16 + b)];
      r.bold = true;
      r.fore = static_cast<uint8_t>(f - 8);
    }
  }
  ScreenWriter w(t);
  CellScreen screen;
  FrameOf(w, screen);
  screen.Put(2, 0, U'a', 15, 1);  // bold 7 on 1
  screen.Put(2, 1, U'b', 7, 1);   // plain 7 on 1
  screen.Put(2, 2, U'c', 15, 1);
  // The first cell needs no {F7}, as 7 is already current. Bold cannot be turned off alone, so the
  // second cell takes a reset and both colours; the third then adds only bold.
  EXPECT_EQ(FrameOf(w, screen), "<2,0><BOLD>{B1}a<R>{F7}{B1}b<BOLD>c");
}

TEST_F(ScreenWriterTest, TheCursorIsShownWhereTheScreenHasIt) {
  ScreenWriter w(FakeStrings());
  CellScreen screen;
  screen.cursor_visible = true;
  screen.cursor_row = 5;
  screen.cursor_col = 7;
  const std::string first = FrameOf(w, screen);
  // The last 11 characters are the move and the show command: the cursor is placed before it
  // becomes visible.
  EXPECT_EQ(first.substr(first.size() - 11), "<5,7><SHOW>");
  screen.cursor_col = 8;
  EXPECT_EQ(FrameOf(w, screen), "<5,8>");
  screen.cursor_visible = false;
  EXPECT_EQ(FrameOf(w, screen), "<HIDE>");
  // A terminal that cannot hide its cursor: it waits in the bottom right corner, never mid-screen.
  TerminalStrings no_civis = FakeStrings();
  no_civis.hide_cursor.clear();
  ScreenWriter plain(no_civis);
  screen.cursor_visible = true;
  FrameOf(plain, screen);
  screen.cursor_visible = false;
  EXPECT_EQ(FrameOf(plain, screen), "<24,79>");
  // The corner follows the size passed with each frame, so 24 rows put it in row 23.
  EXPECT_EQ(FrameOf(plain, screen, 24), "<23,79>");
}

// Backspace at the end of a field rubs out the last character and puts the caret in its place.
TEST_F(ScreenWriterTest, BackspaceInAFieldIsAStepBackABlankAndAStepBack) {
  // Three frames: "4" with the caret behind it, then "5" typed, then "5" blanked with the caret
  // back on its place. Only the bytes of the third are returned.
  auto typed_then_rubbed_out = [](TerminalStrings strings) {
    ScreenWriter w(std::move(strings));
    CellScreen screen;
    screen.PutText(5, 30, "4", 0, 3);
    screen.cursor_visible = true;
    screen.cursor_row = 5;
    screen.cursor_col = 31;
    FrameOf(w, screen);
    screen.Put(5, 31, U'5', 0, 3);
    screen.cursor_col = 32;
    FrameOf(w, screen);
    screen.Put(5, 31, U' ', 0, 3);
    screen.cursor_col = 31;
    return FrameOf(w, screen);
  };
  // From column 32 one step left reaches 31, the blank carries the cursor to 32 again, and the
  // second step puts it back on 31.
  EXPECT_EQ(typed_then_rubbed_out(FakeStrings()), "<L> <L>");
  // xterm's strings: three bytes, not two cursor addresses around the blank.
  TerminalStrings xterm = FakeStrings();
  xterm.move_to = [](int r, int c) {
    return "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
  };
  xterm.left = "\b";
  EXPECT_EQ(typed_then_rubbed_out(xterm), "\b \b");
  // Without a one-column step the cursor is addressed.
  xterm.left.clear();
  EXPECT_EQ(typed_then_rubbed_out(xterm), "\033[6;32H \033[6;32H");
  // Nor where the cursor's place is not known (after the last column).
  ScreenWriter w(FakeStrings());
  CellScreen screen;
  FrameOf(w, screen);
  screen.Put(3, 79, U'a', 7, 0);
  screen.Put(3, 78, U'b', 7, 0);
  screen.cursor_visible = true;
  screen.cursor_row = 3;
  screen.cursor_col = 78;
  EXPECT_EQ(FrameOf(w, screen), "<3,78>ba<3,78><SHOW>");
}

TEST_F(ScreenWriterTest, PrintableKeepsEveryCellOneColumnWide) {
  EXPECT_EQ(Printable(U'\t'), L' ');
  // 0x9B is a control character as well, and some terminals take it as the start of a command.
  EXPECT_EQ(Printable(0x9B), L' ');
  EXPECT_EQ(Printable(U'Ж'), L'Ж');
  EXPECT_EQ(Printable(U'╬'), L'╬');
  EXPECT_EQ(Printable(U'漢'), L'?');   // two columns
  EXPECT_EQ(Printable(0x0301), L'?');  // combining, no column
  EXPECT_EQ(Printable(0xD800), L'?');  // a surrogate is no character
  EXPECT_EQ(Printable(0x110000), L'?');
}

// Random edits of random screens: after every frame the terminal shows the screen, whatever the
// terminal's size and its last-cell behaviour.
TEST_F(ScreenWriterTest, TheTerminalShowsEveryFrameOfARandomSequence) {
  struct Size {
    int rows, cols;
    bool last_cell_scrolls;
  };
  const Size sizes[] = {{25, 80, false}, {24, 80, false}, {25, 80, true}, {30, 100, false}, {25, 80, true}};
  // The fixed seed repeats the same edits in every run, so a failure can be found again by its
  // size and frame number.
  std::mt19937 random(20261224);
  const char32_t alphabet[] = {U' ', U'a', U'Ж', U'═', U'\x01', U'漢', U'7'};
  for (const Size& size : sizes) {
    TerminalStrings strings = FakeStrings();
    // The writer and the model must be told the same thing about the last cell, or one would avoid
    // a scroll that the other does not make.
    strings.last_cell_scrolls = size.last_cell_scrolls;
    strings.renditions[7 * 16 + 0].default_colours = true;
    strings.renditions[15 * 16 + 3].bold = true;
    strings.renditions[0 * 16 + 7].reverse = true;
    ScreenWriter w(strings);
    FakeTerminal term(size.rows, size.cols);
    term.last_cell_scrolls = size.last_cell_scrolls;
    CellScreen screen;
    for (int frame = 0; frame < 60; ++frame) {
      // Every seventh frame, beginning with the first, changes much of the screen; the others make
      // 0 to 11 edits, which exercises the short updates.
      const int edits = frame % 7 == 0 ? 400 : static_cast<int>(random() % 12);
      for (int e = 0; e < edits; ++e) {
        const int r = static_cast<int>(random() % kScreenRows), c = static_cast<int>(random() % kScreenCols);
        // Half of the edits use 7 on 0 or 15 on 3, so the default-colour and bold entries set
        // above come up often.
        const int kind = static_cast<int>(random() % 4);
        const uint8_t fore = kind == 0 ? 7 : kind == 1 ? 15 : static_cast<uint8_t>(random() % 16);
        const uint8_t back = kind == 0 ? 0 : kind == 1 ? 3 : static_cast<uint8_t>(random() % 16);
        screen.At(r, c) = Cell{alphabet[random() % std::size(alphabet)], fore, back};
      }
      screen.cursor_visible = random() % 2 == 0;
      screen.cursor_row = static_cast<int>(random() % kScreenRows);
      screen.cursor_col = static_cast<int>(random() % kScreenCols);
      // A 24-row terminal has no place for a cursor in the screen's last row, and ExpectShows
      // would demand it there.
      if (screen.cursor_row >= size.rows) screen.cursor_visible = false;
      // Halfway through, a full repaint has to give the right picture on a terminal that already
      // shows something.
      if (frame == 30) w.Forget();
      std::string out;
      w.Frame(screen, size.rows, size.cols, out);
      term.Feed(out);
      ASSERT_EQ(term.scrolls, 0) << "frame " << frame;
      term.ExpectShows(screen, std::min(size.rows, kScreenRows), strings);
      // An ASSERT inside Feed or ExpectShows leaves only that function, so the loop has to stop
      // itself here.
      if (::testing::Test::HasFatalFailure()) {
        ADD_FAILURE() << "rows " << size.rows << " cols " << size.cols << " frame " << frame;
        return;
      }
    }
  }
}

TEST_F(ScreenWriterTest, ANoticeClearsTheScreenAndTheNextFrameIsWhole) {
  ScreenWriter w(FakeStrings());
  CellScreen screen;
  FrameOf(w, screen);
  std::string out;
  w.Notice(10, 3, "мало", out);
  EXPECT_EQ(out, "<R><OP><CLR><10,3>мало");
  // The screen has not changed since its first frame, so without forgetting it the writer would
  // send nothing and the notice would stay.
  EXPECT_EQ(FrameOf(w, screen).rfind("<R><OP><CLR>", 0), 0u);
}

}  // namespace
}  // namespace kv
