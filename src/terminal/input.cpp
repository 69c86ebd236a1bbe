/*
 * Waits on standard input and turns what arrives into events for the windows, redrawing the
 * desktop before it waits. Bytes go from Read into the decoder; the decoded events then pass
 * through Handle and the translator, which either queues them in pending_ or acts on them at once.
 * Next hands out the queue one event at a time. The terminal's answers to queries arrive in the
 * same byte stream as keys, so the waits for an answer run this same path and keep the keys typed
 * meanwhile.
 */
#include "terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "toolkit/desktop.h"
#include "toolkit/form.h"

namespace kv {
namespace {

// Deadlines are differences on this clock, so it must be one that a change of the system time does
// not move.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Fills `out` only when it returns kEvent. Pasted characters skip the front end's own keys, so a
// control character within a paste cannot end or suspend the program.
InputTranslator::Action InputTranslator::Translate(const TermEvent& e, InputEvent& out) {
  if (e.kind == TermEvent::Kind::kKey) {
    const KeyInput& k = e.key;
    if (!e.pasted && IsCopyKey(k)) return Action::kCopy;
    // Equality, not a bit test: Ctrl+Shift+C, say, goes on to the windows as an ordinary key.
    if (!e.pasted && k.shift == kCtrlMask) {
      if (k.code == 'C') return Action::kInterrupt;
      if (k.code == 220) return Action::kQuit;  // Ctrl+backslash
      if (k.code == 'Z') return Action::kSuspend;
    }
    out = InputEvent::Key(k);
    return Action::kEvent;
  }
  if (e.kind != TermEvent::Kind::kMouse) return Action::kNone;  // answers: kept by the decoder
  const TermMouse& t = e.mouse;
  // A position the terminal could not encode lies beyond the program's screen.
  const int row = t.row < 0 ? INT_MAX : t.row, col = t.col < 0 ? INT_MAX : t.col;
  // Taken before the clamping below, which would make every position look inside.
  const bool inside = CellScreen::Inside(row, col);
  MouseInput m;
  m.row = std::clamp(row, 0, kScreenRows - 1);
  m.col = std::clamp(col, 0, kScreenCols - 1);
  switch (t.action) {
    case TermMouse::Action::kPress:
      if (t.button != 0 || !inside) return Action::kNone;
      button_down_ = true;
      m.kind = MouseInput::Kind::kPress;
      break;
    case TermMouse::Action::kRelease:
      // A release counts only after an accepted press, and may lie outside the screen: it is
      // clamped to the edge, so a drag that leaves the screen still ends. Button -1 is a report
      // that does not name its button.
      if (!button_down_ || (t.button != 0 && t.button != -1)) return Action::kNone;
      button_down_ = false;
      m.kind = MouseInput::Kind::kRelease;
      break;
    case TermMouse::Action::kMotion:
      // Motion matters only while the button is held (dragging a window).
      if (!button_down_) return Action::kNone;
      m.kind = MouseInput::Kind::kMove;
      break;
    case TermMouse::Action::kWheelUp:
    case TermMouse::Action::kWheelDown:
      if (!inside) return Action::kNone;
      m.kind =
          t.action == TermMouse::Action::kWheelUp ? MouseInput::Kind::kWheelUp : MouseInput::Kind::kWheelDown;
      break;
  }
  out = InputEvent::Mouse(m);
  return Action::kEvent;
}

TerminalInput::TerminalInput(Terminal& terminal) : terminal_(terminal) {
  if (const EightBitCharset* set = terminal.charset()) decoder_.SetEightBitCharacters(set->high());
  PictureScreen::SendQueries();
}

void TerminalInput::Show(Desktop& desktop) {
  desktop.Render(screen_);
  if (desktop.picture() && !awaited_replies_) {
    // Set before the wait, so a terminal that never answers delays one picture and no later one.
    awaited_replies_ = true;
    if (PictureScreen::NeedsDeviceAttributes()) AwaitReplies(desktop, PictureScreen::kReplyWaitMs);
  }
  const TerminalReplies& r = terminal_.replies();
  // Null stands for no answer yet, which is different from an answer without sixel among its
  // features.
  const GraphicsReplies replies{r.device_attributes_count > 0 ? &r.device_attributes : nullptr, r.cell_width,
                                r.cell_height, r.graphics_width, r.graphics_height};
  if (pictures_.Present(desktop.picture(), terminal_, replies, screen_)) return;
  terminal_.Draw(screen_);
}

// The end is fixed at the start, so keys arriving meanwhile do not prolong the wait: with 500 ms
// and a key after 200, the next read gets 300. An answer already there costs no wait.
template <typename Come>
void TerminalInput::AwaitAnswer(Desktop& desktop, int ms, Come come) {
  const int64_t end = NowMs() + ms;
  while (!come(decoder_.replies())) {
    const int64_t left = end - NowMs();
    if (left <= 0) break;
    if (!Read(static_cast<int>(left))) decoder_.Tick(NowMs());
    terminal_.replies() = decoder_.replies();
    const bool fits = terminal_.Fits();
    while (decoder_.HasEvent()) Handle(decoder_.NextEvent(), desktop, fits);
  }
}

void TerminalInput::AwaitReplies(Desktop& desktop, int ms) {
  AwaitAnswer(desktop, ms, [](const TerminalReplies& r) { return r.device_attributes_count > 0; });
}

void TerminalInput::AskGraphicsSizeAgain(Desktop& desktop) {
  // The count is compared and not the size, since the new answer may equal the old one.
  const int before = decoder_.replies().graphics_size_count;
  if (before == 0) return;
  PictureScreen::AskGraphicsSize();
  if (desktop.picture())
    AwaitAnswer(desktop, PictureScreen::kReplyWaitMs,
                [before](const TerminalReplies& r) { return r.graphics_size_count != before; });
}

void TerminalInput::Present(Desktop& desktop) {
  Show(desktop);
}

bool TerminalInput::Read(int timeout_ms) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_.wake_fd(), POLLIN, 0}};
  const int count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeout_ms);
  if (ready < 0) {
    // Interrupted calls are not failures. The counter returns to 0 on a successful read, so it
    // takes 1001 failures without one between them to give up.
    if (errno != EINTR && ++failures_ > 1000) throw TerminalLost();
    return false;
  }
  if (count == 2 && (fds[1].revents & POLLIN)) terminal_.DrainWake();
  // Hangup and error also go on to read, which tells whether the terminal is gone.
  if (ready == 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return false;
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    failures_ = 0;
    if (!keys_read_) {
      // Some four hundred look-ups in the terminal description: left until there is input to read.
      decoder_.SetKeys(terminal_.KeyStrings());
      keys_read_ = true;
    }
    // Bytes found waiting after a sequence's wait ran out while the program was busy elsewhere came
    // in time as far as anyone can tell.
    int64_t now = NowMs();
    // With a deadline of 1025 and the clock at 1400, the bytes are fed as of 1024, so Feed
    // continues the sequence instead of settling it first.
    if (std::optional<int64_t> deadline = decoder_.Deadline(); deadline && now >= *deadline)
      now = *deadline - 1;
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), now);
    return true;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of input, or the terminal is gone.
    if (n == 0 || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || ++failures_ > 1000)
      throw TerminalLost();
  }
  return false;
}

