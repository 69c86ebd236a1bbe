/*
 * Gathers a text job line by line as UTF-8 and gives it to the page as one text when the job ends,
 * while a picture goes to the page at once.
 */
#include "web/page_services.h"

#include <memory>

#include "base/cp866.h"
#include "toolkit/picture_image.h"

namespace kv {

int PagePrinter::PrintLine(const std::string& cp866_line) {
  lines_.push_back(FromCp866(cp866_line));
  return 0;
}

int PagePrinter::EndPrinting() {
  // A job without lines, or one cancelled before its end, opens no print dialog.
  if (lines_.empty()) return 0;
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  lines_.clear();
  host_.PrintText(text);
  return 0;
}

int PagePrinter::PrintPicture(const GraphicsScreen& picture) {
  host_.PrintPicture(PictureRgba(picture, PictureInk::kPaper));
  return 0;
}

PageServices::PageServices(PageHost& host)
    : host_(host), decimal_comma_(host.DecimalComma()), printer_({}, std::make_unique<PagePrinter>(host)) {}

bool PageServices::HandOver(const std::string& program, std::string& why) {
  why = "Программа \"" + program + "\" (страница 2) в браузере недоступна.";
  return false;
}

}  // namespace kv
