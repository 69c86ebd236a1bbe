/*
 * Keeps the loaded windows in a back-to-front list, whose last entry is the front one, next to a
 * separate list of overlays. Ownership lies in forms_; the two lists, the active pointer and the
 * drag record hold plain pointers into it, so Remove has to clear them all. Keys reach the active
 * window through ControlKey, which may start a move or size mode that ModeKey then carries on. A
 * mouse drag runs from StartDrag through DragTo until the button is released.
 */
#include "toolkit/window_stack.h"

#include <algorithm>

#include "toolkit/desktop.h"

namespace kv {

Form& WindowStack::Add(std::unique_ptr<Form> form) {
  Form& f = *form;
  forms_.push_back(std::move(form));
  order_.push_back(&f);
  return f;
}

Form& WindowStack::AddOverlay(std::unique_ptr<Form> form) {
  Form& f = *form;
  forms_.push_back(std::move(form));
  overlays_.push_back(&f);
  return f;
}

void WindowStack::Remove(Form& form) {
  // Leaves the order first, so that the search for a new active window below cannot pick this form
  // again.
  std::erase(order_, &form);
  std::erase(overlays_, &form);
  if (drag_.form == &form) EndDrag();
  if (active_ == &form) {
    // ModeKey works on whichever window is active, so a mode left on would move or size the next
    // one.
    mode_ = WindowMode::kNone;
    ActivateTopmostUsable();
  }
  auto it = std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) { return f.get() == &form; });
  if (it == forms_.end()) return;
  // The form stays alive here until CollectGarbage, since one of its own handlers may be what led
  // to this call.
  graveyard_.push_back(std::move(*it));
  forms_.erase(it);
}

Form* WindowStack::Find(std::string_view name) const {
  for (Form* f : order_)
    if (f->name() == name) return f;
  return nullptr;
}

void WindowStack::Activate(Form& form) {
  if (!form.loaded()) return;
  if (form.state() == WindowState::kMinimized) form.SetState(WindowState::kNormal);
  std::erase(order_, &form);
  order_.push_back(&form);
  active_ = &form;
}

void WindowStack::ActivateTopmostUsable() {
  active_ = nullptr;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    if ((*it)->state() != WindowState::kMinimized) {
      active_ = *it;
      return;
    }
  }
  // With every window minimized the front one still becomes active, so keys such as restore have a
  // target.
  if (!order_.empty()) active_ = order_.back();
}

void WindowStack::Minimize(Form& form) {
  if (form.state() == WindowState::kMinimized) return;
  std::vector<int> used;
  for (Form* f : order_)
    if (f != &form && f->state() == WindowState::kMinimized) used.push_back(f->minimized_slot());
  // The lowest free slot: with 0 and 2 taken, the window gets 1.
  int slot = 0;
  while (std::find(used.begin(), used.end(), slot) != used.end()) ++slot;
  form.Minimize(slot);
  if (active_ == &form) ActivateTopmostUsable();
}

Rect WindowStack::MinimizedRect(const Form& form) {
  // On 80 columns four captions fit a row, and further rows stack upwards: slot 5 lands at row 22,
  // column 20.
  int per_row = kScreenCols / 20;
  return Rect{23 - form.minimized_slot() / per_row, (form.minimized_slot() % per_row) * 20, 1, 20};
}

Form* WindowStack::FormAt(int row, int col) const {
  for (Form* f : order_)
    if (f->state() == WindowState::kMinimized && MinimizedRect(*f).Contains(row, col)) return f;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Form* f = *it;
    if (f->state() != WindowState::kMinimized &&
        Rect{f->top(), f->left(), f->height(), f->width()}.Contains(row, col))
      return *it;
  }
  return nullptr;
}

bool WindowStack::ControlKey(const KeyInput& k) {
  // Ctrl with F4 to F10: close, restore, next window, move, size, minimize, maximize.
  constexpr int kClose = key::kF1 + 3, kRestore = key::kF1 + 4, kNextWindow = key::kF1 + 5,
                kMove = key::kF1 + 6, kSize = key::kF1 + 7, kMinimize = key::kF1 + 8,
                kMaximize = key::kF1 + 9;
  if (!k.Ctrl() || k.Alt() || k.code < kClose || k.code > kMaximize) return false;
  Form* f = active_;
  // The key counts as handled even with no window to act on.
  if (!f) return true;
  switch (k.code) {
    case kClose:
      desktop_.Unload(*f);
      break;
    case kRestore:
      f->SetState(WindowState::kNormal);
      break;
    case kNextWindow:
      // The window longest behind the active one; the active one need not be the last in the order
      // (a minimized window above it, after the window between them was closed).
      for (Form* next : order_) {
        if (next != f) {
          // Activate reorders the list being walked, so the loop must end right after it.
          Activate(*next);
          break;
        }
      }
      break;
    case kMove:
      if (f->state() == WindowState::kNormal) mode_ = WindowMode::kMove;
      break;
    case kSize:
      if (f->state() == WindowState::kNormal) mode_ = WindowMode::kSize;
      break;
    case kMinimize:
      Minimize(*f);
      break;
    case kMaximize:
      f->SetState(WindowState::kMaximized);
      break;
  }
  return true;
}

void WindowStack::ModeKey(const KeyInput& k) {
  Form* f = active_;
  if (!f || k.code == key::kEnter || k.code == key::kEsc) {
    EndMode();
    return;
  }
  int dr = 0, dc = 0;
  if (k.code == key::kUp) dr = -1;
  if (k.code == key::kDown) dr = 1;
  if (k.code == key::kLeft) dc = -1;
  if (k.code == key::kRight) dc = 1;
  if (mode_ == WindowMode::kMove) {
    MoveWindow(*f, f->normal_top() + dr, f->normal_left() + dc);
  } else {
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires: at top 24 of 25 rows only 1 remains, so the height is held at 3.
    f->Resize(std::clamp(f->normal_height() + dr, 3, std::max(3, kScreenRows - f->normal_top())),
              std::clamp(f->normal_width() + dc, 10, std::max(10, kScreenCols - f->normal_left())));
  }
}

void WindowStack::MoveWindow(Form& f, int top, int left) {
  // The title bar stays on the screen, with at least four cells of it within reach of the mouse.
  f.MoveTo(std::clamp(top, 0, kScreenRows - 1), std::clamp(left, 4 - f.normal_width(), kScreenCols - 4));
}

void WindowStack::StartDrag(Form& form, int row, int col) {
  // Remembers where in the window it was gripped: left edge 10 pressed at column 14 gives offset
  // 4, so a pointer at 20 puts the edge at 16.
  drag_ = Drag{&form, row - form.top(), col - form.left(), row, col, false};
}

void WindowStack::DragTo(const MouseInput& m) {
  // A press and release on the title bar without moving leaves the window where it is.
  if (m.row != drag_.press_row || m.col != drag_.press_col || drag_.moved) {
    MoveWindow(*drag_.form, m.row - drag_.row_offset, m.col - drag_.col_offset);
    // Once set, returning to the pressed cell also moves the window, back to where it began.
    drag_.moved = true;
  }
  if (m.kind == MouseInput::Kind::kRelease) EndDrag();
}

}  // namespace kv
