#include "terminal/description.h"

#include <unistd.h>

#include "terminal/terminfo.h"

namespace kv {

Description CheckDescription(const std::string& term) {
  if (!terminfo::Load(term, STDOUT_FILENO)) return Description::kUnknown;
  // Left loaded: the terminal is opened with the description checked last.
  const bool full_screen = !terminfo::Flag("hc") && !terminfo::Flag("gn") && !terminfo::String("cup").empty();
  return full_screen ? Description::kUsable : Description::kNoFullScreen;
}

}  // namespace kv
