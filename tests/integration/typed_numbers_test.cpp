// Ordinary numbers typed key by key into every input field of every window, under every choice of the
// window's first option group: once the last key is released the field reads as the number typed, or as
// what the window's own rule makes of it. A window that writes a field's number in its own form after
// each key must never turn a number still being typed ("0.0", "1e-", "-") into another one.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

// Every window of the menu with input fields, and how it is opened.
struct Window {
  const char* name;
  const char* open;
};
const Window kWindows[] = {
    {"Din", "<A-М> \"д\""},   {"Sik", "<A-М> \"с\""},
    {"Pkc", "<A-М> \"п\""},   {"Zoim", "<A-Р> \"з\""},
    {"Sr", "<A-Р> \"с\""},    {"Iok", "<A-Р> \"и\""},
    {"Rmsk", "<A-Р> \"м\""},  {"Rkpn", "<A-Р> \"п\""},
    {"Iksss", "<A-Р> \"т\""}, {"Iek", "<A-Р> \"э\""},
    {"Rmst", "<A-Р> \"р\""},  {"Psc", "<A-Ч> \"п\" <Enter>"},
    {"Tno", "<A-Ч> \"т\""},   {"Prk", "<A-Ч> \"п\" \"п\" <Enter>"},
    {"Fc", "<A-Ч> \"ф\""},    {"Pf", "<A-Ч> \"р\""},
    {"Gsfs", "<A-Ч> \"г\""},
};

void PrintTo(const Window& w, std::ostream* os) {
  *os << w.name;
}

const char* const kNumbers[] = {"0.05", "10.05", "1.005", "0.962",  "100.0",
                                "2.50", "-0.5",  "1e-3",  "1.5E+2", "007"};

// What a window's rule makes of a number typed into one of its fields.
enum class Rule {
  kAsTyped,
  kAbsolute,      // the window reads (and may write) the absolute value
  kPositiveOnly,  // the decibel window's ratio: one not above 0 empties the field
};
Rule RuleOf(const std::string& form, int field) {
  if (form == "T_N_O" || (form == "F_C" && field == 1)) return Rule::kAbsolute;
  if (form == "D_I_N" && field == 0) return Rule::kPositiveOnly;
  return Rule::kAsTyped;
}

// The states a script prints, the final one last; without the redraw check of Play, which would cost
// more than the sweep.
std::vector<Json> StatesOf(const std::string& script) {
  std::ostringstream out;
  Replay(ParseScript(script), out, ReplayOptions{});
  std::vector<Json> states;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') states.push_back(Json::parse(line));
  return states;
}

const Json* FocusedControl(const Json& state) {
  const Json& focus = state["focus"];
  if (focus.is_null()) return nullptr;
  for (const auto& w : state["windows"]) {
    if (w["form"] != focus["form"]) continue;
    for (const auto& c : w["controls"])
      if (c["name"] == focus["control"] && c["index"] == focus["index"]) return &c;
  }
  return nullptr;
}

int Characters(const std::string& utf8) {
  int n = 0;
  for (unsigned char b : utf8) n += (b & 0xC0) != 0x80;
  return n;
}

// A text box in the tab order: the keys that bring the focus to it, and its index.
struct FieldStop {
  std::string keys;
  int index;
  std::string text;  // what it holds when the focus arrives
};

// The text boxes reached by Tab after `prefix`, once each.
std::vector<FieldStop> FieldStops(const std::string& prefix, const std::string& form) {
  std::string script = prefix + " <State>";
  for (int i = 0; i < 40; ++i) script += " <Tab> <State>";
  const std::vector<Json> states = StatesOf(script);
  std::vector<FieldStop> stops;
  std::vector<int> seen;
  for (size_t i = 0; i + 1 < states.size(); ++i) {
    const Json* c = FocusedControl(states[i]);
    if (!c || states[i]["focus"]["form"] != form) break;
    if ((*c)["kind"] != "textbox" || !(*c)["enabled"].get<bool>()) continue;
    const int index = (*c)["index"];
    if (std::find(seen.begin(), seen.end(), index) != seen.end()) break;
    seen.push_back(index);
    stops.push_back({prefix + Repeat(" <Tab>", static_cast<int>(i)), index, (*c)["text"]});
  }
  return stops;
}

// The window's choices: as it opens, and each other button of its first option group (reached by Tab,
// chosen by the arrow keys).
std::vector<std::string> Choices(const std::string& open, const std::string& form) {
  std::vector<std::string> choices{open};
  std::string script = open + " <State>";
  for (int i = 0; i < 40; ++i) script += " <Tab> <State>";
  const std::vector<Json> states = StatesOf(script);
  for (size_t i = 0; i + 1 < states.size(); ++i) {
    const Json* c = FocusedControl(states[i]);
    if (!c || states[i]["focus"]["form"] != form) break;
    if ((*c)["kind"] != "option") continue;
    const std::string to_group = open + Repeat(" <Tab>", static_cast<int>(i));
    for (int down = 1; down <= 5; ++down) choices.push_back(to_group + Repeat(" <Down>", down));
    break;
  }
  return choices;
}

class TypedNumbers : public ::testing::TestWithParam<Window> {};

TEST_P(TypedNumbers, EveryFieldReadsAsTheNumberTypedKeyByKey) {
  const Window& window = GetParam();
  const std::string form = StatesOf(std::string(window.open) + " <State>").front()["focus"]["form"];
  int fields = 0;
  for (const std::string& choice : Choices(window.open, form)) {
    for (const FieldStop& stop : FieldStops(choice, form)) {
      ++fields;
      // Emptied first where the window fills it in.
      std::string keys = stop.keys;
      if (!stop.text.empty()) keys += " <End>" + Repeat(" <BS>", Characters(stop.text));
      for (const char* number : kNumbers) {
        std::string typed = keys;
        for (const char* ch = number; *ch; ++ch) typed += std::string(" \"") + *ch + "\"";
        const Json state = StatesOf(typed + " <State>").back();
        const std::string text = TextIn(state, form, "Text1", stop.index);
        const double x = ReadNumber(number);
        const Rule rule = RuleOf(form, stop.index);
        const double read = rule == Rule::kAbsolute ? std::fabs(ReadNumber(text)) : ReadNumber(text);
        std::optional<double> wanted = rule == Rule::kAbsolute ? std::fabs(x) : x;
        if (rule == Rule::kPositiveOnly && x <= 0) wanted.reset();
        if (wanted) {
          EXPECT_EQ(read, *wanted) << number << " in Text1(" << stop.index << ") shows \"" << text
                                   << "\" after: " << typed;
        } else {
          EXPECT_EQ(text, "") << number << " in Text1(" << stop.index << ") after: " << typed;
        }
      }
    }
  }
  EXPECT_GT(fields, 0) << "no input field reached in " << form;
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedNumbers, ::testing::ValuesIn(kWindows), CaseName());

}  // namespace
}  // namespace kv::testing
