#include "terminal/decoder.h"

#include <utility>

namespace kv {
namespace {

// Longer sequences are read to their end but not kept: nothing the program knows is that long.
constexpr size_t kMaxSequence = 64;

KeyInput Named(const char* name, int shift = 0) {
  return *NamedKey(name, shift);
}

// The modifier parameter of the xterm sequences: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8). Higher bits
// (Hyper, Caps Lock, Num Lock in kitty's reports) do not change the key.
int ModifierMask(int parameter) {
  if (parameter < 2) return 0;
  int bits = parameter - 1;
  int mask = 0;
  if (bits & 1) mask |= kShiftMask;
  if (bits & (2 | 8)) mask |= kAltMask;
  if (bits & 4) mask |= kCtrlMask;
  return mask;
}

// The keys of CSI n ~ (and rxvt's CSI n ^, $, @): xterm and the VT220 editing keypad, F1-F12 in the
// xterm, VT220, Linux console and rxvt numbering; 25-34 are Shift+F3 to Shift+F10 on the Linux console
// and in rxvt (their Shift+F1 and Shift+F2 send what F11 and F12 send).
std::optional<KeyInput> TildeKey(int n, int mask) {
  struct Entry {
    int n;
    const char* name;
    int shift;
  };
  static const Entry kTable[] = {
      {1, "Home", 0},         {2, "Ins", 0},          {3, "Del", 0},          {4, "End", 0},
      {5, "PgUp", 0},         {6, "PgDn", 0},         {7, "Home", 0},         {8, "End", 0},
      {11, "F1", 0},          {12, "F2", 0},          {13, "F3", 0},          {14, "F4", 0},
      {15, "F5", 0},          {17, "F6", 0},          {18, "F7", 0},          {19, "F8", 0},
      {20, "F9", 0},          {21, "F10", 0},         {23, "F11", 0},         {24, "F12", 0},
      {25, "F3", kShiftMask}, {26, "F4", kShiftMask}, {28, "F5", kShiftMask}, {29, "F6", kShiftMask},
      {31, "F7", kShiftMask}, {32, "F8", kShiftMask}, {33, "F9", kShiftMask}, {34, "F10", kShiftMask},
  };
  for (const Entry& e : kTable) {
    if (e.n == n) return Named(e.name, e.shift | mask);
  }
  return std::nullopt;
}

// The key of a letter final byte of CSI or SS3: cursor keys, Home, End, F1-F4.
const char* LetterKey(char final) {
  switch (final) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
    default:
      return nullptr;
  }
}

// rxvt's cursor keys with a lower-case final: Shift with CSI, Ctrl with SS3.
const char* RxvtArrow(char final) {
  switch (final) {
    case 'a':
      return "Up";
    case 'b':
      return "Down";
    case 'c':
      return "Right";
    case 'd':
      return "Left";
    default:
      return nullptr;
  }
}

// The character of a numeric keypad key in application mode (SS3 p..y and the operators).
char32_t KeypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return U'0' + (final - 'p');
  switch (final) {
    case 'n':
      return U'.';
    case 'k':
      return U'+';
    case 'm':
      return U'-';
    case 'j':
      return U'*';
    case 'o':
      return U'/';
    case 'X':
      return U'=';
    case 'l':
      return U',';
    default:
      return 0;
  }
}

// The parameters of a control sequence: numbers separated by ";", each its first ":" sub-parameter
// (kitty's alternate keys follow in `alternates`); -1 for an omitted one. False when malformed.
bool Parameters(std::string_view text, std::vector<int>& out, std::vector<int>* second = nullptr) {
  out.clear();
  if (second) second->clear();
  if (text.empty()) return true;
  int value = -1, sub = -1, part = 0;
  auto flush = [&] {
    out.push_back(value);
    if (second) second->push_back(sub);
    value = -1;
    sub = -1;
    part = 0;
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      int& v = part == 0 ? value : sub;
      if (part > 1) continue;
      if (v < 0) v = 0;
      if (v < 100000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      flush();
    } else if (c == ':') {
      ++part;
    } else {
      return false;
    }
  }
  flush();
  return true;
}

