// What the program needs of the page around it: the canvas, the input the page has queued, and the
// browser's services (sound, clipboard, downloads, printing, storage). The page's script provides it;
// the tests a fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// One input of the page, as its script queues it.
struct PageEvent {
  enum class Type { kNone, kKey, kMouse, kPaste, kRestart };
  Type type = Type::kNone;
  // kKey: the keydown's `key` and `code`, and its kBrowser* modifiers; kPaste: `key` is one character.
  std::string key;
  std::string code;
  int modifiers = 0;
  // kMouse: what happened (press, release, move, wheel up, wheel down) at which cell.
  enum class Mouse { kPress, kRelease, kMove, kWheelUp, kWheelDown };
  Mouse mouse = Mouse::kPress;
  int row = 0;
  int col = 0;
};

class PageHost {
 public:
  virtual ~PageHost() = default;
  // Shows `width` x `height` RGBA pixels (the cell screen 640 x 400, or a picture 640 x 480), of which
  // the rectangle from (x, y), w x h, has changed.
  virtual void Show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h) = 0;
  // Lets the browser put the frame shown last on the screen before the program goes on: a long
  // computation follows (under a please-wait window).
  virtual void Paint() = 0;
  // Whether an input is queued; Wait gives the next one, waiting for it when none is.
  virtual bool Pending() = 0;
  virtual PageEvent Wait() = 0;
  virtual void Bell() = 0;
  virtual bool DecimalComma() = 0;
  virtual void CopyToClipboard(const std::string& utf8) = 0;
  // A line under the screen (what F2 did), empty to clear it.
  virtual void Status(const std::string& utf8) = 0;
  // Downloads a picture, 640 x 480 RGBA, as a PNG file.
  virtual void DownloadPicture(const std::string& name, const std::vector<uint8_t>& rgba) = 0;
  // The number the next picture saved is to have (from 1), kept by the page.
  virtual int NextPictureNumber() = 0;
  // The print dialog with the report's lines, or with a picture (RGBA, black on white).
  virtual void PrintText(const std::string& utf8_lines) = 0;
  virtual void PrintPicture(const std::vector<uint8_t>& rgba) = 0;
  // The file the program appends to has changed: the page keeps `bytes` for the next visit.
  virtual void KeepFile(const std::string& name, const std::string& bytes) = 0;
  // The program has ended: the page offers to start it again.
  virtual void Ended() = 0;
};

}  // namespace kv
