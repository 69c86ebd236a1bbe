// The frame every calculator and table window shares: the exit button, the help box with its lines as
// data (a click on the window's free area shows it, F1 where the window says), the keys of the fields,
// and the module-level values of the window's module.
#pragma once

#include <span>
#include <string_view>

#include "shell/fields.h"
#include "shell/window.h"
#include "toolkit/keys.h"
#include "toolkit/message_types.h"

namespace kv {

// The fixed lines of a help box and its title ("Помощь" or "Помошь", as each window has it).
struct HelpBox {
  std::span<const std::string_view> lines{};
  std::string_view title{};
  bool empty() const { return lines.empty(); }
};

// The button that closes the window: on a click (or Space), and on Enter where the window wants it.
struct ExitButton {
  enum class Enter { kIgnored, kOnPress, kOnRelease };
  std::string_view name = "Command1";
  int index = -1;  // -1 for a single button
  Enter enter = Enter::kOnPress;
};

// What a window declares beside its form table.
struct CalculatorTraits {
  ExitButton exit{};  // an empty name for a window without one
  HelpBox help{};     // none when it has no lines
};

// The keys of a field (most windows take them on release): Enter moves the focus by `enter` among the
// fields a window has bound, Esc closes the window when `esc_closes`, F1 shows the help box when
// `f1_help`.
struct FieldKeyRule {
  EnterRule enter = EnterRule::kNextWithWrap;
  bool esc_closes = false;
  bool f1_help = false;
};

class CalculatorWindow : public Window {
 public:
  CalculatorWindow(Application& app, Form& form, const CalculatorTraits& traits)
      : Window(app, form), traits_(traits) {}

  // The exit button closes the window; a click on the free area shows the help box. A window that
  // handles these events itself calls these first.
  void Click(Control& c) override;
  void KeyDown(Control& c, int code, int shift) override;
  void KeyUp(Control& c, int code, int shift) override;
  // A comma typed or pasted into a field enters the decimal point: the keypad's decimal key gives a
  // comma under a Russian layout, and the fields read only the point.
  void KeyPress(Control& c, char32_t& ch) override;
  void FormClick() override;

 protected:
  bool IsExitButton(const Control& c) const;
  // The window's help box; nothing for a window without one.
  void Help() const;
  // The rule's keys for `field` among the fields bound in `fields`, in their order. Esc closes the
  // window there and then (the handling unwinds).
  template <class Name, size_t N>
  void FieldKeys(const Bound<Name, N>& fields, Name field, int code, const FieldKeyRule& rule);

 private:
  const CalculatorTraits& traits_;
};

template <class Name, size_t N>
void CalculatorWindow::FieldKeys(const Bound<Name, N>& fields, Name field, int code,
                                 const FieldKeyRule& rule) {
  if (code == key::kEnter) {
    const auto after = [&](size_t step) -> Control& {
      return fields[static_cast<Name>((static_cast<size_t>(field) + step) % N)];
    };
    if (rule.enter != EnterRule::kNextEnabled) {
      after(1).SetFocus();
    } else {
      // The first enabled one after it; the focus stays when there is none.
      for (size_t step = 1; step < N; ++step) {
        if (after(step).Enabled()) {
          after(step).SetFocus();
          break;
        }
      }
    }
  }
  if (code == key::kEsc && rule.esc_closes) Close();
  if (code == key::kF1 && rule.f1_help) Help();
}

// A calculator window whose module keeps values of type State for the whole run: they start at zero
// with the program and stay while the window is closed and opened again.
template <class State>
class CalculatorWindowWith : public CalculatorWindow {
 public:
  using CalculatorWindow::CalculatorWindow;

 protected:
  State& state() const { return app().template State<State>(); }
};

}  // namespace kv
