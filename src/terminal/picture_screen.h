// A circuit picture on the real terminal, in place of the windows: shown as an image (or in symbols
// of the cells) while the desktop shows it, F2 saves it as a PNG file, and the terminal is given back
// to the windows when it ends.
#pragma once

#include <string>
#include <vector>

#include "terminal/picture_output.h"
#include "toolkit/cell_screen.h"
#include "toolkit/event_source.h"
#include "toolkit/graphics.h"

namespace kv {

class Terminal;

// What the terminal has answered so far to the queries sent at start-up.
struct GraphicsReplies {
  const std::vector<int>* device_attributes = nullptr;  // null: no answer yet
  int cell_width = 0;                                   // from the answer to CSI 16 t; 0: none
  int cell_height = 0;
  int graphics_width = 0;  // the largest sixel image, from the answer to CSI ? 2 ; 1 ; 0 S; 0: none
  int graphics_height = 0;
};

class PictureScreen {
 public:
  // The longest the first picture waits for the answer to the device attributes query.
  static constexpr int kReplyWaitMs = 100;
  // Sends the queries the pictures need, once at start-up: where sixels may be the way, the largest
  // sixel image the terminal draws (asked first, so that its answer comes before the next); the
  // primary device attributes (whether the terminal draws sixels); and, when the kernel does not know
  // it, the cell size in pixels. The answers come whenever the terminal sends them; the input decoder
  // takes them.
  static void SendQueries();
  // The question for the largest sixel image alone, asked again when the window may have changed.
  static void AskGraphicsSize();
  // Whether the way of showing pictures depends on the device attributes (it is not forced).
  static bool NeedsDeviceAttributes();

  // Called each time the screen is brought up to date, with the desktop's picture (null when none)
  // and its rendering in `cells`. True when the picture is on the terminal and `cells` must not be
  // drawn; false to draw `cells` (no picture, or it cannot be shown as an image: then `cells` also
  // says why on its bottom row).
  bool Present(const GraphicsScreen* picture, Terminal& terminal, const GraphicsReplies& replies,
               CellScreen& cells);
  // An input event while a picture is shown: true when it is used up here (F2 saves the picture, which
  // stays), false when it goes to the desktop (and ends the picture).
  bool UsesEvent(const InputEvent& e, const GraphicsScreen* picture);
  bool showing() const { return showing_; }
  // The terminal's screen has been lost (back from a stop): the picture is shown again.
  void Invalidate() { shown_ = nullptr; }

 private:
  TerminalAbilities Abilities(const GraphicsReplies& replies, int rows, int cols) const;

  bool showing_ = false;
  const GraphicsScreen* shown_ = nullptr;
  TerminalAbilities abilities_;
  std::string message_;  // what F2 did
  bool message_pending_ = false;
  bool too_small_ = false;  // the terminal has no room for the picture
  std::string held_small_;  // why the picture is smaller than the window, when the terminal holds it so
};

}  // namespace kv
