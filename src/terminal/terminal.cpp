#include "terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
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

#include "base/base64.h"
#include "base/utf8.h"
#include "printer/printers.h"
#include "shell/command_line.h"
#include "terminal/description.h"
#include "terminal/terminfo.h"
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
// The terminal has been put back, yet a signal key (Ctrl+C, Ctrl+\) that comes now makes the line
// discipline drop the output the terminal has not read yet, the restoring bytes among them: an ending
// signal writes them again.
volatile sig_atomic_t g_restored = 0;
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
// xterm's "meta sends escape" and "alt sends escape": Alt+key as ESC and the key, not as the key's
// eighth bit. The user's own setting is saved first and put back at the end; a terminal that cannot
// save it is left with the default (off).
constexpr const char* kAltSave = "\033[?1036s\033[?1039s";
constexpr const char* kAltOn = "\033[?1036h\033[?1039h";
constexpr const char* kAltOff = "\033[?1036l\033[?1039l\033[?1036r\033[?1039r";

void WriteAll(const char* p, size_t left) {
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void EmergencyRestore() {
  // Not while stopped in the background: the shell has the terminal then.
  if (g_active || (g_restored && tcgetpgrp(STDIN_FILENO) == getpgrp()))
    WriteAll(g_reset, static_cast<size_t>(g_reset_length));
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
  // SIGQUIT among them: Ctrl+\ ends the program with 131 wherever it comes, as a key or as a signal.
  std::vector<int> ending = {SIGINT,  SIGQUIT, SIGTERM,   SIGHUP,  SIGUSR1, SIGUSR2,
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
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ})
    sigaction(sig, &sa, nullptr);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = OnResize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = OnContinue;
  sigaction(SIGCONT, &sa, nullptr);
}

std::string ToRow(int row) {
  return terminfo::WithNumbers("cup", std::max(row, 0), 0);
}

// The terminal colour (ANSI numbering) of each PC colour 0-7; the bright ones are 8 more. The same
// table turns an ANSI number into the older capabilities' (setf, setb), which swap red and blue,
// yellow and cyan as the PC order does.
constexpr uint8_t kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// With eight colours, the nearest of them to each PC colour as a background (dark grey is nearer to
// light grey than to black; the other bright ones keep their hue).
constexpr int kNearestOfEight[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 1, 2, 3, 4, 5, 6, 7};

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

// Why the terminal `term` cannot be used, in the language of the environment's messages.
std::string Refused(const std::string& term, bool no_cursor_addressing) {
  if (RussianMessages())
    return "Терминал \"" + term + "\" не поддерживается" +
           (no_cursor_addressing ? ": он не умеет ставить курсор в любое место экрана." : ".");
  return "The terminal \"" + term + "\" is not supported" +
         (no_cursor_addressing ? ": it cannot put the cursor anywhere on the screen." : ".");
}

// Whether the terminal description `term` can show the program: known, with cursor addressing, not
// a hardcopy or generic (dumb) terminal. `description` is the one to open it with: xterm's own entry
// offers 8 colours, yet xterm and the terminals that set TERM=xterm take the 16-colour codes, which
// xterm-256color writes for colours 8-15 and which is xterm's entry otherwise.
bool Usable(const std::string& term, std::string& description, std::string& why) {
  switch (CheckDescription(term)) {
    case Description::kUnknown:
      why = Refused(term, false);
      return false;
    case Description::kNoFullScreen:
      why = Refused(term, true);
      return false;
    case Description::kUsable:
      break;
  }
  description = term;
  if (term == "xterm" && CheckDescription("xterm-256color") == Description::kUsable)
    description = "xterm-256color";
  return true;
}

}  // namespace

void WriteToTerminal(const std::string& bytes) {
  WriteAll(bytes.data(), bytes.size());
}

std::string Terminal::Encoded(const std::string& utf8) const {
  if (!cell_charset_) return utf8;
  const std::string on = terminfo::String("smacs"), off = terminfo::String("rmacs");
  std::string out;
  for (char32_t ch : FromUtf8(utf8)) {
    const Glyph g = cell_charset_->For(ch);
    out += g.line_drawing ? on + g.byte + off : std::string(1, g.byte);
  }
  return out;
}

const char* TerminalLost::what() const noexcept {
  return RussianMessages() ? "Терминал закрыт." : "The terminal was closed.";
}

Terminal::~Terminal() {
  Restore();
  if (loaded_) terminfo::Unload();
}

