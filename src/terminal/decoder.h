// What the terminal sends, byte by byte, as keys, mouse reports, pastes and the terminal's answers.
// Follows the ECMA-48 grammar of control sequences (CSI, SS3) and control strings (OSC, DCS, APC,
// PM, SOS): a whole sequence is recognised or dropped, never typed. Knows the key sequences of xterm,
// the VT220, the Linux console and rxvt, and takes the terminal description's own key strings for the
// rest. No terminal calls: bytes in, events out, time given by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/keys.h"

namespace kv {

// The answers of the terminal to queries sent to it, the latest of each kind.
struct TerminalReplies {
  // Primary device attributes, CSI ? Ps ; Ps ... c: the parameters (4 among them: sixel graphics).
  std::vector<int> device_attributes;
  int device_attributes_count = 0;  // answers received so far (0: none yet)
  // The character cell in pixels, CSI 6 ; height ; width t (the answer to CSI 16 t).
  int cell_height = 0;
  int cell_width = 0;
  int cell_size_count = 0;
  // The largest sixel image the terminal draws, CSI ? 2 ; 0 ; width ; height S (the answer to
  // CSI ? 2 ; 1 ; 0 S); 0 while none, or when the terminal could not say.
  int graphics_width = 0;
  int graphics_height = 0;
  int graphics_size_count = 0;
};

// A mouse report as the terminal sent it; positions are 0-based cells, -1 when the terminal could not
// encode them (a column beyond what the X10 encoding reaches).
struct TermMouse {
  enum class Action { kPress, kRelease, kMotion, kWheelUp, kWheelDown };
  Action action = Action::kPress;
  int button = 0;  // 0 left, 1 middle, 2 right, -1 none or unknown
  int row = 0;
  int col = 0;
};

struct TermEvent {
  enum class Kind { kKey, kMouse, kDeviceAttributes, kCellSize };
  Kind kind = Kind::kKey;
  KeyInput key;                 // kKey
  bool pasted = false;          // kKey: a character of a bracketed paste
  TermMouse mouse;              // kMouse
  std::vector<int> parameters;  // kDeviceAttributes; kCellSize: height, width
};

class TerminalDecoder {
 public:
  // How long a lone ESC (or ESC with a sequence's first byte) waits for more before it is a key.
  static constexpr int kEscTimeoutMs = 25;
  // How long the rest of a sequence that has begun is waited for before it is dropped.
  static constexpr int kSequenceTimeoutMs = 500;
  // How long a paste whose end marker has not come may fall silent before it is taken as ended.
  static constexpr int kPasteSilenceMs = 500;

  // `keys`: the terminal description's key strings and their keys; they count where the known forms
  // of the terminals do not already give a sequence its meaning.
  explicit TerminalDecoder(std::map<std::string, KeyInput> keys = {});
  // The same, given later: before the first byte is fed.
  void SetKeys(std::map<std::string, KeyInput> keys) { table_ = std::move(keys); }
  // The terminal writes a character set of one byte a character (KOI8-R, CP866, ...), not UTF-8: the
  // characters of bytes 0x80-0xFF, 0 for a byte that stands for none. Before the first byte is fed.
  void SetEightBitCharacters(const std::array<char32_t, 128>& high) { high_ = high; }

  // Bytes that arrived at `now_ms` (any clock in milliseconds). A sequence left incomplete by an
  // earlier call whose wait has run out by `now_ms` is settled first.
  void Feed(std::string_view bytes, int64_t now_ms);
  // Settles what has waited long enough by `now_ms`: a lone ESC becomes Esc, a sequence cut short is
  // dropped, a paste without its end marker ends.
  void Tick(int64_t now_ms);
  // When Tick has something to settle; empty while nothing is waiting.
  std::optional<int64_t> Deadline() const;

  bool HasEvent() const { return !events_.empty(); }
  TermEvent NextEvent();
  // Every decoded event so far, emptying the queue.
  std::vector<TermEvent> TakeEvents();

  const TerminalReplies& replies() const { return replies_; }
  bool in_paste() const { return paste_; }

 private:
  enum class State { kGround, kUtf8, kEsc, kEscEsc, kCsi, kSs3, kString, kStringEsc, kX10, kLinuxFn };
  void Byte(unsigned char b);
  void Ground(unsigned char b);
  void Control(unsigned char b, bool alt);
  void Character(char32_t ch, bool alt);
  void Key(KeyInput k, bool alt = false);
  void AfterEsc(unsigned char b);
  void CsiByte(unsigned char b);
  void Ss3Byte(unsigned char b);
  void StringByte(unsigned char b);
  void FinishCsi();
  void FinishSs3();
  void CodedKey(int code, int shifted, int mask, bool alt);
  bool FromTable();
  void Mouse(int code, int col, int row, bool release);
  void Reset();
  // Bytes that are no character (invalid UTF-8, or no character of the set): a terminal that sends Alt
  // as the eighth bit sent them, each Alt with the key of its lower seven bits.
  void NotACharacter();
  void EightBitAlt(unsigned char b);
  void Settle();

  std::map<std::string, KeyInput> table_;
  std::deque<TermEvent> events_;
  TerminalReplies replies_;
  State state_ = State::kGround;
  std::string seq_;          // the bytes of the sequence being read, from its ESC
  bool alt_ = false;         // the sequence came after an extra ESC (Alt with a function key)
  bool paste_ = false;       // between the paste's start and end markers
  bool string_bel_ = false;  // an OSC string: BEL ends it as well
  bool char_alt_ = false;    // the character being read came after ESC
  // UTF-8 in progress.
  char32_t cp_ = 0;
  int need_ = 0;
  unsigned char lo_ = 0x80, hi_ = 0xBF;  // the range of the next continuation byte
  int64_t last_ms_ = 0;
  std::optional<std::array<char32_t, 128>> high_;  // the set's characters, where it is not UTF-8
};

}  // namespace kv
