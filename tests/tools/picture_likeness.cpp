// kolventa-picture-likeness [--most WxH] SHOT.png PICTURE.png COLS ROWS [NCC [ROW COL TEXT]]: whether a
// screenshot of a terminal of COLS x ROWS cells (no border) shows the picture PICTURE.png (640 x 480) as
// it should: in the top left cells the 4:3 screen fills above the bottom row (within W x H pixels, the
// largest image the terminal draws, when given), with the picture's longest
// horizontal and vertical runs of lit pixels (at least 0.8 of the PNG's scaled to that area), nothing
// lit in the strip the PNG leaves dark at its left, and a close likeness (normalised cross-correlation
// of both blurred by 2 pixels at least NCC, 0.7 unless given). With ROW COL TEXT also that text of the
// picture (text row and column from 1) is the font's letters at the picture's whole scale. Prints the
// figures; status 1 when a check fails, 2 for bad arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "png/picture_png.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"
#include "toolkit/picture_drawing.h"

namespace {

struct Gray {
  int width = 0, height = 0;
  std::vector<double> v;  // 0 dark .. 1 light
  double& at(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
  double at(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
};

bool Load(const char* path, Gray& g) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  kv::RgbImage image;
  if (!kv::DecodePng(bytes, image)) return false;
  g.width = image.width;
  g.height = image.height;
  g.v.resize(static_cast<size_t>(g.width) * g.height);
  for (size_t i = 0; i < g.v.size(); ++i)
    g.v[i] = (image.rgb[i * 3] + image.rgb[i * 3 + 1] + image.rgb[i * 3 + 2]) / (3 * 255.0);
  return true;
}

// The picture scaled to w x h: each pixel the mean (or, with `any`, the largest) of those it covers.
Gray Scale(const Gray& src, int w, int h, bool any) {
  Gray out{w, h, std::vector<double>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int x0 = x * src.width / w, x1 = std::max(x0 + 1, (x + 1) * src.width / w);
      const int y0 = y * src.height / h, y1 = std::max(y0 + 1, (y + 1) * src.height / h);
      double sum = 0, most = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          sum += src.at(sx, sy);
          most = std::max(most, src.at(sx, sy));
        }
      out.at(x, y) = any ? most : sum / ((x1 - x0) * (y1 - y0));
    }
  return out;
}

Gray Crop(const Gray& src, int w, int h) {
  Gray out{w, h, std::vector<double>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.at(x, y) = src.at(x, y);
  return out;
}

int LongestRun(const Gray& g, bool across) {
  int best = 0;
  const int lines = across ? g.height : g.width, length = across ? g.width : g.height;
  for (int l = 0; l < lines; ++l) {
    int run = 0;
    for (int i = 0; i < length; ++i) {
      run = (across ? g.at(i, l) : g.at(l, i)) > 0.5 ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

// Twice a box of 5 pixels across and down: about a Gaussian of 2 pixels.
Gray Blur(Gray g) {
  for (int pass = 0; pass < 4; ++pass) {
    const bool across = pass % 2 == 0;
    Gray out = g;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        double sum = 0;
        int n = 0;
        for (int d = -2; d <= 2; ++d) {
          const int sx = across ? x + d : x, sy = across ? y : y + d;
          if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
          sum += g.at(sx, sy);
          ++n;
        }
        out.at(x, y) = sum / n;
      }
    g = std::move(out);
  }
  return g;
}

double Correlation(const Gray& a, const Gray& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.v.size(); ++i) ma += a.v[i], mb += b.v[i];
  ma /= a.v.size();
  mb /= b.v.size();
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.v.size(); ++i) {
    ab += (a.v[i] - ma) * (b.v[i] - mb);
    aa += (a.v[i] - ma) * (a.v[i] - ma);
    bb += (b.v[i] - mb) * (b.v[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Whether the text's letters at `scale` stand, their cells dark around them, within two pixels of
// (x, y).
bool TextFound(const Gray& shot, const std::string& text, int x, int y, int scale) {
  const std::u32string chars = kv::FromUtf8(text);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      bool same = true;
      for (size_t i = 0; i < chars.size() && same; ++i) {
        const kv::GlyphRows& glyph = kv::Glyph(kv::ScreenGlyph(chars[i]));
        for (int py = 0; py < kv::kGlyphHeight * scale && same; ++py)
          for (int px = 0; px < kv::kGlyphWidth * scale && same; ++px) {
            const int sx = x + dx + static_cast<int>(i) * kv::kGlyphWidth * scale + px, sy = y + dy + py;
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) {
              same = false;
              break;
            }
            const bool want = glyph[py / scale] & (0x80 >> (px / scale));
            same = (shot.at(sx, sy) > 0.5) == want;
          }
      }
      if (same) return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int most_width = 0, most_height = 0;
  if (argc >= 3 && std::string(argv[1]) == "--most") {
    if (std::sscanf(argv[2], "%dx%d", &most_width, &most_height) != 2 || most_width < 1 || most_height < 1) {
      std::fprintf(stderr, "kolventa-picture-likeness: --most wants WxH\n");
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc != 5 && argc != 6 && argc != 9) {
    std::fprintf(stderr,
                 "usage: kolventa-picture-likeness [--most WxH] SHOT.png PICTURE.png COLS ROWS [NCC [ROW COL "
                 "TEXT]]\n");
    return 2;
  }
  Gray shot, picture;
  if (!Load(argv[1], shot) || !Load(argv[2], picture)) {
    std::fprintf(stderr, "kolventa-picture-likeness: no PNG\n");
    return 2;
  }
  const int cols = std::atoi(argv[3]), rows = std::atoi(argv[4]);
  if (cols < 1 || rows < 2 || shot.width % cols || shot.height % rows) {
    std::fprintf(stderr, "kolventa-picture-likeness: %dx%d is no whole number of %dx%d cells\n", shot.width,
                 shot.height, cols, rows);
    return 2;
  }
  const int cw = shot.width / cols, ch = shot.height / rows;
  // The cells the 4:3 screen fills above the bottom row, within the largest image.
  int area_cols = cols, area_rows = rows - 1;
  if (most_width > 0) area_cols = std::min(area_cols, std::max(most_width / cw, 1));
  if (most_height > 0) area_rows = std::min(area_rows, std::max(most_height / ch, 1));
  const long width = static_cast<long>(area_cols) * cw, height = static_cast<long>(area_rows) * ch;
  if (width * 3 > height * 4) {
    area_cols = static_cast<int>(height * 4 / 3 / cw);
  } else {
    area_rows = static_cast<int>(width * 3 / 4 / ch);
  }
  const int w = area_cols * cw, h = area_rows * ch;
  const Gray shown = Crop(shot, w, h), lines = Scale(picture, w, h, true), mean = Scale(picture, w, h, false);
  const int across = LongestRun(shown, true), down = LongestRun(shown, false);
  const int want_across = LongestRun(lines, true), want_down = LongestRun(lines, false);
  int dark_strip = w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (lines.at(x, y) > 0.5) dark_strip = std::min(dark_strip, x);
  dark_strip = std::max(dark_strip - 2, 0);
  int lit_in_strip = 0;
  for (int y = 0; y < shot.height - ch; ++y)
    for (int x = 0; x < dark_strip; ++x) lit_in_strip += shot.at(x, y) > 0.5;
  const double ncc = Correlation(Blur(shown), Blur(mean));
  bool ok = across >= 0.8 * want_across && down >= 0.8 * want_down && lit_in_strip == 0 &&
            ncc >= (argc >= 6 ? std::atof(argv[5]) : 0.7);
  std::printf("area=%dx%d across=%d/%d down=%d/%d strip=%d lit=%d ncc=%.3f", w, h, across, want_across, down,
              want_down, dark_strip, lit_in_strip, ncc);
  if (argc == 9) {
    const int row = std::atoi(argv[6]), col = std::atoi(argv[7]);
    const int scale = kv::PictureTextScale(w, h);
    const int x = static_cast<int>(std::lround(8.0 * (col - 1) * w / 640)),
              y = static_cast<int>(std::lround(16.0 * (row - 1) * h / 480));
    const bool found = TextFound(shot, argv[8], x, y, scale);
    std::printf(" text(scale %d)=%s", scale, found ? "found" : "missing");
    ok = ok && found;
  }
  std::printf("\n");
  return ok ? 0 : 1;
}
