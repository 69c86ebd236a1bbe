/*
 * Checks that pictures survive encoding to PNG and decoding again, and that saving them treats
 * files on disk with care. The first test compares decoded pixels with the screen that Sample
 * draws. The fixture's tests work in a temporary directory of their own and provoke name clashes,
 * missing directories, missing permissions and a write that stops half way, then count the files
 * left behind.
 */
#include "png/picture_png.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;

GraphicsScreen Sample() {
  GraphicsScreen g;
  g.Draw("BM10,10 R100 D50");
  g.Text(10, 20, "Rf= 1000 Ом");
  g.SetPixel(639, 479, 4);  // red, a colour of its own on the screen
  return g;
}

TEST(PicturePngTest, ScreenAndPaperInksDecodeToTheScreensPixels) {
  const GraphicsScreen g = Sample();
  struct Case {
    PictureInk ink;
    // Lines are white on black for the screen and black on white for paper. The coloured pixel
    // keeps its colour on the screen but turns black on paper.
    unsigned char background, line, red_pixel[3];
  };
  for (const Case& c :
       {Case{PictureInk::kScreen, 0, 255, {170, 0, 0}}, Case{PictureInk::kPaper, 255, 0, {0, 0, 0}}}) {
    RgbImage image;
    ASSERT_TRUE(DecodePng(EncodePicturePng(g, c.ink), image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        if (x == 639 && y == 479) {
          EXPECT_EQ(std::vector<unsigned char>(p, p + 3),
                    std::vector<unsigned char>(c.red_pixel, c.red_pixel + 3));
          continue;
        }
        // Any colour other than 0 counts as ink, so the letters of the text are covered as well as
        // the lines.
        const unsigned char want = g.Pixel(x, y) ? c.line : c.background;
        ASSERT_TRUE(p[0] == want && p[1] == want && p[2] == want) << x << "," << y;
      }
    }
  }
}

class PictureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kolventa-png-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    // A test that stops early may leave the directory read-only, and its files could not be
    // removed then.
    chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(PictureFileTest, NumberedNamesNeverOverwriteAFile) {
  const GraphicsScreen g = Sample();
  // The number 2 is taken beforehand, so the second save has to skip to 3. The temporary stream
  // closes at the end of the statement, which puts the text on disk before the saves.
  std::ofstream(dir_ + "/picture-0002.png") << "mine";
  std::string why;
  EXPECT_EQ(SavePictureNumbered(g, dir_, why), "picture-0001.png");
  EXPECT_EQ(SavePictureNumbered(g, dir_, why), "picture-0003.png");
  std::ifstream mine(dir_ + "/picture-0002.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
  std::ifstream in(dir_ + "/picture-0003.png", std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, EncodePicturePng(g, PictureInk::kScreen));
}

TEST_F(PictureFileTest, FailuresAreSaidAndLeaveNoFile) {
  const GraphicsScreen g = Sample();
  std::string why;
  const std::string existing = dir_ + "/a.png";
  std::ofstream(existing) << "mine";
  EXPECT_FALSE(WritePicturePng(g, PictureInk::kScreen, existing, why));
  EXPECT_EQ(why, "Файл " + existing + " уже есть.");
  EXPECT_FALSE(WritePicturePng(g, PictureInk::kScreen, dir_ + "/no/such/dir.png", why));
  EXPECT_NE(why.find("не записан"), std::string::npos) << why;
  if (geteuid() != 0) {  // root writes into a read-only directory all the same
    chmod(dir_.c_str(), 0500);
    // An empty name is how SavePictureNumbered reports failure; the reason is in why.
    EXPECT_EQ(SavePictureNumbered(g, dir_, why), "");
    EXPECT_EQ(why, "Файл picture-0001.png не записан: Permission denied.");
  }
  chmod(dir_.c_str(), 0700);
  // The one entry is the file made above, so none of the failed writes left anything.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PictureFileTest, AWriteThatFailsHalfWayLeavesNoFile) {
  // A disk that fills up while the file is written, as root meets it too: a file size limit below the
  // picture's bytes makes the write stop there.
  const GraphicsScreen g = Sample();
  const size_t size = EncodePicturePng(g, PictureInk::kScreen).size();
  ASSERT_GT(size, 100u);
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  struct rlimit half = was;
  // Only the soft limit is lowered. The hard one stays, so the old value can be set again without
  // special rights.
  half.rlim_cur = size / 2;
  // By default this signal ends the process. Ignored, it lets the write return the error "File too
  // large", which the messages below contain.
  void (*disposition)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
  std::string why_named, why_numbered;
  // Results are only collected while the limit is in force, as it holds for every file the process
  // writes. The checks come after both settings are restored.
  const bool named = WritePicturePng(g, PictureInk::kScreen, dir_ + "/a.png", why_named);
  const std::string numbered = SavePictureNumbered(g, dir_, why_numbered);
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, disposition);
  EXPECT_FALSE(named);
  EXPECT_EQ(why_named, "Файл " + dir_ + "/a.png не записан: File too large.");
  EXPECT_EQ(numbered, "");
  EXPECT_EQ(why_numbered, "Файл picture-0001.png не записан: File too large.");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

TEST(PicturePngTest, BytesThatAreNoPngAreRefused) {
  RgbImage image;
  // Neither bytes without a PNG signature nor empty input may crash the decoder; it returns false.
  EXPECT_FALSE(DecodePng({'n', 'o'}, image));
  EXPECT_FALSE(DecodePng({}, image));
}

}  // namespace
}  // namespace kv
