// Keyboard and mouse from the terminal, turned into the desktop's input events; the desktop drawn on
// the terminal before each wait.
#pragma once

#include <deque>

#include "terminal/decoder.h"
#include "terminal/picture_screen.h"
#include "terminal/terminal.h"
#include "toolkit/cell_screen.h"
#include "toolkit/event_source.h"
#include "toolkit/keys.h"

namespace kv {

// What the front end does with a decoded event before the windows get it.
class InputTranslator {
 public:
  enum class Action { kNone, kEvent, kCopy, kInterrupt, kQuit, kSuspend };
  // The front end's own keys: Ctrl+Insert copies the focused field, Ctrl+C and Ctrl+\ end the
  // program, Ctrl+Z suspends it. Mouse reports become presses, releases and moves of the left
  // button, and wheel notches; a press outside the program's screen is ignored.
  Action Translate(const TermEvent& e, InputEvent& out);

 private:
  bool button_down_ = false;
};

class TerminalInput : public EventSource {
 public:
  // The terminal must be open: its key strings are read when the first input comes, after the
  // first frame.
  explicit TerminalInput(Terminal& terminal);
  InputEvent Next(Desktop& desktop) override;
  void Present(Desktop& desktop) override;

 private:
  // Waits up to `timeout_ms` (-1: for good) for input or a signal, and decodes what came. False when
  // nothing came.
  bool Read(int timeout_ms);
  // `fits`: whether the terminal shows the program; else only the keys that end or suspend it count.
  void Handle(const TermEvent& e, Desktop& desktop, bool fits);
  // What was typed behind a Ctrl+Z, read on after `fg`.
  void TakeTypedAhead();
  void Show(Desktop& desktop);
  // Before the first picture: the terminal's answer to the device attributes query, waited for up
  // to `ms` when it has not come yet. Keys that come meanwhile are kept.
  void AwaitReplies(Desktop& desktop, int ms);
  // Reads input for up to `ms` until `come` holds of the terminal's answers.
  template <typename Come>
  void AwaitAnswer(Desktop& desktop, int ms, Come come);
  // After a resize or a stop: the largest sixel image is asked again where the terminal answered it
  // before (xterm's answer is no larger than its window), and awaited a moment while a picture shows.
  void AskGraphicsSizeAgain(Desktop& desktop);

  Terminal& terminal_;
  TerminalDecoder decoder_;
  InputTranslator translator_;
  std::deque<InputEvent> pending_;
  int failures_ = 0;
  CellScreen screen_;
  PictureScreen pictures_;
  bool awaited_replies_ = false;
  bool keys_read_ = false;
};

}  // namespace kv
