// The terminal's bytes through the decoder and the front end's translation into a field: whatever
// sequences come between them, exactly the printable text is typed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "support/no_services.h"
#include "terminal/decoder.h"
#include "terminal/input.h"
#include "toolkit/desktop.h"

namespace kv {
namespace {

using testing::NoServices;

const FormDef kField{
    .name = "F",
    .title = "Поле",
    .top = 2,
    .left = 2,
    .height = 5,
    .width = 40,
    .controls = {{0, Kind::kTextBox, "Text1", -1, 1, 1, 1, 30, "", Color::kCyan, Color::kBlack}},
};

// Random well-formed sequences of every kind that stand for no key: control sequences, SS3, control
// strings, the terminal's answers, focus reports, mouse motion with no button held.
class Sequences {
 public:
  explicit Sequences(std::mt19937& rng) : rng_(rng) {}

  std::string Next() { return Candidate(); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char From(const std::string& set) { return set[Pick(static_cast<int>(set.size()))]; }
  std::string Repeat(const std::string& set, int most) {
    std::string s;
    for (int n = Pick(most + 1); n > 0; --n) s += From(set);
    return s;
  }
  static std::string Range(int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
    return s;
  }
  static std::string Without(std::string set, const std::string& out) {
    std::erase_if(set, [&out](char c) { return out.find(c) != std::string::npos; });
    return set;
  }
  // Built by the grammar, not by asking the decoder: the finals the terminals' keys, mouse reports
  // and the paste's markers end with are left out where no marker or intermediate sets them apart.
  std::string Candidate() {
    const std::string printable = Range(0x20, 0x7E), finals = Range(0x40, 0x7E);
    const std::string params = "0123456789;:";
    switch (Pick(9)) {
      case 0: {
        const char marker = From("<=>?");
        const char final = From(marker == '<' ? Without(finals, "Mm") : finals);
        return std::string("\033[") + marker + Repeat(params, 10) + Repeat(Range(0x20, 0x2F), 2) + final;
      }
      case 1: {
        const std::string intermediates = Repeat(Without(Range(0x20, 0x2F), "$"), 2);
        const std::string final(
            1, From(intermediates.empty() ? Without(finals, "~^@ABCDHFPQRSZabcduM[") : finals));
        return "\033[" + Repeat(params, 10) + intermediates + final;
      }
      case 2:
        return "\033O" + Repeat("0123456789", 2) + From(Without(finals, "ABCDHFPQRSabcdMIpqrstuvwxynkmjoXl"));
      case 3:
        return "\033]" + Repeat(printable, 30) + (Pick(2) ? "\a" : "\033\\");
      case 4:
        return std::string("\033") + From("P_^X") + Repeat(printable, 30) + "\033\\";
      case 5:
        return Pick(2) ? "\033[?" + Repeat("0123456789;", 12) + "c"
                       : "\033[6;" + std::to_string(Pick(40)) + ";" + std::to_string(Pick(20)) + "t";
      case 6:
        return Pick(2) ? "\033[I" : "\033[O";
      case 7:
        return "\033[<35;" + std::to_string(Pick(300) + 1) + ";" + std::to_string(Pick(60) + 1) + "M";
      default:
        return std::string("\033[MC") + static_cast<char>(33 + Pick(200)) + static_cast<char>(33 + Pick(60));
    }
  }
  std::mt19937& rng_;
};

TEST(TerminalInput, OnlyThePrintableTextIsTypedWhateverSequencesComeBetween) {
  std::mt19937 rng(20261224);
  const std::u32string alphabet = U"0123456789.-+eE abcxyzABC[]O;~?<>$^@_абвгдеёжзАБВЯ€№";
  Sequences sequences(rng);
  for (int run = 0; run < 300; ++run) {
    NoServices services;
    Desktop desktop(services);
    Form& form = desktop.Load(kField, nullptr);
    desktop.Show(form);
    Control& field = form.Get("Text1");
    field.SetFocus();

    std::u32string typed;
    std::string bytes;
    for (int part = 0; part < 12; ++part) {
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
        bytes += sequences.Next();
        continue;
      }
      std::u32string text;
      for (int n = std::uniform_int_distribution<int>(1, 4)(rng); n > 0; --n)
        text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
      typed += text;
      // Some of it pasted.
      bytes += std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? "\033[200~" + ToUtf8(text) + "\033[201~"
                                                                  : ToUtf8(text);
    }

    // In pieces of any size, close together.
    TerminalDecoder decoder;
    InputTranslator translator;
    int64_t now = 0;
    for (size_t at = 0; at < bytes.size();) {
      size_t piece = std::uniform_int_distribution<size_t>(1, 16)(rng);
      decoder.Feed(bytes.substr(at, piece), now += 2);
      at += piece;
    }
    decoder.Tick(now + 10000);
    for (const TermEvent& e : decoder.TakeEvents()) {
      InputEvent out;
      if (translator.Translate(e, out) == InputTranslator::Action::kEvent) desktop.Dispatch(out);
    }
    EXPECT_EQ(field.Text(), ToUtf8(typed)) << ::testing::PrintToString(bytes);
  }
}

// The front end's own keys and the mouse as the windows get it, from the terminal's bytes.
TEST(TerminalInput, TheFrontEndTakesItsKeysAndTheMouseAsTheWindowsNeedIt) {
  struct Case {
    std::string bytes;
    std::string seen;
  };
  const std::vector<Case> cases = {
      {"\033[2;5~\033[2^", "copy copy"},
      {"\x03\x1c\x1a", "interrupt quit suspend"},
      {"\033[99;5u\033[92;5u", "interrupt quit"},
      // The left button only; a press beyond the program's 80x25 screen is ignored, and so are the
      // release and the motion that belong to it.
      {"\033[<0;5;3M\033[<32;6;4M\033[<0;300;4m", "press 2,4 move 3,5 release 3,79"},
      {"\033[<0;300;3M\033[<32;6;4M\033[<0;6;4m", ""},
      {"\033[<2;5;3M\033[<2;5;3m\033[<35;5;3M", ""},
      {"\033[M #!\033[M#$!", "press 0,2 release 0,3"},
      {"\033[<64;10;5M\033[<65;10;5M\033[<64;200;5M", "wheelup 4,9 wheeldown 4,9"},
  };
  for (const Case& c : cases) {
    TerminalDecoder decoder;
    InputTranslator translator;
    decoder.Feed(c.bytes, 0);
    decoder.Tick(10000);
    std::string seen;
    for (const TermEvent& e : decoder.TakeEvents()) {
      InputEvent out;
      static const char* kActions[] = {"none", "event", "copy", "interrupt", "quit", "suspend"};
      static const char* kMouse[] = {"press", "release", "move", "wheelup", "wheeldown"};
      const InputTranslator::Action a = translator.Translate(e, out);
      if (a == InputTranslator::Action::kNone) continue;
      std::string one = kActions[static_cast<int>(a)];
      if (a == InputTranslator::Action::kEvent) {
        ASSERT_EQ(out.type, InputEvent::Type::kMouse);
        one = std::string(kMouse[static_cast<int>(out.mouse.kind)]) + " " + std::to_string(out.mouse.row) +
              "," + std::to_string(out.mouse.col);
      }
      seen += (seen.empty() ? "" : " ") + one;
    }
    EXPECT_EQ(seen, c.seen) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace kv
