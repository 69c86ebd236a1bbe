// The focus within the windows, Tab and Shift+Tab, the delivery of a key to the focused control and what
// the toolkit itself does with keys and clicks on each kind of control.
#pragma once

#include "toolkit/form.h"
#include "toolkit/keys.h"

namespace kv {

class Desktop;

class Focus {
 public:
  explicit Focus(Desktop& desktop) : desktop_(desktop) {}

  // The control that has the focus in the active window.
  Control* Focused() const;
  // Moves the focus within the control's form (and activates it): LostFocus, then GotFocus.
  void Set(Control& c);
  void Tab(Form& form, bool backwards);
  // Selects an option button and gives it the focus: its GotFocus, then its Click.
  void SelectAndFocus(Control& option);

  // A key for the window: KeyDown, the toolkit's own handling for the focused kind, KeyPress and the
  // character typed, KeyUp. A window without a control that takes the focus gets FormKeyDown/FormKeyUp.
  void DeliverKey(Form& form, const KeyInput& k);
  // The left button pressed on an enabled control, and released again on the control it was pressed on.
  void Press(Control& c, int row, int col);
  void Release(Control& c);
  // Notches of the mouse wheel over a control, up (negative) or down.
  void Wheel(Control& c, int notches);

  Desktop& desktop() const { return desktop_; }

 private:
  Desktop& desktop_;
};

}  // namespace kv
