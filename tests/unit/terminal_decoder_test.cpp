// The terminal input decoder: bytes in, keys, mouse reports, pastes and answers out.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "terminal/decoder.h"

namespace kv {
namespace {

std::string Describe(const KeyInput& k) {
  std::string mods = std::string(k.Ctrl() ? "C-" : "") + (k.Alt() ? "A-" : "");
  if (k.ch >= 32) return mods + "\"" + ToUtf8(k.ch) + "\"";
  static const char* kNames[] = {"Enter", "Esc", "Tab",  "BS",   "Del",  "Ins", "Home", "End", "Left",
                                 "Right", "Up",  "Down", "PgUp", "PgDn", "F1",  "F2",   "F3",  "F4",
                                 "F5",    "F6",  "F7",   "F8",   "F9",   "F10", "F11",  "F12"};
  std::string shift = k.Shifted() ? "S-" : "";
  for (const char* n : kNames) {
    if (NamedKey(n)->code == k.code) return mods + shift + n;
  }
  if ((k.code >= 'A' && k.code <= 'Z') || (k.code >= '0' && k.code <= '9'))
    return mods + shift + static_cast<char>(k.code);
  return mods + shift + "code" + std::to_string(k.code);
}

std::string Describe(const TermEvent& e) {
  switch (e.kind) {
    case TermEvent::Kind::kKey:
      return (e.pasted ? "p" : "") + Describe(e.key);
    case TermEvent::Kind::kMouse: {
      static const char* kActions[] = {"press", "release", "motion", "wheelup", "wheeldown"};
      return kActions[static_cast<int>(e.mouse.action)] + std::to_string(e.mouse.button) + " " +
             std::to_string(e.mouse.row) + "," + std::to_string(e.mouse.col);
    }
    case TermEvent::Kind::kDeviceAttributes: {
      std::string s = "DA";
      for (size_t i = 0; i < e.parameters.size(); ++i) s += (i ? ";" : " ") + std::to_string(e.parameters[i]);
      return s;
    }
    case TermEvent::Kind::kCellSize:
      return "cell " + std::to_string(e.parameters[0]) + "x" + std::to_string(e.parameters[1]);
  }
  return "?";
}

std::string Describe(const std::vector<TermEvent>& events) {
  std::string s;
  for (const TermEvent& e : events) s += (s.empty() ? "" : " ") + Describe(e);
  return s;
}

// The bytes arrive in pieces of `piece` bytes (0: all at once), all at the same moment; then the
// terminal falls silent.
std::string Decode(const std::string& bytes, size_t piece = 0, std::map<std::string, KeyInput> table = {}) {
  TerminalDecoder d(std::move(table));
  if (piece == 0) piece = bytes.size();
  for (size_t at = 0; at < bytes.size(); at += piece) d.Feed(bytes.substr(at, piece), 0);
  d.Tick(10000);
  return Describe(d.TakeEvents());
}

struct Case {
  std::string bytes;
  std::string events;
};

void ExpectDecoded(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    EXPECT_EQ(Decode(bytes), c.events) << "bytes: " << ::testing::PrintToString(bytes);
    // Split reads: byte by byte, and cut in two at every place.
    EXPECT_EQ(Decode(bytes, 1), c.events) << "byte by byte: " << ::testing::PrintToString(bytes);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      TerminalDecoder d;
      d.Feed(bytes.substr(0, cut), 0);
      d.Feed(bytes.substr(cut), 5);
      d.Tick(10000);
      EXPECT_EQ(Describe(d.TakeEvents()), c.events)
          << "cut at " << cut << ": " << ::testing::PrintToString(bytes);
    }
  }
}

TEST(TerminalDecoder, SequencesOnceTypedAsTextAreRecognisedOrDropped) {
  ExpectDecoded({
      {"\033[25~7", "S-F3 \"7\""},
      {"\033[29~7", "S-F6 \"7\""},  // the Menu key of some terminals
      {"\033[200~ab\033[201~7", "p\"a\" p\"b\" \"7\""},
      {"\033[I7", "\"7\""},  // focus in and out
      {"\033[O7", "\"7\""},
      {"\033[E7", "\"7\""},  // keypad 5
      {"\033O2P7", "S-F1 \"7\""},
      {"\033[27;5;9~7", "C-Tab \"7\""},
      {"\033[57;5u7", "C-9 \"7\""},
      {"\033[?1;2c7", "DA 1;2 \"7\""},
      {"\033[1;17A7", "Up \"7\""},
      {"\033[M !!7", "press0 0,0 \"7\""},
  });
}

