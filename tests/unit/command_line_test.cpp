/*
 * Pins down how both programs answer their command line: the message language, the help and
 * version texts, usage errors, and the case with nothing to answer. For all but the language,
 * Answered runs AnswerCommandLine against string streams, so a test sees the exit status and both
 * outputs together. An empty status means the program goes on, while 0 and 2 mean the answer has
 * been given. The language arrives as a flag, so these tests do not depend on the machine's
 * locale.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shell/version.h"

namespace kv {
namespace {

// The first value that is neither null nor empty decides alone, in the order lc_all, lc_messages,
// lang: "C" in lc_all gives false even with two Russian values after it. The language must be a
// whole word, so "ru" and "ru_UA" match but "run_XX" does not.
TEST(CommandLineTest, RussianWhenTheMessagesLocaleIsRussian) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    bool russian;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, nullptr, "ru", true},
      {nullptr, nullptr, "ru_UA.utf8@euro", true},
      {nullptr, nullptr, "run_XX", false},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, "C", "ru_RU.UTF-8", false},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", true},
      {"", "", "ru_RU.UTF-8", true},  // empty is unset
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", false},
      {"ru_RU.KOI8-R", "de_DE.UTF-8", nullptr, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RussianMessages(c.lc_all, c.lc_messages, c.lang), c.russian)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

struct Answer {
  std::optional<int> status;
  std::string out, err;
};

Answer Answered(Program program, std::vector<std::string> args, bool russian) {
  std::ostringstream out, err;
  Answer a;
  a.status = AnswerCommandLine(program, args, russian, out, err);
  a.out = out.str();
  a.err = err.str();
  return a;
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
  const std::string version = std::string(" ") + kVersion + "\n";
  const struct {
    Program program;
    std::vector<std::string> args;
    bool russian;
    std::string starts;    // the output's first characters
    std::string contains;  // and a text further on
  } cases[] = {
      {Program::kKolventa, {"--version"}, true, "kolventa" + version, ""},
      {Program::kKolventa, {"--version"}, false, "kolventa" + version, ""},
      {Program::kReplay, {"--version"}, false, "kolventa-replay" + version, ""},
      {Program::kKolventa,
       {"--help"},
       true,
       "Использование: kolventa [--help | --version]\n",
       "Переменные окружения:"},
      {Program::kKolventa, {"--help"}, false, "Usage: kolventa [--help | --version]\n", "Environment:"},
      {Program::kReplay, {"--help"}, false, "Usage: kolventa-replay [--decimal-comma]", "<Click R C>"},
      {Program::kReplay, {"--help"}, true, "Использование: kolventa-replay", "<Click R C>"},
      // The first of the two answers, as getopt takes them in order.
      {Program::kKolventa, {"--version", "--help"}, false, "kolventa" + version, ""},
      {Program::kKolventa, {"--help", "--version"}, false, "Usage: kolventa", "Environment:"},
      // The replay's own options do not hide them.
      {Program::kReplay, {"--decimal-comma", "--version"}, false, "kolventa-replay" + version, ""},
  };
  for (const auto& c : cases) {
    Answer a = Answered(c.program, c.args, c.russian);
    SCOPED_TRACE(c.args.front() + (c.russian ? " ru" : " en"));
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out.substr(0, c.starts.size()), c.starts);
    // An empty contains marks a version row: the output must equal starts to the last newline,
    // with nothing after it. The search below then passes trivially, since an empty text is found
    // at position 0.
    if (c.contains.empty()) {
      EXPECT_EQ(a.out, c.starts);
    }
    EXPECT_NE(a.out.find(c.contains), std::string::npos);
    EXPECT_EQ(a.err, "");
  }
}

TEST(CommandLineTest, TheHelpNamesTheEnvironmentFilesAndManual) {
  for (bool russian : {true, false}) {
    const std::string help = Answered(Program::kKolventa, {"--help"}, russian).out;
    // The space in "F1 " matters: without it "F10" would satisfy the search even if the help left
    // F1 out.
    for (const char* text : {"KOLVENTA_PRINTER", "KOLVENTA_GRAPHICS", "TERM", "LC_MESSAGES", "LC_NUMERIC",
                             "transfor.txt", "picture-NNNN.png", "report-0001.txt", "man kolventa", "F10",
                             "Ctrl+F4", "Ctrl+Insert", "OSC 52", "F1 "}) {
      EXPECT_NE(help.find(text), std::string::npos) << text << (russian ? " ru" : " en");
    }
  }
}

TEST(CommandLineTest, TheHelpFitsAnEightyColumnTerminal) {
  for (Program program : {Program::kKolventa, Program::kReplay}) {
    for (bool russian : {true, false}) {
      std::istringstream help(Answered(program, {"--help"}, russian).out);
      for (std::string line; std::getline(help, line);) {
        size_t columns = 0;
        // Continuation bytes have the form 10xxxxxx and add nothing, so a two-byte Cyrillic letter
        // counts as one column. Counting bytes would fail Russian lines that fit.
        for (unsigned char ch : line) columns += (ch & 0xC0) != 0x80;  // UTF-8 lead bytes
        EXPECT_LE(columns, 79u) << line;
      }
    }
  }
}

// The first argument settles it: "file.txt" before "--help" gives an error, not the help. An empty
// argument still counts and is reported with nothing between the quotes.
TEST(CommandLineTest, OtherArgumentsOfKolventaAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    bool russian;
    std::string err;
  } cases[] = {
      {{"-h"},
       false,
       "kolventa: unknown argument '-h'\nUsage: kolventa [--help | --version]\n"
       "Try 'kolventa --help' for more information.\n"},
      {{"file.txt", "--help"},
       true,
       "kolventa: неизвестный параметр «file.txt»\nИспользование: kolventa [--help | --version]\n"
       "Подробнее: kolventa --help\n"},
      {{""},
       false,
       "kolventa: unknown argument ''\nUsage: kolventa [--help | --version]\n"
       "Try 'kolventa --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    Answer a = Answered(Program::kKolventa, c.args, c.russian);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, c.err);
  }
}

TEST(CommandLineTest, WithoutTheTwoOptionsTheProgramGoesOn) {
  const struct {
    Program program;
    std::vector<std::string> args;
  } cases[] = {
      {Program::kKolventa, {}},
      {Program::kReplay, {}},
      {Program::kReplay, {"--decimal-comma", "--printer-errors", "25,0", "script.keys"}},
      {Program::kReplay, {"--bogus"}},  // the replay's own parser reports it
  };
  for (const auto& c : cases) {
    Answer a = Answered(c.program, c.args, false);
    // An empty status differs from 0, which would mean that help or version had been printed.
    EXPECT_EQ(a.status, std::nullopt);
    EXPECT_EQ(a.out + a.err, "");
  }
}

}  // namespace
}  // namespace kv
