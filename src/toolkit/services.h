// What the program needs of the machine besides the windows: the bell, the decimal separator, the line
// printer and the hand-over to the companion program. The terminal and the replay tool each provide their
// own.
#pragma once

#include <string>

namespace kv {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual void Bell() = 0;
  // Whether the system writes the decimal separator as ",".
  virtual bool DecimalComma() = 0;
  // Ends this program and runs `program` in its place. Returns false with the reason for the user when
  // that is impossible; true only where the run is merely recorded (the replay tool).
  virtual bool HandOver(const std::string& program, std::string& why) = 0;

  // The line printer on the first parallel port. PrintLine sends one line of code page 866 bytes and
  // ends it with CR LF; the first line of a print job opens the printer, EndPrinting closes it again.
  // Returns 0 when the line went out, else the run-time error: 24 the printer does not answer, 25 off
  // line or faulty, 27 out of paper, 68 no printer can be opened. A machine without one has none.
  virtual int PrintLine(const std::string& cp866_bytes) { return 68; }
  virtual void EndPrinting() {}
};

// Whether a program name may be handed over to: an executable name without a directory, ending in
// ".COM" or ".EXE" in any case.
bool IsHandOverName(const std::string& program);

}  // namespace kv
