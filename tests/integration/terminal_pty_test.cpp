// The real program in a pseudo-terminal, started by a small job-control shell of the test's own: the
// terminal's modes followed through everything the program writes, signals and keys at awkward moments,
// long pastes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_scheduler.h"

namespace kv {
namespace {

using Clock = std::chrono::steady_clock;

// The private modes (CSI ? n h / l) a terminal would be left in by the bytes written to it.
std::map<int, bool> ModesAfter(const std::string& out) {
  std::map<int, bool> modes;
  for (size_t at = out.find("\033[?"); at != std::string::npos; at = out.find("\033[?", at + 1)) {
    size_t end = at + 3;
    while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';')) ++end;
    if (end >= out.size() || (out[end] != 'h' && out[end] != 'l')) continue;
    const std::string params = out.substr(at + 3, end - at - 3);
    for (size_t p = 0; p < params.size();) {
      size_t q = params.find(';', p);
      if (q == std::string::npos) q = params.size();
      if (q > p) modes[std::stoi(params.substr(p, q - p))] = out[end] == 'h';
      p = q + 1;
    }
  }
  return modes;
}

// xterm's modes `modes` as the bytes written leave them, with its saving (CSI ? n s) and restoring
// (CSI ? n r): "1036=0 1039=1". A mode never set nor saved is off, as is one restored without a save.
std::string XtermModesAfter(const std::string& out, const std::vector<int>& modes) {
  std::map<int, bool> now, saved;
  for (size_t at = out.find("\033[?"); at != std::string::npos; at = out.find("\033[?", at + 1)) {
    size_t end = at + 3;
    while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';')) ++end;
    if (end >= out.size() || std::string("hlsr").find(out[end]) == std::string::npos) continue;
    const std::string params = out.substr(at + 3, end - at - 3);
    for (size_t p = 0; p < params.size();) {
      size_t q = params.find(';', p);
      if (q == std::string::npos) q = params.size();
      if (q > p) {
        const int mode = std::stoi(params.substr(p, q - p));
        switch (out[end]) {
          case 'h':
          case 'l':
            now[mode] = out[end] == 'h';
            break;
          case 's':
            saved[mode] = now[mode];
            break;
          default:
            now[mode] = saved[mode];
        }
      }
      p = q + 1;
    }
  }
  std::string shown;
  for (int mode : modes)
    shown += (shown.empty() ? "" : " ") + std::to_string(mode) + "=" + (now[mode] ? "1" : "0");
  return shown;
}

// The modes the program turns on: the alternate screen, the mouse and the paste.
std::string ModesOn(const std::string& out) {
  std::string on;
  for (auto [mode, set] : ModesAfter(out))
    if (set && (mode == 1049 || mode == 1000 || mode == 1002 || mode == 1006 || mode == 2004))
      on += (on.empty() ? "" : " ") + std::to_string(mode);
  return on;
}

// kolventa under a job-control shell in a pseudo-terminal. The shell gives the program the terminal,
// takes it back (and sets the line discipline's usual modes, as shells do) when the program stops,
// and tells the test of each stop and of the end through a pipe; the test continues the program.
struct PtyOptions {
  bool ignore_hangup = false;  // as under nohup
  std::string cups_server;     // where set, the program prints to the queue "q" there
  std::string term = "xterm-256color";
  // The shell leaves the terminal to the program when it stops (a shell slow to take it back).
  bool leave_terminal = false;
  // Taking the terminal back, the shell reads what was typed ahead, as a shell at its prompt does.
  bool reads_typed_ahead = false;
};

PtyOptions NoHangup() {
  PtyOptions options;
  options.ignore_hangup = true;
  return options;
}
PtyOptions PrintingTo(const std::string& cups_server) {
  PtyOptions options;
  options.cups_server = cups_server;
  return options;
}
PtyOptions LeavingTheTerminal() {
  PtyOptions options;
  options.leave_terminal = true;
  return options;
}
PtyOptions ReadingTypedAhead() {
  PtyOptions options;
  options.reads_typed_ahead = true;
  return options;
}
PtyOptions UnderTerm(const std::string& term) {
  PtyOptions options;
  options.term = term;
  return options;
}

