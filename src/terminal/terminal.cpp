#include "terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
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
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "printer/printers.h"
#include "terminal/curses_api.h"
#include "terminal/description.h"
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
// Work the handlers leave for the input loop; a byte in the pipe wakes it.
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_continued = 0;
int g_wake[2] = {-1, -1};

// The mouse: presses and releases, motion while a button is held, in the SGR encoding where the
// terminal knows it (the others ignore that request and keep to X10).
constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1002l\033[?1003l\033[?1000l";
constexpr const char* kPasteOn = "\033[?2004h";
constexpr const char* kPasteOff = "\033[?2004l";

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
void WriteDirectly(const std::string& s) {
  WriteAll(s.data(), s.size());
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

void Wake() {
  const int saved = errno;
  if (g_wake[1] >= 0) {
    const char c = 1;
    ssize_t n = write(g_wake[1], &c, 1);
    (void)n;
  }
  errno = saved;
}

extern "C" void OnResize(int) {
  g_resized = 1;
  Wake();
}

extern "C" void OnStop(int) {
  g_stop = 1;
  Wake();
}

extern "C" void OnContinue(int) {
  g_continued = 1;
  g_resized = 1;  // the size may have changed meanwhile
  Wake();
}

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  // Signals that end the program: the terminal is put back first. One ignored by whoever started
  // the program (nohup) stays ignored.
  std::vector<int> ending = {SIGINT,  SIGTERM, SIGHUP,    SIGUSR1, SIGUSR2,
                             SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGPWR
  ending.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  ending.push_back(SIGSTKFLT);
#endif
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) ending.push_back(sig);
  sa.sa_handler = OnEndSignal;
  for (int sig : ending) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
  // Those that dump core keep doing so once the terminal is back.
  sa.sa_handler = OnFatalSignal;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGQUIT, SIGXCPU, SIGXFSZ})
    sigaction(sig, &sa, nullptr);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnResize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = OnContinue;
  sigaction(SIGCONT, &sa, nullptr);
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

std::string ToLastRow() {
  const char* cup = tigetstr("cup");
  if (!Valid(cup)) return "";
  const char* to_last_row = tiparm(cup, std::max(LINES - 1, 0), 0);
  return to_last_row ? WithoutPadding(to_last_row) : "";
}

// The terminal colour of each PC colour 0-7 (the bright ones are 8 more).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// With eight colours, the nearest of them to each PC colour as a background (dark grey is nearer to
// light grey than to black; the other bright ones keep their hue).
constexpr int kNearestOfEight[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 1, 2, 3, 4, 5, 6, 7};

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

// A virtual console of the Linux kernel (/dev/tty1, /dev/vc/1).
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

bool Foreground() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Whether the terminal description `term` can show the program: known, with cursor addressing, not
// a hardcopy or generic (dumb) terminal. `description` is the one to open it with: xterm's own entry
// offers 8 colours, yet xterm and the terminals that set TERM=xterm take the 16-colour codes, which
// xterm-256color writes for colours 8-15 and which is xterm's entry otherwise.
bool Usable(const std::string& term, std::string& description, std::string& why) {
  const std::string refused = "Терминал \"" + term + "\" не поддерживается";
  switch (CheckDescription(term)) {
    case Description::kUnknown:
      why = refused + ".";
      return false;
    case Description::kNoFullScreen:
      why = refused + ": он не умеет ставить курсор в любое место экрана.";
      return false;
    case Description::kUsable:
      break;
  }
  description = term;
  if (term == "xterm" && CheckDescription("xterm-256color") == Description::kUsable)
    description = "xterm-256color";
  return true;
}

std::string Base64(const std::string& in) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kDigits[v & 63] : '=';
  }
  return out;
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
  std::string description;
  if (!Usable(TermName(), description, why)) return false;
  if (tcgetattr(STDIN_FILENO, &g_tty) == 0) g_have_tty = 1;
  if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  // Installed before ncurses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  g_screen = newterm(description.c_str(), stdout, stdin);
  if (!g_screen) {
    why = "Терминал \"" + TermName() + "\" не поддерживается.";
    return false;
  }
  set_term(g_screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The input is read and decoded here, not by ncurses: it must not hold back drawing for it.
  typeahead(-1);
  // Every byte as typed: no flow control (Ctrl+S, Ctrl+Q), no signals from keys (Ctrl+C, Ctrl+\,
  // Ctrl+Z are the program's), nothing stripped or translated.
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL | BRKINT | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    def_prog_mode();
  }
  // Until it has been suspended and resumed once, ncurses writes its buffer out at every cursor
  // movement: fifty writes for one frame instead of one. Suspended and resumed here, before anything
  // is drawn and before colours are started (a resume with colours resets the terminal's palette);
  // the keys keep their modes meanwhile.
  endwin();
  reset_prog_mode();
  wrefresh(stdscr);
  keypad(stdscr, TRUE);
  SetUpColours();
  alternate_screen_ = !Capability("smcup").empty();
  xterm_mouse_ = XtermLike();
  open_ = true;
  full_redraw_ = true;
  PrepareEmergencyReset();
  g_active = 1;
  ModesOn();
  return true;
}

