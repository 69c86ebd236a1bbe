/*
 * Fills the list once on loading and adds the optional Esc to the key handling of
 * CalculatorWindow.
 */
#include "reference/table_window.h"

#include "toolkit/form_table.h"
#include "toolkit/keys.h"

namespace kv {

namespace {
const CalculatorTraits kTraits{};
}  // namespace

FixedTableWindow::FixedTableWindow(Application& app, Form& form, std::vector<std::string> items, Esc esc)
    : CalculatorWindow(app, form, kTraits),
      list_(form.Get(table::List1())),
      items_(std::move(items)),
      esc_(esc) {}

void FixedTableWindow::Load() {
  for (const std::string& item : items_) list_.AddItem(item);
}

void FixedTableWindow::KeyUp(Control& c, int code, int shift) {
  CalculatorWindow::KeyUp(c, code, shift);
  // Controls are compared by address, so Esc released on the button is left to the base class.
  if (&c == &list_ && code == key::kEsc && esc_ == Esc::kCloses) Close();
}

}  // namespace kv
