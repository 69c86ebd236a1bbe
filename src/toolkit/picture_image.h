// What every front end does alike with a picture of the graphics screen: its colours as pixels (on the
// screen or for paper), the names F2 saves it under, and the message it shows then.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/graphics.h"
#include "toolkit/keys.h"

namespace kv {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The 16 colours of the screens (the standard VGA palette).
inline constexpr std::array<Rgb, 16> kScreenPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

enum class PictureInk {
  kScreen,  // as on the screen: the 16 colours, white lines and texts on black
  kPaper,   // for paper: the background white, everything drawn black
};

// The colour a pixel of the picture has in that ink.
inline Rgb InkColour(int pixel, PictureInk ink) {
  if (ink == PictureInk::kScreen) return kScreenPalette[static_cast<size_t>(pixel & 15)];
  return pixel != GraphicsScreen::kBackground ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

// The whole 640 x 480 picture as RGBA bytes, row by row from the top.
std::vector<uint8_t> PictureRgba(const GraphicsScreen& picture, PictureInk ink);

// F2 on a picture saves it.
bool IsSavePictureKey(const KeyInput& k);
// The names pictures are saved under, n from 1: picture-0001.png, ...
inline constexpr int kMaxNumberedPictures = 9999;
std::string NumberedPictureName(int n);
// Said under the picture once it is saved.
std::string PictureSavedMessage(const std::string& name);

}  // namespace kv