void Terminal::ModesOn() {
  std::string s = kPasteOn;
  if (xterm_mouse_) s += kMouseOn;
  WriteDirectly(s);
}

void Terminal::ModesOff() {
  std::string s = kPasteOff;
  if (xterm_mouse_) s += kMouseOff;
  WriteDirectly(s);
}

void Terminal::Restore() {
  if (!open_) return;
  std::fflush(stdout);
  ModesOff();
  curs_set(1);
  cursor_state_ = -1;
  endwin();
  std::fflush(stdout);
  if (!alternate_screen_) {
    // No screen of the program's own to leave: the shell would print over the picture.
    WriteDirectly(Capability("clear") + ToLastRow());
  }
  g_active = 0;
  open_ = false;
}

void Terminal::Resume() {
  if (open_ || !g_screen) return;
  reset_prog_mode();
  keypad(stdscr, TRUE);
  open_ = true;
  full_redraw_ = true;
  notice_shown_ = false;
  // ncurses takes its screen again (alternate screen, keypad mode) with this refresh.
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  ModesOn();
  PrepareEmergencyReset();
  g_active = 1;
}

void Terminal::Suspend() {
  if (!open_) return;
  Restore();
  struct sigaction standard, ours;
  std::memset(&standard, 0, sizeof standard);
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t stop, before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &before);
  raise(SIGTSTP);  // the shell has the terminal until `fg`
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Continued in the background (`bg`): the terminal is not ours to change until `fg`.
  for (int tries = 0; tries < 100 && !Foreground(); ++tries) raise(SIGTTOU);
  g_continued = 0;
  g_stop = 0;
  Resume();
  UpdateSize();
}

bool Terminal::Service() {
  bool redraw = false;
  if (g_stop) {
    g_stop = 0;
    Suspend();
    redraw = true;
  }
  if (g_continued) {
    // Stopped by a signal that cannot be caught, and continued: the shell may have changed the modes.
    g_continued = 0;
    if (open_ && Foreground()) {
      reset_prog_mode();
      WriteDirectly(Capability("smcup") + Capability("smkx"));
      ModesOn();
      cursor_state_ = -1;
      full_redraw_ = true;
      redraw = true;
    }
  }
  if (g_resized) {
    g_resized = 0;
    UpdateSize();
    redraw = true;
  }
  return redraw;
}

void Terminal::UpdateSize() {
  struct winsize ws;
  if (open_ && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS)) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  Resized();
}

int Terminal::wake_fd() const {
  return g_wake[0];
}