int At(const std::vector<int>& p, size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

}  // namespace

TerminalDecoder::TerminalDecoder(std::map<std::string, KeyInput> keys) : table_(std::move(keys)) {}

void TerminalDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  Tick(now_ms);
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
  if (!bytes.empty()) last_ms_ = now_ms;
}

std::optional<int64_t> TerminalDecoder::Deadline() const {
  switch (state_) {
    case State::kGround:
      // A paste whose end marker never comes ends when the terminal falls silent.
      if (paste_) return last_ms_ + kPasteSilenceMs;
      return std::nullopt;
    case State::kEsc:
    case State::kEscEsc:
      return last_ms_ + kEscTimeoutMs;
    case State::kCsi:
    case State::kSs3:
    case State::kString:
      // Only the introducer so far: it may be Alt with "[", "O", "P", ...
      if (seq_.size() == 2) return last_ms_ + kEscTimeoutMs;
      return last_ms_ + kSequenceTimeoutMs;
    default:
      return last_ms_ + kSequenceTimeoutMs;
  }
}

void TerminalDecoder::Tick(int64_t now_ms) {
  std::optional<int64_t> deadline = Deadline();
  if (deadline && now_ms >= *deadline) Settle();
}

void TerminalDecoder::Settle() {
  switch (state_) {
    case State::kGround:
      paste_ = false;
      return;
    case State::kEsc:
      Reset();
      Key(Named("Esc"));
      return;
    case State::kEscEsc:
      Reset();
      Key(Named("Esc"));
      Key(Named("Esc"));
      return;
    case State::kCsi:
    case State::kSs3:
    case State::kString:
      if (seq_.size() == 2) {
        // ESC and a key that begins a sequence: Alt with that key.
        bool esc_first = alt_;
        char introducer = seq_[1];
        Reset();
        if (esc_first) Key(Named("Esc"));
        Character(static_cast<unsigned char>(introducer), true);
        return;
      }
      Reset();
      return;
    case State::kUtf8:
      NotACharacter();
      return;
    default:
      Reset();  // cut short: dropped
      return;
  }
}

void TerminalDecoder::NotACharacter() {
  // An ESC before them stays a key of its own.
  const bool esc = char_alt_;
  const std::string bytes = seq_;
  Reset();
  if (esc) Key(Named("Esc"));
  for (char b : bytes) EightBitAlt(static_cast<unsigned char>(b));
}

void TerminalDecoder::EightBitAlt(unsigned char b) {
  Character(b & 0x7F, true);
}

void TerminalDecoder::Reset() {
  state_ = State::kGround;
  seq_.clear();
  alt_ = false;
  char_alt_ = false;
  need_ = 0;
}

