// A picture of the graphics screen shown in place of the windows: the topmost level of the desktop's
// stack, up until a key is pressed (the key is consumed; the mouse does nothing).
#pragma once

#include "toolkit/graphics.h"
#include "toolkit/layer.h"
#include "toolkit/picture_view.h"

namespace kv {

class PictureLayer : public Layer {
 public:
  void Show(const GraphicsScreen& picture) {
    picture_ = &picture;
    done_ = false;
  }
  void Hide() { picture_ = nullptr; }
  const GraphicsScreen* picture() const { return picture_; }
  bool done() const { return done_; }

  bool Up() const override { return picture_ != nullptr; }
  void Key(const KeyInput&) override { done_ = true; }
  void Mouse(const MouseInput&) override {}
  void Draw(CellScreen& s) const override { RenderPicture(*picture_, s); }
  bool Opaque() const override { return true; }

 private:
  const GraphicsScreen* picture_ = nullptr;
  bool done_ = false;
};

}  // namespace kv
