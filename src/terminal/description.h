// What the terminal description says of a terminal, read before the screen is started.
#pragma once

#include <string>

namespace kv {

enum class Description {
  kUnknown,       // no such terminal description
  kNoFullScreen,  // no cursor addressing, or a hardcopy or generic (dumb) terminal
  kUsable,
};

// Loads the description (terminfo) and leaves it the current one.
Description CheckDescription(const std::string& term);

}  // namespace kv
