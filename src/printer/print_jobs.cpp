/*
 * Turns text lines and pictures into the bytes of a job, and long messages into short lines. A
 * port gets its code page 866 text unchanged, while the system printer's text is decoded and
 * mapped a character at a time. Bit-image rows go through the same CR LF framing as text.
 */
#include "printer/print_jobs.h"

#include <linux/lp.h>

#include "base/cp866.h"
#include "base/numbers.h"
#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/picture_print.h"

namespace kv {

std::string LinePrinterJob(const std::vector<std::string>& cp866_lines) {
  std::string job;
  for (const std::string& line : cp866_lines) job += line + "\r\n";
  return job;
}

std::string Utf8TextJob(const std::vector<std::string>& cp866_lines) {
  std::u32string text;
  for (const std::string& line : cp866_lines) {
    for (char32_t ch : FromUtf8(FromCp866(line))) text.push_back(ScreenGlyph(ch));
    text.push_back(U'\n');
  }
  return ToUtf8(text);
}

std::string PictureBitImageJob(const GraphicsScreen& picture) {
  return LinePrinterJob(PictureBitImageLines(picture));
}

int PortStatusError(int status) {
  // Paper is tested first, so a printer that is both out of paper and off line reports the paper.
  if (status & LP_POUTPA) return err::kOutOfPaper;
  // Selected is high when on line; the error line is low when the printer has a fault.
  if (!(status & LP_PSELECD) || !(status & LP_PERRORP)) return err::kDeviceFault;
  return 0;
}

std::string WrapWords(const std::string& text, int width) {
  const std::u32string u = FromUtf8(text);
  std::u32string out, line;
  auto flush = [&] {
    if (!out.empty()) out.push_back(U'\r');
    out += line;
    line.clear();
  };
  size_t i = 0;
  while (i < u.size()) {
    size_t end = u.find(U' ', i);
    if (end == std::u32string::npos) end = u.size();
    std::u32string word = u.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(width)) flush();
    // With width 5, "ab abcdefgh" gives "ab", "abcde" and "fgh": the tail stays in the line for
    // the next word to join. The width must be at least 1, or the word never gets shorter.
    while (word.size() > static_cast<size_t>(width)) {
      if (!line.empty()) flush();
      line = word.substr(0, width);
      word.erase(0, width);
      flush();
    }
    if (!line.empty()) line.push_back(U' ');
    line += word;
  }
  flush();
  return ToUtf8(out);
}

}  // namespace kv