class PtyRun {
 public:
  using Options = PtyOptions;

  explicit PtyRun(Options options = {}) {
    int report[2], resume[2];
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(resume, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipes";
    struct winsize size = {25, 80, 0, 0};
    shell_ = forkpty(&master_, nullptr, nullptr, &size);
    if (shell_ == 0) Shell(report[1], resume[0], options);
    close(report[1]);
    close(resume[0]);
    report_ = report[0];
    resume_ = resume[1];
    if (ReadReport() != 'P' || read(report_, &program_, sizeof program_) != sizeof program_)
      ADD_FAILURE() << "the program did not start";
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        struct pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, 5) < 0 && errno != EINTR) return;
        if (held_ || !(p.revents & (POLLIN | POLLHUP | POLLERR))) {
          if (closing_) return;
          continue;
        }
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        std::lock_guard lock(mutex_);
        out_.append(buffer, static_cast<size_t>(n));
      }
    });
  }

  ~PtyRun() {
    if (!ended_) {
      kill(program_, SIGKILL);
      kill(program_, SIGCONT);
      Continue();
      while (!ended_ && Next(Clock::now() + std::chrono::seconds(5)) != 0) {
      }
    }
    waitpid(shell_, nullptr, 0);
    held_ = false;
    closing_ = true;
    if (reader_.joinable()) reader_.join();
    close(master_);
    close(report_);
    close(resume_);
  }

  pid_t program() const { return program_; }
  // A busy terminal: what the program writes meanwhile waits unread in the line discipline.
  void Hold(bool held) { held_ = held; }
  int master() const { return master_; }

  std::string Output() {
    std::lock_guard lock(mutex_);
    return out_;
  }
  size_t OutputSize() {
    std::lock_guard lock(mutex_);
    return out_.size();
  }

  // Polls until the output from byte `from` on contains `text`.
  bool Shows(const std::string& text, size_t from = 0) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (out_.find(text, from) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  void Type(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        ADD_FAILURE() << "cannot type";
        return;
      }
      done += static_cast<size_t>(n);
    }
  }

  // The next report of the shell: 'S' the program stopped, 'E' it ended (its status in `status`), 0
  // nothing by the deadline.
  char Next(Clock::time_point deadline) {
    const int ms = static_cast<int>(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    struct pollfd p = {report_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return 0;
    const char what = ReadReport();
    if (what == 'E') {
      ended_ = true;
      if (read(report_, &status_, sizeof status_) != sizeof status_) ADD_FAILURE() << "no status";
    }
    return what;
  }
  // The program continued in the foreground (the shell's fg).
  void Continue() { Resume('C'); }
  // The program continued in the background (the shell's bg).
  void ContinueInBackground() { Resume('B'); }
  void Resume(char c) {
    if (write(resume_, &c, 1) != 1) ADD_FAILURE() << "the shell is gone";
  }
  // Polls until the shell has something to report or the output from byte `from` on contains `text`:
  // whether the text came first.
  bool ShowsBeforeReport(const std::string& text, size_t from) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (out_.find(text, from) != std::string::npos) return true;
      }
      struct pollfd p = {report_, POLLIN, 0};
      if (poll(&p, 1, 2) == 1) return false;
    }
    return false;
  }
  // Runs the program on to its end, continuing it whenever it stops; its wait status.
  int RunToEnd() {
    while (!ended_) {
      const char what = Next(Clock::now() + std::chrono::seconds(30));
      if (what == 0) {
        ADD_FAILURE() << "the program neither stops nor ends";
        return -1;
      }
      if (what == 'S') Continue();
    }
    // Everything the program wrote is read: the reader ends once the terminal's last user is gone.
    if (reader_.joinable()) reader_.join();
    return status_;
  }
  // The line discipline's modes as the program left them.
  struct termios Modes() {
    struct termios t {};
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    tcgetattr(slave, &t);
    close(slave);
    return t;
  }

 private:
  char ReadReport() {
    char c = 0;
    return read(report_, &c, 1) == 1 ? c : 0;
  }

  // The child: a shell in the terminal's session that runs the program as a job of its own.
  [[noreturn]] static void Shell(int report, int resume, Options options) {
    // As shells do: the terminal's signal keys are for the job in the foreground.
    signal(SIGTTOU, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    struct termios cooked;
    tcgetattr(STDIN_FILENO, &cooked);
    const pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      signal(SIGINT, SIG_DFL);
      signal(SIGQUIT, SIG_DFL);
      if (options.ignore_hangup) signal(SIGHUP, SIG_IGN);
      if (!options.cups_server.empty()) {
        setenv("CUPS_SERVER", options.cups_server.c_str(), 1);
        setenv("KOLVENTA_PRINTER", "q", 1);
      }
      setenv("TERM", options.term.c_str(), 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("TMUX");
      if (*KOLVENTA_PROGRAM_EMULATOR)
        execl(KOLVENTA_PROGRAM_EMULATOR, KOLVENTA_PROGRAM_EMULATOR, KOLVENTA_PROGRAM,
              static_cast<char*>(nullptr));
      else
        execl(KOLVENTA_PROGRAM, "kolventa", static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
    const char started = 'P';
    if (write(report, &started, 1) != 1 || write(report, &program, sizeof program) != sizeof program)
      _exit(1);
    for (;;) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED) != program) _exit(1);
      if (WIFSTOPPED(status) && options.leave_terminal) {
        const char stopped = 'S';
        char go = 0;
        if (write(report, &stopped, 1) != 1 || read(resume, &go, 1) != 1) _exit(1);
        kill(-program, SIGCONT);
        continue;
      }
      if (WIFSTOPPED(status)) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        // The shell's own modes keep what the program wrote: a signal key at the shell's prompt that
        // flushed the terminal's output would be the shell's doing, which no program can prevent.
        struct termios prompt = cooked;
        prompt.c_lflag |= NOFLSH;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &prompt);
        if (options.reads_typed_ahead) tcflush(STDIN_FILENO, TCIFLUSH);
        const char stopped = 'S';
        char go = 0;
        if (write(report, &stopped, 1) != 1 || read(resume, &go, 1) != 1) _exit(1);
        if (go == 'B') {
          kill(-program, SIGCONT);
          continue;
        }
        tcsetpgrp(STDIN_FILENO, program);
        kill(-program, SIGCONT);
        continue;
      }
      const char ended = 'E';
      if (write(report, &ended, 1) != 1 || write(report, &status, sizeof status) != sizeof status) _exit(1);
      _exit(0);
    }
  }

  pid_t shell_ = -1, program_ = -1;
  int master_ = -1, report_ = -1, resume_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::atomic<bool> held_ = false, closing_ = false;
  std::thread reader_;
  std::mutex mutex_;
  std::string out_;
};