TEST(TerminalDecoder, TheWindowsKeysInEveryEncoding) {
  ExpectDecoded({
      // Cursor keys: normal and application mode, xterm modifiers, rxvt's Shift and Ctrl forms.
      {"\033[A\033OA\033[B\033OB\033[C\033OC\033[D\033OD", "Up Up Down Down Right Right Left Left"},
      {"\033[1;2A\033[1;5D\033[1;3C\033[a\033Od\033\033[A", "S-Up C-Left A-Right S-Up C-Left A-Up"},
      // Meta in xterm's modifier parameter (9 and up) counts as Alt.
      {"\033[1;9C\033[1;10A\033[21;9~\033[1;13D", "A-Right A-S-Up A-F10 C-A-Left"},
      // Home and End: xterm, VT220, rxvt.
      {"\033[H\033OH\033[1~\033[7~", "Home Home Home Home"},
      {"\033[F\033OF\033[4~\033[8~", "End End End End"},
      {"\033[2~\033[3~\033[5~\033[6~", "Ins Del PgUp PgDn"},
      {"\033[3;5~\033[2;5~\033[2^\033[2$\033[3$", "C-Del C-Ins C-Ins S-Ins S-Del"},
      // F1-F12: xterm, VT220, the Linux console.
      {"\033OP\033OQ\033OR\033OS", "F1 F2 F3 F4"},
      {"\033[11~\033[12~\033[13~\033[14~\033[15~", "F1 F2 F3 F4 F5"},
      {"\033[[A\033[[B\033[[C\033[[D\033[[E", "F1 F2 F3 F4 F5"},
      {"\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~", "F6 F7 F8 F9 F10 F11 F12"},
      {"\033[1;2P\033[15;2~\033[24;2~\033[23$\033[21;3~\033[1;3Q", "S-F1 S-F5 S-F12 S-F11 A-F10 A-F2"},
      // Ctrl+F4 to Ctrl+F10: xterm, old xterm, VT220 style with modifiers, rxvt.
      {"\033[1;5S\033O5S\033[14;5~\033[14^", "C-F4 C-F4 C-F4 C-F4"},
      {"\033[15;5~\033[17;5~\033[18;5~\033[19;5~\033[20;5~\033[21;5~", "C-F5 C-F6 C-F7 C-F8 C-F9 C-F10"},
      {"\033[15^\033[17^\033[18^\033[19^\033[20^\033[21^", "C-F5 C-F6 C-F7 C-F8 C-F9 C-F10"},
      {"\033[1;6S\033[21@", "C-S-F4 C-S-F10"},
      // Tab, Shift+Tab, Enter, the keypad's Enter and digits, Backspace.
      {"\t\033[Z\033[1;2Z\r\n\033OM", "Tab S-Tab S-Tab Enter Enter Enter"},
      {"\033Op\033Oq\033Ow\033Oy\033On\033Om\033Ok", "\"0\" \"1\" \"7\" \"9\" \".\" \"-\" \"+\""},
      {"\x7f\b", "BS BS"},
      // Esc, Alt with a key (either layout), Ctrl with a letter.
      {"\033", "Esc"},
      {"\033h\033\xd1\x80\033\r\033\x7f", "A-\"h\" A-\"р\" A-Enter A-BS"},
      {"\x03\x13\x1a\x1c", "C-C C-S C-Z C-code220"},
      // modifyOtherKeys and CSI u (fixterms, kitty).
      {"\033[27;3;104~\033[104;3u\033[1088;3u\033[99;5u", "A-\"h\" A-\"h\" A-\"р\" C-C"},
      {"\033[13;2u\033[9;2u\033[97;2u\033[57399u", "S-Enter S-Tab \"A\" \"0\""},
      // Text, in UTF-8.
      {"aZ.\xd0\xb0\xd0\xaf\xf0\x9f\x98\x80", "\"a\" \"Z\" \".\" \"а\" \"Я\" \"😀\""},
  });
}

