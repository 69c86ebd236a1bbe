// Runs key scripts through the headless program and reads back its screen and state.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "replay/replay.h"
#include "toolkit/form.h"

namespace kv::testing {

using Json = nlohmann::json;

// A message box as the tests compare it: its title and its text.
using Message = std::pair<std::string, std::string>;

// A control of window `form` in a state as <State> prints it; a null json, and a failure, when there
// is none. `index` -1 is a control outside a control array.
inline Json ControlIn(const Json& state, const std::string& form, const std::string& name, int index = -1) {
  for (const auto& w : state["windows"]) {
    if (w["form"] != form) continue;
    for (const auto& c : w["controls"]) {
      bool same_index = index < 0 ? c["index"].is_null() : (c["index"].is_number() && c["index"] == index);
      if (c["name"] == name && same_index) return c;
    }
  }
  ADD_FAILURE() << "no control " << name << "(" << index << ") in " << form;
  return Json();
}
// Its text; "<missing>" when there is none.
inline std::string TextIn(const Json& state, const std::string& form, const std::string& name,
                          int index = -1) {
  Json c = ControlIn(state, form, name, index);
  return c.is_null() ? std::string("<missing>") : c["text"].get<std::string>();
}

// `keys` n times over, each followed by a blank.
inline std::string Repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys + " ";
  return out;
}

struct Played {
  std::string output;                // everything printed
  Json state;                        // the final state
  std::vector<std::string> screens;  // each <Screen>, rows joined by "\n"
  std::vector<Json> states;          // each <State>

  // The window `form`, or a null json when it is not loaded.
  Json Window(const std::string& form) const {
    for (const auto& w : state["windows"])
      if (w["form"] == form) return w;
    return Json();
  }
  bool IsOpen(const std::string& form) const { return !Window(form).is_null(); }
  // A control of a window in the final state.
  Json Control(const std::string& form, const std::string& name, int index = -1) const {
    if (Window(form).is_null()) {
      ADD_FAILURE() << "window " << form << " is not open";
      return Json();
    }
    return ControlIn(state, form, name, index);
  }
  std::string Text(const std::string& form, const std::string& name, int index = -1) const {
    Json c = Control(form, name, index);
    return c.is_null() ? std::string("<missing>") : c["text"].get<std::string>();
  }
  int Back(const std::string& form, const std::string& name, int index = -1) const {
    Json c = Control(form, name, index);
    return c.is_null() ? -1 : c["back"].get<int>();
  }
  // A list's items in the final state.
  std::vector<std::string> Items(const std::string& form, const std::string& list = "List1") const {
    Json c = Control(form, list);
    return c.is_null() ? std::vector<std::string>() : c["items"].get<std::vector<std::string>>();
  }
  const Json& Messages() const { return state["messages"]; }
  // The texts of every message box shown, in order.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : Messages()) texts.push_back(m["text"]);
    return texts;
  }
  // Every message box shown, in order, as title and text.
  std::vector<Message> Shown() const {
    std::vector<Message> shown;
    for (const auto& m : Messages()) shown.emplace_back(m["title"], m["text"]);
    return shown;
  }
  // The last screen printed, as rows.
  std::vector<std::string> LastScreenRows() const {
    std::vector<std::string> rows;
    if (screens.empty()) return rows;
    std::istringstream in(screens.back());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
};

// With KOLVENTA_SCRIPT_LOG naming a file, each script played with the default options is appended to it
// with the states it gave, a line of JSON each, for the page's tests to play again in the browser.
inline void LogScript(const std::string& script, const ReplayOptions& options, const Played& run) {
  const char* log = std::getenv("KOLVENTA_SCRIPT_LOG");
  if (!log || !*log || options.decimal_comma || !options.printer_errors.empty() || options.printer) return;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  Json line = {{"test", test ? std::string(test->test_suite_name()) + "." + test->name() : std::string()},
               {"script", script},
               {"states", run.states},
               {"state", run.state}};
  std::ofstream(log, std::ios::app) << line.dump() << "\n";
}

