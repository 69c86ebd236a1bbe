/*
 * Routes keys and mouse events to the window stack, the menu bar or the focus, and paints the
 * windows with the caret. A press is remembered as either a control or a form's free area, and the
 * release counts as a click only when it lands on the same one. Both pointers are dropped at the
 * next press, on release, by Cancel and, through Forget, when their form is unloaded.
 */
#include "toolkit/window_layer.h"

#include "toolkit/desktop.h"
#include "toolkit/render.h"

namespace kv {

namespace {

// The control under a screen cell: the last in the table, but never a frame over what it holds.
Control* ControlAt(const Form& form, int row, int col) {
  Control* found = nullptr;
  for (const auto& c : form.controls()) {
    if (!c->IsEffectivelyVisible() || !c->Contains(row, col)) continue;
    // A frame listed after a button it encloses would otherwise win the cell; between two frames
    // the later one still wins.
    if (found && c->kind() == Kind::kFrame && found->kind() != Kind::kFrame) continue;
    found = c.get();
  }
  return found;
}

}  // namespace

void WindowLayer::Key(const KeyInput& k) {
  if (windows_.ControlKey(k)) return;
  // The shift field holds the whole modifier mask, so only a bare F10 opens the menu.
  if (k.code == key::kF1 + 9 && !k.shift) {
    menu_.OpenFirst();
    return;
  }
  // An Alt key that no menu claims goes on to the focused control.
  if (k.Alt() && !k.Ctrl() && k.ch && menu_.OpenByAccess(k.ch)) return;
  Form* active = windows_.active();
  if (!active) return;
  if (k.code == key::kTab && !k.Ctrl() && !k.Alt()) {
    focus_.Tab(*active, k.Shifted());
    return;
  }
  focus_.DeliverKey(*active, k);
}

void WindowLayer::Mouse(const MouseInput& m) {
  switch (m.kind) {
    case MouseInput::Kind::kPress:
      Press(m);
      break;
    case MouseInput::Kind::kMove:
      if (windows_.Dragging()) windows_.DragTo(m);
      break;
    case MouseInput::Kind::kRelease:
      if (windows_.Dragging()) {
        // The release counts as a last move, and DragTo then ends the drag itself.
        windows_.DragTo(m);
      } else {
        Release(m);
      }
      break;
    case MouseInput::Kind::kWheelUp:
    case MouseInput::Kind::kWheelDown:
      Wheel(m);
      break;
  }
}

void WindowLayer::Press(const MouseInput& m) {
  ForgetPress();
  Form* f = windows_.FormAt(m.row, m.col);
  if (!f) return;
  if (f->state() == WindowState::kMinimized) {
    desktop_.Activate(*f);
    return;
  }
  if (menu_.PressOnBar(*f, m.row, m.col)) return;
  if (windows_.active() != f) desktop_.Activate(*f);
  if (f->border() && m.row == f->top()) {
    // A maximized window stays put, yet the press on its title row is still used up.
    if (f->state() == WindowState::kNormal) windows_.StartDrag(*f, m.row, m.col);
    return;
  }
  Control* c = ControlAt(*f, m.row, m.col);
  if (!c) {
    press_form_ = f;
    return;
  }
  if (!c->IsEffectivelyEnabled()) return;
  // Set before the focus handles the press, so that a Forget during that call can still clear it.
  pressed_ = c;
  focus_.Press(*c, m.row, m.col);
}

void WindowLayer::Release(const MouseInput& m) {
  Control* c = pressed_;
  Form* pf = press_form_;
  // Cleared before a handler runs, since the handler may open or unload windows; the local copies
  // serve the checks below.
  ForgetPress();
  if (c && c->form().loaded() && c->Contains(m.row, m.col)) {
    focus_.Release(*c);
  } else if (pf && pf->loaded() && windows_.FormAt(m.row, m.col) == pf && !ControlAt(*pf, m.row, m.col)) {
    pf->Raise([](FormHandler& h) { h.FormClick(); });
  }
}

void WindowLayer::Wheel(const MouseInput& m) {
  // The control under the pointer, whichever window is active; nothing is activated or focused.
  Form* f = windows_.FormAt(m.row, m.col);
  if (!f || f->state() == WindowState::kMinimized) return;
  Control* c = ControlAt(*f, m.row, m.col);
  if (c && c->IsEffectivelyEnabled()) focus_.Wheel(*c, m.kind == MouseInput::Kind::kWheelUp ? -1 : 1);
}

void WindowLayer::ForgetPress() {
  pressed_ = nullptr;
  press_form_ = nullptr;
}

void WindowLayer::Cancel() {
  ForgetPress();
  windows_.EndDrag();
}

void WindowLayer::Forget(const Form& form) {
  // Reads the form through the control, so the control must still exist when this is called.
  if (pressed_ && &pressed_->form() == &form) pressed_ = nullptr;
  if (press_form_ == &form) press_form_ = nullptr;
}

void WindowLayer::Draw(CellScreen& s) const {
  compositor_.Compose(s, windows_, desktop_.focus_back_color());
  DrawCaret(s);
}

void WindowLayer::DrawWhole(CellScreen& s) const {
  WindowCompositor::PaintAll(s, windows_, desktop_.focus_back_color());
  DrawCaret(s);
}

void WindowLayer::DrawCaret(CellScreen& s) const {
  const Form* active = windows_.active();
  // The caret of the focused text box, while no please-wait window covers the screen.
  const Control* c = focus_.Focused();
  if (!c || c->kind() != Kind::kTextBox || !windows_.overlays().empty() ||
      active->state() == WindowState::kMinimized)
    return;
  int row = c->ScreenRow();
  // With the caret at 15, a scroll offset of 5 and a width of 10, min(10, 9) keeps it on the last
  // cell.
  int col = c->ScreenCol() + std::min(c->SelStart() - c->ScrollOffset(), std::max(0, c->width() - 1));
  if (ClientArea(*active).Intersect(kWholeScreen).Contains(row, col)) {
    s.cursor_visible = true;
    s.cursor_row = row;
    s.cursor_col = col;
  }
}

}  // namespace kv
