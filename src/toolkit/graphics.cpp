/*
 * Draws points, lines, circles, command strings and texts into a buffer of colour numbers, and
 * keeps a stroke with the parameters of what it drew. Pixels are written through one clipping
 * function, so a shape may run off the screen while its stroke keeps the full coordinates. The pen
 * is the shared state: points and circles move it, command strings start from it and move it, and
 * a direct line or a text leaves it where it is.
 */
#include "toolkit/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "base/extended.h"
#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/font.h"
#include "toolkit/raster.h"

namespace kv {

// Results are remembered under the exact value of t, so a repeated angle skips the slow
// extended-precision cosine and sine and gives the same doubles again.
void UnitCirclePoint(double t, double& cos_t, double& sin_t) {
  static std::unordered_map<double, std::pair<double, double>> known;
  if (auto it = known.find(t); it != known.end()) {
    cos_t = it->second.first;
    sin_t = it->second.second;
    return;
  }
  // The whole table goes at once instead of its oldest entry; a dropped angle is just computed
  // again.
  if (known.size() >= 4096) known.clear();  // a few pictures' circles; kept small
  cos_t = static_cast<double>(Cos(Extended(t)));
  sin_t = static_cast<double>(Sin(Extended(t)));
  known.emplace(t, std::pair{cos_t, sin_t});
}

void GraphicsScreen::Clear() {
  // This also gives the buffer its size: the constructor calls Clear(), and Pixel() and Plot()
  // index the buffer relying on its full kWidth * kHeight elements.
  pixels_.assign(static_cast<size_t>(kWidth) * kHeight, kBackground);
  texts_.clear();
  strokes_.clear();
  pen_x_ = pen_y_ = 0;
}

int GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return kBackground;
  return pixels_[static_cast<size_t>(y) * kWidth + x];
}

void GraphicsScreen::Plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  // Only the low four bits count, so colour 17 is stored as 1.
  pixels_[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(colour & 15);
}

// The reference points into the vector, so it holds only until the next stroke is added; callers
// fill in the remaining fields at once. Fields they leave alone keep their defaults.
GraphicsStroke& GraphicsScreen::Record(GraphicsStroke::Kind kind, int colour, int x, int y) {
  GraphicsStroke& s = strokes_.emplace_back();
  s.kind = kind;
  s.colour = static_cast<uint8_t>(colour & 15);
  s.x0 = x;
  s.y0 = y;
  return s;
}

// Unlike Point(), this leaves the pen alone. The stroke is recorded even when the pixel is outside
// the screen.
void GraphicsScreen::SetPixel(int x, int y, int colour) {
  Plot(x, y, colour);
  Record(GraphicsStroke::Kind::kPoint, colour, x, y);
}

void GraphicsScreen::Point(int x, int y, int colour) {
  SetPixel(x, y, colour);
  pen_x_ = x;
  pen_y_ = y;
}

void GraphicsScreen::Line(int x0, int y0, int x1, int y1, int colour) {
  ForEachLinePixel(x0, y0, x1, y1, [&](int x, int y) { Plot(x, y, colour); });
  GraphicsStroke& s = Record(GraphicsStroke::Kind::kLine, colour, x0, y0);
  s.x1 = x1;
  s.y1 = y1;
}

void GraphicsScreen::Circle(int x, int y, float r, int colour, bool relative, std::optional<Arc> arc) {
  int cx = relative ? pen_x_ + x : x;
  int cy = relative ? pen_y_ + y : y;
  // The pen moves before the radius and angles are checked, so a refused circle still moves it,
  // though it leaves no pixels and no stroke.
  pen_x_ = cx;
  pen_y_ = cy;
  double radius = r;
  // Refuses infinities, NaN, negative radii and anything above 2560 (4 * 640).
  if (!std::isfinite(radius) || radius < 0 || radius > 4 * kWidth) return;
  constexpr double kTwoPi = 6.283185307179586;
  double start = 0, sweep = kTwoPi;
  if (arc) {
    if (!std::isfinite(arc->start) || !std::isfinite(arc->end)) return;
    start = std::fmod(arc->start, kTwoPi);
    double end = std::fmod(arc->end, kTwoPi);
    if (start < 0) start += kTwoPi;
    if (end < 0) end += kTwoPi;
    // An end angle below the start means the arc passes through angle 0. From 4.712 to 1.571 the
    // difference is -3.141, and a full turn added makes it 3.142, half a circle. Equal angles
    // leave a sweep of 0.
    sweep = end - start;
    if (sweep < 0) sweep += kTwoPi;
  }
  ForEachCirclePixel(cx, cy, radius, radius, start, sweep, [&](int px, int py) { Plot(px, py, colour); });
  GraphicsStroke& s = Record(GraphicsStroke::Kind::kCircle, colour, cx, cy);
  s.radius = radius;
  s.start = start;
  s.sweep = sweep;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the command string. Each read leaves `i` just past what it used, and the end of
// the string counts as a missing digit or sign.
struct Reader {
  std::string_view s;
  size_t i = 0;
  void SkipBlanks() {
    while (i < s.size() && IsBlank(s[i])) ++i;
  }
  bool Digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
  // A count of digits; `fallback` when there is none. Large counts are capped (the screen is small).
  int Count(int fallback) {
    SkipBlanks();
    if (!Digit()) return fallback;
    long v = 0;
    while (Digit()) {
      // Capping at every digit keeps the product from overflowing, and the loop still consumes the
      // remaining digits, so they are not taken for commands afterwards.
      v = std::min(v * 10 + (s[i] - '0'), 100000L);
      ++i;
    }
    return static_cast<int>(v);
  }
  // An optionally signed number; `sign` tells whether a sign was written.
  int Signed(bool& sign) {
    SkipBlanks();
    int neg = 1;
    sign = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      sign = true;
      neg = s[i] == '-' ? -1 : 1;
      ++i;
    }
    // A sign without digits gives 0 but still sets `sign`, and blanks may stand between the sign
    // and its digits.
    return neg * Count(0);
  }
};

}  // namespace