bool Terminal::Open(std::string& why) {
  if (open_) return true;
  std::string description;
  if (!Usable(TermName(), description, why)) return false;
  if (!loaded_) {
    if (!terminfo::Load(description, STDOUT_FILENO)) {
      why = Refused(TermName(), false);
      return false;
    }
    loaded_ = true;
  }
  charset_ = EightBitCharset::OfEnvironment();
  if (tcgetattr(STDIN_FILENO, &g_tty) == 0) g_have_tty = 1;
  if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  InstallSignalHandlers();
  // Every byte as typed: no flow control (Ctrl+S, Ctrl+Q), no signals from keys (Ctrl+C, Ctrl+\,
  // Ctrl+Z are the program's), nothing stripped or translated, line feeds written as they are.
  if (g_have_tty) {
    struct termios t = g_tty;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ISTRIP | INLCR | IGNCR | ICRNL | BRKINT | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    program_tty_ = t;
  }
  SetUpColours();
  alternate_screen_ = !terminfo::String("smcup").empty();
  xterm_mouse_ = XtermLike();
  ReadSize();
  TakeScreen();
  return true;
}

void Terminal::TakeScreen() {
  if (g_have_tty) tcsetattr(STDIN_FILENO, TCSADRAIN, &program_tty_);
  open_ = true;
  notice_shown_ = false;
  writer_->Forget();
  PrepareEmergencyReset();
  g_restored = 0;
  g_active = 1;
  // The program's own screen, the keypad's cursor keys, then the paste and mouse modes.
  std::string s = terminfo::String("smcup") + terminfo::String("smkx") + kPasteOn;
  // The user's own Alt modes are saved only while they are the user's: taken again without having been
  // given back (continued after a stop the program did not see), the modes are the program's.
  if (xterm_mouse_) s += std::string(kMouseOn) + (alt_saved_ ? "" : kAltSave) + kAltOn;
  alt_saved_ = xterm_mouse_;
  WriteToTerminal(s);
}

std::string Terminal::ResetString(bool emergency) const {
  std::string s = kPasteOff;
  if (xterm_mouse_) s += std::string(kMouseOff) + kAltOff;
  s += terminfo::String("sgr0");
  if (colour_count_ > 0) s += terminfo::String("op");
  s += terminfo::String("cnorm");
  s += terminfo::String("rmkx");
  if (charset_) s += terminfo::String("rmacs");
  if (alternate_screen_) {
    s += ToRow(rows_ - 1);
    // After a crash, whatever is written next starts on a line of its own.
    if (emergency) s += "\r\n";
    s += terminfo::String("rmcup");
  } else {
    // No screen of the program's own to leave: the shell would print over the picture.
    s += terminfo::String("clear") + ToRow(rows_ - 1);
  }
  return s;
}

void Terminal::Restore(bool keep_output) {
  if (!open_) return;
  std::fflush(stdout);
  // Written while the keys still raise no signals, so that no signal key can drop it; the same bytes
  // are what an ending signal writes from now on, when one drops them.
  WriteToTerminal(ResetString(false));
  alt_saved_ = false;
  PrepareEmergencyReset(false);
  g_restored = 1;
  g_active = 0;
  if (g_have_tty) {
    // One change: a signal key between two of them would flush the restoring bytes.
    struct termios modes = g_tty;
    if (keep_output) modes.c_lflag |= NOFLSH;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  open_ = false;
}

void Terminal::SignalKeys(bool raise_signals) {
  if (!open_ || !g_have_tty) return;
  struct termios t = program_tty_;
  if (raise_signals) {
    // The program's own keys, whatever the user's settings; the output is kept (NOFLSH), so that the
    // restoring bytes the handler writes follow whole sequences. Ctrl+Z waits in the input as a key.
    t.c_lflag |= ISIG | NOFLSH;
    t.c_cc[VINTR] = 0x03;
    t.c_cc[VQUIT] = 0x1c;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

void Terminal::Resume() {
  if (open_ || !loaded_) return;
  TakeScreen();
}

void Terminal::WaitForForeground() {
  // Continued in the background (`bg`): the terminal is not ours to change until `fg`.
  for (int tries = 0; tries < 100 && !Foreground(); ++tries) raise(SIGTTOU);
  g_continued = 0;
}

void Terminal::TakeTypedAhead() {
  char buffer[4096];
  for (;;) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) != 1 || !(p.revents & POLLIN)) return;
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      // As if it had come a moment later, when it raises its signal.
      if (buffer[i] == 0x03) raise(SIGINT);
      if (buffer[i] == 0x1c) raise(SIGQUIT);
    }
    typed_ahead_.append(buffer, static_cast<size_t>(n));
  }
}

