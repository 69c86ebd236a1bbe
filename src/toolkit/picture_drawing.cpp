#include "toolkit/picture_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"
#include "toolkit/raster.h"

namespace kv {

PictureBitmap::PictureBitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_((static_cast<size_t>(width_) + 7) / 8),
      bits_(stride_ * height_, 0) {}

void PictureBitmap::Set(int x, int y, bool lit) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& byte = bits_[static_cast<size_t>(y) * stride_ + x / 8];
  // The leftmost pixel is the high bit: x = 10 falls in byte 1 of its row under the mask 0x20.
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = lit ? (byte | bit) : (byte & ~bit);
}

void PictureBitmap::Fill(int x, int y, int width, int height, bool lit) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min<long>(static_cast<long>(x) + width, width_);
  const int y1 = std::min<long>(static_cast<long>(y) + height, height_);
  if (x0 >= x1) return;
  // A byte at a time: the partial bytes at both ends masked.
  const int first = x0 / 8, last = (x1 - 1) / 8;
  for (int py = y0; py < y1; ++py) {
    uint8_t* row = &bits_[static_cast<size_t>(py) * stride_];
    for (int b = first; b <= last; ++b) {
      const int from = b == first ? x0 % 8 : 0, to = b == last ? (x1 - 1) % 8 + 1 : 8;
      const uint8_t mask = static_cast<uint8_t>((0xFF >> from) & (0xFF << (8 - to)));
      row[b] = lit ? (row[b] | mask) : (row[b] & ~mask);
    }
  }
}

int PictureTextScale(int width, int height) {
  // The smaller scale decides, rounded half up: 960 x 720 is 1.5 and gives 2, while 320 x 240 is
  // 0.5 and gives 1.
  const double scale = std::min(static_cast<double>(width) / GraphicsScreen::kWidth,
                                static_cast<double>(height) / GraphicsScreen::kHeight);
  return std::max(1, static_cast<int>(std::floor(scale + 0.5)));
}