// Each pass reads one command letter in either case. From (100, 50), "NR20D5" draws to (120, 50),
// returns the pen to (100, 50), then draws down to (100, 55).
void GraphicsScreen::Draw(std::string_view commands) {
  Reader rd{commands};
  bool move_only = false, return_after = false;
  while (true) {
    rd.SkipBlanks();
    if (rd.i >= rd.s.size()) break;
    char c = rd.s[rd.i++];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    int x = pen_x_, y = pen_y_;
    switch (c) {
      case 'B':
        move_only = true;
        continue;
      case 'N':
        return_after = true;
        continue;
      case 'U':
      case 'D':
      case 'L':
      case 'R':
      case 'E':
      case 'F':
      case 'G':
      case 'H': {
        // Diagonals move the full count on both axes: E10 goes 10 right and 10 up, y growing
        // downwards.
        int n = rd.Count(1);
        int dx = (c == 'R' || c == 'E' || c == 'F') ? 1 : (c == 'L' || c == 'G' || c == 'H') ? -1 : 0;
        int dy = (c == 'D' || c == 'F' || c == 'G') ? 1 : (c == 'U' || c == 'E' || c == 'H') ? -1 : 0;
        x += dx * n;
        y += dy * n;
        break;
      }
      case 'M': {
        bool sign_x = false, sign_y = false;
        int mx = rd.Signed(sign_x);
        rd.SkipBlanks();
        if (rd.i < rd.s.size() && rd.s[rd.i] == ',') ++rd.i;
        int my = rd.Signed(sign_y);
        // The sign of x alone decides for both numbers. From (10, 10), "M+5,-3" goes to (15, 7),
        // while "M5,-3" goes to the absolute point (5, -3).
        if (sign_x) {
          x += mx;
          y += my;
        } else {
          x = mx;
          y = my;
        }
        break;
      }
      default:
        // An unknown character also cancels waiting prefixes, so "B;R5" does draw its line.
        move_only = return_after = false;
        continue;
    }
    if (!move_only) Line(pen_x_, pen_y_, x, y, kForeground);
    if (!return_after) {
      pen_x_ = x;
      pen_y_ = y;
    }
    move_only = return_after = false;
  }
}

void GraphicsScreen::Text(int row, int col, std::string text) {
  // Each character fills its whole cell: the glyph's dots in the text colour, the rest background.
  int c = col;
  for (char32_t ch : FromUtf8(text)) {
    // The column advances for skipped cells too: a text starting at column -1 shows from its third
    // character.
    if (row >= 1 && row <= kTextRows && c >= 1 && c <= kTextCols) {
      const GlyphRows& glyph = Glyph(ScreenGlyph(ch));
      const int x0 = (c - 1) * kGlyphWidth, y0 = (row - 1) * kGlyphHeight;
      // The top bit of a glyph row is its leftmost dot, so 0x80 >> x tests the dots from left to
      // right.
      for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x)
          Plot(x0 + x, y0 + y, (glyph[y] & (0x80 >> x)) ? kForeground : kBackground);
    }
    ++c;
  }
  // Must come before the push: the current size is the index the new text is about to get.
  Record(GraphicsStroke::Kind::kText, kForeground, static_cast<int>(texts_.size()), 0);
  texts_.push_back({row, col, std::move(text)});
}

std::string GraphicsScreen::NumberAfterText(const std::string& number_text) {
  // "5" becomes " 5 " and "-5" becomes "-5 ".
  std::string s = (!number_text.empty() && number_text[0] == '-') ? number_text : " " + number_text;
  return s + " ";
}

}  // namespace kv
