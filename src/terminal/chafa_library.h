// libchafa, loaded when the first picture is shown: linking it would cost every start of the program
// glib's memory. Only what the pictures need, declared after the library's stable C interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kv {

class ChafaLibrary {
 public:
  // The ways chafa draws a canvas (its ChafaPixelMode).
  enum PixelMode { kSymbols = 0, kSixels = 1, kKitty = 2, kIterm2 = 3 };

  // The library, loaded on the first call; null with `why` (a message for the user) when it cannot be.
  static ChafaLibrary* Get(std::string& why);

  // Draws `rgb` (packed 8-bit RGB, `width` x `height`) on a canvas of `cols` x `rows` cells of
  // `cell_width` x `cell_height` pixels, white on black. For kSymbols the canvas's characters, row by
  // row (cols * rows); for the other modes the terminal sequences of the image.
  std::u32string Symbols(const uint8_t* rgb, int width, int height, int cols, int rows, uint32_t symbol_tags);
  std::string Image(PixelMode mode, const uint8_t* rgb, int width, int height, int cols, int rows,
                    int cell_width, int cell_height);

  // Chafa's symbol classes (ChafaSymbolTags).
  static constexpr uint32_t kSpace = 1u << 0, kSolid = 1u << 1, kBlock = 1u << 3,
                            kHalf = (1u << 8) | (1u << 9), kQuad = 1u << 7, kBraille = 1u << 11,
                            kSextant = 1u << 22;

 private:
  ChafaLibrary() = default;
  bool Load(std::string& why);
  struct Api;
  Api* api_ = nullptr;
};

}  // namespace kv
