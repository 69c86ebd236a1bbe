/*
 * Default answers of a calculator window to its events: the exit button described by the traits
 * closes it, and a click on the form shows the help text, if there is one. An override must call
 * the base method to keep them.
 */
#include "shell/calculator_window.h"

#include "toolkit/desktop.h"
#include "toolkit/keys.h"

namespace kv {

bool CalculatorWindow::IsExitButton(const Control& c) const {
  return c.name() == traits_.exit.name && c.index() == traits_.exit.index;
}

void CalculatorWindow::Click(Control& c) {
  if (IsExitButton(c)) Close();
}

void CalculatorWindow::KeyDown(Control& c, int code, int) {
  if (code == key::kEnter && traits_.exit.enter == ExitButton::Enter::kOnPress && IsExitButton(c)) Close();
}

void CalculatorWindow::KeyUp(Control& c, int code, int) {
  if (code == key::kEnter && traits_.exit.enter == ExitButton::Enter::kOnRelease && IsExitButton(c)) Close();
}

void CalculatorWindow::KeyPress(Control& c, char32_t& ch) {
  // `ch` is changed in place, so 2,5 typed into a text box arrives as 2.5.
  if (c.kind() == Kind::kTextBox && ch == U',') ch = U'.';
}

void CalculatorWindow::FormClick() {
  Help();
}

void CalculatorWindow::Help() const {
  if (!traits_.help.empty()) ShowHelp(traits_.help.lines, traits_.help.title);
}

}  // namespace kv
