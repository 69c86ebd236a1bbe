// kolventa: the toolbox of radio calculators in the terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/windows.h"
#include "base/charset.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "terminal/input.h"
#include "terminal/terminal.h"

int main(int argc, char** argv) {
  // A command line that is answered in full ends here, before the terminal is touched.
  if (auto status = kv::AnswerCommandLine(kv::Program::kKolventa, argc, argv)) return *status;
  const bool russian = kv::RussianMessages();
  // A message on the command line, in the locale's language and character set.
  auto say = [](const std::string& text) {
    std::fprintf(stderr, "kolventa: %s\n", kv::ForTheEnvironment(text).c_str());
  };
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    say(russian ? "программа работает только в терминале (стандартный ввод и вывод должны быть терминалом)."
                : "the program runs only in a terminal (standard input and output must be a terminal).");
    return 1;
  }
  bool decimal_comma = kv::SetUpLocale();
  // Declared outside the try block so that the handlers can still restore it; the objects built on
  // it inside are destroyed before a handler runs.
  kv::Terminal terminal;
  std::string why;
  if (!terminal.Open(why)) {
    say(why);
    return 1;
  }
  try {
    kv::TerminalServices services(terminal, decimal_comma);
    kv::TerminalInput input(terminal);
    kv::Application app(services, kv::ProgramWindows());
    app.Run(input);
  } catch (const std::exception& e) {
    // Restored before the message is written, or the text would land on the program's own screen.
    terminal.Restore();
    say(e.what());
    return 1;
  } catch (...) {
    terminal.Restore();
    say(russian ? "непредвиденная ошибка." : "unexpected error.");
    return 1;
  }
  terminal.Restore();
  // The status is the terminal's, so that an end requested by key, such as Ctrl+C with 130, can
  // reach the shell.
  return terminal.end_status();
}
