#include "toolkit/picture_print.h"

namespace kv {

std::vector<std::string> PictureBitImageLines(const GraphicsScreen& picture) {
  constexpr char kEsc = 27;
  constexpr int kColumns = GraphicsScreen::kWidth;
  std::vector<std::string> lines;
  // Reset, then 24/216 inch between lines: the 8 pins' height, so the rows join.
  lines.push_back(std::string{kEsc, '@', kEsc, '3', 24});
  for (int top = 0; top < GraphicsScreen::kHeight; top += 8) {
    std::string row{kEsc, 'K', static_cast<char>(kColumns % 256), static_cast<char>(kColumns / 256)};
    for (int x = 0; x < kColumns; ++x) {
      unsigned bits = 0;
      for (int pin = 0; pin < 8; ++pin)
        if (picture.Pixel(x, top + pin) != GraphicsScreen::kBackground) bits |= 0x80u >> pin;
      row += static_cast<char>(bits);
    }
    lines.push_back(std::move(row));
  }
  lines.push_back(std::string{kEsc, '2'});  // 1/6 inch line spacing again
  return lines;
}

}  // namespace kv
