/*
 * Decides whether the arguments of either program are answered at once or let the run go on, and
 * holds the usage and help texts in Russian and English. The argc/argv AnswerCommandLine takes the
 * language from the environment, has the stream version write into string buffers, then converts
 * both buffers with ForTheEnvironment and writes them to stdout and stderr. The stream version and
 * the two-argument UsageText give unconverted text, so the conversion is applied once, at the end.
 * An empty result means there was nothing to answer.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "base/charset.h"
#include "shell/version.h"

namespace kv {

namespace {

constexpr std::string_view kKolventaUsageRu = "Использование: kolventa [--help | --version]\n";
constexpr std::string_view kKolventaUsageEn = "Usage: kolventa [--help | --version]\n";

// The raw string opens with a line break, which leaves an empty line between the usage line
// printed first and this text. Backslashes stand as typed, as in Ctrl+\, and a closing parenthesis
// directly followed by a double quote would end the literal.
constexpr std::string_view kKolventaHelpRu = R"(
Колвента — калькуляторы и справочники радиолюбителя: полноэкранная программа
для терминала 80x25, управление клавиатурой и мышью.

Параметры:
  --help     показать эту справку и выйти
  --version  показать версию и выйти

Клавиши:
  F10, Alt+буква         меню (Alt и выделенная буква меню)
  Ctrl+F4 … Ctrl+F10     окно: закрыть, восстановить, следующее, переместить,
                         изменить размер, свернуть, развернуть
  Enter, Tab, Shift+Tab  следующее поле (Shift+Tab — предыдущее)
  F1                     помощь окна
  Esc                    закрыть окно (где оно это позволяет; иначе кнопка
                         «Выход» или Ctrl+F4); в главном окне — выход
  Ctrl+Insert            копировать поле в буфер обмена терминала (OSC 52)
  Ctrl+C, Ctrl+\         выход (код 130, 131); Ctrl+Z — приостановить
  Текст, вставленный в терминале (bracketed paste), вводится в поле.

Переменные окружения:
  KOLVENTA_PRINTER   куда печатать: не задана или пуста — принтер системы через
                     CUPS; имя очереди CUPS; каталог — каждое задание в новый
                     файл report-0001.txt или picture-0001.png; путь в /dev —
                     байты прямо в порт принтера
  KOLVENTA_GRAPHICS  как показывать рисунки: sixel, kitty, iterm или cells
  TERM               тип терминала
  LANG, LC_ALL, LC_MESSAGES
                     язык этой справки и сообщений: русский, иначе английский
  LC_CTYPE           набор знаков терминала (UTF-8, KOI8-R, CP866, CP1251, ...)
  LC_NUMERIC         десятичный разделитель системы (кнопка калькулятора)

Файлы в текущем каталоге:
  transfor.txt       копия окна трансформатора («В файл»), дописывается в конец
  picture-NNNN.png   показанный рисунок, сохранённый клавишей F2

Руководство: man kolventa
)";

constexpr std::string_view kKolventaHelpEn = R"(
Kolventa: calculators and reference tables for radio amateurs, a full-screen
program for an 80x25 terminal, in Russian, with the keyboard and the mouse.

Options:
  --help     show this help and exit
  --version  show the version and exit

Keys:
  F10, Alt+letter        menus (Alt and the highlighted letter of a menu)
  Ctrl+F4 ... Ctrl+F10   window: close, restore, next, move, size, minimize,
                         maximize
  Enter, Tab, Shift+Tab  next field (Shift+Tab: the one before)
  F1                     the window's help
  Esc                    close the window (where it lets Esc; else its Выход
                         button or Ctrl+F4); on the main window: quit
  Ctrl+Insert            copy the field to the terminal's clipboard (OSC 52)
  Ctrl+C, Ctrl+\         quit (status 130, 131); Ctrl+Z: suspend
  Text pasted in the terminal (bracketed paste) is typed into the field.

Environment:
  KOLVENTA_PRINTER   where printing goes: unset or empty, the system's printer
                     through CUPS; a CUPS queue name; a directory, each job a
                     new file report-0001.txt or picture-0001.png; a path under
                     /dev, raw bytes to a port printer
  KOLVENTA_GRAPHICS  how pictures show: sixel, kitty, iterm or cells
  TERM               the terminal type
  LANG, LC_ALL, LC_MESSAGES
                     the language of this help and of the messages: Russian,
                     else English
  LC_CTYPE           the terminal's character set (UTF-8, KOI8-R, CP866, ...)
  LC_NUMERIC         the system's decimal separator (the calculator's key)

Files in the current directory:
  transfor.txt       a copy of the transformer window ("В файл"), appended
  picture-NNNN.png   the picture shown, saved by F2

The manual: man kolventa
)";

// The second line is indented by 15 spaces, the width of the first word with its colon and space,
// so the two program names line up; the English text does the same with 7.
constexpr std::string_view kReplayUsageRu =
    "Использование: kolventa-replay [--decimal-comma] [--printer-errors КОДЫ] [ФАЙЛ]\n"
    "               kolventa-replay --help | --version\n";
constexpr std::string_view kReplayUsageEn =
    "Usage: kolventa-replay [--decimal-comma] [--printer-errors CODES] [FILE]\n"
    "       kolventa-replay --help | --version\n";

constexpr std::string_view kReplayHelpRu = R"(
Запускает kolventa без терминала и проигрывает сценарий клавиш из ФАЙЛА (или
со стандартного ввода, также для «-»); печатает то, что просит сценарий, а
последней строкой всегда — конечное состояние, одна строка JSON.

Параметры:
  --decimal-comma         как в системе с десятичной запятой
  --printer-errors КОДЫ   ответы принтера на посланные строки по очереди,
                          через запятую (0 — строка напечатана; 24, 25, 27,
                          68 — ошибка)
  --help                  показать эту справку и выйти
  --version               показать версию и выйти

Сценарий:
  "текст"       набирает символы (внутри \" и \\)
  <Имя>         нажимает клавишу: Enter Esc Tab BS Del Ins Home End Left Right
                Up Down PgUp PgDn Space F1…F12 или один символ (<A-Р>);
                приставки S- (Shift), C- (Ctrl), A- (Alt)
  <Click R C>   щелчок в строке R, столбце C экрана (от 0)
  <WheelUp R C>, <WheelDown R C>
                поворот колёсика мыши на один шаг в этом месте
  <Picture ФАЙЛ>
                записывает последний показанный рисунок в ФАЙЛ (PNG, новый)
  <Screen>      печатает экран
  <State>       печатает состояние
  # …           комментарий до конца строки

Переменные окружения:
  KOLVENTA_PRINTER  задана — каждое задание печати идёт ещё и на этот принтер,
                    как в kolventa (пуста — принтер системы через CUPS)

Код возврата: 0 — готово; 2 — неверный параметр, нечитаемый ФАЙЛ, неизвестная
лексема сценария или неудавшийся <Picture>.

Руководство: man kolventa-replay
)";

constexpr std::string_view kReplayHelpEn = R"(
Runs kolventa without a terminal and replays a key script from FILE (or
standard input, also for "-"), printing what the script asks for; the last
line is always the final state, one line of JSON.

Options:
  --decimal-comma         run as on a system that writes a decimal comma
  --printer-errors CODES  the printer's answers to the lines sent, in turn,
                          comma-separated (0 prints the line; 24, 25, 27, 68
                          fail it)
  --help                  show this help and exit
  --version               show the version and exit

Script:
  "text"        types the characters (\" and \\ inside)
  <Name>        presses a key: Enter Esc Tab BS Del Ins Home End Left Right
                Up Down PgUp PgDn Space F1...F12, or one character (<A-Р>);
                prefixes S- (Shift), C- (Ctrl), A- (Alt)
  <Click R C>   clicks at screen row R, column C (from 0)
  <WheelUp R C>, <WheelDown R C>
                turns the mouse wheel a notch there
  <C-Ins>       copies the focused field's text as kolventa does
  <F2>          on a picture: saves it as kolventa does (picture-NNNN.png here)
                and the picture stays
  <Picture FILE>
                writes the picture shown last to FILE (PNG, must not exist)
  <Screen>      prints the screen
  <State>       prints the state
  # ...         a comment to the end of the line

Environment:
  KOLVENTA_PRINTER  set: each print job also goes to that printer, as kolventa
                    sends it (empty: the system's printer through CUPS)

Exit status: 0 done; 2 a bad argument, an unreadable FILE, an unknown token or
a <Picture> that failed.

The manual: man kolventa-replay
)";

// Any value but kKolventa gives the replay tool's name, so a third program would need its own case
// here.
const char* Name(Program program) {
  return program == Program::kKolventa ? "kolventa" : "kolventa-replay";
}

}  // namespace

// getenv gives null for an unset variable; the overload below passes over null and empty values
// alike.
bool RussianMessages() {
  return RussianMessages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// The order of the list is the precedence, and the first value that is set decides alone: with
// LC_ALL "C" and LANG "ru_RU.UTF-8" the answer is false, as LANG is never looked at.
bool RussianMessages(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (!value || !*value) continue;
    std::string_view locale = value;
    // Cuts the locale name at its territory, character set or modifier: "ru_RU.UTF-8" gives "ru".
    // Without any of these marks find_first_of returns npos and the whole name is compared, so
    // "ru" matches and "russian" does not.
    return locale.substr(0, locale.find_first_of("_.@")) == "ru";
  }
  // With none of the three set the messages are in English.
  return false;
}

std::string UsageText(Program program, bool russian) {
  std::string text(program == Program::kKolventa ? (russian ? kKolventaUsageRu : kKolventaUsageEn)
                                                 : (russian ? kReplayUsageRu : kReplayUsageEn));
  // Name returns a plain character pointer, so one side of each sum has to be a std::string for
  // the + to join texts.
  return text + (russian ? std::string("Подробнее: ") + Name(program) + " --help\n"
                         : std::string("Try '") + Name(program) + " --help' for more information.\n");
}

// Converts the finished text, so it is for callers that print it directly; text that is converted
// later must come from the two-argument overload.
std::string UsageText(Program program) {
  return ForTheEnvironment(UsageText(program, RussianMessages()));
}

// Reads the arguments from the left and stops at the first it can answer, so "--version --help"
// prints the version. For kolventa an unknown argument stops it too: "--foo --help" ends with
// status 2 and no help. For the replay tool other arguments are passed over, so a --help after
// them is still found.
std::optional<int> AnswerCommandLine(Program program, const std::vector<std::string>& args, bool russian,
                                     std::ostream& out, std::ostream& err) {
  // In order, as getopt does: the first of --help and --version answers.
  for (const std::string& arg : args) {
    if (arg == "--help") {
      const bool kolventa = program == Program::kKolventa;
      out << (kolventa ? (russian ? kKolventaUsageRu : kKolventaUsageEn)
                       : (russian ? kReplayUsageRu : kReplayUsageEn))
          << (kolventa ? (russian ? kKolventaHelpRu : kKolventaHelpEn)
                       : (russian ? kReplayHelpRu : kReplayHelpEn));
      // The stream turns false when a write or the flush has failed, which makes the status 1.
      // With the string buffers of the overload below, a failure of the real output shows only
      // when they are written to stdout.
      return out.flush() ? 0 : 1;
    }
    if (arg == "--version") {
      out << Name(program) << " " << kVersion << "\n";
      return out.flush() ? 0 : 1;
    }
    if (program == Program::kKolventa) {
      // Uses the unconverted usage text because the caller converts all of the error output
      // together; the one-argument UsageText would convert this part twice.
      err << Name(program) << ": " << (russian ? "неизвестный параметр «" : "unknown argument '") << arg
          << (russian ? "»\n" : "'\n") << UsageText(program, russian);
      return 2;
    }
  }
  // Reached with no arguments or, for the replay tool, when neither option is among them; nothing
  // has been written to either stream then.
  return std::nullopt;
}

std::optional<int> AnswerCommandLine(Program program, int argc, char** argv) {
  // No streams for a plain start: the C++ streams' set-up would cost the program's start-up.
  if (argc <= 1) return std::nullopt;
  // Leaves out argv[0], the program's name. The check above guarantees at least one argument after
  // it, so the range is valid.
  std::vector<std::string> args(argv + 1, argv + argc);
  // The answer is collected in memory first, as the character set conversion works on whole
  // strings and the output goes through C stdio.
  std::ostringstream out, err;
  const bool russian = RussianMessages();
  std::optional<int> status = AnswerCommandLine(program, args, russian, out, err);
  const std::string o = ForTheEnvironment(out.str()), e = ForTheEnvironment(err.str());
  // fwrite may only fill stdio's buffer, so the flush is needed to learn here that the output
  // cannot be written. An empty answer skips the test and leaves stdout untouched.
  if (!o.empty() && (std::fwrite(o.data(), 1, o.size(), stdout) != o.size() || std::fflush(stdout) != 0)) {
    // Told, as a full disk or a closed pipe deserves.
    const std::string why = std::strerror(errno);
    // The reason was taken from errno before this text is built and converted, as library calls
    // made on the way may change errno.
    const std::string told = ForTheEnvironment(
        std::string(Name(program)) + ": " +
        (russian ? "ответ не записан" : "the answer could not be written") + ": " + why + "\n");
    std::fwrite(told.data(), 1, told.size(), stderr);
    // Replaces the status 0 of an answer that was composed but did not reach its reader, so a
    // calling script can tell.
    return 1;
  }
  if (!e.empty()) std::fwrite(e.data(), 1, e.size(), stderr);
  // Passes an empty result on unchanged, which tells the caller to go on with the program; both
  // buffers were empty in that case.
  return status;
}

}  // namespace kv
