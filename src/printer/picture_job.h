// A picture as a system printer and a file take it: a PNG of the whole screen, black on white.
#pragma once

#include <string>

#include "toolkit/graphics.h"

namespace kv {

// The PNG file bytes; empty when the picture cannot be encoded (memory runs out).
std::string PicturePaperPng(const GraphicsScreen& picture);
// What the user is told then.
inline constexpr const char* kPictureNotEncoded =
    "Не удалось подготовить рисунок для печати: не хватает памяти.";
// Why the picture could not be made: libpng missing, else memory.
std::string PictureNotEncodedReason();

}  // namespace kv
