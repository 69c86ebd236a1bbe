#include "toolkit/raster.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "toolkit/graphics.h"

// While `c_library_answers_wrongly` is set the C library's sines and cosines answer nonsense: a circle
// drawn with them would light other pixels, as it may where the C library rounds them otherwise.
namespace {
bool c_library_answers_wrongly = false;
template <class Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" double cos(double x) noexcept {
  static const auto real = Real<double (*)(double)>("cos");
  return c_library_answers_wrongly ? 0.5 : real(x);
}
extern "C" double sin(double x) noexcept {
  static const auto real = Real<double (*)(double)>("sin");
  return c_library_answers_wrongly ? 0.5 : real(x);
}
extern "C" void sincos(double x, double* s, double* c) noexcept {
  static const auto real = Real<void (*)(double, double*, double*)>("sincos");
  if (c_library_answers_wrongly) {
    *s = *c = 0.5;
    return;
  }
  real(x, s, c);
}

namespace kv {
namespace {

TEST(RasterTest, CirclesLightTheSamePixelsWhateverTheCLibrarysSinesAndCosines) {
  struct Case {
    double rx, ry, start, sweep;
  };
  const double half_pi = static_cast<double>(3.1415925f / 2.0f);
  const double three_halves_pi = static_cast<double>(3.1415925f * 3.0f / 2.0f);
  for (const Case& c :
       std::vector<Case>{{3, 3, 0, 6.283185307179586},  // the terminals
                         {4, 4, three_halves_pi, half_pi + 6.283185307179586 - three_halves_pi},
                         {4, 4, half_pi, three_halves_pi - half_pi},  // the coils' halves
                         {4.5, 4.5, 0, 6.283185307179586},            // at other sizes
                         {12.3, 9.7, 1, 2.5},
                         {40, 40, 0, 6.283185307179586}}) {
    std::vector<std::pair<int, int>> right, wrong;
    ForEachCirclePixel(100, 100, c.rx, c.ry, c.start, c.sweep,
                       [&](int x, int y) { right.emplace_back(x, y); });
    c_library_answers_wrongly = true;
    ForEachCirclePixel(100, 100, c.rx, c.ry, c.start, c.sweep,
                       [&](int x, int y) { wrong.emplace_back(x, y); });
    c_library_answers_wrongly = false;
    EXPECT_EQ(right, wrong) << c.rx << " " << c.ry << " " << c.start << " " << c.sweep;
    // And they are the circle's: within half a pixel of it.
    for (auto [x, y] : right)
      EXPECT_NEAR(std::hypot((x - 100) / c.rx, (y - 100) / c.ry), 1, 0.71 / std::min(c.rx, c.ry))
          << x << "," << y;
  }
}

}  // namespace
}  // namespace kv
