#include "terminal/picture_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/base64.h"
#include "base/utf8.h"
#include "png/picture_png.h"
#include "toolkit/cell_screen.h"
#include "toolkit/picture_drawing.h"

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
  env.xterm = std::getenv("XTERM_VERSION") != nullptr && !env.multiplexer;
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
  int cols = std::max(t.cols, 1), rows = std::max(t.rows - 1, 1);
  if (t.way == GraphicsWay::kSixel) {
    if (t.most_width > 0) cols = std::min(cols, std::max(t.most_width / cw, 1));
    if (t.most_height > 0) rows = std::min(rows, std::max(t.most_height / ch, 1));
  }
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

PictureSize PictureSizeFor(const TerminalAbilities& t) {
  constexpr int kMost = 4;
  const PictureArea a = PictureAreaFor(t);
  return {std::min(a.cols * t.cell_width, kMost * GraphicsScreen::kWidth),
          std::min(a.rows * t.cell_height, kMost * GraphicsScreen::kHeight)};
}

bool HeldSmallByTheTerminal(const TerminalAbilities& t) {
  if (t.way != GraphicsWay::kSixel || (t.most_width <= 0 && t.most_height <= 0)) return false;
  TerminalAbilities unlimited = t;
  unlimited.most_width = unlimited.most_height = 0;
  const PictureSize held = PictureSizeFor(t), could = PictureSizeFor(unlimited);
  return held.width < could.width || held.height < could.height;
}

std::string HeldSmallMessage(const TerminalAbilities& t, bool xterm) {
  if (!HeldSmallByTheTerminal(t)) return {};
  if (xterm) return "Рисунок уменьшен: больше xterm не рисует; увеличьте XTerm*maxGraphicSize.";
  return "Рисунок уменьшен: больше терминал не рисует.";
}

bool PictureFits(const TerminalAbilities& t) {
  if (t.rows < 2) return false;  // no row for the picture above the messages
  const PictureArea a = PictureAreaFor(t);
  if (t.way == GraphicsWay::kCells) return a.cols * 2 >= kLeastWidth / 4 && a.rows * 4 >= kLeastHeight / 4;
  return static_cast<long>(a.cols) * t.cell_width >= kLeastWidth &&
         static_cast<long>(a.rows) * t.cell_height >= kLeastHeight;
}

namespace {

std::string At(int row, int col) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

constexpr const char* kWhiteOnBlack = "\033[0;1;37;40m";
constexpr const char* kClear = "\033[H\033[2J";

// Braille dots by column and row within a cell.
constexpr int kBrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The picture as symbols of the cells with its texts written over them as characters: braille's 2 x 4
// dots a cell, which draw thin lines finer than any block symbols; on the Linux console, whose font
// has no braille, the halves of a cell.
std::string CellsOutput(const GraphicsScreen& g, const TerminalAbilities& t, const PictureArea& a) {
  const int dot_cols = t.linux_console ? 1 : 2, dot_rows = t.linux_console ? 2 : 4;
  const PictureBitmap dots = DrawPictureAt(g, a.cols * dot_cols, a.rows * dot_rows, PictureTexts::kLeftOut);
  std::vector<std::u32string> rows(static_cast<size_t>(a.rows),
                                   std::u32string(static_cast<size_t>(a.cols), U' '));
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c) {
      char32_t& ch = rows[r][c];
      if (t.linux_console) {
        const bool top = dots.Lit(c, r * 2), bottom = dots.Lit(c, r * 2 + 1);
        ch = top && bottom ? U'█' : top ? U'▀' : bottom ? U'▄' : U' ';
        continue;
      }
      int bits = 0;
      for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 4; ++dr)
          if (dots.Lit(c * 2 + dc, r * 4 + dr)) bits |= kBrailleBit[dc][dr];
      if (bits) ch = static_cast<char32_t>(0x2800 + bits);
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
  std::string out = std::string(kWhiteOnBlack) + kClear + t.hide_cursor;
  for (int r = 0; r < a.rows; ++r) {
    std::u32string& line = rows[r];
    while (!line.empty() && line.back() == U' ') line.pop_back();
    if (!line.empty()) out += At(r, 0) + ToUtf8(line);
  }
  return out + "\033[0m";
}

// Appends `count` sixels of `value` (six bits, the top pixel lowest), runs of four or more as one.
void AppendSixels(std::string& out, int value, int count) {
  const char ch = static_cast<char>(63 + value);
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += ch;
  } else {
    out.append(static_cast<size_t>(count), ch);
  }
}

