// One level of the desktop's modal stack: a picture, a message box, an open menu, the move/size mode
// of the window control keys, the windows themselves. The topmost level that is up takes every key and
// mouse event; the screen is drawn from the bottom up.
#pragma once

#include "toolkit/cell_screen.h"
#include "toolkit/keys.h"

namespace kv {

class Layer {
 public:
  virtual ~Layer() = default;
  virtual bool Up() const = 0;
  virtual void Key(const KeyInput& k) = 0;
  virtual void Mouse(const MouseInput& m) = 0;
  virtual void Draw(CellScreen& s) const = 0;
  // A modal level opens above: what this one has half done (a press, a drag, an open menu) is dropped.
  virtual void Cancel() {}
  // Covers the whole screen: nothing below it is drawn.
  virtual bool Opaque() const { return false; }
};

}  // namespace kv