TermEvent TerminalDecoder::NextEvent() {
  TermEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

std::vector<TermEvent> TerminalDecoder::TakeEvents() {
  std::vector<TermEvent> out(std::make_move_iterator(events_.begin()),
                             std::make_move_iterator(events_.end()));
  events_.clear();
  return out;
}

void TerminalDecoder::Key(KeyInput k, bool alt) {
  // A paste types its characters only; keys and sequences inside it are dropped.
  if (paste_) return;
  if (alt) k.shift |= kAltMask;
  TermEvent e;
  e.kind = TermEvent::Kind::kKey;
  e.key = k;
  events_.push_back(std::move(e));
}

void TerminalDecoder::Character(char32_t ch, bool alt) {
  if (ch >= 0x80 && ch < 0xA0) return;  // C1 controls in UTF-8
  if (ch < 0x20 || ch == 0x7F) {
    Control(static_cast<unsigned char>(ch), alt);
    return;
  }
  if (paste_) {
    if (alt) return;
    TermEvent e;
    e.kind = TermEvent::Kind::kKey;
    e.key = KeyFromChar(ch);
    e.pasted = true;
    events_.push_back(std::move(e));
    return;
  }
  Key(KeyFromChar(ch), alt);
}

void TerminalDecoder::Control(unsigned char b, bool alt) {
  switch (b) {
    case 13:
    case 10:
      Key(Named("Enter"), alt);
      return;
    case 9:
      Key(Named("Tab"), alt);
      return;
    case 8:
    case 0x7F:
      Key(Named("BS"), alt);
      return;
    case 0x1C:  // Ctrl+backslash
      Key(KeyInput{220, 0, kCtrlMask}, alt);
      return;
    default:
      break;
  }
  // Ctrl+C ends a paste that has not ended (its end marker lost) and acts as always.
  if (b == 3) paste_ = false;
  if (b >= 1 && b <= 26) Key(KeyInput{static_cast<int>('A' + b - 1), 0, kCtrlMask}, alt);
}

void TerminalDecoder::Byte(unsigned char b) {
  switch (state_) {
    case State::kGround:
      Ground(b);
      return;
    case State::kUtf8:
      if (b >= lo_ && b <= hi_) {
        cp_ = (cp_ << 6) | (b & 0x3F);
        seq_ += static_cast<char>(b);
        lo_ = 0x80;
        hi_ = 0xBF;
        if (--need_ == 0) {
          bool alt = char_alt_;
          Reset();
          Character(cp_, alt);
        }
        return;
      }
      // Not a continuation of this character: the bytes so far are no character, this one counts anew.
      NotACharacter();
      Ground(b);
      return;
    case State::kEsc:
      AfterEsc(b);
      return;
    case State::kEscEsc:
      if (b == '[' || b == 'O') {
        state_ = b == '[' ? State::kCsi : State::kSs3;
        seq_ = std::string("\033") + static_cast<char>(b);
        alt_ = true;
        return;
      }
      // Two ESCs and no sequence: the first is Esc, the second starts again.
      Key(Named("Esc"));
      state_ = State::kEsc;
      seq_ = "\033";
      AfterEsc(b);
      return;
    case State::kCsi:
      CsiByte(b);
      return;
    case State::kSs3:
      Ss3Byte(b);
      return;
    case State::kString:
    case State::kStringEsc:
      StringByte(b);
      return;
    case State::kX10:
      seq_ += static_cast<char>(b);
      if (seq_.size() == 6) {
        auto coordinate = [](char c) {
          return static_cast<unsigned char>(c) >= 33 ? static_cast<unsigned char>(c) - 32 : 0;
        };
        int code = static_cast<unsigned char>(seq_[3]) - 32;
        int col = coordinate(seq_[4]), row = coordinate(seq_[5]);
        Reset();
        Mouse(code, col, row, false);
      }
      return;
    case State::kLinuxFn: {
      // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
      bool alt = alt_;
      Reset();
      if (b >= 'A' && b <= 'E') {
        Key(Named(("F" + std::to_string(b - 'A' + 1)).c_str()), alt);
      } else if (b < 0x40 || b > 0x7E) {
        Ground(b);
      }
      return;
    }
  }
}

void TerminalDecoder::Ground(unsigned char b) {
  if (b == 0x1B) {
    state_ = State::kEsc;
    seq_ = "\033";
    return;
  }
  if (b < 0x80) {
    bool alt = char_alt_;
    char_alt_ = false;
    Character(b, alt);
    return;
  }
  if (high_) {
    if (const char32_t ch = (*high_)[b - 0x80]) {
      bool alt = char_alt_;
      char_alt_ = false;
      Character(ch, alt);
    } else {
      seq_ = std::string(1, static_cast<char>(b));
      NotACharacter();
    }
    return;
  }
  // The lead byte of a UTF-8 character, with the range its first continuation byte must be in (no
  // overlong forms, no surrogates, nothing beyond U+10FFFF).
  lo_ = 0x80;
  hi_ = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need_ = 1;
    cp_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need_ = 2;
    cp_ = b & 0x0F;
    if (b == 0xE0) lo_ = 0xA0;
    if (b == 0xED) hi_ = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need_ = 3;
    cp_ = b & 0x07;
    if (b == 0xF0) lo_ = 0x90;
    if (b == 0xF4) hi_ = 0x8F;
  } else {
    seq_ = std::string(1, static_cast<char>(b));
    NotACharacter();  // never valid
    return;
  }
  state_ = State::kUtf8;
  seq_ = std::string(1, static_cast<char>(b));
}

