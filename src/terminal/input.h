// Keyboard and mouse from the terminal, turned into the desktop's input events; the desktop drawn on
// the terminal before each wait.
#pragma once

#include <deque>
#include <map>
#include <optional>

#include "terminal/terminal.h"
#include "toolkit/cell_screen.h"
#include "toolkit/event_source.h"
#include "toolkit/keys.h"

namespace kv {

class TerminalInput : public EventSource {
 public:
  // The terminal must be open: the key sequences are registered with it here.
  explicit TerminalInput(Terminal& terminal);
  InputEvent Next(Desktop& desktop) override;
  void Present(Desktop& desktop) override;

 private:
  struct Raw {
    int kind;  // OK: a character, KEY_CODE_YES: a key code, ERR: nothing
    unsigned ch;
  };
  Raw Read(int timeout_ms);
  void Decode(const Raw& raw);
  std::optional<KeyInput> KeyOf(const Raw& raw) const;
  void DecodeMouse();
  void Show(Desktop& desktop);

  Terminal& terminal_;
  std::map<int, KeyInput> keys_;
  std::deque<Raw> unread_;
  std::deque<InputEvent> pending_;
  bool button_down_ = false;
  CellScreen screen_;
};

}  // namespace kv
