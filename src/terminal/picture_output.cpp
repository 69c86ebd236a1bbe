#include "terminal/picture_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/utf8.h"
#include "terminal/chafa_library.h"
#include "toolkit/cell_screen.h"
#include "toolkit/picture_view.h"

namespace kv {

const char* GraphicsWayName(GraphicsWay way) {
  switch (way) {
    case GraphicsWay::kSixel:
      return "sixel";
    case GraphicsWay::kKitty:
      return "kitty";
    case GraphicsWay::kIterm:
      return "iterm";
    case GraphicsWay::kCells:
      return "cells";
  }
  return "cells";
}

GraphicsEnvironment GraphicsEnvironment::FromProcess() {
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  GraphicsEnvironment env;
  env.forced = get("KOLVENTA_GRAPHICS");
  env.term = get("TERM");
  env.term_program = get("TERM_PROGRAM");
  env.kitty_window = std::getenv("KITTY_WINDOW_ID") != nullptr;
  env.multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
  return env;
}

GraphicsWay ChooseGraphicsWay(const GraphicsEnvironment& env, const std::vector<int>* device_attributes) {
  for (GraphicsWay way : {GraphicsWay::kSixel, GraphicsWay::kKitty, GraphicsWay::kIterm, GraphicsWay::kCells})
    if (env.forced == GraphicsWayName(way)) return way;
  // Inside tmux or screen the variables may have come from the terminal the multiplexer was started
  // in; only the multiplexer's own answer counts there.
  if (!env.multiplexer) {
    if (env.term == "xterm-kitty" || env.kitty_window) return GraphicsWay::kKitty;
    if (env.term_program == "iTerm.app" || env.term_program == "WezTerm") return GraphicsWay::kIterm;
  }
  if (device_attributes) {
    // The first parameter is the terminal's class, the others its features; 4 is sixel graphics.
    for (size_t i = 1; i < device_attributes->size(); ++i)
      if ((*device_attributes)[i] == 4) return GraphicsWay::kSixel;
  } else if (!env.multiplexer && (env.term.rfind("foot", 0) == 0 || env.term.rfind("mlterm", 0) == 0)) {
    return GraphicsWay::kSixel;  // no answer yet from terminals known to draw sixels
  }
  return GraphicsWay::kCells;
}

PictureArea PictureAreaFor(const TerminalAbilities& t) {
  const int cw = std::max(t.cell_width, 1), ch = std::max(t.cell_height, 1);
  const int cols = std::max(t.cols, 1), rows = std::max(t.rows - 1, 1);
  const long width = static_cast<long>(cols) * cw, height = static_cast<long>(rows) * ch;
  PictureArea a;
  if (width * 3 > height * 4) {
    a.rows = rows;
    a.cols = static_cast<int>(height * 4 / 3 / cw);
  } else {
    a.cols = cols;
    a.rows = static_cast<int>(width * 3 / 4 / ch);
  }
  a.cols = std::clamp(a.cols, 1, cols);
  a.rows = std::clamp(a.rows, 1, rows);
  return a;
}

namespace {

// How the texts' cells are scaled with the picture.
enum class TextPixels {
  kLeftOut,   // dark: the texts are written over as characters
  kAveraged,  // grey where a pixel covers dots and background, as a font is smoothed
};

// The picture at `width` x `height` pixels, white on black, as packed RGB. Outside the texts a pixel is
// lit when any screen pixel it covers is, so that a thin line never fades away when the picture
// shrinks (it would make the glyphs of the texts unreadable blots, hence their own way).
std::vector<uint8_t> Scaled(const GraphicsScreen& g, int width, int height, TextPixels text_pixels) {
  constexpr int kW = GraphicsScreen::kWidth, kH = GraphicsScreen::kHeight;
  // Each screen pixel once: 0 dark, 1 a lit pixel of a line, 2 and 3 a dark and a lit one of a text.
  const TextCells texts(g);
  std::vector<uint8_t> kind(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool lit = g.Pixel(x, y) != GraphicsScreen::kBackground;
      kind[static_cast<size_t>(y) * kW + x] = texts.Covers(x, y) ? static_cast<uint8_t>(2 + lit) : lit;
    }
  std::vector<int> x_from(width), x_to(width);
  for (int x = 0; x < width; ++x) {
    x_from[x] = x * kW / width;
    x_to[x] = std::max(x_from[x] + 1, (x + 1) * kW / width);
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = y * kH / height;
    const int y1 = std::max(y0 + 1, (y + 1) * kH / height);
    for (int x = 0; x < width; ++x) {
      bool line = false;
      int text_lit = 0, text_all = 0;
      for (int sy = y0; sy < y1 && !line; ++sy) {
        const uint8_t* row = &kind[static_cast<size_t>(sy) * kW];
        for (int sx = x_from[x]; sx < x_to[x]; ++sx) {
          const uint8_t k = row[sx];
          if (k == 1) {
            line = true;
            break;
          }
          if (k >= 2) {
            ++text_all;
            text_lit += k - 2;
          }
        }
      }
      int level = line ? 255 : 0;
      if (!line && text_all > 0 && text_pixels == TextPixels::kAveraged) level = 255 * text_lit / text_all;
      if (level) std::fill_n(&rgb[(static_cast<size_t>(y) * width + x) * 3], 3, static_cast<uint8_t>(level));
    }
  }
  return rgb;
}

std::string At(int row, int col) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

constexpr const char* kWhiteOnBlack = "\033[0;1;37;40m";
constexpr const char* kClear = "\033[H\033[2J";

// The picture as symbols with its texts written over them as characters.
std::string CellsOutput(const GraphicsScreen& g, const TerminalAbilities& t, const PictureArea& a,
                        ChafaLibrary& chafa) {
  // Chafa matches each cell's 8 x 8 pixels with the shapes of its symbols, where a one-pixel line is
  // too faint to win. So the picture is first reduced to the symbols' own dots (a dot lit where any
  // pixel under it is), each dot a solid block of the cell: braille's 2 x 4 dots, which draw thin
  // lines finer than sextants or quadrants; on the Linux console, whose font has no braille, the
  // halves of a cell.
  const int dot_cols = t.linux_console ? 1 : 2, dot_rows = t.linux_console ? 2 : 4;
  const std::vector<uint8_t> dots = Scaled(g, a.cols * dot_cols, a.rows * dot_rows, TextPixels::kLeftOut);
  const int width = a.cols * 8, height = a.rows * 8;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const size_t dot_row = static_cast<size_t>(y / (8 / dot_rows)) * a.cols * dot_cols;
    for (int x = 0; x < width; ++x)
      std::fill_n(&rgb[(static_cast<size_t>(y) * width + x) * 3], 3,
                  dots[(dot_row + x / (8 / dot_cols)) * 3]);
  }
  const uint32_t tags = t.linux_console ? ChafaLibrary::kSpace | ChafaLibrary::kSolid | ChafaLibrary::kHalf
                                        : ChafaLibrary::kSpace | ChafaLibrary::kBraille;
  const std::u32string symbols = chafa.Symbols(rgb.data(), width, height, a.cols, a.rows, tags);
  std::vector<std::u32string> rows(static_cast<size_t>(a.rows));
  for (int r = 0; r < a.rows; ++r) {
    rows[r] = symbols.substr(static_cast<size_t>(r) * a.cols, a.cols);
    for (char32_t& ch : rows[r])
      if (ch < 0x20 || ch == 0x2800) ch = U' ';  // the empty braille cell as a blank
  }
  // Each text at the cell nearest its place, on rows of their own where the picture has rows
  // enough (three text rows would otherwise share two cell rows).
  int last_text_row = -1, last_row = -1;
  std::vector<GraphicsText> texts = g.texts();
  std::stable_sort(texts.begin(), texts.end(), [](const auto& x, const auto& y) { return x.row < y.row; });
  for (const GraphicsText& text : texts) {
    int row = ((text.row - 1) * 16 * a.rows * 2 + GraphicsScreen::kHeight) / (GraphicsScreen::kHeight * 2);
    if (text.row == last_text_row) {
      row = last_row;
    } else if (row <= last_row) {
      row = last_row + 1;
    }
    last_text_row = text.row;
    last_row = row;
    const int col = ((text.col - 1) * 8 * a.cols * 2 + GraphicsScreen::kWidth) / (GraphicsScreen::kWidth * 2);
    if (row < 0 || row >= a.rows) continue;
    std::u32string& line = rows[row];
    int c = col;
    for (char32_t ch : FromUtf8(text.text)) {
      if (c >= t.cols) break;
      if (c >= 0) {
        if (c >= static_cast<int>(line.size())) line.resize(c + 1, U' ');
        line[c] = ScreenGlyph(ch);
      }
      ++c;
    }
  }
  std::string out = std::string(kWhiteOnBlack) + kClear;
  for (int r = 0; r < a.rows; ++r) {
    std::u32string& line = rows[r];
    while (!line.empty() && line.back() == U' ') line.pop_back();
    if (!line.empty()) out += At(r, 0) + ToUtf8(line);
  }
  return out + "\033[0m";
}

}  // namespace

