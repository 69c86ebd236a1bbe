#include "terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "terminal/curses_api.h"
#include "toolkit/desktop.h"

namespace kv {
namespace {

// How long to wait after Esc for the key it prefixes (Alt+key); ncurses has waited its escape delay
// for a key sequence already.
constexpr int kAltWaitMs = 10;
// Our own key codes for the sequences the terminal description lacks; well above the codes ncurses
// gives to the extended keys of a description.
constexpr int kOwnKeyCodes = 0x4000;

KeyInput Named(const char* name, int shift = 0) {
  return *NamedKey(name, shift);
}

// The modifier parameter of the xterm sequences: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
int ModifierMask(int parameter) {
  int bits = parameter - 1;
  int mask = 0;
  if (bits & 1) mask |= kShiftMask;
  if (bits & (2 | 8)) mask |= kAltMask;
  if (bits & 4) mask |= kCtrlMask;
  return mask;
}

// The key sequences of xterm and the terminals that follow it (tmux, screen, VTE, ...).
std::vector<std::pair<std::string, KeyInput>> XtermKeySequences() {
  std::vector<std::pair<std::string, KeyInput>> out;
  const std::string csi = "\033[", ss3 = "\033O";
  static const std::pair<char, const char*> kLetters[] = {
      {'A', "Up"},  {'B', "Down"}, {'C', "Right"}, {'D', "Left"}, {'H', "Home"},
      {'F', "End"}, {'P', "F1"},   {'Q', "F2"},    {'R', "F3"},   {'S', "F4"},
  };
  for (const auto& [letter, name] : kLetters) {
    out.emplace_back(ss3 + letter, Named(name));
    if (letter < 'P') out.emplace_back(csi + letter, Named(name));  // CSI P..S are no keys
    for (int m = 2; m <= 16; ++m) {
      out.emplace_back(csi + "1;" + std::to_string(m) + letter, Named(name, ModifierMask(m)));
    }
  }
  static const std::pair<int, const char*> kTilde[] = {
      {1, "Home"}, {2, "Ins"}, {3, "Del"}, {4, "End"},  {5, "PgUp"}, {6, "PgDn"}, {7, "Home"},
      {8, "End"},  {11, "F1"}, {12, "F2"}, {13, "F3"},  {14, "F4"},  {15, "F5"},  {17, "F6"},
      {18, "F7"},  {19, "F8"}, {20, "F9"}, {21, "F10"}, {23, "F11"}, {24, "F12"},
  };
  for (const auto& [number, name] : kTilde) {
    std::string n = std::to_string(number);
    out.emplace_back(csi + n + "~", Named(name));
    for (int m = 2; m <= 16; ++m) {
      out.emplace_back(csi + n + ";" + std::to_string(m) + "~", Named(name, ModifierMask(m)));
    }
  }
  out.emplace_back(csi + "Z", Named("Tab", kShiftMask));
  out.emplace_back(ss3 + "M", Named("Enter"));  // Enter of the numeric keypad
  return out;
}

// The function keys of a terminal description: F1-F12, then the same with Shift, Ctrl, Ctrl+Shift,
// Alt and Alt+Shift (the xterm numbering of F13-F63).
std::optional<KeyInput> FunctionKey(int n) {
  if (n < 1 || n > 63) return std::nullopt;
  static const int kMasks[] = {0,        kShiftMask,           kCtrlMask, kCtrlMask | kShiftMask,
                               kAltMask, kAltMask | kShiftMask};
  int group = (n - 1) / 12;
  std::string name = "F" + std::to_string((n - 1) % 12 + 1);
  return NamedKey(name, kMasks[group]);
}

bool TerminalHungUp() {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

TerminalInput::TerminalInput(Terminal& terminal) : terminal_(terminal) {
  const std::pair<int, KeyInput> standard[] = {
      {KEY_UP, Named("Up")},
      {KEY_DOWN, Named("Down")},
      {KEY_LEFT, Named("Left")},
      {KEY_RIGHT, Named("Right")},
      {KEY_SR, Named("Up", kShiftMask)},
      {KEY_SF, Named("Down", kShiftMask)},
      {KEY_SLEFT, Named("Left", kShiftMask)},
      {KEY_SRIGHT, Named("Right", kShiftMask)},
      {KEY_HOME, Named("Home")},
      {KEY_END, Named("End")},
      {KEY_A1, Named("Home")},
      {KEY_C1, Named("End")},
      {KEY_A3, Named("PgUp")},
      {KEY_C3, Named("PgDn")},
      {KEY_FIND, Named("Home")},
      {KEY_SELECT, Named("End")},
      {KEY_SHOME, Named("Home", kShiftMask)},
      {KEY_SEND, Named("End", kShiftMask)},
      {KEY_PPAGE, Named("PgUp")},
      {KEY_NPAGE, Named("PgDn")},
      {KEY_SPREVIOUS, Named("PgUp", kShiftMask)},
      {KEY_SNEXT, Named("PgDn", kShiftMask)},
      {KEY_IC, Named("Ins")},
      {KEY_DC, Named("Del")},
      {KEY_SIC, Named("Ins", kShiftMask)},
      {KEY_SDC, Named("Del", kShiftMask)},
      {KEY_BACKSPACE, Named("BS")},
      {KEY_ENTER, Named("Enter")},
      {KEY_BTAB, Named("Tab", kShiftMask)},
  };
  for (const auto& [code, k] : standard) keys_[code] = k;
  for (int n = 1; n <= 63; ++n) keys_[KEY_F(n)] = *FunctionKey(n);
  // Sequences the description knows keep its code and get the meaning they have in xterm; the others
  // are registered under codes of our own.
  int next = kOwnKeyCodes;
  for (const auto& [sequence, k] : XtermKeySequences()) {
    int code = key_defined(sequence.c_str());
    if (code > 0) {
      keys_[code] = k;
    } else if (code == 0 && define_key(sequence.c_str(), next) == OK) {
      keys_[next++] = k;
    }
  }
}

void TerminalInput::Show(Desktop& desktop) {
  desktop.Render(screen_);
  terminal_.Draw(screen_);
}

void TerminalInput::Present(Desktop& desktop) {
  Show(desktop);
}

TerminalInput::Raw TerminalInput::Read(int timeout_ms) {
  if (!unread_.empty()) {
    Raw r = unread_.front();
    unread_.pop_front();
    return r;
  }
  wtimeout(stdscr, timeout_ms);
  wint_t ch = 0;
  int rc = wget_wch(stdscr, &ch);
  return {rc, static_cast<unsigned>(ch)};
}

InputEvent TerminalInput::Next(Desktop& desktop) {
  Show(desktop);
  int failures = 0;
  while (pending_.empty()) {
    Raw raw = Read(-1);
    if (raw.kind == ERR) {
      // Interrupted, or the terminal is gone.
      if (TerminalHungUp() || ++failures > 1000) throw TerminalLost();
      continue;
    }
    failures = 0;
    if (raw.kind == KEY_CODE_YES && raw.ch == KEY_RESIZE) {
      terminal_.Resized();
      Show(desktop);
      continue;
    }
    if (!terminal_.Fits()) {
      // Nothing of the program is visible: input is dropped until the terminal is large enough.
      MEVENT ev;
      if (raw.kind == KEY_CODE_YES && raw.ch == KEY_MOUSE) getmouse(&ev);
      continue;
    }
    Decode(raw);
  }
  InputEvent e = pending_.front();
  pending_.pop_front();
  return e;
}

std::optional<KeyInput> TerminalInput::KeyOf(const Raw& raw) const {
  if (raw.kind == KEY_CODE_YES) {
    auto it = keys_.find(static_cast<int>(raw.ch));
    if (it == keys_.end()) return std::nullopt;
    return it->second;
  }
  if (raw.kind != OK) return std::nullopt;
  char32_t ch = raw.ch;
  switch (ch) {
    case 13:
    case 10:
      return Named("Enter");
    case 9:
      return Named("Tab");
    case 8:
    case 127:
      return Named("BS");
    case 27:
      return Named("Esc");
    default:
      break;
  }
  if (ch >= 1 && ch <= 26) return KeyInput{static_cast<int>('A' + ch - 1), 0, kCtrlMask};
  if (ch < 32) return std::nullopt;
  return KeyFromChar(ch);
}

void TerminalInput::Decode(const Raw& raw) {
  if (raw.kind == KEY_CODE_YES && raw.ch == KEY_MOUSE) {
    DecodeMouse();
    return;
  }
  if (raw.kind == OK && raw.ch == 27) {
    // Esc followed at once by a key: Alt with that key. A second Esc, the mouse or a resize stay
    // events of their own.
    Raw next = Read(kAltWaitMs);
    bool own = next.kind == ERR || (next.kind == OK && next.ch == 27) ||
               (next.kind == KEY_CODE_YES && (next.ch == KEY_MOUSE || next.ch == KEY_RESIZE));
    std::optional<KeyInput> k;
    if (!own) k = KeyOf(next);
    if (k) {
      k->shift |= kAltMask;
      pending_.push_back(InputEvent::Key(*k));
      return;
    }
    pending_.push_back(InputEvent::Key(Named("Esc")));
    if (own && next.kind != ERR) unread_.push_front(next);
    return;
  }
  if (auto k = KeyOf(raw)) pending_.push_back(InputEvent::Key(*k));
}

void TerminalInput::DecodeMouse() {
  MEVENT ev;
  if (getmouse(&ev) != OK) return;
  bool inside = CellScreen::Inside(ev.y, ev.x);
  MouseInput m;
  m.row = std::clamp(ev.y, 0, kScreenRows - 1);
  m.col = std::clamp(ev.x, 0, kScreenCols - 1);
  mmask_t b = ev.bstate;
  auto push = [this, &m](MouseInput::Kind kind) {
    m.kind = kind;
    pending_.push_back(InputEvent::Mouse(m));
  };
  if (b & BUTTON1_PRESSED) {
    if (!inside) return;
    button_down_ = true;
    push(MouseInput::Kind::kPress);
  } else if (b & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
    if (!inside) return;
    button_down_ = false;
    push(MouseInput::Kind::kPress);
    push(MouseInput::Kind::kRelease);
  } else if (b & BUTTON1_RELEASED) {
    if (!button_down_) return;
    button_down_ = false;
    push(MouseInput::Kind::kRelease);
  } else if (b & REPORT_MOUSE_POSITION) {
    // Motion matters only while the button is held (dragging a window).
    if (button_down_) push(MouseInput::Kind::kMove);
  } else if (b & BUTTON4_PRESSED) {
    if (inside) push(MouseInput::Kind::kWheelUp);
  } else if (b & BUTTON5_PRESSED) {
    if (inside) push(MouseInput::Kind::kWheelDown);
  }
}

}  // namespace kv
