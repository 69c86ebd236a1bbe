#include "web/browser_keys.h"

#include <string>
#include <utility>

#include "base/utf8.h"

namespace kv {
namespace {

// The browser's names of the keys that have names in the program.
constexpr std::pair<std::string_view, std::string_view> kNamedKeys[] = {
    {"Enter", "Enter"},    {"Escape", "Esc"},       {"Tab", "Tab"},    {"Backspace", "BS"},
    {"Delete", "Del"},     {"Insert", "Ins"},       {"Home", "Home"},  {"End", "End"},
    {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"},
    {"PageUp", "PgUp"},    {"PageDown", "PgDn"},
};

// The character a key types on the US Latin layout, by its place (`code`); 0 where it types none.
char32_t LatinOnKey(std::string_view code, bool shift) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char32_t>(shift ? code[3] : code[3] + 32);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    static constexpr char32_t kShifted[] = U")!@#$%^&*(";
    return shift ? kShifted[code[5] - '0'] : static_cast<char32_t>(code[5]);
  }
  static constexpr struct {
    std::string_view code;
    char32_t plain, shifted;
  } kPunctuation[] = {
      {"Minus", U'-', U'_'},        {"Equal", U'=', U'+'},      {"BracketLeft", U'[', U'{'},
      {"BracketRight", U']', U'}'}, {"Backslash", U'\\', U'|'}, {"Semicolon", U';', U':'},
      {"Quote", U'\'', U'"'},       {"Backquote", U'`', U'~'},  {"Comma", U',', U'<'},
      {"Period", U'.', U'>'},       {"Slash", U'/', U'?'},      {"Space", U' ', U' '},
  };
  for (const auto& p : kPunctuation)
    if (p.code == code) return shift ? p.shifted : p.plain;
  return 0;
}

// The one character of a key's name, or 0 when the name is longer (a named key) or a control.
char32_t SingleCharacter(std::string_view key) {
  const std::u32string chars = FromUtf8(std::string(key));
  if (chars.size() != 1 || chars[0] < 0x20 || chars[0] == 0x7F) return 0;
  return chars[0];
}

}  // namespace

std::optional<KeyInput> BrowserKey(std::string_view key, std::string_view code, int modifiers) {
  if (modifiers & kBrowserMeta) return std::nullopt;
  const bool shift = modifiers & kBrowserShift, ctrl = modifiers & kBrowserCtrl,
             alt = modifiers & kBrowserAlt;
  const int mask = (shift ? kShiftMask : 0) | (ctrl ? kCtrlMask : 0) | (alt ? kAltMask : 0);
  for (const auto& [browser, name] : kNamedKeys) {
    if (key != browser) continue;
    if (browser == "Insert" && shift && !ctrl) return std::nullopt;  // the browser's paste
    return NamedKey(name, mask);
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9')
    return NamedKey(key, mask);
  const char32_t ch = SingleCharacter(key);
  if (ch == 0) return std::nullopt;  // modifiers alone, dead keys, keys the program has not
  if (ctrl && alt) {
    // AltGr on some systems: the character it types.
    return KeyFromChar(ch);
  }
  // Ctrl with a character: the browser's own keys (reload, find, copy, paste, ...); the windows use none.
  if (ctrl) return std::nullopt;
  KeyInput k = KeyFromChar(ch);
  if (alt) {
    if (k.code == 0) {
      const char32_t latin = LatinOnKey(code, shift);
      if (latin == 0) return std::nullopt;
      k = KeyFromChar(latin);
    }
    k.shift |= kAltMask;
  }
  return k;
}

bool TakenFromBrowser(std::string_view key, std::string_view code, int modifiers, const KeyPlace& where) {
  const std::optional<KeyInput> k = BrowserKey(key, code, modifiers);
  if (!k) return false;
  const bool shift = modifiers & kBrowserShift, ctrl = modifiers & kBrowserCtrl,
             alt = modifiers & kBrowserAlt;
  if (key.size() >= 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    const int n = std::stoi(std::string(key.substr(1)));
    if (alt) return false;  // Alt+F4 is the desktop's
    if (ctrl) return n >= 4 && n <= 10;
    if (n == 1) return true;
    if (n == 2) return where.picture || where.behind;
    if (n == 10) return !shift;  // Shift+F10 is the browser's context menu
    return false;
  }
  for (const auto& named : kNamedKeys) {
    if (key != named.first) continue;
    if (ctrl) return key == "Insert" && !alt;  // Ctrl+Insert copies; Ctrl+Tab, Ctrl+PgUp, ... are the tabs'
    if (alt) return false;                     // Alt+Left and Alt+Right: back and forward
    if (key == "Backspace" || key == "Delete" || key == "Insert") return where.text_field || where.behind;
    return true;
  }
  if (alt && !ctrl) return where.behind || (where.uses_alt && where.uses_alt(k->ch));
  return true;
}

std::optional<KeyInput> PastedKey(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) return std::nullopt;
  return KeyFromChar(ch);
}

}  // namespace kv