namespace {

constexpr int kW = GraphicsScreen::kWidth, kH = GraphicsScreen::kHeight;
using Box = PictureDrawing::Box;

// A whole number from a scaled coordinate, kept far from the limits of int (the pen may wander far
// off the screen).
int Whole(double v) {
  return static_cast<int>(std::floor(std::clamp(v, -1e7, 1e7) + 0.5));
}

// Maps a screen pixel to the top left of the pen's square centred on it. At twice the size with a
// pen of 2, pixel 1 has its centre at 3 and its square starts at 2.
struct Scaler {
  double sx, sy;
  int pen;  // the lines' width
  // Where the pen's square begins for the centre of a screen pixel.
  int X(int x) const { return Whole((x + 0.5) * sx - pen / 2.0); }
  int Y(int y) const { return Whole((y + 0.5) * sy - pen / 2.0); }
};

// Calls plot(x, y) with the corner of each pen square of a stroke that is no text.
template <class Plot>
void ForEachSquare(const GraphicsStroke& st, const Scaler& s, Plot plot) {
  switch (st.kind) {
    case GraphicsStroke::Kind::kPoint:
      plot(s.X(st.x0), s.Y(st.y0));
      break;
    case GraphicsStroke::Kind::kLine:
      ForEachLinePixel(s.X(st.x0), s.Y(st.y0), s.X(st.x1), s.Y(st.y1), plot);
      break;
    case GraphicsStroke::Kind::kCircle:
      ForEachCirclePixel(s.X(st.x0), s.Y(st.y0), st.radius * s.sx, st.radius * s.sy, st.start, st.sweep,
                         plot);
      break;
    case GraphicsStroke::Kind::kText:
      break;
  }
}

// The characters of a text in the screen's columns, as the screen writes them.
struct ShownText {
  int first = 0, last = 0;  // columns
  bool ends_on_screen = true;
  std::u32string chars;
};
bool Shown(const GraphicsText& t, ShownText& out) {
  if (t.row < 1 || t.row > GraphicsScreen::kTextRows) return false;
  const std::u32string all = FromUtf8(t.text);
  out.first = std::max(t.col, 1);
  out.last =
      std::min<long>(static_cast<long>(t.col) + static_cast<long>(all.size()) - 1, GraphicsScreen::kTextCols);
  if (out.first > out.last) return false;
  out.ends_on_screen =
      static_cast<long>(t.col) + static_cast<long>(all.size()) - 1 <= GraphicsScreen::kTextCols;
  out.chars =
      all.substr(static_cast<size_t>(out.first - t.col), static_cast<size_t>(out.last - out.first + 1));
  return true;
}

struct Style {
  FontFace face;
  int scale;
};
// From the largest letters down: 8x16 and 8x14 at each whole scale, then 8x8, then the narrow 6x12.
std::vector<Style> Styles(int largest) {
  std::vector<Style> styles;
  for (int k = largest; k >= 1; --k) {
    styles.push_back({FontFace::k8x16, k});
    styles.push_back({FontFace::k8x14, k});
  }
  styles.push_back({FontFace::k8x8, 1});
  styles.push_back({FontFace::k6x12, 1});
  return styles;
}

// A stroke's pixels on the screen itself, and their bounds.
struct ScreenStroke {
  bool lit = false;
  std::vector<std::pair<int, int>> pixels;  // those on the screen
  Box bounds;
};

std::vector<ScreenStroke> OnTheScreen(const GraphicsScreen& g) {
  std::vector<ScreenStroke> out;
  const Scaler one{1, 1, 1};
  for (const GraphicsStroke& st : g.strokes()) {
    ScreenStroke& o = out.emplace_back();
    o.lit = st.colour != GraphicsScreen::kBackground;
    int left = kW, top = kH, right = 0, bottom = 0;
    ForEachSquare(st, one, [&](int x, int y) {
      if (x < 0 || y < 0 || x >= kW || y >= kH) return;
      o.pixels.emplace_back(x, y);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    });
    if (!o.pixels.empty()) o.bounds = {left, top, right - left, bottom - top};
  }
  return out;
}

// A filled figure: its screen pixels, and the boxes that fill it scaled.
struct Figure {
  std::vector<std::pair<int, int>> pixels;
  std::vector<Box> boxes;
};

// The figures of lit pixels that squares of three by three lit pixels of the lines (not of the texts)
// make, as far as the finished screen shows them.
std::vector<Figure> Figures(const GraphicsScreen& g, const std::vector<ScreenStroke>& strokes,
                            const Scaler& s) {
  std::vector<uint8_t> lines(static_cast<size_t>(kW) * kH, 0);
  int left = kW, top = kH, right = 0, bottom = 0;
  for (const ScreenStroke& st : strokes) {
    for (auto [x, y] : st.pixels) lines[static_cast<size_t>(y) * kW + x] = st.lit;
    if (st.lit && !st.pixels.empty()) {
      left = std::min(left, st.bounds.x);
      top = std::min(top, st.bounds.y);
      right = std::max(right, st.bounds.x + st.bounds.width);
      bottom = std::max(bottom, st.bounds.y + st.bounds.height);
    }
  }
  auto at = [&](int x, int y) { return lines[static_cast<size_t>(y) * kW + x] != 0; };
  std::vector<uint8_t> filled(lines.size(), 0);
  for (int y = std::max(top, 1); y + 1 < std::min(bottom, kH); ++y)
    for (int x = std::max(left, 1); x + 1 < std::min(right, kW); ++x) {
      bool solid = true;
      for (int dy = -1; dy <= 1 && solid; ++dy)
        for (int dx = -1; dx <= 1 && solid; ++dx) solid = at(x + dx, y + dy);
      if (!solid) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (g.Pixel(x + dx, y + dy) != GraphicsScreen::kBackground)
            filled[static_cast<size_t>(y + dy) * kW + x + dx] = 1;
    }
  std::vector<Figure> figures;
  for (int y0 = top; y0 < bottom; ++y0)
    for (int x0 = left; x0 < right; ++x0) {
      if (!filled[static_cast<size_t>(y0) * kW + x0]) continue;
      // The pixels that touch, at the sides or the corners.
      Figure f;
      filled[static_cast<size_t>(y0) * kW + x0] = 0;
      f.pixels.emplace_back(x0, y0);
      for (size_t i = 0; i < f.pixels.size(); ++i) {
        const auto [x, y] = f.pixels[i];
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || !filled[static_cast<size_t>(ny) * kW + nx])
              continue;
            filled[static_cast<size_t>(ny) * kW + nx] = 0;
            f.pixels.emplace_back(nx, ny);
          }
      }
      std::sort(f.pixels.begin(), f.pixels.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
      });
      // Each run of a row scaled: neighbouring pixels share their scaled edges, so nothing stays dark
      // between them.
      int fl = kW, fr = -1, ft = kH, fb = -1;
      for (size_t i = 0; i < f.pixels.size();) {
        const int y = f.pixels[i].second, x = f.pixels[i].first;
        size_t j = i + 1;
        while (j < f.pixels.size() && f.pixels[j].second == y &&
               f.pixels[j].first == f.pixels[j - 1].first + 1)
          ++j;
        const int end = f.pixels[j - 1].first + 1;
        const Box b{Whole(x * s.sx), Whole(y * s.sy), Whole(end * s.sx) - Whole(x * s.sx),
                    Whole((y + 1) * s.sy) - Whole(y * s.sy)};
        if (b.width > 0 && b.height > 0) f.boxes.push_back(b);
        fl = std::min(fl, x);
        fr = std::max(fr, end);
        ft = std::min(ft, y);
        fb = std::max(fb, y + 1);
        i = j;
      }
      // At least three pixels across and down, about the figure's middle.
      auto span = [](double from, double to) {
        const int a = Whole(from), b = Whole(to);
        if (b - a >= 3) return std::pair{a, b - a};
        return std::pair{Whole((from + to) / 2 - 1.5), 3};
      };
      const auto [bx, bw] = span(fl * s.sx, fr * s.sx);
      const auto [by, bh] = span(ft * s.sy, fb * s.sy);
      if (bw == 3 || bh == 3) f.boxes.push_back({bx, by, bw, bh});
      figures.push_back(std::move(f));
    }
  return figures;
}

