/*
 * Draws windows and their controls into the cell screen, painting only the cells inside a given
 * clip. A window paints its background, frame, title and menu, then hands each control the client
 * area as its clip. The control step narrows that to the inside of the parent frame, picks the
 * colours for focus and jumps through a table to the routine for its kind. The clip those routines
 * get can be wider than the control, so each must keep its text within the control's own width.
 */
#include "toolkit/render.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"
#include "toolkit/menu_bar.h"

namespace kv {

namespace {

// Relies on the numeric order of Color. It serves to choose white or black text on a highlight.
bool IsDark(Color c) {
  return c <= Color::kBrown || c == Color::kDarkGrey;
}

// Words of a label wrapped into lines of at most `width` cells.
std::vector<std::u32string> WrapLabel(const std::u32string& t, int width, int rows) {
  std::vector<std::u32string> lines;
  size_t pos = 0;
  // The row limit also ends the loop at width 0, where pos never advances.
  while (pos < t.size() && static_cast<int>(lines.size()) < rows) {
    size_t remaining = t.size() - pos;
    if (static_cast<int>(remaining) <= width) {
      lines.push_back(t.substr(pos));
      break;
    }
    // Searching back from pos + width lets a word end exactly at the edge: "hello world" at width
    // 5 gives "hello" and "world", the space dropped. A word longer than the line is cut: "ab
    // cdefgh" gives "ab", "cdefg" and "h".
    size_t cut = pos + width;
    size_t space = t.rfind(U' ', cut);
    if (space == std::u32string::npos || space <= pos) {
      lines.push_back(t.substr(pos, width));
      pos += width;
    } else {
      lines.push_back(t.substr(pos, space - pos));
      pos = space + 1;
    }
  }
  return lines;
}

// The colours of a control as drawn: the focused one on the screen's focus background.
struct Look {
  // These already carry the focus colours; routines that highlight only a part go back to the
  // control's own.
  Color fore, back;
  bool focused;
  Color focus_back;
};

void DrawLabel(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  p.Fill(r, col, h, w, look.fore, look.back);
  int inner_r = r, inner_c = col, inner_h = h, inner_w = w;
  if (c.border() && h >= 3 && w >= 3) {
    p.Box(r, col, h, w, look.fore, look.back, false);
    inner_r = r + 1;
    inner_c = col + 1;
    inner_h = h - 2;
    inner_w = w - 2;
  } else if (c.border() && w >= 3) {
    // Too low for a full box, the label keeps only its side bars.
    p.Put(r, col, U'│', look.fore, look.back);
    p.Put(r, col + w - 1, U'│', look.fore, look.back);
    inner_c = col + 1;
    inner_w = w - 2;
  }
  if (inner_h <= 0) return;
  const int len = c.TextLength();
  if (inner_h == 1 || len <= inner_w) {
    // One line: only the characters that show are taken, however long the caption (a calculator's
    // display of a long paste). A right-aligned or centred text wider than the label shows its end
    // or its middle.
    int start = inner_c;
    if (c.align() == Align::kRight) start = inner_c + inner_w - len;
    if (c.align() == Align::kCentre) start = inner_c + (inner_w - len) / 2;
    // With 12 characters in 8 cells, right alignment starts 4 cells left of the label and lead
    // skips 4, showing the last 8; centring skips 2 at each end.
    const int lead = start < inner_c ? inner_c - start : 0;
    const std::u32string shown = c.TextFrom(lead, std::max(inner_w, 0));
    for (int j = 0; j < static_cast<int>(shown.size()); ++j)
      p.Put(inner_r, start + lead + j, shown[static_cast<size_t>(j)], look.fore, look.back);
    return;
  }
  // Wrapped lines use at most a width and a blank of the text each.
  const auto lines = WrapLabel(c.TextFrom(0, inner_h * (inner_w + 1) + 1), inner_w, inner_h);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < inner_h; ++i) {
    int len_i = static_cast<int>(lines[i].size());
    int start = inner_c;
    if (c.align() == Align::kRight) start = inner_c + inner_w - len_i;
    if (c.align() == Align::kCentre) start = inner_c + (inner_w - len_i) / 2;
    int lead = start < inner_c ? inner_c - start : 0;  // right-aligned text wider than the label
    for (int j = lead; j < len_i && start + j < inner_c + inner_w; ++j)
      p.Put(inner_r + i, start + j, lines[i][j], look.fore, look.back);
  }
}

void DrawTextBox(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), w = c.width();
  p.Fill(r, col, c.height(), w, look.fore, look.back);
  const std::u32string shown = c.TextFrom(c.ShownFrom(), w);
  for (int j = 0; j < static_cast<int>(shown.size()); ++j) p.Put(r, col + j, shown[j], look.fore, look.back);
}

