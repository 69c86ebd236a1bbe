// The windows as the bottom level of the desktop's stack: keys go to the window control keys, the menu
// bar and the focused control; the mouse presses, clicks and drags; the windows are drawn back to front.
#pragma once

#include "toolkit/compositor.h"
#include "toolkit/focus.h"
#include "toolkit/layer.h"
#include "toolkit/menu_bar.h"
#include "toolkit/window_stack.h"

namespace kv {

class Desktop;

class WindowLayer : public Layer {
 public:
  WindowLayer(Desktop& desktop, WindowStack& windows, Focus& focus, MenuBar& menu)
      : desktop_(desktop), windows_(windows), focus_(focus), menu_(menu) {}

  bool Up() const override { return true; }
  void Key(const KeyInput& k) override;
  void Mouse(const MouseInput& m) override;
  // Only what changed since the last frame is painted again.
  void Draw(CellScreen& s) const override;
  // Every window painted anew, for checking the frames drawn by changes.
  void DrawWhole(CellScreen& s) const;
  void Cancel() override;
  // The form is unloaded.
  void Forget(const Form& form);

 private:
  void Press(const MouseInput& m);
  void Release(const MouseInput& m);
  void Wheel(const MouseInput& m);
  void ForgetPress();
  void DrawCaret(CellScreen& s) const;

  Desktop& desktop_;
  WindowStack& windows_;
  Focus& focus_;
  MenuBar& menu_;
  // Where the left button went down: a control, or the free area of a form.
  Control* pressed_ = nullptr;
  mutable WindowCompositor compositor_;
  Form* press_form_ = nullptr;
};

}  // namespace kv
