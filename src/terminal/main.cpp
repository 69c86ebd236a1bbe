// kolventa: the toolbox of radio calculators in the terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/windows.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "terminal/input.h"
#include "terminal/terminal.h"

int main(int argc, char** argv) {
  if (auto status = kv::AnswerCommandLine(kv::Program::kKolventa, argc, argv)) return *status;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "kolventa: программа работает только в терминале "
                 "(стандартный ввод и вывод должны быть терминалом).\n");
    return 1;
  }
  bool decimal_comma = kv::SetUpLocale();
  kv::Terminal terminal;
  std::string why;
  if (!terminal.Open(why)) {
    std::fprintf(stderr, "kolventa: %s\n", why.c_str());
    return 1;
  }
  try {
    kv::TerminalServices services(terminal, decimal_comma);
    kv::TerminalInput input(terminal);
    kv::Application app(services, kv::ProgramWindows());
    app.Run(input);
  } catch (const std::exception& e) {
    terminal.Restore();
    std::fprintf(stderr, "kolventa: %s\n", e.what());
    return 1;
  } catch (...) {
    terminal.Restore();
    std::fprintf(stderr, "kolventa: непредвиденная ошибка.\n");
    return 1;
  }
  terminal.Restore();
  return terminal.end_status();
}