void DrawOption(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), w = c.width();
  // Only the button takes the focus colours; the caption keeps the control's own.
  p.Fill(r, col, c.height(), w, c.ForeColor(), c.BackColor());
  p.Put(r, col, U'(', look.fore, look.back);
  p.Put(r, col + 1, c.Value() ? U'•' : U' ', look.fore, look.back);
  p.Put(r, col + 2, U')', look.fore, look.back);
  // The caption starts after the three button cells and a blank.
  if (w > 4) p.Text(r, col + 4, c.Caption(), c.ForeColor(), c.BackColor(), w - 4);
}

void DrawFrame(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  p.Fill(r, col, h, w, look.fore, look.back);
  p.Box(r, col, h, w, look.fore, look.back, false);
  // Written over the top border between the corners, hence after the box and at most w - 2 cells.
  if (!c.Caption().empty()) p.Text(r, col + 1, c.Caption(), look.fore, look.back, w - 2);
}

void DrawButton(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  p.Fill(r, col, h, w, look.fore, look.back);
  // A double border marks the focus in addition to the colours.
  if (h >= 3 && w >= 3) p.Box(r, col, h, w, look.fore, look.back, look.focused);
  int len = TextWidth(c.Caption());
  // Takes the middle row, or the upper of two: h = 3 gives row 1, h = 2 gives row 0. A caption
  // wider than the button starts at its left edge and loses its end.
  p.Text(r + (h - 1) / 2, col + std::max(0, (w - len) / 2), c.Caption(), look.fore, look.back, w);
}

void DrawList(const Painter& p, const Control& c, const Look& look) {
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
  if (c.ListBordered()) p.Box(r, col, h, w, c.ForeColor(), c.BackColor(), false);
  int rows = c.ListRows();
  bool bar = c.ListCount() > rows;
  int ir = c.ListFirstRow(), ic = c.ListFirstCol(), text_w = c.ListTextWidth();
  // Without a border the bar takes the last text column; with one it is painted over the right
  // border and the text keeps its width.
  if (bar && !c.ListBordered()) --text_w;
  // Only the rows in view are drawn.
  for (int i = 0; i < rows; ++i) {
    int item = c.TopItem() + i;
    if (item >= c.ListCount()) break;
    bool sel = item == c.ListIndex();
    // The selection stays visible without focus, as white on dark grey.
    const Color ib = sel ? (look.focused ? look.focus_back : Color::kDarkGrey) : c.BackColor();
    const Color ifore = sel ? (IsDark(ib) ? Color::kWhite : Color::kBlack) : c.ForeColor();
    // The highlight takes the whole row inside the border, margins included.
    if (c.ListBordered()) {
      p.Fill(ir + i, col + 1, 1, w - 2, ifore, ib);
    } else {
      p.Fill(ir + i, ic, 1, text_w, ifore, ib);
    }
    p.Text(ir + i, ic, c.Item(item), ifore, ib, text_w);
  }
  if (bar) {
    int bc = col + w - 1;
    constexpr Color kBarFore = Color::kBlack, kBarBack = Color::kLightGrey;
    for (int i = 0; i < rows; ++i) p.Put(ir + i, bc, U'░', kBarFore, kBarBack);
    // Arrows and thumb go over the track painted first. With one row only the lower arrow remains,
    // and with two there is no room for a thumb.
    p.Put(ir, bc, U'▲', kBarFore, kBarBack);
    p.Put(ir + rows - 1, bc, U'▼', kBarFore, kBarBack);
    if (rows > 2) p.Put(ir + c.ListThumbRow(), bc, U'█', kBarFore, kBarBack);
  }
}

void DrawPicture(const Painter& p, const Control& c, const Look&) {
  p.Fill(c.ScreenRow(), c.ScreenCol(), c.height(), c.width(), c.ForeColor(), c.BackColor());
}

using DrawFunction = void (*)(const Painter&, const Control&, const Look&);
// In the order of Kind.
constexpr std::array<DrawFunction, 7> kDraw{DrawLabel,  DrawTextBox, DrawOption, DrawFrame,
                                            DrawButton, DrawList,    DrawPicture};
