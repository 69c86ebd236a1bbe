// The loaded windows: their z-order, the active one, minimizing, the window control keys (Ctrl+F4 to
// Ctrl+F10), moving and sizing them by keys and dragging them by the title bar.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "toolkit/layer.h"
#include "toolkit/painter.h"

namespace kv {

class WindowStack {
 public:
  explicit WindowStack(Desktop& desktop) : desktop_(desktop) {}

  // A window on top of the others (not active yet), and a please-wait window above every window.
  Form& Add(std::unique_ptr<Form> form);
  Form& AddOverlay(std::unique_ptr<Form> form);
  // Takes an unloaded form out; it is destroyed by CollectGarbage, once no handler can be running.
  void Remove(Form& form);
  void CollectGarbage() { graveyard_.clear(); }

  // Back to front.
  const std::vector<Form*>& order() const { return order_; }
  const std::vector<Form*>& overlays() const { return overlays_; }
  Form* Find(std::string_view name) const;
  Form* active() const { return active_; }
  // Brings the form to the front (restoring it when minimized) and makes it active.
  void Activate(Form& form);
  void Minimize(Form& form);
  // The place of a minimized window along the bottom of the screen.
  static Rect MinimizedRect(const Form& form);
  // The window under a screen cell: minimized ones first, as they are drawn on top.
  Form* FormAt(int row, int col) const;

  // Ctrl+F4 .. Ctrl+F10; returns whether the key is one of them.
  bool ControlKey(const KeyInput& k);
  WindowMode mode() const { return mode_; }
  void ModeKey(const KeyInput& k);
  void EndMode() { mode_ = WindowMode::kNone; }

  // Dragging a window by its title bar.
  void StartDrag(Form& form, int row, int col);
  bool Dragging() const { return drag_.form != nullptr; }
  // The pointer moved (or the button went up) while dragging.
  void DragTo(const MouseInput& m);
  void EndDrag() { drag_ = Drag{}; }

 private:
  struct Drag {
    Form* form = nullptr;
    int row_offset = 0, col_offset = 0;
    int press_row = 0, press_col = 0;
    bool moved = false;
  };
  void ActivateTopmostUsable();
  // Moves a window in its normal state; its title bar stays within reach.
  static void MoveWindow(Form& form, int top, int left);

  Desktop& desktop_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Form*> order_;
  std::vector<Form*> overlays_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  Form* active_ = nullptr;
  WindowMode mode_ = WindowMode::kNone;
  Drag drag_;
};

// The level of the desktop's stack that is up while Ctrl+F7 or Ctrl+F8 moves or sizes the window.
class MoveSizeLayer : public Layer {
 public:
  explicit MoveSizeLayer(WindowStack& windows) : windows_(windows) {}
  bool Up() const override { return windows_.mode() != WindowMode::kNone; }
  void Key(const KeyInput& k) override { windows_.ModeKey(k); }
  // A press ends the mode.
  void Mouse(const MouseInput& m) override {
    if (m.kind == MouseInput::Kind::kPress) windows_.EndMode();
  }
  void Draw(CellScreen&) const override {}
  void Cancel() override { windows_.EndMode(); }

 private:
  WindowStack& windows_;
};

}  // namespace kv
