// Keys of the browser as the program takes them: a keydown's `key` and `code` with its modifiers
// become the key the terminal would have sent for it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "toolkit/keys.h"

namespace kv {

// The modifiers of a browser key event.
inline constexpr int kBrowserShift = 1;
inline constexpr int kBrowserCtrl = 2;
inline constexpr int kBrowserAlt = 4;
inline constexpr int kBrowserMeta = 8;

// The program's key for a keydown (`key` and `code` as the browser names them, `modifiers` of the
// kBrowser* bits); empty for a key the program has no use for, which the browser keeps (a lone
// modifier, a dead key, Meta combinations, Ctrl with a character such as Ctrl+C or Ctrl+V, Shift+Insert).
// Alt+letter is the key's letter in either layout; where the letter is none a menu could know (a
// layout of another script, the Option symbols of a Mac), the letter of the key's place on the Latin
// layout.
std::optional<KeyInput> BrowserKey(std::string_view key, std::string_view code, int modifiers);

// Where the program is when a keydown comes, for TakenFromBrowser.
struct KeyPlace {
  // Keys are queued before it: where the program will be when it comes to this one is not known yet.
  bool behind = false;
  bool picture = false;     // a picture is shown (F2 saves it)
  bool text_field = false;  // the focus is in a field (Backspace, Delete and Insert edit it)
  // Whether Alt with the character does anything (a menu's letter, any key in an open menu or a box).
  std::function<bool(char32_t)> uses_alt;
};

// Whether the page keeps a keydown from the browser (prevents its default). Only the keys the program
// acts on where it is: F1, F2 on a picture, F10, Ctrl+F4-Ctrl+F10, Alt with a letter in use, Esc, Tab,
// Enter, the arrows, Home/End/PgUp/PgDn, Backspace/Delete/Insert in a field, Ctrl+Insert and the
// characters typed. The others (F3, F5, F11, F12, Alt with a letter nothing uses, Alt+Left, Ctrl+Tab, ...)
// still reach the program when BrowserKey gives them, but the browser does what it does with them too.
bool TakenFromBrowser(std::string_view key, std::string_view code, int modifiers, const KeyPlace& where);

// A character of a paste, typed as the terminal types pasted text: line breaks and other control
// characters are dropped.
std::optional<KeyInput> PastedKey(char32_t ch);

}  // namespace kv
