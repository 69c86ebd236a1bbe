#include "reference/table_window.h"

#include "toolkit/keys.h"

namespace kv {

namespace {
const CalculatorTraits kTraits{};
}  // namespace

FixedTableWindow::FixedTableWindow(Application& app, Form& form, std::vector<std::string> items, Esc esc)
    : CalculatorWindow(app, form, kTraits), items_(std::move(items)), esc_(esc) {}

void FixedTableWindow::Load() {
  Control& list = Ctl("List1");
  for (const std::string& item : items_) list.AddItem(item);
}

void FixedTableWindow::KeyUp(Control& c, int code, int shift) {
  CalculatorWindow::KeyUp(c, code, shift);
  if (Is(c, "List1") && code == key::kEsc && esc_ == Esc::kCloses) Close();
}

}  // namespace kv
