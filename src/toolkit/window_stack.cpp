// Windows: loading, z-order, activation, minimizing, the window control keys and move/size mode.
#include <algorithm>

#include "toolkit/desktop.h"

namespace kv {

Form& Desktop::Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make) {
  forms_.push_back(std::make_unique<Form>(*this, def));
  Form* f = forms_.back().get();
  std::unique_ptr<FormHandler> h = make ? make(*f) : nullptr;
  f->SetHandler(h ? std::move(h) : std::make_unique<FormHandler>());
  order_.push_back(f);
  f->handler()->Load();
  return *f;
}

void Desktop::Show(Form& form) {
  if (!form.loaded()) return;
  Activate(form);
  if (form.MarkShown()) {
    if (Control* first = form.FirstFocusable()) SetFocus(*first);
  }
}

void Desktop::Unload(Form& form) {
  if (!form.loaded()) return;
  form.MarkUnloaded();
  form.handler()->Unload();
  std::erase(order_, &form);
  std::erase(overlays_, &form);
  if (drag_.form == &form) drag_ = DragState{};
  if (menu_.form == &form) CloseMenu();
  if (pressed_ && &pressed_->form() == &form) pressed_ = nullptr;
  if (press_form_ == &form) press_form_ = nullptr;
  if (active_ == &form) {
    active_ = nullptr;
    mode_ = Mode::kNone;
    ActivateTopmostUsable();
  }
  for (auto it = forms_.begin(); it != forms_.end(); ++it) {
    if (it->get() == &form) {
      graveyard_.push_back(std::move(*it));
      forms_.erase(it);
      break;
    }
  }
}

void Desktop::CollectGarbage() {
  if (depth_ == 0) graveyard_.clear();
}

Form* Desktop::FindForm(std::string_view name) const {
  for (Form* f : order_)
    if (f->name() == name) return f;
  return nullptr;
}

Form* Desktop::ActiveForm() const {
  return active_;
}

void Desktop::Activate(Form& form) {
  if (!form.loaded()) return;
  if (form.state() == WindowState::kMinimized) form.SetState(WindowState::kNormal);
  std::erase(order_, &form);
  order_.push_back(&form);
  active_ = &form;
}

void Desktop::ActivateTopmostUsable() {
  active_ = nullptr;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    if ((*it)->state() != WindowState::kMinimized) {
      active_ = *it;
      return;
    }
  }
  if (!order_.empty()) active_ = order_.back();
}

void Desktop::Minimize(Form& form) {
  if (form.state() == WindowState::kMinimized) return;
  std::vector<int> used;
  for (Form* f : order_)
    if (f != &form && f->state() == WindowState::kMinimized) used.push_back(f->minimized_slot());
  int slot = 0;
  while (std::find(used.begin(), used.end(), slot) != used.end()) ++slot;
  form.Minimize(slot);
  if (active_ == &form) ActivateTopmostUsable();
}

Desktop::Rect Desktop::MinimizedRect(const Form& form) const {
  int per_row = kScreenCols / 20;
  return Rect{23 - form.minimized_slot() / per_row, (form.minimized_slot() % per_row) * 20, 1, 20};
}

bool Desktop::WindowControlKey(const KeyInput& k) {
  if (!k.Ctrl() || k.Alt() || k.code < key::kF1 + 3 || k.code > key::kF1 + 9) return false;
  Form* f = active_;
  if (!f) return true;
  switch (k.code - key::kF1 + 1) {
    case 4:
      Unload(*f);
      break;
    case 5:
      f->SetState(WindowState::kNormal);
      break;
    case 6:
      if (order_.size() > 1) Activate(*order_.front());
      break;
    case 7:
      if (f->state() == WindowState::kNormal) mode_ = Mode::kMove;
      break;
    case 8:
      if (f->state() == WindowState::kNormal) mode_ = Mode::kSize;
      break;
    case 9:
      Minimize(*f);
      break;
    case 10:
      f->SetState(WindowState::kMaximized);
      break;
  }
  return true;
}

void Desktop::ModeKey(const KeyInput& k) {
  Form* f = active_;
  if (!f || k.code == key::kEnter || k.code == key::kEsc) {
    mode_ = Mode::kNone;
    return;
  }
  int dr = 0, dc = 0;
  if (k.code == key::kUp) dr = -1;
  if (k.code == key::kDown) dr = 1;
  if (k.code == key::kLeft) dc = -1;
  if (k.code == key::kRight) dc = 1;
  if (mode_ == Mode::kMove) {
    MoveWindow(*f, f->normal_top() + dr, f->normal_left() + dc);
  } else {
    f->Resize(std::clamp(f->normal_height() + dr, 3, std::max(3, kScreenRows - f->normal_top())),
              std::clamp(f->normal_width() + dc, 10, std::max(10, kScreenCols - f->normal_left())));
  }
}

void Desktop::MoveWindow(Form& f, int top, int left) {
  // The title bar stays on the screen, with at least four cells of it within reach of the mouse.
  f.MoveTo(std::clamp(top, 0, kScreenRows - 1), std::clamp(left, 4 - f.normal_width(), kScreenCols - 4));
}

Form* Desktop::FormAt(int row, int col) const {
  for (const Form* f : order_)
    if (f->state() == WindowState::kMinimized && MinimizedRect(*f).Contains(row, col))
      return const_cast<Form*>(f);
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Form* f = *it;
    Rect r = f->state() == WindowState::kMinimized ? MinimizedRect(*f)
                                                   : Rect{f->top(), f->left(), f->height(), f->width()};
    if (r.Contains(row, col)) return *it;
  }
  return nullptr;
}

}  // namespace kv
