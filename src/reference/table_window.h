// The behaviour shared by the fixed reference tables: the list is filled from the table when the window
// loads, the exit button closes it on Click and on Enter, and Esc released in the list closes it in the
// windows that want that.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/calculator_window.h"

namespace kv {

class FixedTableWindow : public CalculatorWindow {
 public:
  enum class Esc { kCloses, kIgnored };

  FixedTableWindow(Application& app, Form& form, std::vector<std::string> items, Esc esc);

  void Load() override;
  void KeyUp(Control& c, int code, int shift) override;

 private:
  Control& list_;  // List1
  std::vector<std::string> items_;
  Esc esc_;
};

}  // namespace kv
