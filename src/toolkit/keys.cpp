/*
 * Turns typed characters and key names into key presses, and maps letters between the Latin and
 * Russian layouts. Two constant tables drive this: one ties each Latin key to its Cyrillic letter
 * and key code, the other gives punctuation its code and Shift state. A character is tried as a
 * digit, Latin letter or control character first, then in the punctuation table, then as a
 * Cyrillic letter. The functions keep no state between calls.
 */
#include "toolkit/keys.h"

#include <array>
#include <utility>

namespace kv {
namespace {

// The standard Russian layout: the Cyrillic letter on each key of the Latin layout.
struct LayoutKey {
  // The character typed without Shift. Lookups lower the case of their input first, so capitals
  // are not listed.
  char latin;
  char32_t cyrillic;
  int code;
};
// On letter keys the code is that of the Latin capital: й sits on "q" and has 81, the code of "Q".
constexpr std::array<LayoutKey, 33> kRussianLayout{{
    {'q', U'й', 81},  {'w', U'ц', 87},  {'e', U'у', 69},   {'r', U'к', 82}, {'t', U'е', 84},
    {'y', U'н', 89},  {'u', U'г', 85},  {'i', U'ш', 73},   {'o', U'щ', 79}, {'p', U'з', 80},
    {'[', U'х', 219}, {']', U'ъ', 221}, {'a', U'ф', 65},   {'s', U'ы', 83}, {'d', U'в', 68},
    {'f', U'а', 70},  {'g', U'п', 71},  {'h', U'р', 72},   {'j', U'о', 74}, {'k', U'л', 75},
    {'l', U'д', 76},  {';', U'ж', 186}, {'\'', U'э', 222}, {'z', U'я', 90}, {'x', U'ч', 88},
    {'c', U'с', 67},  {'v', U'м', 86},  {'b', U'и', 66},   {'n', U'т', 78}, {'m', U'ь', 77},
    {',', U'б', 188}, {'.', U'ю', 190}, {'`', U'ё', 192},
}};

// Punctuation of the Latin layout: PC key code and whether Shift is held. "." and "-" keep the codes
// the windows test (46 and 45).
struct PunctKey {
  char32_t ch;
  int code;
  bool shift;
};
// Shifted digits carry the digit's code, so "!" is 49 with Shift. "." and "-" have the same codes
// as Delete and Insert; the typed character in `ch` tells them apart.
constexpr std::array<PunctKey, 32> kPunctuation{{
    {U'.', 46, false},   {U'-', 45, false},  {U',', 188, false}, {U'=', 187, false}, {U'+', 187, true},
    {U'/', 191, false},  {U'?', 191, true},  {U';', 186, false}, {U':', 186, true},  {U'\'', 222, false},
    {U'"', 222, true},   {U'[', 219, false}, {U'{', 219, true},  {U']', 221, false}, {U'}', 221, true},
    {U'\\', 220, false}, {U'|', 220, true},  {U'`', 192, false}, {U'~', 192, true},  {U'<', 188, true},
    {U'>', 190, true},   {U'_', 189, true},  {U'!', 49, true},   {U'@', 50, true},   {U'#', 51, true},
    {U'$', 52, true},    {U'%', 53, true},   {U'^', 54, true},   {U'&', 55, true},   {U'*', 56, true},
    {U'(', 57, true},    {U')', 48, true},
}};

}  // namespace

bool IsCopyKey(const KeyInput& k) {
  // Compares the whole modifier value, so Ctrl+Shift+Insert does not count. A plain "-" has the
  // same code but no Ctrl.
  return k.code == key::kInsert && k.shift == kCtrlMask;
}

char32_t UpperLetter(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return ch - 32;
  if (ch >= U'а' && ch <= U'я') return ch - 32;
  // Ё and ё lie outside the runs А-Я and а-я, where the cases are 32 apart, so they need their own
  // test.
  if (ch == U'ё') return U'Ё';
  return ch;
}

static char32_t LowerLetter(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch + 32;
  if (ch >= U'А' && ch <= U'Я') return ch + 32;
  if (ch == U'Ё') return U'ё';
  return ch;
}

// Letters found in the table come back in lower case whatever the case given: both "q" and "Q"
// give й. Callers that compare must bring both sides to one case.
char32_t RussianLetterOnKey(char32_t ch) {
  char32_t lower = LowerLetter(ch);
  // These are the shifted "." and "," keys. LowerLetter() does not turn them into the table's
  // characters, so they are answered here, with capitals.
  if (ch == U'>') return U'Ю';
  if (ch == U'<') return U'Б';
  for (const auto& k : kRussianLayout) {
    if (static_cast<char32_t>(k.latin) == lower) return k.cyrillic;
  }
  return ch;
}

KeyInput KeyFromChar(char32_t ch) {
  KeyInput k;
  k.ch = ch;
  if (ch >= U'0' && ch <= U'9') {
    k.code = static_cast<int>(ch);
  } else if (ch >= U'a' && ch <= U'z') {
    // Key codes follow the capitals: "a" is 97, so its code is 65, the same as for "A" but without
    // Shift.
    k.code = static_cast<int>(ch - 32);
  } else if (ch >= U'A' && ch <= U'Z') {
    k.code = static_cast<int>(ch);
    k.shift = kShiftMask;
  } else if (ch == U' ') {
    k.code = key::kSpace;
  } else if (ch == 13) {
    k.code = key::kEnter;
  } else if (ch == 27) {
    k.code = key::kEsc;
  } else if (ch == 8) {
    k.code = key::kBackspace;
  } else if (ch == 9) {
    k.code = key::kTab;
  } else {
    for (const auto& p : kPunctuation) {
      if (p.ch == ch) {
        k.code = p.code;
        k.shift = p.shift ? kShiftMask : 0;
        return k;
      }
    }
    // й and Й share one table entry. Й is lowered to find code 81, and because lowering changed
    // it, Shift is set.
    char32_t lower = LowerLetter(ch);
    for (const auto& r : kRussianLayout) {
      if (r.cyrillic == lower) {
        k.code = r.code;
        if (lower != ch) k.shift = kShiftMask;
        return k;
      }
    }
    // `ch` stays set, so the press still carries its character.
    k.code = 0;  // a character without a key of its own
  }
  return k;
}

std::optional<KeyInput> NamedKey(std::string_view name, int shift) {
  static const std::pair<std::string_view, KeyInput> kNames[] = {
      {"Enter", {key::kEnter, 13, 0}}, {"Esc", {key::kEsc, 27, 0}},   {"Tab", {key::kTab, 0, 0}},
      {"BS", {key::kBackspace, 8, 0}}, {"Del", {key::kDelete, 0, 0}}, {"Ins", {key::kInsert, 0, 0}},
      {"Home", {key::kHome, 0, 0}},    {"End", {key::kEnd, 0, 0}},    {"Left", {key::kLeft, 0, 0}},
      {"Right", {key::kRight, 0, 0}},  {"Up", {key::kUp, 0, 0}},      {"Down", {key::kDown, 0, 0}},
      {"PgUp", {key::kPgUp, 0, 0}},    {"PgDn", {key::kPgDn, 0, 0}},  {"Space", {key::kSpace, U' ', 0}},
  };
  KeyInput k;
  bool found = false;
  for (const auto& [n, v] : kNames) {
    if (n == name) {
      k = v;
      found = true;
      break;
    }
  }
  // The length limit leaves at most two digits, so the number cannot overflow.
  if (!found && name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    // Refuses F0, F13 and a leading zero as in "F05".
    if (n < 1 || n > 12 || (name.size() == 3 && name[1] == '0')) return std::nullopt;
    // The codes are consecutive: F10 is 112 + 10 - 1 = 121.
    k = {key::kF1 + n - 1, 0, 0};
    found = true;
  }
  if (!found) return std::nullopt;
  // Replaces the 0 from the table. With Shift alone the character stays, so Shift+Space still
  // types a blank.
  k.shift = shift;
  // Ctrl and Alt combinations type nothing.
  if (shift & (kCtrlMask | kAltMask)) k.ch = 0;
  return k;
}

}  // namespace kv
