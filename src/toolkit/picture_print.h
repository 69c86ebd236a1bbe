// A copy of the graphics screen for a dot-matrix printer: Epson ESC/P 8-dot bit-image rows.
#pragma once

#include <string>
#include <vector>

#include "toolkit/graphics.h"

namespace kv {

// The printer lines of a picture (each to be ended by CR LF): first the line spacing of one 8-dot row,
// then one bit-image row (ESC K, 640 columns, the top pin the high bit) per 8 pixel rows, then the
// usual line spacing back. Every pixel that is not the background prints as a dot.
std::vector<std::string> PictureBitImageLines(const GraphicsScreen& picture);

}  // namespace kv
