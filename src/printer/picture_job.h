// A picture as a system printer and a file take it: a PNG of the whole screen, black on white.
#pragma once

#include <string>

#include "toolkit/graphics.h"

namespace kv {

// The PNG file bytes; empty when the picture cannot be encoded.
std::string PicturePaperPng(const GraphicsScreen& picture);

}  // namespace kv
