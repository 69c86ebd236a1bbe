/*
 * Holds one terminfo description at a time in the library's global cur_term and answers capability
 * queries from it. Load replaces it and remembers its name; without one, the queries give an empty
 * string, false or -1.
 */
#include "terminal/terminfo.h"

#include <cstring>

#include "terminal/curses_api.h"
// Its capability macros stay in this file.
#include <term.h>

namespace kv::terminfo {
namespace {

// tigetstr gives null for a capability the terminal lacks and -1 cast to a pointer for a name that
// is no string capability.
bool Valid(const char* cap) {
  return cap && cap != reinterpret_cast<const char*>(-1);
}

std::string WithoutPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      // "a$<5>b" becomes "ab"; a "$<" that is never closed is copied as it stands.
      if (const char* close = std::strchr(p, '>')) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The name of the description that is current.
std::string& LoadedName() {
  static std::string name;
  return name;
}

}  // namespace

bool Load(const std::string& term, int fd) {
  if (cur_term && !term.empty() && term == LoadedName()) return true;
  Unload();
  int err = 0;
  if (term.empty() || setupterm(term.c_str(), fd, &err) != OK) return false;
  LoadedName() = term;
  return true;
}

void Unload() {
  if (cur_term) del_curterm(cur_term);
  cur_term = nullptr;
  LoadedName().clear();
}

std::string String(const char* name) {
  if (!cur_term) return {};
  const char* v = tigetstr(name);
  return Valid(v) ? WithoutPadding(v) : std::string();
}

std::string WithNumbers(const char* name, int first, int second) {
  if (!cur_term) return {};
  const char* cap = tigetstr(name);
  if (!Valid(cap)) return {};
  const char* v = tiparm(cap, first, second);
  return v ? WithoutPadding(v) : std::string();
}

bool Flag(const char* name) {
  return cur_term && tigetflag(name) > 0;
}

int Number(const char* name) {
  if (!cur_term) return -1;
  const int v = tigetnum(name);
  // tigetnum tells an absent number (-1) from a wrong name (-2); callers see -1 for both.
  return v >= 0 ? v : -1;
}

}  // namespace kv::terminfo