std::string PictureOutput(const GraphicsScreen& picture, const TerminalAbilities& t, std::string& why) {
  ChafaLibrary* chafa = ChafaLibrary::Get(why);
  if (!chafa) return {};
  const PictureArea a = PictureAreaFor(t);
  if (t.way == GraphicsWay::kCells) return CellsOutput(picture, t, a, *chafa);
  int cell_width = t.cell_width, cell_height = t.cell_height;
  // kitty and iTerm2 place an image on the cells given and scale it themselves: no more pixels than
  // the screen has need to be sent. Sixels are drawn as sent, up to four times the screen.
  const int most = t.way == GraphicsWay::kSixel ? 4 : 1;
  if (a.cols * cell_width > most * GraphicsScreen::kWidth ||
      a.rows * cell_height > most * GraphicsScreen::kHeight) {
    cell_width = std::max(1, std::min(cell_width, most * GraphicsScreen::kWidth / a.cols));
    cell_height = std::max(1, std::min(cell_height, most * GraphicsScreen::kHeight / a.rows));
  }
  const int width = a.cols * cell_width, height = a.rows * cell_height;
  const std::vector<uint8_t> rgb = Scaled(picture, width, height, TextPixels::kAveraged);
  const ChafaLibrary::PixelMode mode = t.way == GraphicsWay::kSixel   ? ChafaLibrary::kSixels
                                       : t.way == GraphicsWay::kKitty ? ChafaLibrary::kKitty
                                                                      : ChafaLibrary::kIterm2;
  return std::string(kWhiteOnBlack) + kClear +
         chafa->Image(mode, rgb.data(), width, height, a.cols, a.rows, cell_width, cell_height) + "\033[0m";
}

std::string PictureErase(const TerminalAbilities& t) {
  std::string out;
  if (t.way == GraphicsWay::kKitty) out += "\033_Ga=d\033\\";  // kitty's images outlive the text
  return out + "\033[0m" + kClear;
}

std::string PictureMessage(const TerminalAbilities& t, const std::string& text) {
  return At(std::max(t.rows - 1, 0), 0) + kWhiteOnBlack + "\033[2K" + text + "\033[0m";
}

}  // namespace kv
