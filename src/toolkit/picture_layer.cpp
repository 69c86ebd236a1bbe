/*
 * Blocks the caller in a nested event loop while a picture stands in for the hidden windows.
 */
#include "toolkit/desktop.h"
#include "toolkit/desktop_parts.h"

namespace kv {

void Desktop::ShowPicture(const GraphicsScreen& picture) {
  if (parts_->picture_layer.Up()) return;  // one picture at a time
  parts_->OpenModal(parts_->picture_layer);
  const bool was_hidden = hidden_;
  HideAll();
  parts_->picture_layer.Show(picture);
  ++depth_;
  // Runs on every way out, exceptions included, so the layer lets go of its pointer before the
  // caller's picture can go away.
  struct Restore {
    Desktop* d;
    bool was_hidden;
    ~Restore() {
      d->parts_->picture_layer.Hide();
      --d->depth_;
      if (!was_hidden) d->ShowAll();
    }
  } restore{this, was_hidden};
  const bool ending = quit_;
  while (!parts_->picture_layer.done() && !quit_ && source_) Dispatch(source_->Next(*this));
  if (!ending) UnwindIfQuit();
}

}  // namespace kv
