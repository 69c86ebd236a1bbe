// The shared behaviour of the calculator and table windows: the Enter rules, the field colours, help
// boxes, and showing results without ever showing a wrong one.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "shell/application.h"
#include "toolkit/form.h"
#include "toolkit/message_types.h"

namespace kv {

// The field backgrounds by what they mean.
namespace field_color {
inline constexpr Color kInput = Color::kCyan;        // an input in use
inline constexpr Color kBad = Color::kLightRed;      // an unacceptable input
inline constexpr Color kResult = Color::kLightGrey;  // a result of the current option (disabled)
}  // namespace field_color

// Where Enter in a field moves the focus.
enum class EnterRule { kNextWithWrap, kNextModulo, kNextEnabled };

class Window : public FormHandler {
 public:
  Window(Application& app, Form& form) : app_(app), form_(form) {}

 protected:
  Application& app() const { return app_; }
  Form& form() const { return form_; }
  static bool Is(const Control& c, std::string_view name) { return c.name() == name; }

  void Close() { form_.Unload(); }
  Answer MsgBox(const std::string& text, BoxType type, const std::string& title) const;
  void Bell() const;
  // A help box: the lines joined by carriage returns, one "OK" button.
  void ShowHelp(std::span<const std::string_view> lines, std::string_view title) const;
  void ShowHelp(std::initializer_list<std::string_view> lines, std::string_view title) const {
    ShowHelp(std::span(lines.begin(), lines.size()), title);
  }

  // The number a field's text denotes, and that number to four decimals.
  static double NumberIn(const Control& field) { return field.Number(); }
  static Fixed4 Fixed4In(const Control& field) { return Fixed4::FromDouble(NumberIn(field)); }

  // Makes a field an input (enabled, cyan) or a result (disabled, grey).
  static void SetInputRole(Control& field, bool input);

  // Writes a result as four exact decimals. When it is beyond the range the error is shown, the field
  // is emptied and false returned.
  bool ShowFixed4(Control& field, Extended x) const;
  // The same with up to 15 significant digits.
  bool ShowNumber(Control& field, double x) const;
  // A message box with the error's text.
  void ReportError(const RunError& e) const;
  // A message box titled as the program titles errors ("Ошибка!") and warnings ("Внимание!"); one OK
  // button unless `type` says otherwise.
  Answer Error(const std::string& text, BoxType type = BoxType::kOk) const;
  Answer Warning(const std::string& text, BoxType type = BoxType::kOk) const;
  // Writes the text `make_text` gives; when it raises an error, the error is shown and the field
  // emptied, so no wrong number stays on screen.
  template <class MakeText>
  bool ShowResult(Control& field, MakeText make_text) const;

 private:
  Application& app_;
  Form& form_;
};

template <class MakeText>
bool Window::ShowResult(Control& field, MakeText make_text) const {
  std::string text;
  try {
    text = make_text();
  } catch (const RunError& e) {
    field.SetText("");
    ReportError(e);
    return false;
  }
  field.SetText(text);
  return true;
}

// Joins lines with carriage returns, as message boxes take them.
std::string JoinLines(std::span<const std::string_view> lines);
inline std::string JoinLines(std::initializer_list<std::string_view> lines) {
  return JoinLines(std::span(lines.begin(), lines.size()));
}

}  // namespace kv
