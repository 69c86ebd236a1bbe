#include "toolkit/desktop.h"

namespace kv {

void Desktop::ShowPicture(const GraphicsScreen& picture) {
  if (picture_layer_.Up()) return;  // one picture at a time
  OpenModal(picture_layer_);
  const bool was_hidden = hidden_;
  HideAll();
  picture_layer_.Show(picture);
  ++depth_;
  struct Restore {
    Desktop* d;
    bool was_hidden;
    ~Restore() {
      d->picture_layer_.Hide();
      --d->depth_;
      if (!was_hidden) d->ShowAll();
    }
  } restore{this, was_hidden};
  while (!picture_layer_.done() && !quit_ && source_) Dispatch(source_->Next(*this));
  UnwindIfQuit();
}

}  // namespace kv
