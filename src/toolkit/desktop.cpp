#include "toolkit/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/painter.h"

namespace kv {

Desktop::Desktop(SystemServices& services) : services_(services) {}

Desktop::~Desktop() = default;

Form& Desktop::ShowWait(const FormDef& def) {
  forms_.push_back(std::make_unique<Form>(*this, def));
  Form* f = forms_.back().get();
  f->SetHandler(std::make_unique<FormHandler>());
  f->MarkShown();
  overlays_.push_back(f);
  waits_.emplace_back(def.name);
  if (source_) source_->Present(*this);
  return *f;
}

void Desktop::Bell() {
  ++bells_;
  services_.Bell();
}

void Desktop::Run(EventSource& source) {
  source_ = &source;
  while (running()) {
    Dispatch(source.Next(*this));
    CollectGarbage();
  }
  CollectGarbage();
}

void Desktop::Quit() {
  quit_ = true;
  CloseMenu();
  auto all = order_;
  for (Form* f : all) Unload(*f);
  auto over = overlays_;
  for (Form* f : over) Unload(*f);
}

void Desktop::Dispatch(const InputEvent& e) {
  if (quit_) return;
  try {
    switch (e.type) {
      case InputEvent::Type::kKey:
        HandleKey(e.key);
        break;
      case InputEvent::Type::kMouse:
        HandleMouse(e.mouse);
        break;
      default:
        break;
    }
  } catch (const std::runtime_error& err) {
    // The last line of defence: a window that did not handle an arithmetic error itself. The rest of
    // that key's handling is dropped and the program goes on.
    if (on_handler_error) on_handler_error(err.what());
  }
}

void Desktop::HandleKey(const KeyInput& k) {
  if (picture_) {
    picture_done_ = true;
    return;
  }
  if (!boxes_.empty()) {
    MessageBoxKey(*boxes_.back(), k);
    return;
  }
  if (menu_.open) {
    MenuKey(k);
    return;
  }
  if (mode_ != Mode::kNone) {
    ModeKey(k);
    return;
  }
  if (WindowControlKey(k)) return;
  if (k.code == key::kF1 + 9 && !k.shift) {
    if (MenuForm()) OpenMenuTitle(0);
    return;
  }
  if (k.Alt() && !k.Ctrl() && k.ch && OpenMenuByAccess(k.ch)) return;
  if (!active_) return;
  if (k.code == key::kTab && !k.Ctrl() && !k.Alt()) {
    TabMove(*active_, k.Shifted());
    return;
  }
  DeliverKey(*active_, k);
}

void Desktop::HandleMouse(const MouseInput& m) {
  if (picture_) return;  // a picture waits for a key
  if (!boxes_.empty()) {
    MessageBoxMouse(*boxes_.back(), m);
    return;
  }
  if (menu_.open) {
    MenuMouse(m);
    return;
  }
  if (mode_ != Mode::kNone) {
    if (m.kind == MouseInput::Kind::kPress) mode_ = Mode::kNone;
    return;
  }
  if (m.kind == MouseInput::Kind::kMove || m.kind == MouseInput::Kind::kRelease) {
    if (drag_.form) {
      Form& f = *drag_.form;
      if (m.row != drag_.press_row || m.col != drag_.press_col || drag_.moved) {
        MoveWindow(f, m.row - drag_.row_offset, m.col - drag_.col_offset);
        drag_.moved = true;
      }
      if (m.kind == MouseInput::Kind::kRelease) drag_ = DragState{};
      return;
    }
    if (m.kind == MouseInput::Kind::kMove) return;
    Control* c = pressed_;
    Form* pf = press_form_;
    pressed_ = nullptr;
    press_form_ = nullptr;
    if (c && c->form().loaded() && c->Contains(m.row, m.col)) {
      Kind k = c->kind();
      // A button takes the focus when it is clicked, not when pressed: a press that leaves it does
      // nothing at all.
      if (k == Kind::kButton) {
        if (c->CanFocus()) SetFocus(*c);
        if (!c->form().loaded()) return;
      }
      if (k == Kind::kButton || k == Kind::kLabel || k == Kind::kFrame || k == Kind::kPicture) RaiseClick(*c);
    } else if (pf && pf->loaded() && FormAt(m.row, m.col) == pf && !ControlAt(*pf, m.row, m.col)) {
      pf->handler()->FormClick();
    }
    return;
  }
  // A press.
  pressed_ = nullptr;
  press_form_ = nullptr;
  Form* f = FormAt(m.row, m.col);
  if (!f) return;
  if (f->state() == WindowState::kMinimized) {
    Activate(*f);
    return;
  }
  if (!f->menu().empty() && m.row == f->top() + 1) {
    menu_.form = f;
    auto cols = MenuTitleColumns(*f);
    for (size_t i = 0; i < cols.size(); ++i) {
      int w = TextWidth(f->menu()[i].Shown()) + 2;
      if (m.col >= cols[i] && m.col < cols[i] + w) {
        if (f->menu()[i].children.empty()) {
          ChooseMenuItem(f->menu()[i]);
        } else {
          OpenMenuTitle(static_cast<int>(i));
        }
        return;
      }
    }
    menu_ = MenuState{};
    if (active_ != f) Activate(*f);
    return;
  }
  if (active_ != f) Activate(*f);
  if (f->border() && m.row == f->top()) {
    if (f->state() == WindowState::kNormal)
      drag_ = DragState{f, m.row - f->top(), m.col - f->left(), m.row, m.col, false};
    return;
  }
  Control* c = ControlAt(*f, m.row, m.col);
  if (!c) {
    press_form_ = f;
    return;
  }
  if (!c->IsEffectivelyEnabled()) return;
  pressed_ = c;
  ClickControl(*f, *c, m.row, m.col);
}

}  // namespace kv