const std::string kMainWindow = "Колвента (страница 1)";

TEST(TerminalInPty, CtrlZThenASignalKeyAtAnyMomentLeavesTheTerminalRestored) {
  std::mt19937 random(19);
  std::uniform_int_distribution<int> delay_us(200, 3000);
  for (int run = 0; run < 24; ++run) {
    const bool quit = run % 2 == 1;  // Ctrl+\ or Ctrl+C
    const std::string signal_key = quit ? "\x1c" : "\x03";
    const int delay = delay_us(random);
    const std::string why =
        "run " + std::to_string(run) + ", the signal key " + std::to_string(delay) + " µs after Ctrl+Z";
    PtyRun pty;
    ASSERT_TRUE(pty.Shows(kMainWindow));
    // The terminal reads nothing until the program has stopped or ended: a flush of the output by the
    // signal key drops whatever the program wrote before it.
    pty.Hold(true);
    pty.Type("\x1a");
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    pty.Type(signal_key);
    const char what = pty.Next(Clock::now() + std::chrono::seconds(30));
    pty.Hold(false);
    ASSERT_NE(what, 0) << why << ": the program neither stops nor ends";
    if (what == 'S') {
      // At the shell's prompt the terminal is as it was.
      const auto deadline = Clock::now() + std::chrono::seconds(5);
      while (!ModesOn(pty.Output()).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_EQ(ModesOn(pty.Output()), "") << why << ": while stopped";
      // fg; the key again when the shell took it at its prompt.
      const size_t before = pty.OutputSize();
      pty.Continue();
      if (pty.ShowsBeforeReport(kMainWindow, before)) pty.Type(signal_key);
    }
    const int status = pty.RunToEnd();
    EXPECT_EQ(ModesOn(pty.Output()), "") << why;
    // Ended by the key as the program ends for it, also when the key raised its signal.
    EXPECT_EQ(status, (quit ? 131 : 130) << 8) << why;
    const struct termios t = pty.Modes();
    EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG)) << why;
  }
}

