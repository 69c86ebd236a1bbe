// The machine's services in the page: the bell, the decimal separator and the printer through the
// browser; the companion program is not there.
#pragma once

#include <string>
#include <vector>

#include "toolkit/printer.h"
#include "toolkit/recording_printer.h"
#include "toolkit/services.h"
#include "web/page_host.h"

namespace kv {

// The browser's print dialog: a text job as the report's lines, a picture black on white.
class PagePrinter : public Printer {
 public:
  explicit PagePrinter(PageHost& host) : host_(host) {}
  int PrintLine(const std::string& cp866_line) override;
  int EndPrinting() override;
  void CancelPrinting() override { lines_.clear(); }
  int PrintPicture(const GraphicsScreen& picture) override;

 private:
  PageHost& host_;
  std::vector<std::string> lines_;  // UTF-8
};

class PageServices : public SystemServices {
 public:
  explicit PageServices(PageHost& host);
  void Bell() override { host_.Bell(); }
  bool DecimalComma() override { return decimal_comma_; }
  // There is no companion program in the page.
  bool HandOver(const std::string& program, std::string& why) override;
  // What is printed is recorded as the replay tool records it, for the page's state.
  Printer& printer() override { return printer_; }

 private:
  PageHost& host_;
  bool decimal_comma_;
  RecordingPrinter printer_;
};

}  // namespace kv
