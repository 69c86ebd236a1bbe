// What the program needs of the machine besides the windows: the bell, the decimal separator, the
// printer and the hand-over to the companion program. The terminal and the replay tool each provide their
// own.
#pragma once

#include <string>

#include "toolkit/printer.h"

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

  // The printer, chosen when the program starts; by default none.
  virtual Printer& printer() {
    static NoPrinter none;
    return none;
  }
};

// Whether a program name may be handed over to: an executable name without a directory, ending in
// ".COM" or ".EXE" in any case.
bool IsHandOverName(const std::string& program);

}  // namespace kv
