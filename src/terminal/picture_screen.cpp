#include "terminal/picture_screen.h"

#include <sys/ioctl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "png/picture_png.h"
#include "terminal/terminal.h"
#include "terminal/terminfo.h"
#include "toolkit/keys.h"
#include "toolkit/picture_image.h"

namespace kv {
namespace {

// The message while the terminal is too small for the picture.
constexpr const char* kTooSmall = "Рисунок не помещается в терминал.";

// The heap a picture grew is given back to the system at once.
void ReleaseMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

bool KernelKnowsCellSize() {
  struct winsize ws {};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
         ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row;
}

}  // namespace

namespace {
// xterm answers the question only with its third, unused, parameter.
constexpr const char* kGraphicsSizeQuery = "\033[?2;1;0S";
}  // namespace

void PictureScreen::SendQueries() {
  const std::vector<int> sixel{1, 4};
  std::string q;
  if (ChooseGraphicsWay(GraphicsEnvironment::FromProcess(), &sixel) == GraphicsWay::kSixel)
    q = kGraphicsSizeQuery;
  q += "\033[c";
  if (!KernelKnowsCellSize()) q += "\033[16t";
  WriteToTerminal(q);
}

void PictureScreen::AskGraphicsSize() {
  WriteToTerminal(kGraphicsSizeQuery);
}

bool PictureScreen::NeedsDeviceAttributes() {
  GraphicsEnvironment env = GraphicsEnvironment::FromProcess();
  const std::vector<int> sixel{1, 4};
  // Forced, or decided by the environment alone: the answer would change nothing.
  return ChooseGraphicsWay(env, nullptr) == GraphicsWay::kCells &&
         ChooseGraphicsWay(env, &sixel) == GraphicsWay::kSixel;
}

TerminalAbilities PictureScreen::Abilities(const GraphicsReplies& replies, int rows, int cols) const {
  TerminalAbilities t;
  t.way = ChooseGraphicsWay(GraphicsEnvironment::FromProcess(), replies.device_attributes);
  const char* term = std::getenv("TERM");
  t.linux_console = term && std::string(term).rfind("linux", 0) == 0;
  t.cols = cols;
  t.rows = rows;
  // Hidden only where it can be shown again as the program shows it at the end.
  t.hide_cursor = terminfo::String("cnorm").empty() ? "" : terminfo::String("civis");
  bool cell_known = false;
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    t.cols = ws.ws_col;
    t.rows = ws.ws_row;
    if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
      t.cell_width = ws.ws_xpixel / ws.ws_col;
      t.cell_height = ws.ws_ypixel / ws.ws_row;
      cell_known = true;
    }
  }
  t.most_width = std::max(replies.graphics_width, 0);
  t.most_height = std::max(replies.graphics_height, 0);
  if (!cell_known && replies.cell_width > 0 && replies.cell_height > 0) {
    t.cell_width = replies.cell_width;
    t.cell_height = replies.cell_height;
  }
  // Sizes no screen has would only cost memory.
  t.cols = std::clamp(t.cols, 1, 1000);
  t.rows = std::clamp(t.rows, 1, 500);
  t.cell_width = std::clamp(t.cell_width, 1, 64);
  t.cell_height = std::clamp(t.cell_height, 1, 128);
  return t;
}

bool PictureScreen::Present(const GraphicsScreen* picture, Terminal& terminal, const GraphicsReplies& replies,
                            CellScreen& cells) {
  if (!picture) {
    if (showing_) {
      WriteToTerminal(PictureErase(abilities_));
      terminal.Resized();  // everything is drawn anew over the erased picture
      ReleaseMemory();
    }
    showing_ = false;
    shown_ = nullptr;
    message_.clear();
    return false;
  }
  TerminalAbilities now = Abilities(replies, terminal.rows(), terminal.cols());
  // No eight-bit character set has braille: the halves of a cell, as on the Linux console.
  if (terminal.charset()) now.linux_console = true;
  const bool same = showing_ && shown_ == picture && now.cols == abilities_.cols &&
                    now.rows == abilities_.rows && now.cell_width == abilities_.cell_width &&
                    now.cell_height == abilities_.cell_height && now.most_width == abilities_.most_width &&
                    now.most_height == abilities_.most_height;
  if (!same) {
    std::string why;
    std::string bytes;
    if (PictureFits(now)) {
      bytes = PictureOutput(*picture, now, why);
      if (bytes.empty()) {
        // The picture as the cell screen shows it, and why (or what F2 did) on its bottom row.
        cells.PutText(kScreenRows - 1, 0, message_.empty() ? why : message_, 15, 0);
        return false;
      }
    } else {
      // Too small to draw in: only the bottom row, until the terminal grows.
      bytes = PictureErase(now) + now.hide_cursor;
    }
    too_small_ = !PictureFits(now);
    held_small_ =
        too_small_ ? std::string() : HeldSmallMessage(now, GraphicsEnvironment::FromProcess().xterm);
    WriteToTerminal(terminal.Encoded(bytes));
    bytes = std::string();
    ReleaseMemory();
    // The terminal's own drawing no longer knows what the screen shows: it draws it whole next time.
    terminal.Resized();
    showing_ = true;
    shown_ = picture;
    abilities_ = now;
    message_pending_ = !message_.empty() || too_small_ || !held_small_.empty();
  }
  if (message_pending_) {
    // What F2 did, else why the picture is not shown or is smaller than the window.
    const std::string text = !message_.empty() ? message_ : too_small_ ? kTooSmall : held_small_;
    WriteToTerminal(terminal.Encoded(PictureMessage(abilities_, text)));
    message_pending_ = false;
  }
  return true;
}

bool PictureScreen::UsesEvent(const InputEvent& e, const GraphicsScreen* picture) {
  if (!picture || e.type != InputEvent::Type::kKey) return false;
  const KeyInput& k = e.key;
  if (!IsSavePictureKey(k)) return false;
  std::string why;
  const std::string name = SavePictureNumbered(*picture, "", why);
  message_ = name.empty() ? why : PictureSavedMessage(name);
  message_pending_ = true;
  return true;
}

}  // namespace kv
