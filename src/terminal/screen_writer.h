// The bytes that bring the terminal from what it shows to a new cell screen: only the cells that changed,
// with as few cursor moves and colour changes as the changes allow. No terminal calls: the terminal's
// strings come in, bytes go out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "terminal/cell_charset.h"
#include "toolkit/cell_screen.h"

namespace kv {

// How a cell's colours look on the terminal.
struct Rendition {
  uint8_t fore = 7;  // the terminal's colour numbers
  uint8_t back = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool default_colours = false;  // the terminal's own colours, whatever they are
  bool no_colours = false;       // a terminal without colours: only the attributes
  bool operator==(const Rendition&) const = default;
};

// The terminal's strings, from its description.
struct TerminalStrings {
  std::function<std::string(int row, int col)> move_to;
  std::string left;  // the cursor one column left (cub1); empty: none
  std::function<std::string(int colour)> fore, back;
  std::string clear;  // clears the screen
  std::string reset;  // every attribute off (colours too, on most terminals)
  std::string bold, reverse, underline;
  std::string default_colours;  // back to the terminal's own colours
  std::string hide_cursor, show_cursor;
  // Writing the bottom-right cell scrolls the screen (automatic margins without the glitch that
  // keeps the cursor on the line): that cell is left alone.
  bool last_cell_scrolls = false;
  // Each cell colour (fore * 16 + back) as the terminal shows it.
  std::array<Rendition, 256> renditions{};
  // Where the terminal's character set is not UTF-8: how each character is written, and how its
  // line-drawing set is entered and left (smacs, rmacs; `reset` leaves it as well where it says so).
  std::shared_ptr<const CellCharset> charset;
  std::string line_drawing_on, line_drawing_off;
  bool reset_leaves_line_drawing = false;
};

// A character the terminal shows in one column: control characters as blanks, characters of another
// width as "?".
wchar_t Printable(char32_t ch);

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalStrings strings) : s_(std::move(strings)) {}

  // What the terminal shows is not known any more (resized, written over, just started): the next
  // frame clears the screen and writes every cell.
  void Forget();
  // Appends to `out` the bytes that show `screen` in the top-left `rows` x `cols` cells of the terminal,
  // then the cursor: where the screen has it when visible, else hidden (and parked bottom-right,
  // for terminals that cannot hide it).
  void Frame(const CellScreen& screen, int rows, int cols, std::string& out);
  // Appends bytes that show `text` (UTF-8) at `row`, `col` of a cleared screen, the cursor hidden.
  void Notice(int row, int col, const std::string& text, std::string& out);

 private:
  void MoveTo(int row, int col, std::string& out);
  void Render(const Rendition& want, std::string& out);
  void ClearScreen(std::string& out);
  // A character in the terminal's character set.
  void Put(char32_t ch, std::string& out);
  void AfterReset() { line_drawing_ = s_.reset_leaves_line_drawing ? 0 : -1; }

  TerminalStrings s_;
  bool known_ = false;
  CellScreen shown_;
  int cursor_row_ = -1, cursor_col_ = -1;  // -1: not known
  bool rendition_known_ = false;
  Rendition rendition_;
  int cursor_visible_ = -1;  // -1: not known
  int line_drawing_ = -1;    // in the line-drawing set; -1: not known
};

}  // namespace kv