std::string Terminal::TypedAhead() {
  return std::exchange(typed_ahead_, std::string());
}

void Terminal::Suspend() {
  if (!open_) return;
  // What was typed behind Ctrl+Z is still input the program has not read, which the shell would read at
  // its prompt: with the signal keys raising signals from now on, a signal key among it acts now and
  // the rest is kept for `fg`.
  SignalKeys(true);
  TakeTypedAhead();
  // Until the shell takes the terminal, a signal key must not drop the restoring bytes it has not shown
  // yet: while the program is stopped no handler of ours could write them again.
  Restore(/*keep_output=*/true);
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
  WaitForForeground();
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
    if (open_) {
      // Continued in the background (`bg`): stopped again until `fg`, as after Ctrl+Z, which then
      // continues the program and the screen is drawn at once.
      if (!Foreground()) WaitForForeground();
      TakeScreen();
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

void Terminal::ReadSize() {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = terminfo::Number("lines") > 0 ? terminfo::Number("lines") : kScreenRows;
    cols_ = terminfo::Number("cols") > 0 ? terminfo::Number("cols") : kScreenCols;
  }
}

void Terminal::UpdateSize() {
  if (open_) ReadSize();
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
  WriteToTerminal("\033]52;c;" + Base64(charset_ ? charset_->FromUtf8(utf8) : utf8) + "\033\\");
}

std::map<std::string, KeyInput> Terminal::KeyStrings() const {
  std::map<std::string, KeyInput> keys;
  auto add = [&keys](const std::string& name, std::optional<KeyInput> k) {
    std::string s = terminfo::String(name.c_str());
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

void Terminal::PrepareEmergencyReset(bool emergency) {
  std::string s = ResetString(emergency);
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
  const int colours = terminfo::Number("colors"), pairs = terminfo::Number("pairs");
  const bool ansi = !terminfo::String("setaf").empty() && !terminfo::String("setab").empty();
  const bool old = !terminfo::String("setf").empty() && !terminfo::String("setb").empty();
  if (ansi || old) {
    if (colours >= 16 && pairs >= 256) {
      colour_count_ = 16;
    } else if (colours >= 8 && pairs >= 64) {
      colour_count_ = 8;
    }
  }
  TerminalStrings t;
  if (terminfo::String("cup") == "\033[%i%p1%d;%p2%dH") {
    // The cursor addressing of nearly every terminal, written without the terminfo interpreter.
    t.move_to = [](int row, int col) {
      char s[32];
      const int n = std::snprintf(s, sizeof s, "\033[%d;%dH", row + 1, col + 1);
      return std::string(s, static_cast<size_t>(std::max(n, 0)));
    };
  } else {
    t.move_to = [](int row, int col) { return terminfo::WithNumbers("cup", row, col); };
  }
  t.left = terminfo::String("cub1");
  auto colour = [ansi](const char* new_name, const char* old_name) {
    return [ansi, new_name, old_name](int c) {
      return ansi ? terminfo::WithNumbers(new_name, c)
                  : terminfo::WithNumbers(old_name, kTerminalColour[c & 7] + (c & 8));
    };
  };
  t.fore = colour("setaf", "setf");
  t.back = colour("setab", "setb");
  t.clear = terminfo::String("clear");
  t.reset = terminfo::String("sgr0");
  t.bold = terminfo::String("bold");
  t.reverse = terminfo::String("rev");
  t.underline = terminfo::String("smul");
  t.default_colours = terminfo::String("op");
  t.show_cursor = terminfo::String("cnorm");
  // A cursor that could not be shown again is never hidden.
  t.hide_cursor = t.show_cursor.empty() ? "" : terminfo::String("civis");
  t.last_cell_scrolls = terminfo::Flag("am") && !terminfo::Flag("xenl");
  if (charset_) {
    // The box characters a set lacks come from the terminal's line-drawing set where it has one.
    t.line_drawing_on = terminfo::String("smacs");
    t.line_drawing_off = terminfo::String("rmacs");
    const bool line_drawing = !t.line_drawing_on.empty() && !t.line_drawing_off.empty();
    t.charset = cell_charset_ =
        std::make_shared<const CellCharset>(*charset_, line_drawing ? terminfo::String("acsc") : "");
    t.reset_leaves_line_drawing = line_drawing && t.reset.find(t.line_drawing_off) != std::string::npos;
  }
  // With exactly as many colour pairs as combinations, light grey on black is shown in the terminal's
  // own colours (its pair 0), as curses programs show it there.
  const bool spare_pair = pairs > colour_count_ * colour_count_;
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      Rendition& r = t.renditions[static_cast<size_t>(fore * 16 + back)];
      if (colour_count_ == 16) {
        r.fore = static_cast<uint8_t>(kTerminalColour[fore & 7] + (fore & 8));
        r.back = static_cast<uint8_t>(kTerminalColour[back & 7] + (back & 8));
        r.default_colours = !spare_pair && fore == 7 && back == 0;
      } else if (colour_count_ == 8) {
        // Bright text by the bold attribute; a bright background by the nearest of the eight, or by
        // its dark counterpart where the nearest would hide the text.
        r.bold = fore >= 8;
        int b = kNearestOfEight[back];
        if (fore < 8 && b == fore) b = back & 7;
        r.fore = kTerminalColour[fore & 7];
        r.back = kTerminalColour[b];
        r.default_colours = !spare_pair && (fore & 7) == 7 && b == 0;
      } else {
        // No colours: the windows' greys in the terminal's own video, and what colours set apart by
        // attributes: input fields, the focus, highlights and the active window's title (white on
        // blue) in reverse, bright text bold, access letters (red, yellow) underlined, or bold where
        // the terminal cannot underline.
        r.no_colours = true;
        r.reverse = back != 7 && back != 8 && back != 15;
        r.bold = fore > 8;
        const bool access = fore == 4 || fore == 14;
        r.underline = access && !t.underline.empty();
        r.bold = r.bold || (access && t.underline.empty());
      }
    }
  }
  writer_.emplace(std::move(t));
}

bool Terminal::Fits() const {
  return rows_ >= kScreenRows - 1 && cols_ >= kScreenCols;
}

void Terminal::Resized() {
  if (writer_) writer_->Forget();
  notice_shown_ = false;
  if (open_) PrepareEmergencyReset();
}

void Terminal::DrawNotice() {
  std::string text =
      "Нужен терминал не меньше 80x24 (сейчас " + std::to_string(cols_) + "x" + std::to_string(rows_) + ")";
  int length = static_cast<int>(FromUtf8(text).size());
  int row = std::max(rows_ / 2, 0);
  int col = std::max((cols_ - length) / 2, 0);
  std::string out;
  writer_->Notice(row, col, text, out);
  WriteToTerminal(out);
  notice_shown_ = true;
}

void Terminal::Draw(const CellScreen& screen) {
  if (!open_) return;
  if (!Fits()) {
    if (!notice_shown_) DrawNotice();
    return;
  }
  notice_shown_ = false;
  frame_.clear();
  writer_->Frame(screen, rows_, cols_, frame_);
  // The whole frame in one write: the terminal never shows half of it.
  WriteToTerminal(frame_);
}

void Terminal::Beep() {
  if (!open_) return;
  std::string bell = terminfo::String("bel");
  WriteToTerminal(bell.empty() ? terminfo::String("flash") : bell);
}

void TerminalServices::Bell() {
  terminal_.Beep();
}

namespace {

// The printer the windows see: each job handed over (where a server or a port may keep the program
// waiting) can be ended by Ctrl+C or Ctrl+\.
class PrinterEndedBySignalKeys : public Printer {
 public:
  PrinterEndedBySignalKeys(Terminal& terminal, std::unique_ptr<Printer> printer)
      : terminal_(terminal), printer_(std::move(printer)) {}
  int PrintLine(const std::string& cp866_line) override {
    return During([&] { return printer_->PrintLine(cp866_line); });
  }
  int EndPrinting() override {
    return During([&] { return printer_->EndPrinting(); });
  }
  void CancelPrinting() override { printer_->CancelPrinting(); }
  int PrintPicture(const GraphicsScreen& picture) override {
    return During([&] { return printer_->PrintPicture(picture); });
  }

 private:
  template <class Job>
  int During(Job job) {
    terminal_.SignalKeys(true);
    const int code = job();
    terminal_.SignalKeys(false);
    return code == 0 ? 0 : Fail(code, printer_->Trouble());
  }
  Terminal& terminal_;
  std::unique_ptr<Printer> printer_;
};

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
      printer_(std::make_unique<PrinterEndedBySignalKeys>(
          terminal, MakePrinter(ChoosePrinter(std::getenv("KOLVENTA_PRINTER"))))) {}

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