bool Inside(const Box& b, int x, int y) {
  return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height;
}

bool Touches(const std::vector<std::pair<int, int>>& pixels, const Box& b) {
  for (auto [x, y] : pixels)
    if (Inside(b, x, y)) return true;
  return false;
}

}  // namespace

PictureDrawing::PictureDrawing(const GraphicsScreen& g, int width, int height, PictureTexts texts)
    : picture_(g),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pen_(PictureTextScale(width_, height_)),
      exact_(width_ == kW && height_ == kH && texts == PictureTexts::kGlyphs) {
  if (width_ == 0 || height_ == 0) return;
  const Scaler s{static_cast<double>(width_) / kW, static_cast<double>(height_) / kH, pen_};
  // Each text: its characters, its cells on the screen and scaled.
  struct Text {
    size_t mark = 0;
    size_t index = 0;  // in texts()
    ShownText shown;
    Box screen;  // its cells on the screen
    Box scaled;  // those cells scaled
  };
  std::vector<Text> found;
  std::vector<size_t> stroke_of;  // by mark
  for (size_t n = 0; n < g.strokes().size(); ++n) {
    const GraphicsStroke& st = g.strokes()[n];
    Mark m;
    m.lit = st.colour != GraphicsScreen::kBackground;
    if (st.kind == GraphicsStroke::Kind::kText) {
      Text t;
      t.index = static_cast<size_t>(st.x0);
      if (t.index < g.texts().size() && Shown(g.texts()[t.index], t.shown)) {
        const GraphicsText& gt = g.texts()[t.index];
        const int count = static_cast<int>(t.shown.chars.size());
        t.screen = {(t.shown.first - 1) * kGlyphWidth, (gt.row - 1) * kGlyphHeight, count * kGlyphWidth,
                    kGlyphHeight};
        const int x0 = Whole(t.screen.x * s.sx), x1 = Whole((t.screen.x + t.screen.width) * s.sx);
        const int y0 = Whole(t.screen.y * s.sy), y1 = Whole((t.screen.y + kGlyphHeight) * s.sy);
        t.scaled = {x0, y0, x1 - x0, y1 - y0};
        if (texts == PictureTexts::kLeftOut) {
          // The cells nearest the scaled ones: the characters written over the picture take them.
          const int lx0 = Whole(t.screen.x * s.sx - 0.5),
                    lx1 = Whole((t.screen.x + t.screen.width) * s.sx - 0.5);
          const int ly0 = Whole(t.screen.y * s.sy - 0.5),
                    ly1 = Whole((t.screen.y + kGlyphHeight) * s.sy - 0.5);
          m.cleared.push_back({lx0, ly0, std::max(lx1 - lx0, 1), std::max(ly1 - ly0, 1)});
        } else {
          t.mark = marks_.size();
          m.place = static_cast<int>(found.size());
          found.push_back(std::move(t));
        }
      }
      marks_.push_back(std::move(m));
      stroke_of.push_back(n);
      continue;
    }
    if (exact_) continue;
    int left = width_, top = height_, right = 0, bottom = 0;
    ForEachSquare(st, s, [&](int x, int y) {
      if (x + pen_ <= 0 || y + pen_ <= 0 || x >= width_ || y >= height_) return;
      m.squares.emplace_back(x, y);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + pen_);
      bottom = std::max(bottom, y + pen_);
    });
    if (m.squares.empty()) continue;
    m.bounds = {left, top, right - left, bottom - top};
    marks_.push_back(std::move(m));
    stroke_of.push_back(n);
  }
  if (texts == PictureTexts::kLeftOut) {
    for (const Figure& f : Figures(g, OnTheScreen(g), s))
      filled_.insert(filled_.end(), f.boxes.begin(), f.boxes.end());
    return;
  }

  const std::vector<Style> styles = Styles(pen_);
  // Where the letters of a style may stand: from the text's scaled place leftwards as far as they
  // still cover it all (larger letters grow to the left where they would meet something on the right,
  // or run off the picture), within the picture.
  struct Span {
    int most = 0, least = 0;  // the x of the letters' left edge
  };
  auto span = [&](const Text& t, const Style& style) {
    const int w = static_cast<int>(t.shown.chars.size()) * FaceWidth(style.face) * style.scale;
    Span sp;
    sp.most = t.shown.ends_on_screen ? std::min(t.scaled.x, width_ - w) : t.scaled.x;
    sp.least = std::max(0, t.scaled.x + t.scaled.width - w);
    if (sp.most < sp.least) sp.most = sp.least = std::max(0, sp.most);
    return sp;
  };
  auto place = [&](const Text& t, const Style& style, int shift) {
    PictureTextPlace p;
    p.text = t.index;
    p.face = style.face;
    p.scale = style.scale;
    p.chars = t.shown.chars;
    p.width = static_cast<int>(p.chars.size()) * FaceWidth(style.face) * style.scale;
    p.height = FaceHeight(style.face) * style.scale;
    p.x = span(t, style).most - shift;
    // Letters smaller than the scaled row stand in its middle; larger ones at its top, moved up where
    // they would run off the picture.
    const double row_top = t.screen.y * s.sy, row_height = kGlyphHeight * s.sy;
    p.y = Whole(row_top + std::max(0.0, (row_height - p.height) / 2));
    if (p.y + p.height > height_) p.y = std::max(0, height_ - p.height);
    return p;
  };
  std::vector<size_t> level(found.size(), 0);
  std::vector<int> shift(found.size(), 0);
  for (const Text& t : found) places_.push_back(place(t, styles[0], 0));
  if (!exact_) {
    const std::vector<ScreenStroke> screen = OnTheScreen(g);
    const std::vector<Figure> figures = Figures(g, screen, s);
    for (const Figure& f : figures) filled_.insert(filled_.end(), f.boxes.begin(), f.boxes.end());
    // What each text met on the screen: it may meet those here too, as it does there.
    std::vector<std::vector<uint8_t>> touches_mark(found.size(), std::vector<uint8_t>(marks_.size(), 0));
    std::vector<std::vector<uint8_t>> touches_figure(found.size(), std::vector<uint8_t>(figures.size(), 0));
    for (size_t i = 0; i < found.size(); ++i) {
      for (size_t m = 0; m < marks_.size(); ++m) {
        const ScreenStroke& st = screen[stroke_of[m]];
        touches_mark[i][m] = st.bounds.Meets(found[i].screen) && Touches(st.pixels, found[i].screen);
      }
      for (size_t f = 0; f < figures.size(); ++f)
        touches_figure[i][f] = Touches(figures[f].pixels, found[i].screen);
    }
    auto box = [&](size_t i) { return Box{places_[i].x, places_[i].y, places_[i].width, places_[i].height}; };
    // The texts that have met each other.
    std::vector<std::vector<uint8_t>> met(found.size(), std::vector<uint8_t>(found.size(), 0));
    auto collides = [&](size_t i) {
      const Box b = box(i);
      for (size_t m = 0; m < marks_.size(); ++m) {
        const Mark& mark = marks_[m];
        if (!mark.lit || mark.place >= 0 || touches_mark[i][m] || !mark.bounds.Meets(b)) continue;
        for (auto [x, y] : mark.squares)
          if (Box{x, y, pen_, pen_}.Meets(b)) return true;
      }
      for (size_t f = 0; f < figures.size(); ++f) {
        if (touches_figure[i][f]) continue;
        for (const Box& fb : figures[f].boxes)
          if (fb.Meets(b)) return true;
      }
      for (size_t j = 0; j < found.size(); ++j)
        if (j != i && !found[i].screen.Meets(found[j].screen) && b.Meets(box(j))) {
          met[i][j] = met[j][i] = 1;
          return true;
        }
      return false;
    };
    // All texts that meet something move a pixel to the left, or where they can no further take the
    // next smaller letters, at once, until none does (or nothing is left to try).
    for (;;) {
      std::vector<size_t> moved;
      for (size_t i = 0; i < found.size(); ++i) {
        const Span sp = span(found[i], styles[level[i]]);
        const bool can = sp.most - shift[i] > sp.least || level[i] + 1 < styles.size();
        if (can && collides(i)) moved.push_back(i);
      }
      if (moved.empty()) break;
      for (size_t i : moved) {
        const Span sp = span(found[i], styles[level[i]]);
        if (sp.most - shift[i] > sp.least) {
          ++shift[i];
        } else {
          ++level[i];
          shift[i] = 0;
        }
        places_[i] = place(found[i], styles[level[i]], shift[i]);
      }
    }
    // Then each text that gave way takes the largest letters, least moved, that now meet nothing, text
    // by text in the order drawn, until none can grow.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t i = 0; i < found.size(); ++i) {
        if (level[i] == 0 && shift[i] == 0) continue;
        const PictureTextPlace now = places_[i];
        bool better = false;
        for (size_t l = 0; l <= level[i] && !better; ++l) {
          const Span sp = span(found[i], styles[l]);
          const int last = l == level[i] ? shift[i] - 1 : sp.most - sp.least;
          for (int d = 0; d <= last && !better; ++d) {
            places_[i] = place(found[i], styles[l], d);
            if (!collides(i)) {
              level[i] = l;
              shift[i] = d;
              better = grew = true;
            }
          }
        }
        if (!better) places_[i] = now;
      }
    }
    // Texts that met each other (rows of values one under the other) take one size, the smallest
    // among them, where it meets nothing.
    std::vector<size_t> group(found.size());
    for (size_t i = 0; i < found.size(); ++i) group[i] = i;
    auto root = [&](size_t i) {
      while (group[i] != i) i = group[i];
      return i;
    };
    for (size_t i = 0; i < found.size(); ++i)
      for (size_t j = 0; j < found.size(); ++j)
        if (met[i][j]) group[root(i)] = root(j);
    for (size_t leader = 0; leader < found.size(); ++leader) {
      std::vector<size_t> members;
      size_t smallest = 0;
      for (size_t i = 0; i < found.size(); ++i)
        if (root(i) == leader) {
          members.push_back(i);
          smallest = std::max(smallest, level[i]);
        }
      if (members.size() < 2) continue;
      const std::vector<PictureTextPlace> before = places_;
      for (size_t i : members)
        if (level[i] != smallest) places_[i] = place(found[i], styles[smallest], 0);
      bool clear = true;
      for (size_t i : members) {
        if (level[i] == smallest) continue;
        const Span sp = span(found[i], styles[smallest]);
        int d = 0;
        while (collides(i) && d < sp.most - sp.least) places_[i] = place(found[i], styles[smallest], ++d);
        clear = clear && !collides(i);
      }
      for (size_t i : members) clear = clear && !collides(i);
      if (!clear) {
        places_ = before;
        continue;
      }
      for (size_t i : members) level[i] = smallest;
    }
  }
  for (size_t i = 0; i < found.size(); ++i)
    marks_[found[i].mark].cleared = {found[i].scaled,
                                     {places_[i].x, places_[i].y, places_[i].width, places_[i].height}};
}

