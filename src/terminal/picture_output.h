// Showing a picture of the graphics screen on the terminal: which way the terminal can show it, and
// the bytes that show it and take it away again.
#pragma once

#include <string>
#include <vector>

#include "toolkit/graphics.h"

namespace kv {

enum class GraphicsWay {
  kSixel,  // DEC sixel graphics
  kKitty,  // the kitty graphics protocol
  kIterm,  // iTerm2's inline images
  kCells,  // symbols of character cells, the texts as characters
};
const char* GraphicsWayName(GraphicsWay way);

// What the environment tells about the terminal.
struct GraphicsEnvironment {
  std::string forced{};        // KOLVENTA_GRAPHICS: sixel, kitty, iterm or cells
  std::string term{};          // TERM
  std::string term_program{};  // TERM_PROGRAM
  bool kitty_window = false;   // KITTY_WINDOW_ID is set
  bool multiplexer = false;    // TMUX or STY is set: tmux or screen stands between us and the terminal
  bool xterm = false;          // XTERM_VERSION is set: the program runs in xterm
  static GraphicsEnvironment FromProcess();
};

// The way to show pictures. `device_attributes`: the parameters of the terminal's answer to the
// primary device attributes query, null while none has come.
GraphicsWay ChooseGraphicsWay(const GraphicsEnvironment& env, const std::vector<int>* device_attributes);

struct TerminalAbilities {
  GraphicsWay way = GraphicsWay::kCells;
  int cols = 80;  // the terminal's size in cells
  int rows = 25;
  int cell_width = 8;  // a cell in pixels
  int cell_height = 16;
  bool linux_console = false;  // the console's font has no braille or sextant symbols
  // The largest sixel image the terminal draws (xterm draws none larger than its maxGraphicSize,
  // 1000x1000 unless set); 0: no limit known.
  int most_width = 0;
  int most_height = 0;
  // How the terminal hides the cursor over the picture (terminfo's civis): nothing where it cannot,
  // since it is shown again by the same means.
  std::string hide_cursor = "\033[?25l";
};

// The cells the picture takes from the top left corner: as much of the terminal as the 4:3 screen
// fills, the bottom row kept for messages, and in sixels no more than the terminal draws.
struct PictureArea {
  int cols = 0;
  int rows = 0;
};
PictureArea PictureAreaFor(const TerminalAbilities& terminal);

// The picture's size in pixels where it is drawn in pixels: its area's pixels, at most four times the
// screen (larger terminals scale kitty and iTerm2 images themselves).
struct PictureSize {
  int width = 0;
  int height = 0;
};
PictureSize PictureSizeFor(const TerminalAbilities& terminal);
// Whether the largest sixel image the terminal draws holds the picture smaller than its window would
// show it.
bool HeldSmallByTheTerminal(const TerminalAbilities& terminal);
// The bottom row's word when it does (empty when not), with the remedy: for xterm its resource.
std::string HeldSmallMessage(const TerminalAbilities& terminal, bool xterm);

// Whether the picture's area is large enough to draw the picture in (a tenth of the screen's size);
// else only the bottom row's message is shown.
inline constexpr int kLeastWidth = 64, kLeastHeight = 48;
bool PictureFits(const TerminalAbilities& terminal);

// The bytes that clear the terminal and show the picture white on black, the cursor hidden. Empty
// with `why` when libpng (for kitty and iTerm2) cannot be loaded.
std::string PictureOutput(const GraphicsScreen& picture, const TerminalAbilities& terminal, std::string& why);
// The bytes that take the picture away again (the windows are drawn anew after them).
std::string PictureErase(const TerminalAbilities& terminal);
// A message on the bottom row, under the picture.
std::string PictureMessage(const TerminalAbilities& terminal, const std::string& text);

}  // namespace kv
