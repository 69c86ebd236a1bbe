// The headless replay: the whole program on the cell screen, driven by a key script.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/application.h"
#include "toolkit/keys.h"

namespace kv {

struct ScriptToken {
  enum class Type { kKey, kClick, kScreen, kState };
  Type type = Type::kKey;
  KeyInput key;
  int row = 0, col = 0;
  int line = 0;
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a key script: "text" types characters, <Name> presses a named key (prefixes S-, C-, A-),
// <Click R C> clicks, <Screen> and <State> print; # starts a comment. Throws ScriptError naming the
// unknown token and its line.
std::vector<ScriptToken> ParseScript(std::string_view script);

// The services of a headless run: the bell and the hand-over are only recorded.
class ReplayServices : public SystemServices {
 public:
  explicit ReplayServices(bool decimal_comma = false) : decimal_comma_(decimal_comma) {}
  void Bell() override {}
  bool DecimalComma() override { return decimal_comma_; }
  bool HandOver(const std::string& program, std::string& why) override;

 private:
  bool decimal_comma_;
};

struct ReplayOptions {
  bool decimal_comma = false;
};

// Replays the tokens against a fresh program run, writing what <Screen> and <State> print and, at the
// end, the final state. Returns the final state's JSON line.
std::string Replay(const std::vector<ScriptToken>& tokens, std::ostream& out,
                   const ReplayOptions& options = {});

// The state of a program run as one line of JSON.
std::string StateJson(Application& app);
// The screen as printed by <Screen>.
std::string ScreenText(Application& app);

}  // namespace kv
