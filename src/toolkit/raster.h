// The pixels that lines and circles light, the same for the graphics screen and for a picture drawn
// again at another size.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {

// A straight line between two points, both ends included.
template <class Plot>
void ForEachLinePixel(int x0, int y0, int x1, int y1, Plot plot) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int e = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * e;
    if (e2 >= dy) {
      e += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      e += dx;
      y0 += sy;
    }
  }
}

// An arc of radius `rx` across and `ry` up and down, from `start` counter-clockwise through `sweep`
// (radians, y upwards), in steps short enough that neighbouring points touch. The sines and cosines are
// the project's own, correctly rounded, so that every machine and C library lights the same pixels.
// cos(t) and sin(t) so, remembered: the same angles come again in every circle of a radius.
void UnitCirclePoint(double t, double& cos_t, double& sin_t);

template <class Plot>
void ForEachCirclePixel(int cx, int cy, double rx, double ry, double start, double sweep, Plot plot) {
  const int steps = std::max(8, static_cast<int>(std::ceil(sweep * std::max(rx, ry) * 2)));
  for (int i = 0; i <= steps; ++i) {
    double c = 0, s = 0;
    UnitCirclePoint(start + sweep * i / steps, c, s);
    plot(cx + static_cast<int>(std::lround(rx * c)), cy - static_cast<int>(std::lround(ry * s)));
  }
}

}  // namespace kv
