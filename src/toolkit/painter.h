// Drawing into the cell screen within a clipping rectangle, in cells of UTF-8 texts.
#pragma once

#include <algorithm>
#include <string>

#include "base/utf8.h"
#include "toolkit/cell_screen.h"
#include "toolkit/color.h"

namespace kv {

// The number of cells a text takes.
inline int TextWidth(const std::string& s) {
  return static_cast<int>(FromUtf8(s).size());
}

// A rectangle of cells on the screen.
struct Rect {
  int top = 0, left = 0, height = 0, width = 0;
  bool operator==(const Rect&) const = default;
  int bottom() const { return top + height; }
  int right() const { return left + width; }
  bool Contains(int r, int c) const { return r >= top && r < bottom() && c >= left && c < right(); }
  Rect Intersect(const Rect& o) const {
    int t = std::max(top, o.top), l = std::max(left, o.left);
    return Rect{t, l, std::max(0, std::min(bottom(), o.bottom()) - t),
                std::max(0, std::min(right(), o.right()) - l)};
  }
};

inline constexpr Rect kWholeScreen{0, 0, kScreenRows, kScreenCols};

// Draws into the screen, never outside its clipping rectangle (itself always within the screen).
class Painter {
 public:
  Painter(CellScreen& s, const Rect& clip) : s_(s), clip_(clip.Intersect(kWholeScreen)) {}
  // The same screen, clipped further.
  Painter Within(const Rect& r) const { return Painter(s_, clip_.Intersect(r)); }
  const Rect& clip() const { return clip_; }

  void Put(int r, int c, char32_t ch, Color fore, Color back) const {
    if (clip_.Contains(r, c)) s_.Put(r, c, ch, Code(fore), Code(back));
  }
  // At most `width` cells of a text.
  void Text(int r, int c, const std::string& text, Color fore, Color back, int width) const {
    int n = 0;
    for (char32_t ch : FromUtf8(text)) {
      if (n >= width) break;
      Put(r, c + n, ch, fore, back);
      ++n;
    }
  }
  void Fill(int r, int c, int h, int w, Color fore, Color back) const {
    Rect area = clip_.Intersect(Rect{r, c, h, w});
    if (area.height > 0 && area.width > 0)
      s_.Blank(area.top, area.left, area.height, area.width, Code(fore), Code(back));
  }
  void Box(int r, int c, int h, int w, Color fore, Color back, bool dbl) const {
    if (h < 2 || w < 2) return;
    char32_t tl = dbl ? U'╔' : U'┌', tr = dbl ? U'╗' : U'┐', bl = dbl ? U'╚' : U'└', br = dbl ? U'╝' : U'┘';
    char32_t hz = dbl ? U'═' : U'─', vt = dbl ? U'║' : U'│';
    for (int j = c + 1; j < c + w - 1; ++j) {
      Put(r, j, hz, fore, back);
      Put(r + h - 1, j, hz, fore, back);
    }
    for (int i = r + 1; i < r + h - 1; ++i) {
      Put(i, c, vt, fore, back);
      Put(i, c + w - 1, vt, fore, back);
    }
    Put(r, c, tl, fore, back);
    Put(r, c + w - 1, tr, fore, back);
    Put(r + h - 1, c, bl, fore, back);
    Put(r + h - 1, c + w - 1, br, fore, back);
  }
  // A caption with "&" before its access key: the key in `key_fore`. Returns the cells it takes.
  int Access(int r, int c, const std::string& caption, Color fore, Color back, Color key_fore) const {
    int n = 0;
    bool mark = false;
    for (char32_t ch : FromUtf8(caption)) {
      if (ch == U'&' && !mark) {
        mark = true;
        continue;
      }
      Put(r, c + n, ch, mark ? key_fore : fore, back);
      mark = false;
      ++n;
    }
    return n;
  }

 private:
  // A cell keeps a colour by its number.
  static uint8_t Code(Color c) { return static_cast<uint8_t>(ColorCode(c)); }
  CellScreen& s_;
  Rect clip_;
};

}  // namespace kv
