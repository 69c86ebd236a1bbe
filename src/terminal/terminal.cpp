#include "terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <thread>
#include <vector>

#include "base/utf8.h"
#include "printer/printers.h"
#include "terminal/curses_api.h"
#include "toolkit/keys.h"

namespace kv {

bool SetUpLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::strcmp(codeset, "UTF-8") != 0) {
    // The screen is drawn in UTF-8 whatever the user's character set.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
  }
  bool comma = false;
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    comma = point && std::strcmp(point, ",") == 0;
  }
  // Every number the program writes or reads has a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  return comma;
}

namespace {

// What the signal handlers need to put the terminal back, prepared beforehand.
volatile sig_atomic_t g_active = 0;
char g_reset[1024];
volatile sig_atomic_t g_reset_length = 0;
struct termios g_tty;
volatile sig_atomic_t g_have_tty = 0;
SCREEN* g_screen = nullptr;

constexpr const char* kMotionOn = "\033[?1002h";
constexpr const char* kMouseOff = "\033[?1002l\033[?1003l\033[?1006l\033[?1000l";

void WriteAll(const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// Bypasses stdio and ncurses' buffer, whose output has been flushed before.
void WriteDirectly(const char* s) {
  WriteAll(s, std::strlen(s));
}

void EmergencyRestore() {
  if (g_active) WriteAll(g_reset, static_cast<size_t>(g_reset_length));
  if (g_have_tty) tcsetattr(STDIN_FILENO, TCSANOW, &g_tty);
}

extern "C" void OnEndSignal(int sig) {
  EmergencyRestore();
  _exit(128 + sig);
}

extern "C" void OnFatalSignal(int sig) {
  EmergencyRestore();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once the handler returns
}

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndSignal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnFatalSignal;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) sigaction(sig, &sa, nullptr);
}

// Terminfo strings without their padding ("$<5>").
std::string WithoutPadding(const char* s) {
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool Valid(const char* cap) {
  return cap && cap != reinterpret_cast<const char*>(-1);
}

std::string Capability(const char* name) {
  const char* v = tigetstr(name);
  return Valid(v) ? WithoutPadding(v) : std::string();
}

// The terminal colour of each PC colour 0-7 (the bright ones are 8 more).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers: one per (fore, back) with `n` colours, from 1 (pair 0 means the terminal's own default
// colours, which need not be light grey on black). With only n*n pairs, light grey on black takes pair 0
// and black on black its number.
short PairNumber(int fore, int back, int n, bool spare_pair) {
  int p = fore * n + back;
  if (spare_pair) return static_cast<short>(p + 1);
  int grey_on_black = 7 * n;
  if (p == grey_on_black) return 0;
  if (p == 0) return static_cast<short>(grey_on_black);
  return static_cast<short>(p);
}

wchar_t Printable(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return L' ';
  if (ch > 0x10FFFF) return L'?';
  wchar_t w = static_cast<wchar_t>(ch);
  return wcwidth(w) == 1 ? w : L'?';
}

std::string TermName() {
  const char* t = std::getenv("TERM");
  return t ? t : "";
}

// A virtual console of the Linux kernel (/dev/tty1, /dev/vc/1), where the mouse is served by gpm.
bool OnVirtualConsole() {
  const char* name = ttyname(STDIN_FILENO);
  if (!name) return false;
  std::string tty = name;
  if (tty.rfind("/dev/vc/", 0) == 0) return true;
  return tty.size() > 8 && tty.rfind("/dev/tty", 0) == 0 && tty[8] >= '0' && tty[8] <= '9';
}

bool XtermLike() {
  std::string term = TermName();
  if (term.rfind("linux", 0) == 0) return !OnVirtualConsole();  // a terminal emulator in its place
  return term.find("xterm") != std::string::npos || term.rfind("tmux", 0) == 0 ||
         term.rfind("screen", 0) == 0 || term.rfind("rxvt", 0) == 0;
}

void StartMouse() {
  // ncurses tries gpm for the "linux" terminal type; away from a virtual console gpm cannot work (and
  // leaks on failing), so ncurses is told to read the xterm mouse reports instead.
  bool skip_gpm = !OnVirtualConsole() && !std::getenv("NCURSES_GPM_TERMS");
  if (skip_gpm) setenv("NCURSES_GPM_TERMS", "", 1);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  if (skip_gpm) unsetenv("NCURSES_GPM_TERMS");
  mouseinterval(0);
}

}  // namespace