// DEC sixels in two colours, the dark ones painted too, so that nothing depends on how a terminal
// fills a sixel's background. The picture is drawn a band of rows at a time.
std::string Sixels(const GraphicsScreen& g, int width, int height) {
  std::string out = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height) +
                    "#0;2;0;0;0#1;2;100;100;100";
  constexpr int kBand = 16 * 6;
  const PictureDrawing drawing(g, width, height);
  PictureBitmap b;
  int band_top = 0;
  std::vector<uint8_t> column(static_cast<size_t>(width));
  for (int top = 0; top < height; top += 6) {
    if (top % kBand == 0) {
      b = drawing.Band(top, kBand);
      band_top = top;
    }
    const int rows = std::min(6, height - top);
    for (int x = 0; x < width; ++x) {
      int v = 0;
      for (int r = 0; r < rows; ++r)
        if (b.Lit(x, top - band_top + r)) v |= 1 << r;
      column[x] = static_cast<uint8_t>(v);
    }
    const int all = (1 << rows) - 1;
    bool first = true;
    for (int colour = 0; colour < 2; ++colour) {
      // The sixels of this colour in the band, without the empty ones at its end.
      auto value = [&](int x) { return colour == 1 ? column[x] : all & ~column[x]; };
      int end = width;
      while (end > 0 && value(end - 1) == 0) --end;
      if (end == 0) continue;
      if (!first) out += '$';  // back to the band's start for the other colour
      first = false;
      out += colour == 1 ? "#1" : "#0";
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && value(x + run) == value(x)) ++run;
        AppendSixels(out, value(x), run);
        x += run;
      }
    }
    if (top + 6 < height) out += '-';
  }
  return out + "\033\\";
}

// The kitty graphics protocol: a PNG placed over the picture's cells, sent in chunks of 4096
// characters; no answer asked for, the cursor left where it is.
std::string KittyImage(const std::string& png, const PictureArea& a) {
  const std::string data = Base64(png);
  constexpr size_t kChunk = 4096;
  std::string out;
  for (size_t at = 0;; at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += "\033_G";
    if (at == 0)
      out += "a=T,f=100,q=2,C=1,c=" + std::to_string(a.cols) + ",r=" + std::to_string(a.rows) + ",";
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kChunk);
    out += "\033\\";
    if (!more) break;
  }
  return out;
}

// iTerm2's inline image: a PNG file stretched over the picture's cells.
std::string ItermImage(const std::string& png, const PictureArea& a) {
  return "\033]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(a.cols) +
         ";height=" + std::to_string(a.rows) + ";preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace

std::string PictureOutput(const GraphicsScreen& picture, const TerminalAbilities& t, std::string& why) {
  const PictureArea a = PictureAreaFor(t);
  if (t.way == GraphicsWay::kCells) return CellsOutput(picture, t, a);
  // Drawn at the cells' own pixels, so that the terminal shows it as drawn.
  const auto [width, height] = PictureSizeFor(t);
  std::string image;
  if (t.way == GraphicsWay::kSixel) {
    image = Sixels(picture, width, height);
  } else {
    const std::vector<unsigned char> png = EncodePictureAtPng(picture, width, height);
    if (png.empty()) {
      why = PngUnavailable().empty() ? "Рисунок не показан: не хватает памяти." : PngUnavailable();
      return {};
    }
    const std::string file(png.begin(), png.end());
    image = t.way == GraphicsWay::kKitty ? KittyImage(file, a) : ItermImage(file, a);
  }
  return std::string(kWhiteOnBlack) + kClear + t.hide_cursor + image + "\033[0m";
}

std::string PictureErase(const TerminalAbilities& t) {
  std::string out;
  if (t.way == GraphicsWay::kKitty) out += "\033_Ga=d\033\\";  // kitty's images outlive the text
  return out + "\033[0m" + kClear;
}

std::string PictureMessage(const TerminalAbilities& t, const std::string& text) {
  // Never into the last column, which would wrap or scroll.
  std::u32string shown = FromUtf8(text);
  if (static_cast<int>(shown.size()) > t.cols - 1) shown.resize(static_cast<size_t>(std::max(t.cols - 1, 0)));
  return At(std::max(t.rows - 1, 0), 0) + kWhiteOnBlack + "\033[2K" + ToUtf8(shown) + "\033[0m";
}

}  // namespace kv