// A busy terminal with a whole screen unread: what the program writes next waits behind it in the
// line discipline's buffer, which a signal key flushes.
void FillTheTerminal(PtyRun& pty) {
  pty.Hold(true);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  int unread = 0;
  for (unsigned short cols = 100; Clock::now() < deadline; cols = cols == 100 ? 80 : 100) {
    struct winsize size = {30, cols, 0, 0};
    ioctl(pty.master(), TIOCSWINSZ, &size);  // drawn whole again
    // Until the drawing has come, or stopped short of the full buffer.
    const int before = unread;
    for (auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;) {
      if (ioctl(pty.master(), FIONREAD, &unread) == 0 && unread >= 4095) return;
      if (unread > before) until = std::min(until, Clock::now() + std::chrono::milliseconds(100));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ADD_FAILURE() << "the terminal's buffer did not fill: " << unread << " bytes unread";
}

// A signal key at a terminal that has not read the restoring bytes yet drops them unless they are kept.
TEST(TerminalInPty, ASignalKeyWhileStoppedKeepsTheRestoringBytes) {
  PtyRun pty(LeavingTheTerminal());
  ASSERT_TRUE(pty.Shows(kMainWindow));
  FillTheTerminal(pty);
  pty.Type("\x1a");
  ASSERT_EQ(pty.Next(Clock::now() + std::chrono::seconds(30)), 'S');
  // Stopped, the terminal still the program's: the key's signal waits, its flush would not.
  pty.Type("\x03");
  pty.Hold(false);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!ModesOn(pty.Output()).empty() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(ModesOn(pty.Output()), "");
  pty.Continue();
  EXPECT_EQ(pty.RunToEnd(), 130 << 8);
}

TEST(TerminalInPty, ASignalKeyAsTheProgramEndsHasTheRestoringBytesWrittenAgain) {
  // The program stopped between giving the terminal back and its end, and a signal key then: tried
  // until the stop comes before the end.
  bool caught = false;
  for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
    PtyRun pty(LeavingTheTerminal());
    ASSERT_TRUE(pty.Shows(kMainWindow));
    FillTheTerminal(pty);
    pty.Type("\033");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!(pty.Modes().c_lflag & ICANON) && Clock::now() < deadline) {
    }
    kill(pty.program(), SIGSTOP);
    const char what = pty.Next(Clock::now() + std::chrono::seconds(30));
    ASSERT_NE(what, 0);
    if (what != 'S') continue;  // it had ended
    caught = true;
    pty.Type("\x03");  // drops what the terminal has not read
    pty.Hold(false);
    pty.Continue();
    const int status = pty.RunToEnd();
    EXPECT_EQ(status, 130 << 8);
    EXPECT_EQ(ModesOn(pty.Output()), "");
  }
  EXPECT_TRUE(caught) << "the program always ended first";
}