void TerminalInput::Handle(const TermEvent& e, Desktop& desktop, bool fits) {
  InputEvent out;
  switch (translator_.Translate(e, out)) {
    case InputTranslator::Action::kEvent:
      if (fits) pending_.push_back(out);
      break;
    case InputTranslator::Action::kCopy: {
      if (!fits) break;
      if (const std::optional<std::string> text = desktop.CopyFocusedText()) terminal_.CopyToClipboard(*text);
      break;
    }
    case InputTranslator::Action::kInterrupt:
    case InputTranslator::Action::kQuit:
      // The shell's convention of 128 plus the signal number: 130 for SIGINT, 131 for SIGQUIT.
      terminal_.RequestEnd(e.key.code == 'C' ? 130 : 131);
      desktop.Quit();
      break;
    case InputTranslator::Action::kSuspend:
      terminal_.Suspend();
      // Events decoded here are picked up by the caller's loop, which runs until the decoder is
      // empty.
      TakeTypedAhead();
      break;
    case InputTranslator::Action::kNone:
      break;
  }
}

void TerminalInput::TakeTypedAhead() {
  const std::string ahead = terminal_.TypedAhead();
  if (!ahead.empty()) decoder_.Feed(ahead, NowMs());
}

InputEvent TerminalInput::Next(Desktop& desktop) {
  for (;;) {
    // A paste or a burst of keys is handled whole before the screen is drawn again.
    if (pending_.empty()) Show(desktop);
    while (pending_.empty()) {
      // Checked before each wait, so a quit key handled below returns an empty event instead of
      // blocking again.
      if (!desktop.running()) return InputEvent{};
      if (terminal_.Service()) {
        TakeTypedAhead();
        pictures_.Invalidate();
        // Asked before Show, so that a picture is drawn to the new limit if the answer comes in
        // time.
        AskGraphicsSizeAgain(desktop);
        Show(desktop);
      }
      std::optional<int64_t> deadline = decoder_.Deadline();
      int timeout = -1;
      // A deadline already past gives 0, a poll that returns at once; without a deadline, -1 waits
      // until something comes.
      if (deadline) timeout = static_cast<int>(std::clamp<int64_t>(*deadline - NowMs(), 0, INT_MAX));
      // Only silence settles a lone ESC or a sequence cut short.
      if (!Read(timeout)) decoder_.Tick(NowMs());
      // Show reads the answers from the terminal object, so they are copied there after each read.
      terminal_.replies() = decoder_.replies();
      bool fits = terminal_.Fits();
      // Nothing of the program is visible: input is dropped until the terminal is large enough.
      while (decoder_.HasEvent()) Handle(decoder_.NextEvent(), desktop, fits);
    }
    InputEvent e = pending_.front();
    pending_.pop_front();
    // F2 on a picture saves it, and the picture stays.
    if (!pictures_.UsesEvent(e, desktop.picture())) return e;
  }
}

}  // namespace kv
