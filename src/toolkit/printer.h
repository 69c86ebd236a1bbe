// The printer as the windows see it. A print job is collected whole and handed over at its end, so that
// a job that fails half-way prints nothing half: a text job line by line (PrintLine ... EndPrinting), a
// copy of the graphics screen as one job of its own (PrintPicture).
#pragma once

#include <string>
#include <utility>

#include "base/numbers.h"

namespace kv {

class GraphicsScreen;

class Printer {
 public:
  virtual ~Printer() = default;

  // Each returns 0 when done, else the run-time error: 25 off line or faulty, 27 out of paper (the line
  // is not taken; it may be sent again or skipped), 24 the printer stopped answering, 68 no printer can
  // be reached. After an error Trouble() says what happened in plain words for the user.

  // Adds one line of code page 866 bytes to the text job; the printer ends the line as it needs.
  virtual int PrintLine(const std::string& cp866_line) = 0;
  // Hands the text job over and starts the next one afresh; a job without lines is nothing.
  virtual int EndPrinting() = 0;
  // Drops the text job collected so far.
  virtual void CancelPrinting() = 0;
  // Prints the whole graphics screen, black on white as paper shows it.
  virtual int PrintPicture(const GraphicsScreen& picture) = 0;

  const std::string& Trouble() const { return trouble_; }

 protected:
  // Records what went wrong and returns the code.
  int Fail(int code, std::string trouble) {
    trouble_ = std::move(trouble);
    return code;
  }

 private:
  std::string trouble_;
};

// A machine without a printer: every job fails with 68.
class NoPrinter : public Printer {
 public:
  int PrintLine(const std::string&) override { return Fail(err::kDeviceUnavailable, "Принтер не найден."); }
  int EndPrinting() override { return 0; }
  void CancelPrinting() override {}
  int PrintPicture(const GraphicsScreen&) override {
    return Fail(err::kDeviceUnavailable, "Принтер не найден.");
  }
};

}  // namespace kv
