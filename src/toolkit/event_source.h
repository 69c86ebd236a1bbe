// Where the desktop's input comes from and where its screen goes: the terminal or the replay script.
#pragma once

#include "toolkit/keys.h"

namespace kv {

class Desktop;

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Shows the desktop as it is now and waits for the next input. The replay source throws
  // InputExhausted when its script has run out.
  virtual InputEvent Next(Desktop& desktop) = 0;
  // Shows the desktop at once, without waiting (a please-wait window before a long operation).
  virtual void Present(Desktop& desktop) = 0;
};

// Thrown by a replay source to unwind every running loop once the script has run out.
struct InputExhausted {};

}  // namespace kv
