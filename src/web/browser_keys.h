// Keys of the browser as the program takes them: a keydown's `key` and `code` with its modifiers
// become the key the terminal would have sent for it.
#pragma once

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

// A character of a paste, typed as the terminal types pasted text: line breaks and other control
// characters are dropped.
std::optional<KeyInput> PastedKey(char32_t ch);

}  // namespace kv
