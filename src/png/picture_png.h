// The graphics screen as a PNG image (libpng), for saving pictures and for printing them.
#pragma once

#include <string>
#include <vector>

#include "toolkit/graphics.h"
#include "toolkit/picture_drawing.h"
#include "toolkit/picture_image.h"

namespace kv {

// The whole 640 x 480 screen as PNG file bytes (texts included; they are pixels of the screen).
// Empty when memory runs out or libpng cannot be loaded.
std::vector<unsigned char> EncodePicturePng(const GraphicsScreen& picture, PictureInk ink);
// The picture drawn `width` x `height` (DrawPictureAt) as PNG file bytes, one bit a pixel, white on
// black, drawn and compressed a band of rows at a time. Empty when memory runs out or libpng cannot
// be loaded.
std::vector<unsigned char> EncodePictureAtPng(const GraphicsScreen& picture, int width, int height);
// Why no picture can be encoded, for the user; empty while libpng (loaded at the first picture) is there.
std::string PngUnavailable();

// Writes the picture as a new file `path` (an existing file is never replaced). A file is either
// written whole or not left behind. False with `why` (a message for the user) on failure.
bool WritePicturePng(const GraphicsScreen& picture, PictureInk ink, const std::string& path,
                     std::string& why);

// Saves the picture in directory `dir` under the first free name picture-0001.png, picture-0002.png, ...
// (never overwriting a file). Returns the file name written, or empty with `why` on failure.
std::string SavePictureNumbered(const GraphicsScreen& picture, const std::string& dir, std::string& why);

// A decoded PNG image as 8-bit RGB rows (for tests and tools). False when the bytes are no PNG.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3
};
bool DecodePng(const std::vector<unsigned char>& png, RgbImage& image);

}  // namespace kv
