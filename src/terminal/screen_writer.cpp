#include "terminal/screen_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>

#include "base/utf8.h"

namespace kv {
namespace {

// Unchanged cells between two changes in a row that are written again rather than moved over: a
// cursor move costs about as many bytes.
constexpr int kGap = 4;

// Whether two rows are alike, eight bytes a cell at a time: the character and the two colours, the
// padding masked off.
static_assert(sizeof(Cell) == 8 && offsetof(Cell, ch) == 0 && offsetof(Cell, fore) == 4 &&
              offsetof(Cell, back) == 5);
bool SameRow(const Cell* a, const Cell* b) {
  constexpr uint64_t kUsed = 0x0000FFFFFFFFFFFFull;
  uint64_t diff = 0;
  for (int i = 0; i < kScreenCols; ++i) {
    uint64_t x, y;
    std::memcpy(&x, &a[i], sizeof x);
    std::memcpy(&y, &b[i], sizeof y);
    diff |= x ^ y;
  }
  return (diff & kUsed) == 0;
}

}  // namespace

wchar_t Printable(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return L' ';
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return L'?';
  if (ch < 0x7F) return static_cast<wchar_t>(ch);
  const wchar_t w = static_cast<wchar_t>(ch);
  return wcwidth(w) == 1 ? w : L'?';
}

void ScreenWriter::Forget() {
  known_ = false;
  cursor_row_ = cursor_col_ = -1;
  rendition_known_ = false;
  cursor_visible_ = -1;
  line_drawing_ = -1;
}

void ScreenWriter::Put(char32_t ch, std::string& out) {
  if (!s_.charset) {
    out += ToUtf8(ch);
    return;
  }
  const Glyph g = s_.charset->For(ch);
  if (line_drawing_ != static_cast<int>(g.line_drawing)) {
    out += g.line_drawing ? s_.line_drawing_on : s_.line_drawing_off;
    line_drawing_ = g.line_drawing;
  }
  out += g.byte;
}

void ScreenWriter::MoveTo(int row, int col, std::string& out) {
  if (row == cursor_row_ && col == cursor_col_) return;
  // A step back (a character rubbed out, the caret after it) costs a byte where the terminal has one.
  std::string move = s_.move_to(row, col);
  const bool back = row == cursor_row_ && col == cursor_col_ - 1;
  out += back && !s_.left.empty() && s_.left.size() < move.size() ? s_.left : move;
  cursor_row_ = row;
  cursor_col_ = col;
}

void ScreenWriter::Render(const Rendition& want, std::string& out) {
  if (rendition_known_ && want == rendition_) return;
  bool colours_known = rendition_known_ && !rendition_.no_colours;
  if (!rendition_known_ || (rendition_.bold && !want.bold) || (rendition_.reverse && !want.reverse) ||
      (rendition_.underline && !want.underline)) {
    // Attributes are turned off all together, and the colours with them on most terminals.
    out += s_.reset;
    AfterReset();
    rendition_ = Rendition{};
    colours_known = false;
  }
  if (want.bold && !rendition_.bold) out += s_.bold;
  if (want.reverse && !rendition_.reverse) out += s_.reverse;
  if (want.underline && !rendition_.underline) out += s_.underline;
  if (!want.no_colours) {
    if (want.default_colours) {
      if (!colours_known || !rendition_.default_colours) out += s_.default_colours;
    } else {
      const bool both = !colours_known || rendition_.default_colours;
      if (both || rendition_.fore != want.fore) out += s_.fore(want.fore);
      if (both || rendition_.back != want.back) out += s_.back(want.back);
    }
  }
  rendition_ = want;
  rendition_known_ = true;
}

void ScreenWriter::ClearScreen(std::string& out) {
  // A screen cleared in a colour would keep it where the terminal erases with the current colours.
  out += s_.reset;
  AfterReset();
  out += s_.default_colours;
  out += s_.clear;
  rendition_ = Rendition{};
  rendition_.default_colours = true;
  rendition_known_ = true;
  cursor_row_ = cursor_col_ = -1;
}

void ScreenWriter::Frame(const CellScreen& screen, int rows, int cols, std::string& out) {
  const int shown_rows = std::min(rows, kScreenRows);
  const bool whole = !known_;
  if (whole) ClearScreen(out);
  for (int r = 0; r < shown_rows; ++r) {
    const Cell* now = &screen.At(r, 0);
    Cell* was = &shown_.At(r, 0);
    // Most rows are as they were.
    if (!whole && SameRow(now, was)) continue;
    auto changed = [&](int c) { return whole || !(now[c] == was[c]); };
    int c = 0;
    while (c < kScreenCols) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      int last = c;
      for (int j = c + 1; j < kScreenCols && j - last - 1 <= kGap; ++j) {
        if (changed(j)) last = j;
      }
      MoveTo(r, c, out);
      for (int k = c; k <= last; ++k) {
        if (s_.last_cell_scrolls && r == rows - 1 && k == cols - 1) break;
        const Cell& cell = now[k];
        Render(s_.renditions[(cell.fore & 15) * 16 + (cell.back & 15)], out);
        Put(static_cast<char32_t>(Printable(cell.ch)), out);
        ++cursor_col_;
      }
      // At the last column the terminal holds the cursor there or wraps it: not known which.
      if (cursor_col_ >= cols || (s_.last_cell_scrolls && r == rows - 1 && last >= cols - 1))
        cursor_row_ = cursor_col_ = -1;
      std::copy(now + c, now + last + 1, was + c);
      c = last + 1;
    }
  }
  known_ = true;
  const bool visible = screen.cursor_visible && screen.cursor_row >= 0 && screen.cursor_row < shown_rows &&
                       screen.cursor_col >= 0 && screen.cursor_col < kScreenCols;
  if (visible) {
    MoveTo(screen.cursor_row, screen.cursor_col, out);
    if (cursor_visible_ != 1) out += s_.show_cursor;
    cursor_visible_ = 1;
  } else {
    if (cursor_visible_ != 0) out += s_.hide_cursor;
    cursor_visible_ = 0;
    // Where the cursor cannot be hidden, it waits in a corner.
    if (s_.hide_cursor.empty()) MoveTo(shown_rows - 1, kScreenCols - 1, out);
  }
}

void ScreenWriter::Notice(int row, int col, const std::string& text, std::string& out) {
  ClearScreen(out);
  MoveTo(row, col, out);
  if (s_.charset) {
    for (char32_t ch : FromUtf8(text)) Put(ch, out);
  } else {
    out += text;
  }
  cursor_row_ = cursor_col_ = -1;
  if (cursor_visible_ != 0) out += s_.hide_cursor;
  cursor_visible_ = 0;
  known_ = false;
}

}  // namespace kv