void TerminalDecoder::AfterEsc(unsigned char b) {
  switch (b) {
    case '[':
      state_ = State::kCsi;
      seq_ += '[';
      return;
    case 'O':
      state_ = State::kSs3;
      seq_ += 'O';
      return;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::kString;
      string_bel_ = b == ']';
      seq_ += static_cast<char>(b);
      return;
    case 0x1B:
      state_ = State::kEscEsc;
      return;
    default:
      break;
  }
  // A two-byte key string of the terminal description (the VT52's ESC A, ...), else Alt+key.
  auto it = table_.find(std::string("\033") + static_cast<char>(b));
  Reset();
  if (it != table_.end()) {
    Key(it->second);
    return;
  }
  char_alt_ = true;
  Ground(b);
}

void TerminalDecoder::CsiByte(unsigned char b) {
  if (b >= 0x30 && b <= 0x3F) {
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(b);
    return;
  }
  if (b >= 0x20 && b <= 0x2F) {
    // rxvt ends its Shift+key sequences with "$", an intermediate byte in ECMA-48: after plain digits
    // it ends the sequence.
    bool digits = seq_.size() > 2;
    for (size_t i = 2; i < seq_.size(); ++i) digits = digits && seq_[i] >= '0' && seq_[i] <= '9';
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(b);
    if (b == '$' && digits) FinishCsi();
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    seq_ += static_cast<char>(b);
    if (seq_ == "\033[M") {
      state_ = State::kX10;  // three bytes follow: button, column, row
      return;
    }
    if (seq_ == "\033[[") {
      state_ = State::kLinuxFn;
      return;
    }
    FinishCsi();
    return;
  }
  if (b == 0x7F) return;  // ignored inside a sequence
  // A control or a non-ASCII byte: the sequence is broken off and dropped; the byte counts anew.
  Reset();
  Ground(b);
}

void TerminalDecoder::Ss3Byte(unsigned char b) {
  if (b >= 0x30 && b <= 0x3F) {
    if (seq_.size() < kMaxSequence) seq_ += static_cast<char>(b);
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    seq_ += static_cast<char>(b);
    FinishSs3();
    return;
  }
  Reset();
  Ground(b);
}

void TerminalDecoder::StringByte(unsigned char b) {
  // Ctrl+C and Ctrl+\ end a string whose end never comes (an answer cut off), as they end a paste,
  // and act; the string is dropped.
  if (b == 0x03 || b == 0x1C) {
    Reset();
    Ground(b);
    return;
  }
  if (state_ == State::kStringEsc) {
    if (b == '\\') {
      Reset();  // ST: the string is complete; none of them is acted on
      return;
    }
    // An ESC that is not ST breaks the string off; it starts a sequence of its own.
    Reset();
    state_ = State::kEsc;
    seq_ = "\033";
    AfterEsc(b);
    return;
  }
  if (b == 0x1B) {
    state_ = State::kStringEsc;
    return;
  }
  if ((b == 0x07 && string_bel_) || b == 0x18 || b == 0x1A) {
    Reset();  // BEL ends an OSC string; CAN and SUB cancel any
    return;
  }
  // The content is not kept; the string is only counted as begun.
  if (seq_.size() == 2) seq_ += static_cast<char>(b);
}

bool TerminalDecoder::FromTable() {
  auto it = table_.find(seq_);
  if (it == table_.end()) return false;
  Key(it->second, alt_);
  return true;
}

