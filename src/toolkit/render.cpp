// Drawing the windows and their controls into the cell screen.
#include <algorithm>

#include "base/utf8.h"
#include "toolkit/desktop.h"
#include "toolkit/painter.h"
#include "toolkit/picture_view.h"

namespace kv {

namespace {

bool IsDark(int colour) {
  return colour <= 6 || colour == 8;
}

// Words of a label wrapped into lines of at most `width` cells.
std::vector<std::u32string> WrapLabel(const std::string& text, int width, int rows) {
  std::u32string t = FromUtf8(text);
  std::vector<std::u32string> lines;
  if (rows <= 1 || static_cast<int>(t.size()) <= width) {
    lines.push_back(t);
    return lines;
  }
  size_t pos = 0;
  while (pos < t.size() && static_cast<int>(lines.size()) < rows) {
    size_t remaining = t.size() - pos;
    if (static_cast<int>(remaining) <= width) {
      lines.push_back(t.substr(pos));
      break;
    }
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

}  // namespace

void Desktop::Render(CellScreen& s) const {
  s.Clear(0);
  if (picture_) {
    RenderPicture(*picture_, s);
    return;
  }
  if (hidden_) return;
  // Minimized windows sit on top of the others, so they can always be clicked.
  for (const Form* f : order_)
    if (f->state() != WindowState::kMinimized) DrawForm(s, *f, f == active_);
  for (const Form* f : order_)
    if (f->state() == WindowState::kMinimized) DrawForm(s, *f, f == active_);
  for (const Form* f : overlays_) DrawForm(s, *f, false);
  if (menu_.open && menu_.form) {
    DrawMenuBar(s, *menu_.form);
    DrawDropDown(s);
  }
  for (const MessageBoxState* b : boxes_) DrawMessageBox(s, *b);
  Control* c = FocusedControl();
  if (c && c->kind() == Kind::kTextBox && boxes_.empty() && !menu_.open && overlays_.empty() &&
      active_->state() != WindowState::kMinimized) {
    int col = c->ScreenCol() + std::min(c->SelStart() - c->ScrollOffset(), std::max(0, c->width() - 1));
    int row = c->ScreenRow();
    Rect client{active_->ClientRow(), active_->ClientCol(), active_->height() - 2, active_->width() - 2};
    if (client.Contains(row, col) && CellScreen::Inside(row, col)) {
      s.cursor_visible = true;
      s.cursor_row = row;
      s.cursor_col = col;
    }
  }
}

std::vector<std::string> Desktop::WindowImage(Form& form) {
  // Drawn alone on a screen of its own, moved to the top left corner for the time of the drawing.
  struct Restore {
    Form& f;
    WindowState state;
    int top, left;
    ~Restore() {
      f.SetState(state);
      f.MoveTo(top, left);
    }
  } restore{form, form.state(), form.normal_top(), form.normal_left()};
  if (form.state() == WindowState::kMinimized) form.SetState(WindowState::kNormal);
  form.MoveTo(0, 0);
  CellScreen screen;
  DrawForm(screen, form, &form == active_);
  const int rows = std::min(form.height(), kScreenRows), cols = std::min(form.width(), kScreenCols);
  std::vector<std::string> image;
  for (int r = 0; r < rows; ++r) {
    std::u32string row;
    for (int c = 0; c < cols; ++c) row.push_back(TextChar(screen.At(r, c).ch));
    row.erase(row.find_last_not_of(U' ') + 1);
    image.push_back(ToUtf8(row));
  }
  return image;
}

void Desktop::DrawForm(CellScreen& s, const Form& f, bool active) const {
  if (f.state() == WindowState::kMinimized) {
    Rect r = MinimizedRect(f);
    Painter p{s, r.top, r.left, r.top + 1, r.left + r.width};
    int back = active ? 1 : 7, fore = active ? 15 : 0;
    p.Fill(r.top, r.left, 1, r.width, fore, back);
    p.Put(r.top, r.left, U'[', fore, back);
    p.Text(r.top, r.left + 1, f.Caption(), fore, back, r.width - 2);
    p.Put(r.top, r.left + r.width - 1, U']', fore, back);
    return;
  }
  int top = f.top(), left = f.left(), h = f.height(), w = f.width();
  Painter p{s, std::max(0, top), std::max(0, left), std::min(kScreenRows, top + h),
            std::min(kScreenCols, left + w)};
  p.Fill(top, left, h, w, f.ForeColor(), f.BackColor());
  if (f.border()) {
    int frame_fore = active ? 15 : f.ForeColor();
    if (!active && frame_fore == f.BackColor()) frame_fore = 0;
    p.Box(top, left, h, w, frame_fore, f.BackColor(), active);
    std::string title = " " + f.Caption() + " ";
    int tw = std::min(TextWidth(title), w - 2);
    int tc = left + std::max(1, (w - tw) / 2);
    p.Text(top, tc, title, active ? 15 : 0, active ? 1 : f.BackColor(), tw);
  }
  if (!f.menu().empty() && !(menu_.open && menu_.form == &f)) DrawMenuBar(s, f);
  Rect client{f.ClientRow(), f.ClientCol(), h - (f.border() ? 2 : 0) - (f.menu().empty() ? 0 : 1),
              w - (f.border() ? 2 : 0)};
  // Frames first, so the controls inside them draw on top whatever the order of the table.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : f.controls()) {
      if ((c->kind() == Kind::kFrame) != (pass == 0)) continue;
      DrawControl(s, f, *c, client);
    }
  }
}

void Desktop::DrawControl(CellScreen& s, const Form& f, const Control& c, const Rect& clip) const {
  if (!c.IsEffectivelyVisible()) return;
  Painter p{s, std::max(0, clip.top), std::max(0, clip.left), std::min(kScreenRows, clip.top + clip.height),
            std::min(kScreenCols, clip.left + clip.width)};
  if (Control* frame = c.parent()) {
    // Inside a frame: clip to the frame's inner area as well.
    int fr = frame->ScreenRow() + 1, fc = frame->ScreenCol() + 1;
    p.top = std::max(p.top, fr);
    p.left = std::max(p.left, fc);
    p.bottom = std::min(p.bottom, fr + frame->height() - 2);
    p.right = std::min(p.right, fc + frame->width() - 2);
  }
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  bool focused = c.HasFocus() && &f == active_;
  int back = c.BackColor(), fore = c.ForeColor();
  if (focused && c.kind() != Kind::kPicture) {
    back = focus_back_color;
    fore = IsDark(back) ? 15 : 0;
  }
  switch (c.kind()) {
    case Kind::kLabel: {
      p.Fill(r, col, h, w, fore, back);
      int inner_r = r, inner_c = col, inner_h = h, inner_w = w;
      if (c.border() && h >= 3 && w >= 3) {
        p.Box(r, col, h, w, fore, back, false);
        inner_r = r + 1;
        inner_c = col + 1;
        inner_h = h - 2;
        inner_w = w - 2;
      } else if (c.border() && w >= 3) {
        p.Put(r, col, U'│', fore, back);
        p.Put(r, col + w - 1, U'│', fore, back);
        inner_c = col + 1;
        inner_w = w - 2;
      }
      auto lines = WrapLabel(c.Caption(), inner_w, inner_h);
      for (int i = 0; i < static_cast<int>(lines.size()) && i < inner_h; ++i) {
        int len = static_cast<int>(lines[i].size());
        int start = inner_c;
        if (c.align() == 1) start = inner_c + inner_w - len;
        if (c.align() == 2) start = inner_c + (inner_w - len) / 2;
        int lead = start < inner_c ? inner_c - start : 0;  // right-aligned text wider than the label
        for (int j = lead; j < len && start + j < inner_c + inner_w; ++j)
          p.Put(inner_r + i, start + j, lines[i][j], fore, back);
      }
      break;
    }
    case Kind::kTextBox: {
      p.Fill(r, col, h, w, fore, back);
      std::u32string t = FromUtf8(c.Text());
      for (int j = 0; j < w && c.ScrollOffset() + j < static_cast<int>(t.size()); ++j)
        p.Put(r, col + j, t[c.ScrollOffset() + j], fore, back);
      break;
    }
    case Kind::kOption: {
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      p.Put(r, col, U'(', fore, back);
      p.Put(r, col + 1, c.Value() ? U'•' : U' ', fore, back);
      p.Put(r, col + 2, U')', fore, back);
      if (w > 4) p.Text(r, col + 4, c.Caption(), c.ForeColor(), c.BackColor(), w - 4);
      break;
    }
    case Kind::kFrame: {
      p.Fill(r, col, h, w, fore, back);
      p.Box(r, col, h, w, fore, back, false);
      if (!c.Caption().empty()) p.Text(r, col + 1, c.Caption(), fore, back, w - 2);
      break;
    }
    case Kind::kButton: {
      p.Fill(r, col, h, w, fore, back);
      int mid = r + (h - 1) / 2;
      if (h >= 3 && w >= 3) p.Box(r, col, h, w, fore, back, focused);
      int len = TextWidth(c.Caption());
      p.Text(mid, col + std::max(0, (w - len) / 2), c.Caption(), fore, back, w);
      break;
    }
    case Kind::kList: {
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      if (c.ListBordered()) p.Box(r, col, h, w, c.ForeColor(), c.BackColor(), false);
      int rows = c.ListRows();
      bool bar = c.ListCount() > rows;
      int ir = c.ListFirstRow(), ic = c.ListFirstCol(), text_w = c.ListTextWidth();
      if (bar && !c.ListBordered()) --text_w;
      for (int i = 0; i < rows; ++i) {
        int item = c.TopItem() + i;
        if (item >= c.ListCount()) break;
        bool sel = item == c.ListIndex();
        int ib = sel ? (focused ? focus_back_color : 8) : c.BackColor();
        int ifore = sel ? (IsDark(ib) ? 15 : 0) : c.ForeColor();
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
        for (int i = 0; i < rows; ++i) p.Put(ir + i, bc, U'░', 0, 7);
        p.Put(ir, bc, U'▲', 0, 7);
        p.Put(ir + rows - 1, bc, U'▼', 0, 7);
        if (rows > 2) p.Put(ir + c.ListThumbRow(), bc, U'█', 0, 7);
      }
      break;
    }
    case Kind::kPicture:
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      break;
  }
}

}  // namespace kv
