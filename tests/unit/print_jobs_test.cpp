// The bytes of print jobs for each kind of printer, how KOLVENTA_PRINTER picks the printer, and the
// printers' messages fitted to a message box.
#include "printer/print_jobs.h"

#include <gtest/gtest.h>
#include <linux/lp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/utf8.h"
#include "png/picture_png.h"
#include "printer/picture_job.h"
#include "printer/printers.h"
#include "toolkit/graphics.h"

namespace kv {
namespace {

std::vector<unsigned char> ToBytes(const std::string& s) {
  return std::vector<unsigned char>(s.begin(), s.end());
}

TEST(PrintJobTest, TextJobBytesPerPrinter) {
  // The program's texts write the screen's "²" as "¤" (0xFD) and its "±" as "ё" (0xF1).
  const std::vector<std::string> lines = {ToCp866("Плотность тока :  3.8 А/мм¤"), ToCp866("ё5%"), ""};
  const struct {
    const char* printer;
    std::string job;
    std::string bytes;
  } cases[] = {
      {"port and directory: code page 866, CR LF", LinePrinterJob(lines),
       "\x8F\xAB\xAE\xE2\xAD\xAE\xE1\xE2\xEC \xE2\xAE\xAA\xA0 :  3.8 \x80/\xAC\xAC\xFD\r\n"
       "\xF1"
       "5%\r\n\r\n"},
      {"CUPS: UTF-8 as the screen shows it, LF", Utf8TextJob(lines), "Плотность тока :  3.8 А/мм²\n±5%\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.job, c.bytes) << c.printer;
}

TEST(PrintJobTest, PictureJobsCarryTheTexts) {
  // A picture of one text: every dot of its glyphs prints, on the port and on paper.
  GraphicsScreen g;
  g.Text(13, 14, "Fi= 90 град.");
  const std::string dots = PictureBitImageJob(g);
  RgbImage paper;
  ASSERT_TRUE(DecodePng(ToBytes(PicturePaperPng(g)), paper));
  ASSERT_EQ(paper.width, 640);
  ASSERT_EQ(paper.height, 480);
  // The port's job: reset and line spacing (5 bytes and CR LF), then rows of ESC K, 2 count bytes, 640
  // columns.
  constexpr size_t kRowStart = 7, kRowBytes = 4 + 640 + 2;
  ASSERT_EQ(dots.size(), kRowStart + 60 * kRowBytes + 4);
  int text_dots = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool ink = g.Pixel(x, y) != GraphicsScreen::kBackground;
      text_dots += ink;
      const auto column = static_cast<unsigned char>(dots[kRowStart + (y / 8) * kRowBytes + 4 + x]);
      ASSERT_EQ((column & (0x80 >> (y % 8))) != 0, ink) << x << "," << y;
      ASSERT_EQ(paper.rgb[(static_cast<size_t>(y) * 640 + x) * 3], ink ? 0 : 255) << x << "," << y;
    }
  }
  EXPECT_GT(text_dots, 100);
}

TEST(PrintJobTest, PortStatusLinesGiveTheDeviceFaults) {
  const struct {
    const char* state;
    int status;
    int error;
  } cases[] = {
      {"ready", LP_PBUSY | LP_PSELECD | LP_PERRORP, 0},
      {"busy but ready", LP_PSELECD | LP_PERRORP, 0},
      {"out of paper", LP_POUTPA | LP_PSELECD | LP_PERRORP, 27},
      {"out of paper and off line", LP_POUTPA, 27},
      {"off line", LP_PERRORP, 25},
      {"a fault", LP_PSELECD, 25},
  };
  for (const auto& c : cases) EXPECT_EQ(PortStatusError(c.status), c.error) << c.state;
}

TEST(PrintJobTest, KolventaPrinterPicksThePrinter) {
  using Kind = PrinterChoice::Kind;
  const struct {
    const char* setting;
    PrinterChoice choice;
  } cases[] = {
      {nullptr, {Kind::kCupsDefault, ""}},
      {"", {Kind::kCupsDefault, ""}},
      {"Generic_PDF", {Kind::kCupsQueue, "Generic_PDF"}},
      {"/dev/lp0", {Kind::kPort, "/dev/lp0"}},
      {"/dev/usb/lp0", {Kind::kPort, "/dev/usb/lp0"}},
      {"/tmp/prints", {Kind::kDirectory, "/tmp/prints"}},
      {"prints/", {Kind::kDirectory, "prints/"}},
      {"/device", {Kind::kDirectory, "/device"}},
      {".", {Kind::kDirectory, "."}},          // an existing directory, though without "/"
      {"/dev/", {Kind::kDirectory, "/dev/"}},  // a directory under /dev is no port
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoosePrinter(c.setting), c.choice) << (c.setting ? c.setting : "(unset)");
}

TEST(PrintJobTest, MessagesAreWrappedAtBlanksToFitTheScreen) {
  const std::string text =
      "Принтер «Generic_PDF» не принял задание: Destination \"Generic_PDF\" is not accepting jobs, "
      "because the administrator stopped it for the night and has gone home.";
  const std::string wrapped = WrapWords(text);
  size_t longest = 0;
  for (size_t start = 0; start <= wrapped.size();) {
    size_t end = wrapped.find('\r', start);
    if (end == std::string::npos) end = wrapped.size();
    const std::u32string line = FromUtf8(wrapped.substr(start, end - start));
    longest = std::max(longest, line.size());
    EXPECT_FALSE(line.empty());
    EXPECT_NE(line.front(), U' ');
    EXPECT_NE(line.back(), U' ');
    start = end + 1;
  }
  EXPECT_LE(longest, 70u);
  EXPECT_GE(longest, 60u);
  // Nothing lost: the lines joined by blanks give the text again.
  std::string again = wrapped;
  for (char& ch : again)
    if (ch == '\r') ch = ' ';
  EXPECT_EQ(again, text);
  EXPECT_EQ(WrapWords("Принтер не найден."), "Принтер не найден.");
  // A word longer than a line is cut.
  EXPECT_EQ(WrapWords("a " + std::string(75, 'y')),
            "a\r" + std::string(70, 'y') + "\r" + std::string(5, 'y'));
}

}  // namespace
}  // namespace kv