TEST(TerminalDecoder, MouseReportsInEveryEncoding) {
  ExpectDecoded({
      // SGR (1006): press, release, motion with the button, wheel, any column of a wide terminal.
      {"\033[<0;10;5M\033[<32;11;6M\033[<0;11;6m", "press0 4,9 motion0 5,10 release0 5,10"},
      {"\033[<64;3;4M\033[<65;3;4M\033[<66;3;4M", "wheelup-1 3,2 wheeldown-1 3,2"},
      {"\033[<0;300;5M\033[<2;1;1M\033[<35;7;7M", "press0 4,299 press2 0,0 motion-1 6,6"},
      // X10: three raw bytes, any of them beyond ASCII; a column it cannot encode is unknown.
      {"\033[M #!\033[M@$!\033[M#$!", "press0 0,2 motion0 0,3 release-1 0,3"},
      {std::string("\033[M \xff!\033[M \x00!7", 13), "press0 0,222 press0 0,-1 \"7\""},
      {"\033[M`!!\033[Ma!!", "wheelup-1 0,0 wheeldown-1 0,0"},
      // rxvt's decimal form (1015).
      {"\033[32;10;5M\033[35;10;5M", "press0 4,9 release-1 4,9"},
  });
}

TEST(TerminalDecoder, AnswersAndControlStringsAreNeverTyped) {
  ExpectDecoded({
      {"\033[?62;4;22c", "DA 62;4;22"},
      {"\033[?c", "DA"},
      {"\033[6;16;8t", "cell 16x8"},
      {"\033[>1;10;0c\033[12;40R\033[4;600;800t\033[?2004;1$y7", "\"7\""},
      {"\033]11;rgb:0000/0000/0000\a7", "\"7\""},
      {"\033]52;c;YWJj\033\\7", "\"7\""},
      {"\033P1$r0m\033\\7", "\"7\""},
      {"\033_Gi=1;OK\033\\7", "\"7\""},
      {"\033^private\033\\\033Xsos\033\\7", "\"7\""},
      {"\033]0;title\030"
       "7",
       "\"7\""},  // CAN cancels a string
      // Sequences nobody sends as keys: recognised as whole sequences and dropped.
      {"\033[5;5;5x\033[1 q\033[?25h\033[999999999999~\033Oz7", "\"7\""},
      {"\033[12;40;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99;99A7", "\"7\""},
      // Ctrl+C and Ctrl+\ end a string cut off (the answer's end lost) and act; the string is dropped.
      {"\033]abc\x03"
       "7",
       "C-C \"7\""},
      {"\033P1$r0m\x1c"
       "7\033_Gi=1\033\x03",
       "C-code220 \"7\" C-C"},
  });
}

// A byte that is no part of a UTF-8 character comes from a terminal that sends Alt as the eighth bit
// (xterm without its "meta sends escape"): Alt with the key of the lower seven bits.
TEST(TerminalDecoder, BytesThatAreNoUtf8AreEightBitAlt) {
  ExpectDecoded({
      {"\xe8", "A-\"h\""},  // Alt+h alone: the first byte of a character that never comes
      {"\xe1"
       "7",
       "A-\"a\" \"7\""},
      {"\xc1\xb1\xff", "A-\"A\" A-\"1\" A-BS"},
      {"\x81\x9a", "C-A-A C-A-Z"},  // Ctrl+Alt+A, Ctrl+Alt+Z
      {"\xff"
       "7",
       "A-BS \"7\""},
      {"\xc3"
       "7",
       "A-\"C\" \"7\""},
      {"\xc0\xaf"
       "7",
       "A-\"@\" A-\"/\" \"7\""},  // overlong
      {"\xed\xa0\x80"
       "7",
       "A-\"m\" A-\" \" \"7\""},  // a surrogate
      {"\xf4\x90\x80\x80"
       "7",
       "A-\"t\" C-A-P \"7\""},  // beyond U+10FFFF
      {"\xe2\x82"
       "7\xe2\x82\xac",
       "A-\"b\" C-A-B \"7\" \"€\""},
      {"\xc2\x9b"
       "7",
       "\"7\""},  // a C1 control in UTF-8 is a character, and none that is typed
      {"\xff"
       "abc\xd0\xb0",
       "A-BS \"a\" \"b\" \"c\" \"а\""},

      // After ESC: the ESC is Esc, the bytes Alt with their keys.
      {"\033\xff"
       "7\033\xc3"
       "7\033\xd1",
       "Esc A-BS \"7\" Esc A-\"C\" \"7\" Esc A-\"Q\""},
  });
  // Inside a paste they type nothing, an overlong "/" neither.
  EXPECT_EQ(Decode("\033[200~1\xe8\xff"
                   "2\033[201~"),
            "p\"1\" p\"2\"");
  EXPECT_EQ(Decode("\033[200~1\xe0\x80\xaf"
                   "2\033[201~"),
            "p\"1\" p\"2\"");
}