void Terminal::DrainWake() {
  char buffer[64];
  while (g_wake[0] >= 0 && read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

void Terminal::CopyToClipboard(const std::string& utf8) {
  if (!open_) return;
  std::fflush(stdout);
  WriteDirectly("\033]52;c;" + Base64(utf8) + "\033\\");
}

std::map<std::string, KeyInput> Terminal::KeyStrings() const {
  std::map<std::string, KeyInput> keys;
  auto add = [&keys](const std::string& name, std::optional<KeyInput> k) {
    std::string s = Capability(name.c_str());
    // Single bytes (Backspace, ^H for a cursor key) are read as the characters they are.
    if (k && s.size() > 1 && s[0] == '\033') keys.emplace(s, *k);
  };
  const std::pair<const char*, const char*> plain[] = {
      {"kcuu1", "Up"},   {"kcud1", "Down"}, {"kcub1", "Left"}, {"kcuf1", "Right"}, {"khome", "Home"},
      {"kend", "End"},   {"kich1", "Ins"},  {"kdch1", "Del"},  {"kpp", "PgUp"},    {"knp", "PgDn"},
      {"kent", "Enter"}, {"ka1", "Home"},   {"ka3", "PgUp"},   {"kc1", "End"},     {"kc3", "PgDn"},
      {"kfnd", "Home"},  {"kslt", "End"},
  };
  for (const auto& [cap, name] : plain) add(cap, NamedKey(name));
  const std::pair<const char*, const char*> shifted[] = {
      {"kcbt", "Tab"},   {"kri", "Up"},    {"kind", "Down"}, {"kLFT", "Left"},
      {"kRIT", "Right"}, {"kHOM", "Home"}, {"kEND", "End"},  {"kIC", "Ins"},
      {"kDC", "Del"},    {"kPRV", "PgUp"}, {"kNXT", "PgDn"},
  };
  for (const auto& [cap, name] : shifted) add(cap, NamedKey(name, kShiftMask));
  // ncurses' names of the modified keys: kUP3 is Alt+Up, ... (2 Shift, 3 Alt, 5 Ctrl and the sums).
  const std::pair<const char*, const char*> modified[] = {
      {"kUP", "Up"},   {"kDN", "Down"}, {"kLFT", "Left"}, {"kRIT", "Right"}, {"kHOM", "Home"},
      {"kEND", "End"}, {"kIC", "Ins"},  {"kDC", "Del"},   {"kPRV", "PgUp"},  {"kNXT", "PgDn"},
  };
  static const int kMasks[] = {kShiftMask,
                               kAltMask,
                               kAltMask | kShiftMask,
                               kCtrlMask,
                               kCtrlMask | kShiftMask,
                               kCtrlMask | kAltMask,
                               kCtrlMask | kAltMask | kShiftMask};
  for (const auto& [cap, name] : modified) {
    for (int m = 2; m <= 8; ++m) add(cap + std::to_string(m), NamedKey(name, kMasks[m - 2]));
  }
  // F1-F12, then the same with Shift, Ctrl, Ctrl+Shift, Alt and Alt+Shift (the xterm numbering).
  static const int kGroups[] = {0,        kShiftMask,           kCtrlMask, kCtrlMask | kShiftMask,
                                kAltMask, kAltMask | kShiftMask};
  for (int n = 1; n <= 63; ++n) {
    add("kf" + std::to_string(n), NamedKey("F" + std::to_string((n - 1) % 12 + 1), kGroups[(n - 1) / 12]));
  }
  return keys;
}

void Terminal::PrepareEmergencyReset() {
  std::string s = kPasteOff;
  if (xterm_mouse_) s += kMouseOff;
  s += Capability("sgr0");
  s += Capability("cnorm");
  s += Capability("rmkx");
  if (alternate_screen_) {
    s += ToLastRow() + "\r\n";
    s += Capability("rmcup");
  } else {
    s += Capability("clear") + ToLastRow();
  }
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
  spare_pair_ = COLOR_PAIRS > colour_count_ * colour_count_;
  // Pairs are made as the screen first uses them: a frame uses a few dozen of the 256.
  pair_made_.reset();
}

short Terminal::Pair(int fore, int back) {
  const short pair = PairNumber(fore, back, colour_count_, spare_pair_);
  if (pair != 0 && !pair_made_.test(static_cast<size_t>(pair))) {
    short fc = static_cast<short>(kCursesColour[fore % 8] + (fore >= 8 ? 8 : 0));
    short bc = static_cast<short>(kCursesColour[back % 8] + (back >= 8 ? 8 : 0));
    init_pair(pair, fc, bc);
    pair_made_.set(static_cast<size_t>(pair));
  }
  return pair;
}

Terminal::Style Terminal::StyleFor(int fore, int back) {
  fore &= 15;
  back &= 15;
  if (colour_count_ == 16) return {A_NORMAL, Pair(fore, back)};
  if (colour_count_ == 8) {
    // Bright text by the bold attribute; a bright background by the nearest of the eight, or by its
    // dark counterpart where the nearest would hide the text.
    unsigned attr = fore >= 8 ? A_BOLD : A_NORMAL;
    int b = kNearestOfEight[back];
    if (fore < 8 && b == fore) b = back & 7;
    return {attr, Pair(fore & 7, b)};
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
  cchar_t run[kScreenCols];
  for (int r = 0; r < rows; ++r) {
    int c = 0;
    while (c < kScreenCols) {
      auto changed = [&](int col) { return full_redraw_ || !(screen.At(r, col) == shown_.At(r, col)); };
      if (!changed(c)) {
        ++c;
        continue;
      }
      // A run of changed cells goes to ncurses in one call (every cell is one column wide).
      const int start = c;
      int n = 0;
      for (; c < kScreenCols && changed(c); ++c) {
        const Cell& cell = screen.At(r, c);
        Style st = StyleFor(cell.fore, cell.back);
        wchar_t text[2] = {Printable(cell.ch), L'\0'};
        setcchar(&run[n++], text, st.attr, st.pair, nullptr);
      }
      mvwadd_wchnstr(stdscr, r, start, run, n);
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
