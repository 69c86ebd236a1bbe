// The graphics screen the circuit pictures are drawn on: 640 x 480 pixels of 16 colours, a pen, points,
// circles and arcs, drawing strings and texts at character cells. A text becomes pixels of the 8 x 16
// font and is also kept in a list beside the pixels, for those who show it as characters. What was
// drawn is kept as strokes too, so that the picture can be drawn again at another size.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct GraphicsText {
  int row = 0;  // text row 1..30
  int col = 0;  // text column 1..80
  std::string text;
  bool operator==(const GraphicsText&) const = default;
};

// One thing drawn on the screen, in the order drawn.
struct GraphicsStroke {
  enum class Kind : uint8_t { kPoint, kLine, kCircle, kText };
  Kind kind = Kind::kPoint;
  uint8_t colour = 15;
  int x0 = 0, y0 = 0;  // the point, the line's start, the circle's centre; a text: its index in texts()
  int x1 = 0, y1 = 0;  // the line's end
  double radius = 0;   // a circle from the angle `start` counter-clockwise through `sweep` (radians)
  double start = 0, sweep = 0;
  bool operator==(const GraphicsStroke&) const = default;
};

class GraphicsScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTextRows = 30;
  static constexpr int kTextCols = 80;
  static constexpr int kForeground = 15;
  static constexpr int kBackground = 0;

  GraphicsScreen() { Clear(); }

  // Every pixel to the background, no texts, the pen at (0, 0).
  void Clear();

  // The colour of a pixel; outside the screen the background.
  int Pixel(int x, int y) const;
  // Sets a pixel; points outside the screen are not drawn.
  void SetPixel(int x, int y, int colour);

  int pen_x() const { return pen_x_; }
  int pen_y() const { return pen_y_; }

  // A point; the pen moves there. Background() leaves no visible mark.
  void Point(int x, int y, int colour = kForeground);
  void PointBackground(int x, int y) { Point(x, y, kBackground); }

  // A circle of radius r centred at (x, y), or at the pen + (x, y) when `relative`; the pen moves to the
  // centre. With angles only the arc from `start` counter-clockwise to `end` (radians from the positive x
  // axis, y upwards on the screen) is drawn.
  struct Arc {
    double start = 0;
    double end = 0;
  };
  void Circle(int x, int y, float r, int colour = kForeground, bool relative = false,
              std::optional<Arc> arc = std::nullopt);

  // A drawing string: U D L R E F G H with a count, M x,y absolute, M +x,+y / M -x,-y relative, prefixes
  // B (move only) and N (return the pen afterwards); blanks ignored; lines in colour 15. Characters that
  // make no command are skipped.
  void Draw(std::string_view commands);

  // A straight line between two points (both ends included).
  void Line(int x0, int y0, int x1, int y1, int colour);

  // A UTF-8 text at text row `row`, column `col` (from 1): each character fills its 8 x 16 cell, its
  // glyph in the foreground colour on the background; cells beyond the screen are not drawn.
  void Text(int row, int col, std::string text);
  const std::vector<GraphicsText>& texts() const { return texts_; }
  const std::vector<GraphicsStroke>& strokes() const { return strokes_; }

  // What follows a text when a number is written after it: the number's text with its leading blank
  // (or "-") and one blank after it. `number_text` is the text without the leading blank.
  static std::string NumberAfterText(const std::string& number_text);

  bool operator==(const GraphicsScreen&) const = default;

 private:
  void Plot(int x, int y, int colour);
  GraphicsStroke& Record(GraphicsStroke::Kind kind, int colour, int x, int y);

  std::vector<uint8_t> pixels_;
  std::vector<GraphicsText> texts_;
  std::vector<GraphicsStroke> strokes_;
  int pen_x_ = 0;
  int pen_y_ = 0;
};

}  // namespace kv
