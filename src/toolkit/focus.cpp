// The focus, Tab, key delivery, the toolkit's own editing and clicks on controls.
#include <algorithm>

#include "toolkit/desktop.h"

namespace kv {

Control* Desktop::FocusedControl() const {
  return active_ ? active_->focus() : nullptr;
}

void Desktop::SetFocus(Control& c) {
  Form& f = c.form();
  if (!f.loaded() || !c.CanFocus()) return;
  if (active_ != &f) Activate(f);
  if (f.focus() == &c) return;
  Control* old = f.focus();
  f.RecordFocus(c);
  if (old) {
    f.handler()->LostFocus(*old);
    if (!f.loaded() || f.focus() != &c) return;
  }
  f.handler()->GotFocus(c);
}

void Desktop::RaiseChange(Control& c) {
  if (c.form().loaded()) c.form().handler()->Change(c);
}

void Desktop::RaiseClick(Control& c) {
  if (c.form().loaded()) c.form().handler()->Click(c);
}

void Desktop::TabMove(Form& form, bool backwards) {
  auto stops = form.TabStops();
  if (stops.empty()) return;
  int n = static_cast<int>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), form.focus());
  int i = it == stops.end() ? (backwards ? 0 : -1) : static_cast<int>(it - stops.begin());
  int next = ((i + (backwards ? -1 : 1)) % n + n) % n;
  SetFocus(*stops[next]);
}

void Desktop::MoveInOptionGroup(Control& c, int step) {
  std::vector<Control*> group;
  for (const auto& o : c.form().controls())
    if (o->kind() == Kind::kOption && o->parent() == c.parent() && o->CanFocus()) group.push_back(o.get());
  std::stable_sort(group.begin(), group.end(), [](Control* a, Control* b) { return a->tab() < b->tab(); });
  auto it = std::find(group.begin(), group.end(), &c);
  if (it == group.end() || group.size() < 2) return;
  int n = static_cast<int>(group.size());
  Control* next = group[((it - group.begin()) + step + n) % n];
  SelectAndFocus(*next);
}

void Desktop::SelectAndFocus(Control& option) {
  // The button is already the selected one when its GotFocus runs; its Click follows.
  bool changed = option.SelectQuietly();
  SetFocus(option);
  if (changed) RaiseClick(option);
}

void Desktop::MoveInList(Control& c, int code) {
  int n = c.ListCount();
  if (n == 0) return;
  int rows = c.ListRows();
  int i = c.ListIndex();
  switch (code) {
    case key::kUp:
      i = i < 0 ? 0 : i - 1;
      break;
    case key::kDown:
      i = i < 0 ? 0 : i + 1;
      break;
    case key::kPgUp:
      i = i < 0 ? 0 : i - rows;
      break;
    case key::kPgDn:
      i = i < 0 ? 0 : i + rows;
      break;
    case key::kHome:
      i = 0;
      break;
    case key::kEnd:
      i = n - 1;
      break;
    default:
      return;
  }
  c.SetListIndex(std::clamp(i, 0, n - 1));
}

void Desktop::DeliverKey(Form& form, const KeyInput& k) {
  Control* c = form.focus();
  if (!c) {
    form.handler()->FormKeyDown(k.code, k.shift);
    if (!form.loaded()) return;
    form.handler()->FormKeyUp(k.code, k.shift);
    return;
  }
  form.handler()->KeyDown(*c, k.code, k.shift);
  if (!form.loaded()) return;
  // A control disabled while it had the focus keeps receiving keys but is no longer edited.
  if (FocusedControl() == c && !k.Ctrl() && !k.Alt() && c->CanFocus()) DefaultKeyDown(*c, k);
  if (!form.loaded()) return;
  char32_t ch = (k.Ctrl() || k.Alt()) ? 0 : k.ch;
  Control* pressed_button = nullptr;
  if (ch) {
    Control* t = FocusedControl();
    if (!t) return;
    Form& tf = t->form();
    t->form().handler()->KeyPress(*t, ch);
    if (!tf.loaded()) return;
    if (ch && FocusedControl() == t) {
      if (t->kind() == Kind::kTextBox) {
        if (t->CanFocus() && t->TypeChar(ch)) RaiseChange(*t);
        if (!tf.loaded()) return;
      } else if (t->kind() == Kind::kButton && ch == U' ') {
        pressed_button = t;
      }
    }
  }
  Control* u = FocusedControl();
  if (!u) return;
  Form& uf = u->form();
  uf.handler()->KeyUp(*u, k.code, k.shift);
  if (pressed_button && uf.loaded() && FocusedControl() == pressed_button) RaiseClick(*pressed_button);
}

void Desktop::DefaultKeyDown(Control& c, const KeyInput& k) {
  switch (c.kind()) {
    case Kind::kTextBox:
      // The "." key shares its code with Delete; a key that types a character is no editing key.
      if (!k.ch && c.EditKey(k.code)) RaiseChange(c);
      break;
    case Kind::kOption:
      if (k.code == key::kUp || k.code == key::kLeft) MoveInOptionGroup(c, -1);
      if (k.code == key::kDown || k.code == key::kRight) MoveInOptionGroup(c, 1);
      break;
    case Kind::kList:
      MoveInList(c, k.code);
      break;
    default:
      break;
  }
}

Control* Desktop::ControlAt(const Form& form, int row, int col) const {
  Control* found = nullptr;
  for (const auto& c : form.controls()) {
    if (!c->IsEffectivelyVisible() || !c->Contains(row, col)) continue;
    if (found && c->kind() == Kind::kFrame && found->kind() != Kind::kFrame) continue;
    found = c.get();
  }
  return found;
}

void Desktop::ClickControl(Form& form, Control& c, int row, int col) {
  switch (c.kind()) {
    case Kind::kTextBox:
      SetFocus(c);
      if (form.loaded() && c.HasFocus()) c.SetSelStart(c.ScrollOffset() + col - c.ScreenCol());
      break;
    case Kind::kOption:
      SelectAndFocus(c);
      break;
    case Kind::kList: {
      SetFocus(c);
      if (!form.loaded()) break;
      int rows = c.ListRows();
      bool bar = c.ListCount() > rows;
      int r = row - c.ListFirstRow();
      if (r < 0 || r >= rows) break;  // the border
      if (bar && col == c.ScreenCol() + c.width() - 1) {
        if (r == 0) {
          c.SetTopItem(c.TopItem() - 1);
        } else if (r == rows - 1) {
          c.SetTopItem(c.TopItem() + 1);
        } else {
          c.SetTopItem(c.TopItem() + (r < c.ListThumbRow() ? -rows : rows));
        }
      } else if (col > c.ScreenCol() && col < c.ScreenCol() + c.width() - 1 &&
                 c.TopItem() + r < c.ListCount()) {
        c.SetListIndex(c.TopItem() + r);
      }
      break;
    }
    case Kind::kButton:
      break;  // focused on release
    default:
      if (c.CanFocus()) SetFocus(c);
      break;
  }
}

}  // namespace kv
