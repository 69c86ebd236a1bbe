#include "toolkit/focus.h"

#include <algorithm>
#include <array>

#include "toolkit/desktop.h"

namespace kv {

namespace {

// ---- What the toolkit does for each kind of control ----

void NoKey(Focus&, Control&, const KeyInput&) {}
void NoPress(Focus&, Control&, int, int) {}
void NoRelease(Focus&, Control&) {}
void NoWheel(Control&, int) {}

void EditKey(Focus& focus, Control& c, const KeyInput& k) {
  // The "." key shares its code with Delete; a key that types a character is no editing key.
  if (!k.ch && c.EditKey(k.code)) c.RaiseChange();
}

void MoveInOptionGroup(Focus& focus, Control& c, int step) {
  std::vector<Control*> group;
  for (const auto& o : c.form().controls())
    if (o->kind() == Kind::kOption && o->parent() == c.parent() && o->CanFocus()) group.push_back(o.get());
  std::stable_sort(group.begin(), group.end(), [](Control* a, Control* b) { return a->tab() < b->tab(); });
  auto it = std::find(group.begin(), group.end(), &c);
  if (it == group.end() || group.size() < 2) return;
  int n = static_cast<int>(group.size());
  focus.SelectAndFocus(*group[((it - group.begin()) + step + n) % n]);
}

void OptionKey(Focus& focus, Control& c, const KeyInput& k) {
  if (k.code == key::kUp || k.code == key::kLeft) MoveInOptionGroup(focus, c, -1);
  if (k.code == key::kDown || k.code == key::kRight) MoveInOptionGroup(focus, c, 1);
}

void ListKey(Focus&, Control& c, const KeyInput& k) {
  int n = c.ListCount();
  if (n == 0) return;
  int rows = c.ListRows();
  int i = c.ListIndex();
  switch (k.code) {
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

void FocusOnPress(Focus& focus, Control& c, int, int) {
  if (c.CanFocus()) focus.Set(c);
}

void TextBoxPress(Focus& focus, Control& c, int, int col) {
  // The caret goes to the character clicked on, as the field was shown, and the field stays as it was.
  const int from = c.ShownFrom();
  focus.Set(c);
  if (!c.HasFocus()) return;
  c.PlaceCaretAt(from, col - c.ScreenCol());
}

void OptionPress(Focus& focus, Control& c, int, int) {
  focus.SelectAndFocus(c);
}

void ListPress(Focus& focus, Control& c, int row, int col) {
  focus.Set(c);
  int rows = c.ListRows();
  bool bar = c.ListCount() > rows;
  int r = row - c.ListFirstRow();
  if (r < 0 || r >= rows) return;  // the border
  if (bar && col == c.ScreenCol() + c.width() - 1) {
    if (r == 0) {
      c.SetTopItem(c.TopItem() - 1);
    } else if (r == rows - 1) {
      c.SetTopItem(c.TopItem() + 1);
    } else {
      c.SetTopItem(c.TopItem() + (r < c.ListThumbRow() ? -rows : rows));
    }
  } else if (col > c.ScreenCol() && col < c.ScreenCol() + c.width() - 1 && c.TopItem() + r < c.ListCount()) {
    c.SetListIndex(c.TopItem() + r);
  }
}

// Three rows a notch; the selection and the focus stay as they are.
void ListWheel(Control& c, int notches) {
  c.SetTopItem(c.TopItem() + 3 * notches);
}

void ClickOnRelease(Focus&, Control& c) {
  c.RaiseClick();
}

// A button takes the focus when it is clicked, not when pressed: a press that leaves it does nothing.
void ButtonRelease(Focus& focus, Control& c) {
  if (c.CanFocus()) focus.Set(c);
  c.RaiseClick();
}

struct KindInput {
  void (*key)(Focus&, Control&, const KeyInput&);
  void (*press)(Focus&, Control&, int row, int col);
  void (*release)(Focus&, Control&);
  void (*wheel)(Control&, int notches);
};

// In the order of Kind.
constexpr std::array<KindInput, 7> kKindInput{{
    {NoKey, FocusOnPress, ClickOnRelease, NoWheel},  // label
    {EditKey, TextBoxPress, NoRelease, NoWheel},     // text box
    {OptionKey, OptionPress, NoRelease, NoWheel},    // option button
    {NoKey, FocusOnPress, ClickOnRelease, NoWheel},  // frame
    {NoKey, NoPress, ButtonRelease, NoWheel},        // command button
    {ListKey, ListPress, NoRelease, ListWheel},      // list box
    {NoKey, FocusOnPress, ClickOnRelease, NoWheel},  // picture box
}};
static_assert(static_cast<size_t>(Kind::kPicture) + 1 == kKindInput.size());

const KindInput& InputOf(const Control& c) {
  return kKindInput[static_cast<size_t>(c.kind())];
}

}  // namespace

Control* Focus::Focused() const {
  Form* active = desktop_.ActiveForm();
  return active ? active->focus() : nullptr;
}

void Focus::Set(Control& c) {
  Form& f = c.form();
  if (!f.loaded() || !c.CanFocus()) return;
  if (desktop_.ActiveForm() != &f) desktop_.Activate(f);
  if (f.focus() == &c) return;
  Control* old = f.focus();
  f.RecordFocus(c);
  if (old) {
    old->WriteWaitingRewrite();
    if (f.focus() != &c) return;  // its Change moved the focus elsewhere
    f.Raise([old](FormHandler& h) { h.LostFocus(*old); });
    if (f.focus() != &c) return;  // LostFocus moved it elsewhere
  }
  f.Raise([&c](FormHandler& h) { h.GotFocus(c); });
}

void Focus::Tab(Form& form, bool backwards) {
  auto stops = form.TabStops();
  if (stops.empty()) return;
  int n = static_cast<int>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), form.focus());
  int i = it == stops.end() ? (backwards ? 0 : -1) : static_cast<int>(it - stops.begin());
  Set(*stops[((i + (backwards ? -1 : 1)) % n + n) % n]);
}

void Focus::SelectAndFocus(Control& option) {
  // The button is already the selected one when its GotFocus runs; its Click follows.
  bool changed = option.SelectQuietly();
  Set(option);
  if (changed) option.RaiseClick();
}

void Focus::Press(Control& c, int row, int col) {
  InputOf(c).press(*this, c, row, col);
}

void Focus::Release(Control& c) {
  InputOf(c).release(*this, c);
}

void Focus::Wheel(Control& c, int notches) {
  InputOf(c).wheel(c, notches);
}

void Focus::DeliverKey(Form& form, const KeyInput& k) {
  // A handler that closes its window unwinds from here to the dispatcher (WindowClosed).
  Control* c = form.focus();
  if (!c) {
    form.Raise([&k](FormHandler& h) { h.FormKeyDown(k.code, k.shift); });
    form.Raise([&k](FormHandler& h) { h.FormKeyUp(k.code, k.shift); });
    return;
  }
  form.Raise([&](FormHandler& h) { h.KeyDown(*c, k.code, k.shift); });
  // A control disabled while it had the focus keeps receiving keys but is no longer edited.
  if (Focused() == c && !k.Ctrl() && !k.Alt() && c->CanFocus()) InputOf(*c).key(*this, *c, k);
  char32_t ch = (k.Ctrl() || k.Alt()) ? 0 : k.ch;
  Control* pressed_button = nullptr;
  if (ch) {
    Control* t = Focused();
    if (!t) return;
    t->form().Raise([&](FormHandler& h) { h.KeyPress(*t, ch); });
    if (ch && Focused() == t) {
      if (t->kind() == Kind::kTextBox) {
        if (t->CanFocus() && t->TypeChar(ch)) t->RaiseChange();
      } else if (t->kind() == Kind::kButton && ch == U' ') {
        pressed_button = t;
      }
    }
  }
  Control* u = Focused();
  if (!u) return;
  u->form().Raise([&](FormHandler& h) { h.KeyUp(*u, k.code, k.shift); });
  if (pressed_button && Focused() == pressed_button) pressed_button->RaiseClick();
}

}  // namespace kv