TEST(TerminalInPty, ASignalKeyTypedRightAfterCtrlZIsNotLeftToTheShell) {
  for (int run = 0; run < 8; ++run) {
    const bool quit = run % 2 == 1;
    PtyRun pty(ReadingTypedAhead());
    ASSERT_TRUE(pty.Shows(kMainWindow));
    // More than the program reads at once: the signal key is still in the input when it hands the
    // terminal over.
    pty.Type("\x1a" + std::string(4095, '7') + (quit ? "\x1c" : "\x03"));
    const char what = pty.Next(Clock::now() + std::chrono::seconds(30));
    ASSERT_NE(what, 0) << "run " << run;
    if (what == 'S') {
      pty.Continue();
      ASSERT_EQ(pty.Next(Clock::now() + std::chrono::seconds(10)), 'E')
          << "run " << run << ": not ended at fg";
    }
    EXPECT_EQ(pty.RunToEnd(), (quit ? 131 : 130) << 8) << "run " << run;
    EXPECT_EQ(ModesOn(pty.Output()), "") << "run " << run;
  }
}

TEST(TerminalInPty, StoppedAndContinuedWithoutCtrlZTheProgramTakesTheTerminalBack) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  kill(pty.program(), SIGSTOP);
  ASSERT_EQ(pty.Next(Clock::now() + std::chrono::seconds(30)), 'S');
  // The shell has put the line discipline back to its cooked modes meanwhile.
  ASSERT_TRUE(pty.Modes().c_lflag & ICANON);
  const size_t before = pty.OutputSize();
  pty.Continue();
  // The mouse and the paste modes are asked for again and the screen drawn whole.
  ASSERT_TRUE(pty.Shows(kMainWindow, before));
  const std::string after = pty.Output().substr(before);
  EXPECT_NE(after.find("\033[?1000h"), std::string::npos);
  EXPECT_NE(after.find("\033[?2004h"), std::string::npos);
  const struct termios t = pty.Modes();
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  pty.Type("\033");
  pty.RunToEnd();
  EXPECT_EQ(ModesOn(pty.Output()), "");
}

TEST(TerminalInPty, StoppedThenContinuedInTheBackgroundTheProgramIsDrawnAgainAtFg) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  kill(pty.program(), SIGSTOP);
  ASSERT_EQ(pty.Next(Clock::now() + std::chrono::seconds(30)), 'S');
  // bg: the program stops again rather than run on without the terminal.
  pty.ContinueInBackground();
  ASSERT_EQ(pty.Next(Clock::now() + std::chrono::seconds(30)), 'S') << "running in the background";
  const size_t before = pty.OutputSize();
  pty.Continue();
  // fg: drawn whole at once, no key needed.
  EXPECT_TRUE(pty.Shows(kMainWindow, before));
  EXPECT_FALSE(pty.Modes().c_lflag & (ICANON | ECHO | ISIG));
  pty.Type("\x03");
  EXPECT_EQ(pty.RunToEnd(), 130 << 8);
  EXPECT_EQ(ModesOn(pty.Output()), "");
}

TEST(TerminalInPty, AContinueWithoutAStopLeavesTheUsersAltModesToBePutBack) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  const size_t before = pty.OutputSize();
  kill(pty.program(), SIGCONT);
  // Taken again: the screen drawn whole.
  ASSERT_TRUE(pty.Shows(kMainWindow, before));
  EXPECT_EQ(XtermModesAfter(pty.Output(), {1036, 1039}), "1036=1 1039=1");
  pty.Type("\x03");
  EXPECT_EQ(pty.RunToEnd(), 130 << 8);
  EXPECT_EQ(XtermModesAfter(pty.Output(), {1036, 1039}), "1036=0 1039=0");
}