inline Played Play(const std::string& script, ReplayOptions options = {}) {
  Played run;
  std::ostringstream out;
  // Every test also checks that the screen drawn by what changed is the screen painted whole.
  options.check_redraw = true;
  Replay(ParseScript(script), out, options);
  run.output = out.str();
  // Two builds are compared by the replays they record (tests/tools/same_digits.py).
  if (const char* record = std::getenv("KOLVENTA_REPLAY_RECORD")) {
    std::ofstream file(record, std::ios::app | std::ios::binary);
    file << script << "\n" << run.output << '\0' << "--- replay\n";
  }
  std::istringstream in(run.output);
  std::string line, last;
  while (std::getline(in, line)) {
    if (line == "--- redraw differs") {
      std::string shown, row;
      while (std::getline(in, row) && row != "---") shown += row + "\n";
      ADD_FAILURE() << "the screen drawn by changes is not the screen painted whole:\n" << shown;
      continue;
    }
    if (line == "--- screen") {
      std::string screen, row;
      while (std::getline(in, row) && row != "---") screen += row + "\n";
      run.screens.push_back(screen);
      continue;
    }
    if (!line.empty() && line[0] == '{') {
      run.states.push_back(Json::parse(line));
      last = line;
    }
  }
  // The last line is always the final state; it was also collected into `states`.
  run.state = Json::parse(last);
  run.states.pop_back();
  LogScript(script, options, run);
  return run;
}

// A paste of `digits` digits typed after `opening`, without the redraw check after every key (that
// would cost far more than the paste): the final state, and the bytes of control texts the toolkit
// examined for the digits, beyond what opening alone costs.
struct PastedDigits {
  Json state;
  uint64_t text_work = 0;
};
// `digit` 0: the digits 1 to 9 over and over; else that digit only.
inline PastedDigits PasteDigits(const std::string& opening, size_t digits, char digit = 0) {
  auto play = [](const std::string& script, Json& state) {
    std::ostringstream out;
    const uint64_t before = Control::TextBytesExamined();
    Replay(ParseScript(script), out, ReplayOptions{});
    const uint64_t work = Control::TextBytesExamined() - before;
    // The final state is the last line.
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    state = Json::parse(text.substr(text.rfind('\n') + 1));
    return work;
  };
  PastedDigits pasted;
  Json opened;
  const uint64_t base = play(opening, opened);
  std::string paste = "\"";
  for (size_t i = 0; i < digits; ++i) paste.push_back(digit ? digit : static_cast<char>('1' + i % 9));
  pasted.text_work = play(opening + " " + paste + "\"", pasted.state) - base;
  return pasted;
}

// Replays a script's keys and clicks through `app` and calls `on_present` each time the desktop is put on
// the screen without waiting for a key (a please-wait window before a long operation).
inline void PlayWatchingPresents(Application& app, const std::string& script,
                                 const std::function<void(Desktop&)>& on_present) {
  class Watcher : public EventSource {
   public:
    Watcher(std::vector<ScriptToken> tokens, const std::function<void(Desktop&)>& on_present)
        : tokens_(std::move(tokens)), on_present_(on_present) {}
    InputEvent Next(Desktop&) override {
      if (release_) {
        release_ = false;
        return InputEvent::Mouse({MouseInput::Kind::kRelease, row_, col_});
      }
      while (pos_ < tokens_.size()) {
        const ScriptToken& t = tokens_[pos_++];
        if (t.type == ScriptToken::Type::kClick) {
          release_ = true;
          row_ = t.row;
          col_ = t.col;
          return InputEvent::Mouse({MouseInput::Kind::kPress, t.row, t.col});
        }
        if (t.type == ScriptToken::Type::kKey) return InputEvent::Key(t.key);
      }
      throw InputExhausted{};
    }
    void Present(Desktop& desktop) override { on_present_(desktop); }

   private:
    std::vector<ScriptToken> tokens_;
    const std::function<void(Desktop&)>& on_present_;
    size_t pos_ = 0;
    bool release_ = false;
    int row_ = 0, col_ = 0;
  };
  Watcher source(ParseScript(script), on_present);
  try {
    app.Run(source);
  } catch (const InputExhausted&) {
  }
}

}  // namespace kv::testing
