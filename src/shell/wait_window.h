// The two please-wait windows: on the screen (and on the terminal at once) while a long search or a table
// refill runs, for as long as the object lives.
#pragma once

#include "toolkit/desktop.h"

namespace kv {

class WaitWindow {
 public:
  enum class Kind {
    kWireSearch,   // "W_a_i_t": the search for a suitable wire
    kTableRefill,  // "W_a_i_tOP": the wire table being rebuilt
  };
  WaitWindow(Desktop& desktop, Kind kind);
  ~WaitWindow() { form_.Unload(); }
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

 private:
  Form& form_;
};

}  // namespace kv
