/*
 * Turns a graphics screen into opaque RGBA bytes and settles the key, file name and message for
 * saving it.
 */
#include "toolkit/picture_image.h"

#include <cstdio>

namespace kv {

std::vector<uint8_t> PictureRgba(const GraphicsScreen& picture, PictureInk ink) {
  constexpr int w = GraphicsScreen::kWidth, h = GraphicsScreen::kHeight;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  uint8_t* p = rgba.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, p += 4) {
      const Rgb c = InkColour(picture.Pixel(x, y), ink);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return rgba;
}

bool IsSavePictureKey(const KeyInput& k) {
  // F2 is the code after F1; with a shift state it does not count.
  return k.code == key::kF1 + 1 && k.shift == 0;
}

std::string NumberedPictureName(int n) {
  // 12 gives picture-0012.png; 32 bytes hold the name for every int.
  char name[32];
  std::snprintf(name, sizeof name, "picture-%04d.png", n);
  return name;
}

std::string PictureSavedMessage(const std::string& name) {
  return "Рисунок сохранён в " + name + ".";
}

}  // namespace kv
