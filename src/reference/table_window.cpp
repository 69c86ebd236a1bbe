#include "reference/table_window.h"

#include "toolkit/keys.h"

namespace kv {

void FixedTableWindow::Load() {
  Control& list = Ctl("List1");
  for (const std::string& item : items_) list.AddItem(item);
}

void FixedTableWindow::Click(Control& c) {
  if (Is(c, "Command1")) Close();
}

void FixedTableWindow::KeyDown(Control& c, int code, int) {
  if (Is(c, "Command1") && code == key::kEnter) Close();
}

void FixedTableWindow::KeyUp(Control& c, int code, int) {
  if (Is(c, "List1") && code == key::kEsc && esc_ == Esc::kCloses) Close();
}

}  // namespace kv
