// kolventa-png-lines FILE.png LENGTH: what the end-to-end tests need to know of a screenshot. Prints
// "lines=N dark=P": N horizontal runs of at least LENGTH light pixels with dark pixels above and below
// them (thin lines drawn on black, which neither text nor window frames make), P the percentage of
// dark pixels. Status 2 for a file that is no PNG.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "png/picture_png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kolventa-png-lines FILE.png LENGTH\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  kv::RgbImage image;
  if (!kv::DecodePng(bytes, image)) {
    std::fprintf(stderr, "kolventa-png-lines: %s is no PNG\n", argv[1]);
    return 2;
  }
  const int length = std::atoi(argv[2]);
  auto px = [&](int x, int y) { return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3]; };
  auto light = [&](int x, int y) {
    const unsigned char* p = px(x, y);
    return p[0] >= 160 && p[1] >= 160 && p[2] >= 160;
  };
  auto dark = [&](int x, int y) {
    const unsigned char* p = px(x, y);
    return p[0] < 64 && p[1] < 64 && p[2] < 64;
  };
  long lines = 0, dark_pixels = 0;
  for (int y = 0; y < image.height; ++y) {
    int run = 0;
    for (int x = 0; x <= image.width; ++x) {
      const bool on_black =
          x < image.width && y > 0 && y + 1 < image.height && light(x, y) && dark(x, y - 1) && dark(x, y + 1);
      if (on_black) {
        ++run;
      } else {
        if (run >= length) ++lines;
        run = 0;
      }
      if (x < image.width && dark(x, y)) ++dark_pixels;
    }
  }
  std::printf("lines=%ld dark=%ld\n", lines,
              dark_pixels * 100 / (static_cast<long>(image.width) * image.height));
  return 0;
}
