/*
 * Carries out the message boxes, field colours and result display that the calculator windows
 * share, passing boxes and bells to the application's desktop.
 */
#include "shell/window.h"

#include "toolkit/desktop.h"

namespace kv {

std::string JoinLines(std::span<const std::string_view> lines) {
  std::string out;
  // A flag rather than a test for empty output, so that an empty first line keeps its separator:
  // "" and "a" give "\ra".
  bool first = true;
  for (std::string_view l : lines) {
    if (!first) out += '\r';
    out += l;
    first = false;
  }
  return out;
}

Answer Window::MsgBox(const std::string& text, BoxType type, const std::string& title) const {
  return app_.desktop().MessageBox(text, type, title);
}

void Window::Bell() const {
  app_.desktop().Bell();
}

void Window::ShowHelp(std::span<const std::string_view> lines, std::string_view title) const {
  MsgBox(JoinLines(lines), BoxType::kOk, std::string(title));
}

void Window::SetInputRole(Control& field, bool input) {
  field.SetEnabled(input);
  field.SetBackColor(input ? field_color::kInput : field_color::kResult);
}

Answer Window::Error(const std::string& text, BoxType type) const {
  return MsgBox(text, type, "Ошибка!");
}

Answer Window::Warning(const std::string& text, BoxType type) const {
  return MsgBox(text, type, "Внимание!");
}

void Window::ReportError(const RunError& e) const {
  Error(e.what());
}

// The conversion is wrapped in a lambda so that it runs inside ShowResult's try block, where a
// RunError it raises is caught.
bool Window::ShowFixed4(Control& field, Extended x) const {
  return ShowResult(field, [x] { return Fixed4Text(x); });
}

bool Window::ShowNumber(Control& field, double x) const {
  return ShowResult(field, [x] { return NumberText(x); });
}

}  // namespace kv
