// The printers a job can go to, chosen when the program starts from the KOLVENTA_PRINTER setting:
// unset or empty, the system's default printer through CUPS; a CUPS queue name; a directory, where each
// job becomes a new file; a device under /dev, which takes the raw bytes of a dot-matrix printer.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/printer.h"

namespace kv {

struct PrinterChoice {
  enum class Kind { kCupsDefault, kCupsQueue, kDirectory, kPort };
  Kind kind = Kind::kCupsDefault;
  std::string name;  // the queue, the directory or the device
  bool operator==(const PrinterChoice&) const = default;
};

// What a KOLVENTA_PRINTER value (null when unset) names: an existing directory, or any path (a name with
// "/") not under /dev, is a directory; any other path under /dev a port; any other name a CUPS queue.
PrinterChoice ChoosePrinter(const char* setting);

std::unique_ptr<Printer> MakePrinter(const PrinterChoice& choice);

// Each job a new file in `dir`, never replacing one: a text job as report-0001.txt, report-0002.txt, ...
// in the bytes a line printer receives, a picture as picture-0001.png, ...
class DirectoryPrinter : public Printer {
 public:
  explicit DirectoryPrinter(std::string dir) : dir_(std::move(dir)) {}
  int PrintLine(const std::string& cp866_line) override;
  int EndPrinting() override;
  void CancelPrinting() override { lines_.clear(); }
  int PrintPicture(const GraphicsScreen& picture) override;

 private:
  int Save(const char* prefix, const char* extension, const std::string& bytes);
  std::string dir_;
  std::vector<std::string> lines_;
};

// A printer on a port (/dev/lp0, /dev/usb/lp0): code page 866 lines with CR LF, pictures as bit-image
// rows. Its status (off line, out of paper) is asked at every line; the job is written at its end.
class PortPrinter : public Printer {
 public:
  // A printer that takes nothing for `patience` counts as not answering.
  explicit PortPrinter(std::string device, std::chrono::milliseconds patience = std::chrono::seconds(20))
      : device_(std::move(device)), patience_(patience) {}
  ~PortPrinter() override { Close(); }
  PortPrinter(const PortPrinter&) = delete;
  PortPrinter& operator=(const PortPrinter&) = delete;
  int PrintLine(const std::string& cp866_line) override;
  int EndPrinting() override;
  void CancelPrinting() override;
  int PrintPicture(const GraphicsScreen& picture) override;

 private:
  int OpenReady();
  int Send(const std::string& bytes);
  void Close();
  std::string device_;
  std::chrono::milliseconds patience_;
  int fd_ = -1;
  std::vector<std::string> lines_;
};

// The system's printer through CUPS (libcups, loaded at the first job): the text as UTF-8, pictures as
// PNG. An empty queue is the destination CUPS chooses (LPDEST, PRINTER, the user's and the system's
// default).
class CupsPrinter : public Printer {
 public:
  explicit CupsPrinter(std::string queue) : queue_(std::move(queue)) {}
  int PrintLine(const std::string& cp866_line) override;
  int EndPrinting() override;
  void CancelPrinting() override { lines_.clear(); }
  int PrintPicture(const GraphicsScreen& picture) override;

 private:
  int Submit(const std::string& data, const char* format, const char* title);
  std::string queue_;
  std::vector<std::string> lines_;
};

}  // namespace kv