// Checks the size only: two entries swapped would still compile and draw the wrong control.
static_assert(static_cast<size_t>(Kind::kPicture) + 1 == kDraw.size());

}  // namespace

Rect ClientArea(const Form& f) {
  // A bordered form 10 rows high with a menu leaves 7 rows.
  return Rect{f.ClientRow(), f.ClientCol(), f.height() - (f.border() ? 2 : 0) - (f.menu().empty() ? 0 : 1),
              f.width() - (f.border() ? 2 : 0)};
}

void DrawWindow(CellScreen& s, const Form& f, bool active, Color focus_back, const Rect& clip) {
  int top = f.top(), left = f.left(), h = f.height(), w = f.width();
  Painter p(s, clip.Intersect(Rect{top, left, h, w}));
  p.Fill(top, left, h, w, f.ForeColor(), f.BackColor());
  // The frame and title only where the cells being drawn reach them.
  const Rect inside{top + 1, left + 1, h - 2, w - 2};
  if (f.border() && !(p.clip().Intersect(inside) == p.clip())) {
    Color frame_fore = active ? Color::kWhite : f.ForeColor();
    // A frame in the background's own colour would vanish, so it turns black.
    if (!active && frame_fore == f.BackColor()) frame_fore = Color::kBlack;
    p.Box(top, left, h, w, frame_fore, f.BackColor(), active);
    std::string title = " " + f.Caption() + " ";
    int tw = std::min(TextWidth(title), w - 2);
    // A 6-cell title in a window 20 wide starts at left + 7; one that fills w - 2 starts at left +
    // 1, keeping both corners.
    int tc = left + std::max(1, (w - tw) / 2);
    p.Text(top, tc, title, active ? Color::kWhite : Color::kBlack, active ? Color::kBlue : f.BackColor(), tw);
  }
  if (!f.menu().empty()) DrawMenuBar(p, f, -1);
  Rect client = p.clip().Intersect(ClientArea(f));
  // Frames first, so the controls inside them draw on top whatever the order of the table.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : f.controls()) {
      if ((c->kind() == Kind::kFrame) == (pass == 0)) DrawControl(s, *c, focus_back, client);
    }
  }
}

void DrawMinimized(CellScreen& s, const Form& f, bool active, const Rect& where, const Rect& clip) {
  Painter p(s, where.Intersect(clip));
  const Color back = active ? Color::kBlue : Color::kLightGrey, fore = active ? Color::kWhite : Color::kBlack;
  p.Fill(where.top, where.left, 1, where.width, fore, back);
  p.Put(where.top, where.left, U'[', fore, back);
  // Two cells are held back for the brackets.
  p.Text(where.top, where.left + 1, f.Caption(), fore, back, where.width - 2);
  p.Put(where.top, where.right() - 1, U']', fore, back);
}

void DrawControl(CellScreen& s, const Control& c, Color focus_back, const Rect& clip) {
  // A control wholly outside the cells being drawn costs nothing.
  const Rect own = clip.Intersect(Rect{c.ScreenRow(), c.ScreenCol(), c.height(), c.width()});
  if (own.width <= 0 || own.height <= 0 || !c.IsEffectivelyVisible()) return;
  Rect area = clip.Intersect(ClientArea(c.form()));
  // Controls in a frame are clipped to its inside and so never paint over its border; a frame
  // under 3 rows or columns leaves nothing to draw.
  if (const Control* frame = c.parent())
    area = area.Intersect(
        Rect{frame->ScreenRow() + 1, frame->ScreenCol() + 1, frame->height() - 2, frame->width() - 2});
  const Rect drawn = area.Intersect(own);
  if (drawn.width <= 0 || drawn.height <= 0) return;
  Look look{c.ForeColor(), c.BackColor(), c.HasFocus(), focus_back};
  // A picture keeps its own colours when focused; the other kinds go onto focus_back with white or
  // black text, whichever contrasts.
  if (look.focused && c.kind() != Kind::kPicture) {
    look.back = focus_back;
    look.fore = IsDark(look.back) ? Color::kWhite : Color::kBlack;
  }
  // The painter is clipped to area; drawn only decides whether there is anything to do.
  kDraw[static_cast<size_t>(c.kind())](Painter(s, area), c, look);
}

}  // namespace kv
