// The desktop's parts, for the sources of the desktop alone.
#pragma once

#include <algorithm>
#include <array>

#include "toolkit/desktop.h"
#include "toolkit/focus.h"
#include "toolkit/menu_bar.h"
#include "toolkit/message_box.h"
#include "toolkit/picture_layer.h"
#include "toolkit/window_layer.h"
#include "toolkit/window_stack.h"

namespace kv {

// The levels of the stack, top first, and the windows they share.
struct Desktop::Parts {
  explicit Parts(Desktop& d) : windows(d), focus(d), menu(d), window_layer(d, windows, focus, menu) {}

  WindowStack windows;
  Focus focus;
  MenuBar menu;
  MessageBoxes boxes;
  PictureLayer picture_layer;
  MoveSizeLayer move_size{windows};
  WindowLayer window_layer;
  const std::array<Layer*, 5> layers{&picture_layer, &boxes, &menu, &move_size, &window_layer};

  // The topmost level that is up.
  Layer& TopLayer() const {
    for (Layer* l : layers)
      if (l->Up()) return *l;
    return *layers.back();
  }
  // A modal level opens: every level below it drops what it has half done.
  void OpenModal(const Layer& modal) {
    auto it = std::find(layers.begin(), layers.end(), &modal);
    for (++it; it != layers.end(); ++it) (*it)->Cancel();
  }
};

}  // namespace kv
