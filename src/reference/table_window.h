// The behaviour shared by the fixed reference tables: the list is filled from the table when the window
// loads, the exit button closes it on Click and on Enter, and Esc released in the list closes it in the
// windows that want that.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/window.h"

namespace kv {

class FixedTableWindow : public Window {
 public:
  enum class Esc { kCloses, kIgnored };

  FixedTableWindow(Application& app, Form& form, std::vector<std::string> items, Esc esc)
      : Window(app, form), items_(std::move(items)), esc_(esc) {}

  void Load() override;
  void Click(Control& c) override;
  void KeyDown(Control& c, int code, int shift) override;
  void KeyUp(Control& c, int code, int shift) override;

 private:
  std::vector<std::string> items_;
  Esc esc_;
};

}  // namespace kv
