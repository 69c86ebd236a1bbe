// The bytes of a print job for each kind of printer, and the plain-words texts of printer failures.
#pragma once

#include <string>
#include <vector>

#include "toolkit/graphics.h"

namespace kv {

// What a line printer on a port, and a file standing in for one, receives: the code page 866 lines,
// each ended by CR LF.
std::string LinePrinterJob(const std::vector<std::string>& cp866_lines);

// The same lines for a system printer: UTF-8 text with the characters the screen shows (the code page's
// 0xFD as "²", 0xF1 as "±"), each line ended by LF.
std::string Utf8TextJob(const std::vector<std::string>& cp866_lines);

// A picture for a dot-matrix printer on a port: the bit-image rows of the whole screen, texts included.
std::string PictureBitImageJob(const GraphicsScreen& picture);

// What a printer port's status lines (LPGETSTATUS: paper out, selected, no error) say: 0 ready, 27 out of
// paper, 25 off line or faulty.
int PortStatusError(int status);

// A message for the user broken into lines of at most `width` characters at blanks (joined by "\r", as
// message boxes take them); a word longer than a line is cut.
std::string WrapWords(const std::string& text, int width = 70);

}  // namespace kv
