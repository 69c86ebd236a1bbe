// A picture of the graphics screen shown in place of the windows until a key is pressed.
#include "toolkit/desktop.h"

namespace kv {

void Desktop::ShowPicture(const GraphicsScreen& picture) {
  if (picture_) return;  // one picture at a time
  CloseMenu();
  mode_ = Mode::kNone;
  drag_ = DragState{};
  pressed_ = nullptr;
  press_form_ = nullptr;
  const bool was_hidden = hidden_;
  HideAll();
  picture_ = &picture;
  picture_done_ = false;
  ++depth_;
  struct Restore {
    Desktop* d;
    bool was_hidden;
    ~Restore() {
      d->picture_ = nullptr;
      --d->depth_;
      if (!was_hidden) d->ShowAll();
    }
  } restore{this, was_hidden};
  while (!picture_done_ && !quit_ && source_) Dispatch(source_->Next(*this));
}

}  // namespace kv