PictureBitmap PictureDrawing::Band(int top, int rows) const {
  top = std::clamp(top, 0, height_);
  rows = std::clamp(rows, 0, height_ - top);
  PictureBitmap band(width_, rows);
  if (band.width() == 0 || band.height() == 0) return band;
  if (exact_) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < kW; ++x)
        if (picture_.Pixel(x, top + y) != GraphicsScreen::kBackground) band.Set(x, y, true);
    return band;
  }
  // Drawn in the whole picture's coordinates, kept where they fall in the band.
  auto fill = [&](int x, int y, int w, int h, bool lit) { band.Fill(x, y - top, w, h, lit); };
  const Box rows_box{0, top, width_, rows};
  for (const Mark& m : marks_) {
    // Each text clears its cells where it comes; the letters themselves come after every stroke, so
    // that the cells of a text never cut into a neighbour's letters.
    for (const Box& b : m.cleared) fill(b.x, b.y, b.width, b.height, false);
    if (m.squares.empty() || !m.bounds.Meets(rows_box)) continue;
    for (auto [x, y] : m.squares) fill(x, y, pen_, pen_, m.lit);
  }
  for (const Box& b : filled_) fill(b.x, b.y, b.width, b.height, true);
  for (const PictureTextPlace& t : places_) {
    const int k = t.scale, rows_of_face = FaceHeight(t.face), columns = FaceWidth(t.face);
    if (t.y >= top + rows || t.y + t.height <= top) continue;
    for (int i = 0; i < static_cast<int>(t.chars.size()); ++i) {
      const GlyphRows& glyph = Glyph(ScreenGlyph(t.chars[i]), t.face);
      const int x0 = t.x + i * columns * k;
      for (int gy = 0; gy < rows_of_face; ++gy)
        for (int gx = 0; gx < columns; ++gx)
          if (glyph[gy] & (0x80 >> gx)) fill(x0 + gx * k, t.y + gy * k, k, k, true);
    }
  }
  return band;
}

PictureBitmap DrawPictureAt(const GraphicsScreen& g, int width, int height, PictureTexts texts) {
  return PictureDrawing(g, width, height, texts).Band(0, std::max(height, 0));
}

PictureBitmap DrawPictureBand(const GraphicsScreen& g, int width, int height, int top, int rows,
                              PictureTexts texts) {
  return PictureDrawing(g, width, height, texts).Band(top, rows);
}

}  // namespace kv
