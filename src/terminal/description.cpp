#include "terminal/description.h"

#include <unistd.h>

#include "terminal/curses_api.h"
// Its capability macros (lines, columns, ...) stay in this file.
#include <term.h>

namespace kv {

Description CheckDescription(const std::string& term) {
  int err = 0;
  if (term.empty() || setupterm(term.c_str(), STDOUT_FILENO, &err) != OK) return Description::kUnknown;
  const char* cup = tigetstr("cup");
  const bool full_screen =
      tigetflag("hc") <= 0 && tigetflag("gn") <= 0 && cup && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return full_screen ? Description::kUsable : Description::kNoFullScreen;
}

}  // namespace kv
