/*
 * Runs each line past the scripted answers, records those accepted and forwards the jobs to the
 * next printer if there is one. Cancelling is passed on too, but leaves the record as it is.
 */
#include "toolkit/recording_printer.h"

#include "base/cp866.h"
#include "base/numbers.h"
#include "toolkit/picture_print.h"

namespace kv {

int RecordingPrinter::Answer() {
  return next_answer_ < answers_.size() ? answers_[next_answer_++] : 0;
}

// A failure of the real printer, told with its own words.
int RecordingPrinter::Passed(int code) {
  return code == 0 ? 0 : Fail(code, next_->Trouble());
}

int RecordingPrinter::PrintLine(const std::string& cp866_line) {
  // A scripted error stops the line before it is forwarded or recorded.
  if (const int answer = Answer()) return Fail(answer, RunError::TextOf(answer));
  if (next_)
    if (const int code = next_->PrintLine(cp866_line)) return Passed(code);
  printed_.push_back(FromCp866(cp866_line));
  return 0;
}

int RecordingPrinter::EndPrinting() {
  return next_ ? Passed(next_->EndPrinting()) : 0;
}

void RecordingPrinter::CancelPrinting() {
  if (next_) next_->CancelPrinting();
}

int RecordingPrinter::PrintPicture(const GraphicsScreen& picture) {
  for (const std::string& line : PictureBitImageLines(picture)) {
    // Each bit-image line uses up one answer; after an error the earlier lines stay recorded and
    // the picture is not forwarded.
    if (const int answer = Answer()) return Fail(answer, RunError::TextOf(answer));
    printed_.push_back(FromCp866(line));
  }
  return next_ ? Passed(next_->PrintPicture(picture)) : 0;
}

}  // namespace kv
