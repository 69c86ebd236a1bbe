// The windows drawn into the screen by what changed: a window that did not change since the last frame
// is not painted again. A changed window is painted within its own rectangle, with the windows above it
// that overlap it; moving, raising, opening and closing windows repaint just the cells they uncover or
// cover. Cells hidden under other windows are never painted.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/cell_screen.h"
#include "toolkit/form.h"
#include "toolkit/painter.h"

namespace kv {

class WindowStack;

class WindowCompositor {
 public:
  // Brings the composed image of the windows up to date and copies it into `s`.
  void Compose(CellScreen& s, const WindowStack& windows, Color focus_back);
  // The next frame is painted whole.
  void Invalidate() { valid_ = false; }
  // Paints every window, back to front, into `s` (the screen cleared first).
  static void PaintAll(CellScreen& s, const WindowStack& windows, Color focus_back);

 private:
  // A window as it was drawn: which form, at which revision, where, and how.
  struct Drawn {
    const Form* form = nullptr;
    uint64_t serial = 0;
    uint64_t revision = 0;
    uint64_t content = 0;  // the form's content revision
    Rect rect;
    bool active = false;
    enum class Look : uint8_t { kWindow, kMinimized, kOverlay } look = Look::kWindow;
    bool operator==(const Drawn&) const = default;
  };
  // The revision of each control of a window as drawn last, by the window's serial.
  struct Controls {
    uint64_t serial = 0;
    uint64_t content = 0;
    std::vector<uint64_t> revisions;
  };
  // The changed controls' cells of a window whose form as a whole did not change; notes the revisions.
  void ControlDamage(const Drawn& d, std::vector<Rect>& damage);
  void NoteControls();
  static std::vector<Drawn> Scene(const WindowStack& windows);
  static void Paint(CellScreen& s, const Drawn& d, Color focus_back, const Rect& clip);
  // Repaints the cells of `r`: from the topmost window that covers all of it (or the bare desktop)
  // upwards, each window clipped to `r`.
  void Repair(const Rect& r, Color focus_back);

  std::vector<Drawn> shown_;
  std::vector<Controls> controls_;
  CellScreen frame_;
  std::optional<Color> focus_back_;  // none before the first frame
  bool valid_ = false;
};

}  // namespace kv