// A terminal writing a character set of one byte a character: its letters are typed, a byte that is
// none of them is Alt with its key.
TEST(TerminalDecoder, AnEightBitCharacterSetTypesItsCharacters) {
  std::array<char32_t, 128> koi8{};
  koi8[0xC1 - 0x80] = U'а';
  koi8[0xF1 - 0x80] = U'Я';
  koi8[0xA3 - 0x80] = U'ё';
  for (size_t piece : {0, 1}) {
    TerminalDecoder d;
    d.SetEightBitCharacters(koi8);
    const std::string bytes =
        "\xc1\xf1\xa3\x95"
        "7\033\xc1\033\x95";
    for (size_t at = 0; at < bytes.size(); at += piece ? piece : bytes.size())
      d.Feed(bytes.substr(at, piece ? piece : bytes.size()), 0);
    EXPECT_EQ(Describe(d.TakeEvents()), "\"а\" \"Я\" \"ё\" C-A-U \"7\" A-\"а\" Esc C-A-U") << piece;
  }
}

TEST(TerminalDecoder, APasteTypesItsCharactersOnly) {
  ExpectDecoded({
      // Line breaks, controls and sequences inside the paste are dropped; the markers never typed.
      {"\033[200~1.5\r\n2\t\x01\033[A\033x\xd0\xb0\033[201~\r", "p\"1\" p\".\" p\"5\" p\"2\" p\"а\" Enter"},
      // Ctrl+C ends a paste whose end marker was lost, and acts; what follows is keys again.
      {"\033[200~12\x03"
       "3\r",
       "p\"1\" p\"2\" C-C \"3\" Enter"},
      {"\033[200~\033[<0;1;1M\033[201~", ""},
  });
}

TEST(TerminalDecoder, TheTerminalDescriptionFillsIn) {
  std::map<std::string, KeyInput> table = {
      {"\033A", *NamedKey("Up")},     // VT52
      {"\033[99~", *NamedKey("F5")},  // nothing known has it
      {"\033[11~", *NamedKey("F9")},  // known: keeps its usual meaning
      {"\033Oz", *NamedKey("End")},
  };
  EXPECT_EQ(Decode("\033A\033[99~\033[11~\033Oz\033B", 0, table), "Up F5 F1 End A-\"B\"");
  EXPECT_EQ(Decode("\033A\033[99~\033[11~\033Oz\033B", 1, table), "Up F5 F1 End A-\"B\"");
}

TEST(TerminalDecoder, EscWaitsForWhatFollowsIt) {
  struct Step {
    const char* bytes;  // nullptr: only time passes
    int64_t at;
    const char* events;  // what has come out by then
  };
  const std::vector<std::vector<Step>> runs = {
      // A lone ESC is Esc after 25 ms of silence.
      {{"\033", 0, ""}, {nullptr, 24, ""}, {nullptr, 25, "Esc"}},
      // ESC and a key at once: Alt+key; later: Esc, then the key.
      {{"\033", 0, ""}, {"a", 10, "A-\"a\""}},
      {{"\033", 0, ""}, {"a", 30, "Esc \"a\""}},
      {{"\033\033", 0, ""}, {nullptr, 25, "Esc Esc"}},
      {{"\033\033", 0, ""}, {"x", 5, "Esc A-\"x\""}},
      // ESC and the first byte of a sequence, then silence: Alt with that key.
      {{"\033[", 0, ""}, {nullptr, 25, "A-\"[\""}},
      {{"\033O", 0, ""}, {nullptr, 25, "A-\"O\""}},
      {{"\033P", 0, ""}, {nullptr, 25, "A-\"P\""}},
      // Two ESCs and "[", then silence: neither Esc is lost.
      {{"\033\033[", 0, ""}, {nullptr, 24, ""}, {nullptr, 25, "Esc A-\"[\""}},
      // A sequence under way waits longer for its end, then is dropped.
      {{"\033[1;5", 0, ""}, {nullptr, 100, ""}, {"S", 200, "C-F4"}},
      {{"\033[1;5", 0, ""}, {nullptr, 500, ""}, {"S", 600, "\"S\""}},
      {{"\033]52;c;YW", 0, ""}, {"Jj\a7", 400, "\"7\""}},
      {{"\xd0", 0, ""}, {"\xb0", 100, "\"а\""}},
      // The first byte of a character alone: Alt+key from a terminal that sends Alt as the eighth bit,
      // once the rest would have come.
      {{"\xe8", 0, ""}, {nullptr, 499, ""}, {nullptr, 500, "A-\"h\""}},
      // A paste without its end marker ends after half a second of silence; the keys after it act.
      {{"\033[200~1", 0, "p\"1\""},
       {"2", 400, "p\"1\" p\"2\""},
       {nullptr, 899, "p\"1\" p\"2\""},
       {nullptr, 900, "p\"1\" p\"2\""},
       {"3\r", 950, "p\"1\" p\"2\" \"3\" Enter"}},
      {{"\033[200~1\033[1", 0, "p\"1\""},
       {nullptr, 500, "p\"1\""},
       {nullptr, 1000, "p\"1\""},
       {"\033[B", 1100, "p\"1\" Down"}},
  };
  for (const auto& run : runs) {
    TerminalDecoder d;
    std::string seen, script;
    for (const Step& s : run) {
      script += (s.bytes ? ::testing::PrintToString(std::string(s.bytes)) : "silence") + "@" +
                std::to_string(s.at) + " ";
      if (s.bytes) {
        d.Feed(s.bytes, s.at);
      } else {
        d.Tick(s.at);
      }
      std::string now = Describe(d.TakeEvents());
      if (!now.empty()) seen += (seen.empty() ? "" : " ") + now;
      EXPECT_EQ(seen, s.events) << script;
    }
  }
}

