// Keys and mouse input as the windows see them: PC key codes, the character a key types, modifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// PC key codes the windows test.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPgUp = 33;
inline constexpr int kPgDn = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
// The keys that type "-", "." and "0"; the first two share their codes with Insert and Delete.
inline constexpr int kMinus = 45;
inline constexpr int kPoint = 46;
inline constexpr int kDigit0 = 48;
inline constexpr int kF1 = 112;  // F2..F12 follow: 113..123
}  // namespace key

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// One key press. `code` is the PC key code; `ch` the character it types (0 for none: arrows, F-keys,
// Ctrl or Alt combinations). Enter, Esc and Backspace type the characters 13, 27 and 8.
struct KeyInput;
// Ctrl+Insert: copies the focused field's text to the clipboard.
bool IsCopyKey(const KeyInput& k);

struct KeyInput {
  int code = 0;
  char32_t ch = 0;
  int shift = 0;  // kShiftMask | kCtrlMask | kAltMask
  bool Ctrl() const { return shift & kCtrlMask; }
  bool Alt() const { return shift & kAltMask; }
  bool Shifted() const { return shift & kShiftMask; }
  bool operator==(const KeyInput&) const = default;
};

// The key a typed character comes from: digits 48-57, letters 65-90 (Cyrillic letters by their place on
// the standard Russian layout), "." 46, "-" 45, blank 32, other punctuation the usual PC codes.
KeyInput KeyFromChar(char32_t ch);
// A named key: "Enter", "Esc", "Tab", "BS", "Del", "Ins", "Home", "End", "Left", "Right", "Up", "Down",
// "PgUp", "PgDn", "Space", "F1".."F12". Empty when the name is unknown.
std::optional<KeyInput> NamedKey(std::string_view name, int shift = 0);
// For Alt+letter: the Cyrillic letter on the same key of the Russian layout as a Latin letter (either
// case), or the letter itself.
char32_t RussianLetterOnKey(char32_t ch);
// Upper case for Latin and Cyrillic letters.
char32_t UpperLetter(char32_t ch);

// The left button, the pointer moving while it is held, and one notch of the wheel at the pointer.
struct MouseInput {
  enum class Kind { kPress, kRelease, kMove, kWheelUp, kWheelDown };
  Kind kind = Kind::kPress;
  int row = 0;
  int col = 0;
};

struct InputEvent {
  enum class Type { kNone, kKey, kMouse, kResize };
  Type type = Type::kNone;
  KeyInput key;
  MouseInput mouse;
  static InputEvent Key(KeyInput k) {
    InputEvent e;
    e.type = Type::kKey;
    e.key = k;
    return e;
  }
  static InputEvent Mouse(MouseInput m) {
    InputEvent e;
    e.type = Type::kMouse;
    e.mouse = m;
    return e;
  }
};

}  // namespace kv
