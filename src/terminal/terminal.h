// The real terminal, as its terminfo description tells how to drive it: set-up and restoring, drawing
// the cell screen, and the machine's services (bell, decimal separator, hand-over).
#pragma once

#include <termios.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/charset.h"
#include "terminal/decoder.h"
#include "terminal/screen_writer.h"
#include "toolkit/cell_screen.h"
#include "toolkit/keys.h"
#include "toolkit/services.h"

namespace kv {

// Sets the user's locale (with a UTF-8 character type where the user's is not UTF-8), reads the decimal
// separator and puts the number format back to "C", so that every number in the program is written and
// read with a point. Returns whether the user's system writes the decimal separator as ",".
bool SetUpLocale();

// Writes all of `bytes` to the terminal, past stdio (a write cut short by a signal goes on).
void WriteToTerminal(const std::string& bytes);

// The terminal cannot be used any more (closed, hung up).
class TerminalLost : public std::exception {
 public:
  // In the language of the environment's messages.
  const char* what() const noexcept override;
};

// The full-screen terminal. One instance per program.
class Terminal {
 public:
  Terminal() = default;
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Starts full-screen mode. False with `why` when the terminal cannot be used (unknown, or unable to
  // show a full screen: no cursor addressing, a hardcopy or generic description).
  bool Open(std::string& why);
  // Back to the normal terminal: safe to call more than once and when not open. Where `keep_output`,
  // signal keys leave the output queue alone (NOFLSH) from the moment they raise signals again.
  void Restore(bool keep_output = false);
  // Full-screen mode again after Restore (a hand-over that failed); the next Draw repaints everything.
  void Resume();
  bool open() const { return open_; }
  // The locale's character set, which the terminal writes and sends, where it is not UTF-8.
  const EightBitCharset* charset() const { return charset_ ? &*charset_ : nullptr; }
  // Bytes for the terminal that the program makes in UTF-8 (a picture in characters): in the locale's
  // character set where it is not UTF-8, as the screen's cells are written.
  std::string Encoded(const std::string& utf8) const;

  // Shows the screen, writing only the cells that changed since the last call.
  void Draw(const CellScreen& screen);
  // The terminal changed its size: the next Draw repaints everything.
  void Resized();
  // Whether the terminal is large enough to show the program (80x24 at least).
  bool Fits() const;
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  void Beep();

  // The key strings of the terminal description and their keys.
  std::map<std::string, KeyInput> KeyStrings() const;
  // The latest answers of the terminal to queries (device attributes, cell size), kept up to date by
  // the input loop.
  TerminalReplies& replies() { return replies_; }
  // Puts text on the terminal's clipboard (OSC 52), where the terminal allows programs to.
  void CopyToClipboard(const std::string& utf8);

  // Readable when a signal has left work for Service (resize, stop, continue).
  int wake_fd() const;
  void DrainWake();
  // Does what the signals asked for: a new size, a stop (Ctrl+Z, SIGTSTP) and the return from it.
  // True when the screen must be drawn again.
  bool Service();
  // Stops the program as a shell job with the terminal as it was before, and takes it back on `fg`.
  void Suspend();
  // The exit status the program is to end with (Ctrl+C, Ctrl+\ end it with 130 and 131).
  void RequestEnd(int status) { end_status_ = status; }
  int end_status() const { return end_status_; }
  // While the program waits for something other than a key (a printer), Ctrl+C and Ctrl+\ raise their
  // signals, which end the program wherever it waits; otherwise they are keys like the others.
  void SignalKeys(bool raise_signals);
  // The keys typed behind a Ctrl+Z that the program had not read when it stopped, for after `fg`.
  std::string TypedAhead();

 private:
  void SetUpColours();
  void DrawNotice();
  // What the signal handlers write: the crash's reset (`emergency`), or the bytes of the last Restore.
  void PrepareEmergencyReset(bool emergency = true);
  // What puts the terminal back as it was: modes off, the normal screen, the cursor at the bottom.
  std::string ResetString(bool emergency) const;
  // The program's modes and screen on the terminal; the next Draw writes everything.
  void TakeScreen();
  void ReadSize();
  void UpdateSize();
  // Stops the program while another job has the terminal.
  void WaitForForeground();
  void TakeTypedAhead();

  bool loaded_ = false;  // the terminal description
  bool open_ = false;
  bool notice_shown_ = false;
  int colour_count_ = 0;      // 16, 8 or 0 (no colours)
  bool xterm_mouse_ = false;  // xterm's modes: the mouse, Alt as ESC and the key
  bool alternate_screen_ = false;
  bool alt_saved_ = false;  // the user's Alt modes are saved in the terminal and the program's are on
  int end_status_ = 0;
  int rows_ = kScreenRows, cols_ = kScreenCols;
  struct termios program_tty_ {};
  std::optional<ScreenWriter> writer_;
  std::optional<EightBitCharset> charset_;
  std::shared_ptr<const CellCharset> cell_charset_;  // with the terminal's line-drawing set
  std::string frame_;
  std::string typed_ahead_;
  TerminalReplies replies_;
};

class TerminalServices : public SystemServices {
 public:
  // The printer is the one KOLVENTA_PRINTER names, chosen here once.
  TerminalServices(Terminal& terminal, bool decimal_comma);
  TerminalServices(const TerminalServices&) = delete;
  TerminalServices& operator=(const TerminalServices&) = delete;
  void Bell() override;
  bool DecimalComma() override { return decimal_comma_; }
  // Never returns when the program starts.
  bool HandOver(const std::string& program, std::string& why) override;
  Printer& printer() override { return *printer_; }

 private:
  Terminal& terminal_;
  bool decimal_comma_;
  std::unique_ptr<Printer> printer_;
};

}  // namespace kv