TEST(TerminalInPty, UnderATerminalThatCannotHideTheCursorAPictureLeavesItShown) {
  for (const char* term : {"vt100", "ansi"}) {
    PtyRun pty(UnderTerm(term));
    ASSERT_TRUE(pty.Shows("Колвента")) << term;
    // The simple phase shifters' picture, then a key back to the window.
    pty.Type("\033\xd0\xa7");
    pty.Type("\xd1\x80");
    ASSERT_TRUE(pty.Shows("фазовращател")) << term;
    pty.Type("1000\r1000\r.1\t\t\r");
    ASSERT_TRUE(pty.Shows("\033[0;1;37;40m")) << term << ": no picture";
    const size_t shown = pty.OutputSize();
    pty.Type("x");
    ASSERT_TRUE(pty.Shows("фазовращател", shown)) << term;
    pty.Type("\x03");
    EXPECT_EQ(pty.RunToEnd(), 130 << 8) << term;
    EXPECT_EQ(pty.Output().find("\033[?25l"), std::string::npos) << term;
  }
}

TEST(TerminalInPty, AHangupIgnoredByWhoStartedTheProgramStaysIgnored) {
  PtyRun pty(NoHangup());
  ASSERT_TRUE(pty.Shows(kMainWindow));
  kill(pty.program(), SIGHUP);
  // Signals are taken before the next key is: once F1 is answered the hangup has come and gone.
  const size_t before = pty.OutputSize();
  pty.Type("\033OP");
  EXPECT_TRUE(pty.Shows("КЛАВИШИ УПРАВЛЕНИЯ", before));
  EXPECT_EQ(pty.Next(Clock::now()), 0) << "the program ended";
  kill(pty.program(), SIGTERM);
  EXPECT_EQ(pty.RunToEnd(), 143 << 8);
}

TEST(TerminalInPty, AfterAResizeAnEndingSignalLeavesTheCursorOnTheNewLastRow) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  const size_t before = pty.OutputSize();
  struct winsize size = {30, 100, 0, 0};
  ASSERT_EQ(ioctl(pty.master(), TIOCSWINSZ, &size), 0);
  // Drawn whole for the new size.
  ASSERT_TRUE(pty.Shows(kMainWindow, before));
  const size_t drawn = pty.OutputSize();
  kill(pty.program(), SIGTERM);
  EXPECT_EQ(pty.RunToEnd(), 143 << 8);
  const std::string reset = pty.Output().substr(drawn);
  EXPECT_NE(reset.find("\033[30;1H"), std::string::npos) << ::testing::PrintToString(reset);
  EXPECT_EQ(ModesOn(pty.Output()), "");
}

// A paste of `digits` digits: the bytes a terminal sends, all at once.
std::string Paste(size_t digits) {
  std::string bytes = "\033[200~";
  for (size_t i = 0; i < digits; ++i) bytes.push_back(static_cast<char>('1' + i % 9));
  return bytes + "\033[201~";
}

TEST(TerminalInPty, LongPastesIntoTheCalculatorAndAFieldAreTakenWhole) {
  for (size_t digits : {10000u, 100000u}) {
    PtyRun pty;
    ASSERT_TRUE(pty.Shows(kMainWindow));
    // Математика -> Калькулятор; the display shows the paste's last digits.
    pty.Type("\033\xd0\x9c");
    pty.Type("\xd0\xba");
    ASSERT_TRUE(pty.Shows("Калькулятор"));
    std::string paste = Paste(digits);
    pty.Type(paste);
    std::string tail;
    for (size_t i = digits - 23; i < digits; ++i) tail.push_back(static_cast<char>('1' + i % 9));
    EXPECT_TRUE(pty.Shows(tail)) << digits;
    // Closed, then Ohm's law: the field of R takes digits up to where R is beyond a double.
    pty.Type("\033[1;5S");
    pty.Type("\033\xd0\xa0");
    pty.Type("\xd0\xb7");
    ASSERT_TRUE(pty.Shows("Закон Ома и мощность"));
    pty.Type("\r");
    pty.Type(paste);
    EXPECT_TRUE(pty.Shows("Overflow")) << digits;
    pty.Type("\x03");
    EXPECT_EQ(pty.RunToEnd(), 130 << 8);
  }
}