Terminal::~Terminal() {
  Restore();
  if (g_screen) {
    delscreen(g_screen);
    g_screen = nullptr;
  }
}

bool Terminal::Open(std::string& why) {
  if (open_) return true;
  if (tcgetattr(STDIN_FILENO, &g_tty) == 0) g_have_tty = 1;
  // Installed before ncurses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  set_escdelay(25);
  g_screen = newterm(nullptr, stdout, stdin);
  if (!g_screen) {
    why = "Терминал \"" + TermName() + "\" не поддерживается.";
    return false;
  }
  set_term(g_screen);
  cbreak();
  noecho();
  nonl();  // Enter arrives as 13
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  SetUpColours();
  xterm_mouse_ = XtermLike();
  StartMouse();
  open_ = true;
  full_redraw_ = true;
  PrepareEmergencyReset();
  g_active = 1;
  MouseOn();
  return true;
}

void Terminal::MouseOn() {
  // Reports of the mouse moving with a button held, where the terminal offers them. Sent after the
  // next refresh, once ncurses has switched its own mouse reporting on.
  motion_pending_ = xterm_mouse_;
}

void Terminal::Restore() {
  if (!open_) return;
  if (xterm_mouse_) WriteDirectly(kMouseOff);
  motion_pending_ = false;
  mousemask(0, nullptr);
  curs_set(1);
  cursor_state_ = -1;
  endwin();
  std::fflush(stdout);
  g_active = 0;
  open_ = false;
}