void TerminalDecoder::Mouse(int code, int col, int row, bool release) {
  if (code < 0) return;
  TermMouse m;
  m.col = col - 1;
  m.row = row - 1;
  if (code & 128) return;  // buttons 8-11
  if (code & 64) {
    int wheel = code & 3;
    if (wheel > 1) return;  // sideways
    m.action = wheel == 0 ? TermMouse::Action::kWheelUp : TermMouse::Action::kWheelDown;
    m.button = -1;
  } else {
    int button = code & 3;
    bool motion = code & 32;
    m.button = button == 3 ? -1 : button;
    if (motion) {
      m.action = TermMouse::Action::kMotion;
    } else if (release || button == 3) {
      m.action = TermMouse::Action::kRelease;
    } else {
      m.action = TermMouse::Action::kPress;
    }
  }
  if (paste_) return;
  TermEvent e;
  e.kind = TermEvent::Kind::kMouse;
  e.mouse = m;
  events_.push_back(std::move(e));
}

void TerminalDecoder::FinishCsi() {
  std::string s = seq_;
  bool alt = alt_;
  Reset();
  alt_ = alt;
  seq_ = s;
  const char final = s.back();
  std::string_view body(s.data() + 2, s.size() - 3);
  char marker = 0;
  if (!body.empty() && body[0] >= 0x3C && body[0] <= 0x3F) {
    marker = body[0];
    body.remove_prefix(1);
  }
  std::string_view intermediates;
  size_t end = body.size();
  while (end > 0 && body[end - 1] >= 0x20 && body[end - 1] <= 0x2F) --end;
  intermediates = body.substr(end);
  body = body.substr(0, end);
  std::vector<int> p, alternates;
  bool ok = s.size() < kMaxSequence && Parameters(body, p, &alternates);
  bool known = false;
  if (ok) {
    if (marker == '<' && (final == 'M' || final == 'm') && p.size() >= 3 && intermediates.empty()) {
      Mouse(At(p, 0, 0), At(p, 1, 0), At(p, 2, 0), final == 'm');  // SGR (1006)
      known = true;
    } else if (marker == '?' && final == 'c' && intermediates.empty()) {
      TermEvent e;
      e.kind = TermEvent::Kind::kDeviceAttributes;
      for (int v : p) e.parameters.push_back(v < 0 ? 0 : v);
      replies_.device_attributes = e.parameters;
      ++replies_.device_attributes_count;
      events_.push_back(std::move(e));
      known = true;
    } else if (marker == '?' && final == 'S' && intermediates.empty() && At(p, 0, 0) == 2) {
      // Only a success with a size counts; a refusal leaves the terminal's limit unknown.
      const bool sized = p.size() >= 4 && At(p, 1, -1) == 0 && At(p, 2, 0) > 0 && At(p, 3, 0) > 0;
      replies_.graphics_width = sized ? At(p, 2, 0) : 0;
      replies_.graphics_height = sized ? At(p, 3, 0) : 0;
      ++replies_.graphics_size_count;
      known = true;
    } else if (marker != 0) {
      known = true;  // other answers (secondary attributes, modes, kitty flags): not used
    } else if (!intermediates.empty()) {
      known = false;
    } else {
      known = true;
      const int mask = ModifierMask(At(p, 1, 1));
      switch (final) {
        case '~': {
          int n = At(p, 0, 0);
          if (n == 200) {
            paste_ = true;
          } else if (n == 201) {
            paste_ = false;
          } else if (n == 27 && p.size() >= 3) {
            CodedKey(At(p, 2, 0), -1, mask, alt);  // xterm's modifyOtherKeys
          } else if (auto k = TildeKey(n, mask)) {
            Key(*k, alt);
          } else {
            known = false;
          }
          break;
        }
        case '^':
        case '@':
        case '$': {
          // rxvt: Ctrl, Ctrl+Shift, Shift.
          int extra = final == '^' ? kCtrlMask : final == '@' ? kCtrlMask | kShiftMask : kShiftMask;
          if (auto k = TildeKey(At(p, 0, 0), extra); k && p.size() == 1) {
            Key(*k, alt);
          } else {
            known = false;
          }
          break;
        }
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F': {
          // CSI 1 ; m A, and the older CSI m A.
          int m = p.size() >= 2 ? mask : p.size() == 1 ? ModifierMask(At(p, 0, 1)) : 0;
          Key(Named(LetterKey(final), m), alt);
          break;
        }
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
          // F1-F4 with a modifier; CSI r ; c R is otherwise a cursor position report.
          if (p.size() == 2 && At(p, 0, 1) == 1) {
            Key(Named(LetterKey(final), mask), alt);
          } else if (final != 'R' && p.empty()) {
            Key(Named(LetterKey(final)), alt);
          }
          break;
        case 'Z':
          Key(Named("Tab", kShiftMask | mask), alt);
          break;
        case 'a':
        case 'b':
        case 'c':
        case 'd':
          if (p.empty()) {
            Key(Named(RxvtArrow(final), kShiftMask), alt);
          } else {
            known = false;
          }
          break;
        case 'u':
          // fixterms and kitty: CSI code ; modifiers u.
          CodedKey(At(p, 0, 0), alternates.empty() ? -1 : alternates[0], mask, alt);
          break;
        case 't':
          if (At(p, 0, 0) == 6 && p.size() == 3) {
            TermEvent e;
            e.kind = TermEvent::Kind::kCellSize;
            e.parameters = {At(p, 1, 0), At(p, 2, 0)};
            replies_.cell_height = e.parameters[0];
            replies_.cell_width = e.parameters[1];
            ++replies_.cell_size_count;
            events_.push_back(std::move(e));
          }
          break;
        case 'M':
        case 'm':
          // rxvt's decimal mouse reports (1015): CSI code ; column ; row M.
          if (p.size() == 3 && final == 'M') Mouse(At(p, 0, 0) - 32, At(p, 1, 0), At(p, 2, 0), false);
          break;
        case 'E':  // the keypad's middle key
        case 'G':
        case 'I':  // focus in and out
        case 'O':
          break;
        default:
          known = false;
          break;
      }
    }
  }
  if (!known) FromTable();
  Reset();
}