// A decimal pasted into the attenuators' resistance, with the comma a Russian keypad gives, is taken
// as typed: 10,05 is 10.05 ohms, not 105.
TEST(TerminalInPty, APastedDecimalIsTheNumberPasted) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  // Четырехполюсники -> Т и Н-образные аттенюаторы
  pty.Type("\033\xd0\xa7");
  pty.Type("\xd1\x82");
  ASSERT_TRUE(pty.Shows("аттенюаторов"));
  pty.Type("\033[200~10,05\033[201~");
  ASSERT_TRUE(pty.Shows("10.05"));
  const size_t before = pty.OutputSize();
  pty.Type("\r10");
  // T: each series resistor 10.05 * 9 / 11 = 8.2227, the shunt 2 * 10.05 * 10 / 99 = 2.0303.
  EXPECT_TRUE(pty.Shows("8.222", before));
  EXPECT_TRUE(pty.Shows("2.030", before));
  pty.Type("\x03");
  EXPECT_EQ(pty.RunToEnd(), 130 << 8);
}

TEST(TerminalInPty, APasteWithoutItsEndEndsWhenTheTerminalFallsSilent) {
  PtyRun pty;
  ASSERT_TRUE(pty.Shows(kMainWindow));
  pty.Type("\033\xd0\x9c");
  pty.Type("\xd0\xba");
  ASSERT_TRUE(pty.Shows("Калькулятор"));
  pty.Type("\033[200~12");
  // The keys after the silence act: "*" and "=" are operators again, so 12 * 3 shows 36.
  ASSERT_TRUE(pty.Shows("12"));
  const size_t before = pty.OutputSize();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  pty.Type("*3=");
  EXPECT_TRUE(pty.Shows("36", before));
  pty.Type("\x03");
  EXPECT_EQ(pty.RunToEnd(), 130 << 8);
}

TEST(TerminalInPty, CtrlCAndCtrlBackslashEndTheProgramWhileItWaitsForAPrintServer) {
  for (const bool quit : {false, true}) {
    // A server that answers a byte every 4 s: the program waits for it, up to its limit.
    testing::FakeScheduler scheduler(
        {{testing::FakeScheduler::kOther, testing::FakeScheduler::Answer::kOneByteEvery4s}});
    PtyRun pty(PrintingTo(scheduler.where()));
    ASSERT_TRUE(pty.Shows(kMainWindow));
    // The transformer of 220 V with one secondary of 12 V 1 A, then a click on "Печать".
    pty.Type("\033\xd0\xa0");
    pty.Type("\xd1\x80");
    ASSERT_TRUE(pty.Shows("силового трансформатора"));
    pty.Type("220\r12\r1\r");
    pty.Type("\033[<0;48;19M\033[<0;48;19m");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!scheduler.Asked() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(scheduler.Asked()) << "the report was not sent";
    pty.Type(quit ? "\x1c" : "\x03");
    EXPECT_EQ(pty.RunToEnd(), (quit ? 131 : 130) << 8) << quit;
    // Ended while waiting, not once the wait was over.
    EXPECT_EQ(pty.Output().find("не отвечает"), std::string::npos) << quit;
    EXPECT_EQ(ModesOn(pty.Output()), "") << quit;
    const struct termios t = pty.Modes();
    EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG)) << quit;
  }
}

}  // namespace
}  // namespace kv
