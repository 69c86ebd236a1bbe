// A printer that records each line it takes (a picture as its bit-image lines), answers with scripted
// errors, and passes the jobs on to another printer when it has one. The replay tool and the page
// print through it, so that both can tell what was printed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/printer.h"

namespace kv {

class RecordingPrinter : public Printer {
 public:
  RecordingPrinter(std::vector<int> answers, std::unique_ptr<Printer> next)
      : answers_(std::move(answers)), next_(std::move(next)) {}
  int PrintLine(const std::string& cp866_line) override;
  int EndPrinting() override;
  void CancelPrinting() override;
  int PrintPicture(const GraphicsScreen& picture) override;
  // The lines printed so far, as UTF-8 text.
  const std::vector<std::string>& printed() const { return printed_; }

 private:
  // The next scripted answer, 0 once they are used up.
  int Answer();
  int Passed(int code);
  std::vector<int> answers_;
  size_t next_answer_ = 0;
  std::unique_ptr<Printer> next_;
  std::vector<std::string> printed_;
};

}  // namespace kv
