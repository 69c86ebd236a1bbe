// The headless replay: the whole program on the cell screen, driven by a key script.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/application.h"
#include "shell/run_state.h"
#include "toolkit/desktop_observer.h"
#include "toolkit/keys.h"
#include "toolkit/printer.h"
#include "toolkit/recording_printer.h"

namespace kv {

struct ScriptToken {
  enum class Type { kKey, kClick, kWheel, kScreen, kState, kPicture };
  Type type = Type::kKey;
  KeyInput key;
  int row = 0, col = 0;
  MouseInput::Kind wheel = MouseInput::Kind::kWheelDown;  // kWheel: the direction
  int line = 0;
  std::string file;  // <Picture FILE>
};

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a key script: "text" types characters, <Name> presses a named key (prefixes S-, C-, A-),
// <Click R C> clicks, <WheelUp R C> and <WheelDown R C> turn the mouse wheel a notch, <Screen> and
// <State> print, <Picture FILE> writes the picture shown last as a new PNG file; # starts a comment.
// Throws ScriptError naming the
// unknown token and its line.
std::vector<ScriptToken> ParseScript(std::string_view script);

struct ReplayOptions {
  bool decimal_comma = false;
  // The printer's answer to each line sent to it, in turn: 0 prints the line, an error code (24, 25, 27,
  // 68) fails it. Once they are used up every line prints.
  std::vector<int> printer_errors{};
  // A KOLVENTA_PRINTER value: each job is also handed to that printer, as the program does.
  std::optional<std::string> printer{};
  // After every event the screen is drawn as the terminal draws it, by what changed, and compared with
  // the screen painted whole; the first difference is written out as "--- redraw differs".
  bool check_redraw = false;
};

// The services of a headless run: the bell and the hand-over are only recorded, and so are the lines
// printed.
class ReplayServices : public SystemServices {
 public:
  explicit ReplayServices(bool decimal_comma = false);
  explicit ReplayServices(const ReplayOptions& options);
  void Bell() override {}
  bool DecimalComma() override { return decimal_comma_; }
  bool HandOver(const std::string& program, std::string& why) override;
  Printer& printer() override { return printer_; }
  // The lines printed so far, as UTF-8 text.
  const std::vector<std::string>& printed() const { return printer_.printed(); }

 private:
  bool decimal_comma_;
  RecordingPrinter printer_;
};

// Replays the tokens against a fresh program run, writing what <Screen> and <State> print and, at the
// end, the final state. Returns the final state's JSON line. Throws ScriptError when <Picture FILE> has
// no picture to write or cannot write the file.
std::string Replay(const std::vector<ScriptToken>& tokens, std::ostream& out,
                   const ReplayOptions& options = {});

}  // namespace kv