void TerminalDecoder::CodedKey(int code, int shifted, int mask, bool alt) {
  switch (code) {
    case 9:
      Key(Named("Tab", mask), alt);
      return;
    case 13:
      Key(Named("Enter", mask), alt);
      return;
    case 27:
      Key(Named("Esc", mask), alt);
      return;
    case 8:
    case 127:
      Key(Named("BS", mask), alt);
      return;
    default:
      break;
  }
  // kitty's numeric keypad, in the private use area.
  static const char32_t kKeypad[] = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                     U'8', U'9', U'.', U'/', U'*', U'-', U'+'};
  if (code >= 57399 && code < 57399 + 15) {
    Character(kKeypad[code - 57399], alt);
    return;
  }
  if (code == 57414) {
    Key(Named("Enter", mask), alt);
    return;
  }
  if (code < 32 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
      (code >= 0xE000 && code <= 0xF8FF))
    return;
  char32_t ch = static_cast<char32_t>(code);
  if (mask & kShiftMask) ch = shifted > 0 ? static_cast<char32_t>(shifted) : UpperLetter(ch);
  KeyInput k = KeyFromChar(ch);
  k.shift |= mask;
  if (mask & kCtrlMask) k.ch = 0;  // Ctrl combinations type nothing
  Key(k, alt);
}

void TerminalDecoder::FinishSs3() {
  std::string s = seq_;
  bool alt = alt_;
  const char final = s.back();
  std::vector<int> p;
  bool ok = Parameters(std::string_view(s.data() + 2, s.size() - 3), p);
  Reset();
  if (!ok) return;
  const int mask = p.empty() ? 0 : ModifierMask(p.back());
  if (const char* name = LetterKey(final)) {
    Key(Named(name, mask), alt);
  } else if (const char* arrow = RxvtArrow(final)) {
    Key(Named(arrow, kCtrlMask), alt);
  } else if (final == 'M') {
    Key(Named("Enter", mask), alt);  // the keypad's Enter
  } else if (final == 'I') {
    Key(Named("Tab", mask), alt);
  } else if (char32_t ch = KeypadCharacter(final)) {
    Character(ch, alt);
  } else {
    seq_ = s;
    alt_ = alt;
    FromTable();
    Reset();
  }
}

}  // namespace kv
