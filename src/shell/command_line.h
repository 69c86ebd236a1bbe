// The command line of both programs: --help and --version answer before anything touches the terminal.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kv {

enum class Program { kKolventa, kReplay };

// True when the locale's language for messages is Russian: the first non-empty of LC_ALL, LC_MESSAGES
// and LANG (as the C library chooses) names a Russian locale ("ru", "ru_RU.UTF-8", ...).
bool RussianMessages(const char* lc_all, const char* lc_messages, const char* lang);
// The same for the environment.
bool RussianMessages();

// Answers --help and --version on `out` with status 0. For kolventa any other argument is an error: the
// usage on `err`, status 2. The replay tool's own options are left to it (nullopt, as for no arguments):
// the program goes on.
std::optional<int> AnswerCommandLine(Program program, const std::vector<std::string>& args, bool russian,
                                     std::ostream& out, std::ostream& err);

// The same for main's arguments, in the language and the character set of the environment's locale.
std::optional<int> AnswerCommandLine(Program program, int argc, char** argv);

// The usage lines and where the help is, for an argument error.
std::string UsageText(Program program, bool russian);
// The same in the language and the character set of the environment's locale.
std::string UsageText(Program program);

}  // namespace kv