void Terminal::Resume() {
  if (open_ || !g_screen) return;
  reset_prog_mode();
  keypad(stdscr, TRUE);
  StartMouse();
  open_ = true;
  full_redraw_ = true;
  notice_shown_ = false;
  g_active = 1;
  MouseOn();
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

void Terminal::PrepareEmergencyReset() {
  std::string s;
  if (xterm_mouse_) s += kMouseOff;
  s += Capability("sgr0");
  s += Capability("cnorm");
  const char* cup = tigetstr("cup");
  if (Valid(cup)) {
    const char* to_last_row = tiparm(cup, std::max(LINES - 1, 0), 0);
    if (to_last_row) s += WithoutPadding(to_last_row);
  }
  s += "\r\n";
  s += Capability("rmkx");
  s += Capability("rmcup");
  s.resize(std::min(s.size(), sizeof g_reset));
  // The handlers must never see a half-written string.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  std::memcpy(g_reset, s.data(), s.size());
  g_reset_length = static_cast<sig_atomic_t>(s.size());
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Terminal::SetUpColours() {
  colour_count_ = 0;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 256) {
    colour_count_ = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_count_ = 8;
  } else {
    return;
  }
  int n = colour_count_;
  spare_pair_ = COLOR_PAIRS > n * n;
  for (int f = 0; f < n; ++f) {
    for (int b = 0; b < n; ++b) {
      short pair = PairNumber(f, b, n, spare_pair_);
      if (pair == 0) continue;
      short fc = static_cast<short>(kCursesColour[f % 8] + (f >= 8 ? 8 : 0));
      short bc = static_cast<short>(kCursesColour[b % 8] + (b >= 8 ? 8 : 0));
      init_pair(pair, fc, bc);
    }
  }
}

Terminal::Style Terminal::StyleFor(int fore, int back) const {
  fore &= 15;
  back &= 15;
  if (colour_count_ == 16) return {A_NORMAL, PairNumber(fore, back, 16, spare_pair_)};
  if (colour_count_ == 8) {
    // Bright text by the bold attribute; bright backgrounds become their dark counterparts.
    unsigned attr = fore >= 8 ? A_BOLD : A_NORMAL;
    return {attr, PairNumber(fore & 7, back & 7, 8, spare_pair_)};
  }
  // No colours: light backgrounds in reverse video.
  bool light = back == 3 || back == 7 || back >= 9;
  return {light ? static_cast<unsigned>(A_REVERSE) : static_cast<unsigned>(A_NORMAL), 0};
}

bool Terminal::Fits() const {
  return LINES >= kScreenRows - 1 && COLS >= kScreenCols;
}

void Terminal::Resized() {
  full_redraw_ = true;
  notice_shown_ = false;
  if (open_) PrepareEmergencyReset();
}

void Terminal::DrawNotice() {
  werase(stdscr);
  clearok(curscr, TRUE);
  std::string text =
      "Нужен терминал не меньше 80x24 (сейчас " + std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
  int length = static_cast<int>(FromUtf8(text).size());
  int row = std::max(LINES / 2, 0);
  int col = std::max((COLS - length) / 2, 0);
  mvwaddstr(stdscr, row, col, text.c_str());
  if (cursor_state_ != 0) {
    curs_set(0);
    cursor_state_ = 0;
  }
  wrefresh(stdscr);
  notice_shown_ = true;
}

void Terminal::Draw(const CellScreen& screen) {
  if (!open_) return;
  if (!Fits()) {
    if (!notice_shown_) DrawNotice();
    full_redraw_ = true;
    return;
  }
  notice_shown_ = false;
  if (full_redraw_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  int rows = std::min(LINES, kScreenRows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = screen.At(r, c);
      if (!full_redraw_ && cell == shown_.At(r, c)) continue;
      Style st = StyleFor(cell.fore, cell.back);
      wchar_t text[2] = {Printable(cell.ch), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, st.attr, st.pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
    }
  }
  shown_ = screen;
  full_redraw_ = false;
  bool cursor = screen.cursor_visible && screen.cursor_row >= 0 && screen.cursor_row < rows &&
                screen.cursor_col >= 0 && screen.cursor_col < kScreenCols;
  if (cursor_state_ != (cursor ? 1 : 0)) {
    curs_set(cursor ? 1 : 0);
    cursor_state_ = cursor ? 1 : 0;
  }
  if (cursor) {
    wmove(stdscr, screen.cursor_row, screen.cursor_col);
  } else {
    wmove(stdscr, rows - 1, kScreenCols - 1);
  }
  wrefresh(stdscr);
  if (motion_pending_) {
    WriteDirectly(kMotionOn);
    motion_pending_ = false;
  }
}

void Terminal::Beep() {
  if (open_) beep();
}

void TerminalServices::Bell() {
  terminal_.Beep();
}

namespace {

std::string ExecFailure(const std::string& program, int error) {
  std::string start = "Программа \"" + program + "\" не может быть запущена: ";
  switch (error) {
    case ENOENT:
      return "Программа \"" + program + "\" не найдена в текущем каталоге.";
    case EACCES:
      return start + "нет права на выполнение.";
    case ENOEXEC:
      return start + "файл не является программой для этой системы.";
    default:
      return start + std::strerror(error) + ".";
  }
}

}  // namespace

TerminalServices::TerminalServices(Terminal& terminal, bool decimal_comma)
    : terminal_(terminal),
      decimal_comma_(decimal_comma),
      printer_(MakePrinter(ChoosePrinter(std::getenv("KOLVENTA_PRINTER")))) {}

bool TerminalServices::HandOver(const std::string& program, std::string& why) {
  if (!IsHandOverName(program)) {
    why = "Недопустимое имя программы \"" + program +
          "\": нужен файл .COM или .EXE в текущем каталоге, без пути.";
    return false;
  }
  std::string path = "./" + program;
  if (access(path.c_str(), X_OK) != 0) {
    why = ExecFailure(program, errno);
    return false;
  }
  terminal_.Restore();
  std::vector<char> name(program.begin(), program.end());
  name.push_back('\0');
  char* argv[] = {name.data(), nullptr};
  execv(path.c_str(), argv);
  int error = errno;
  terminal_.Resume();
  why = ExecFailure(program, error);
  return false;
}

}  // namespace kv