TEST(TerminalDecoder, TheDeadlineFollowsTheState) {
  TerminalDecoder d;
  EXPECT_FALSE(d.Deadline());
  d.Feed("\033", 100);
  EXPECT_EQ(d.Deadline(), 100 + TerminalDecoder::kEscTimeoutMs);
  d.Feed("[1", 110);
  EXPECT_EQ(d.Deadline(), 110 + TerminalDecoder::kSequenceTimeoutMs);
  d.Feed("~", 120);
  EXPECT_FALSE(d.Deadline());
  EXPECT_EQ(Describe(d.TakeEvents()), "Home");
  d.Feed("\033[200~x", 130);
  EXPECT_EQ(d.Deadline(), 130 + TerminalDecoder::kPasteSilenceMs);
  d.Feed("\033[201~", 140);
  EXPECT_FALSE(d.Deadline());
}

TEST(TerminalDecoder, TheLatestAnswersAreKept) {
  TerminalDecoder d;
  EXPECT_EQ(d.replies().device_attributes_count, 0);
  d.Feed("\033[?62;22c\033[6;20;10t\033[?64;4;22c", 0);
  EXPECT_EQ(d.replies().device_attributes, (std::vector<int>{64, 4, 22}));
  EXPECT_EQ(d.replies().device_attributes_count, 2);
  EXPECT_EQ(d.replies().cell_height, 20);
  EXPECT_EQ(d.replies().cell_width, 10);
  EXPECT_EQ(d.replies().cell_size_count, 1);
}

TEST(TerminalDecoder, TheLargestSixelImageIsKeptOnlyFromASuccess) {
  struct Answers {
    const char* answers;
    int width, height, count;
    const char* events = "";
  };
  for (const Answers& c : std::vector<Answers>{
           {"\033[?2;0;1000;1000S", 1000, 1000, 1},
           {"\033[?2;0;2560;1920S\033[?2;0;1000;900S", 1000, 900, 2},  // the latest
           {"\033[?2;0;1000;1000S\033[?2;3;0;0S", 0, 0, 2},            // refused: the limit is unknown
           {"\033[?2;0;1000S", 0, 0, 1},                               // no height
           {"\033[?1;0;1024S", 0, 0, 0},                               // colour registers: not a size
           {"\033[?2;0;1000;1000S\033[A", 1000, 1000, 1, "Up"},        // keys go on
       }) {
    TerminalDecoder d;
    d.Feed(c.answers, 0);
    EXPECT_EQ(d.replies().graphics_width, c.width) << c.answers;
    EXPECT_EQ(d.replies().graphics_height, c.height) << c.answers;
    EXPECT_EQ(d.replies().graphics_size_count, c.count) << c.answers;
    EXPECT_EQ(Describe(d.TakeEvents()), c.events) << c.answers;
  }
}

}  // namespace
}  // namespace kv
