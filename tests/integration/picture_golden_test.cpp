// The two circuit pictures as the replay tool writes them, compared pixel for pixel with their reviewed
// PNGs in tests/golden. How to look at them and renew them: tests/golden/README.md.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "png/picture_png.h"
#include "support/replay_harness.h"

namespace kv::testing {
namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty vector, not an error.
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

// A missing file reads as an empty string, which is why the caller checks the keys before playing
// them.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PictureGoldenTest, PicturesMatchTheirReviewedPngs) {
  for (const std::string name : {"phase_shifters", "oscillators"}) {
    SCOPED_TRACE(name);
    const std::string golden = std::string(KOLVENTA_GOLDEN_DIR) + "/" + name;
    // The process id keeps test processes running at the same time from sharing an output file.
    const std::string written =
        ::testing::TempDir() + "kolventa-" + std::to_string(getpid()) + "-" + name + ".png";
    // The Picture token refuses to replace an existing file, so a leftover with this name would
    // make Play throw.
    unlink(written.c_str());
    const std::string keys = ReadText(golden + ".keys");
    ASSERT_FALSE(keys.empty());
    Play(keys + "\n<Picture " + written + ">");
    RgbImage want, got;
    ASSERT_TRUE(DecodePng(ReadFile(golden + ".png"), want));
    ASSERT_TRUE(DecodePng(ReadFile(written), got)) << written;
    // The loop below indexes both images by the size of the wanted one, so the dimensions must
    // agree first.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int differ = 0, first = -1;
    for (size_t i = 0; i < want.rgb.size(); i += 3) {
      if (got.rgb[i] != want.rgb[i] || got.rgb[i + 1] != want.rgb[i + 1] ||
          got.rgb[i + 2] != want.rgb[i + 2]) {
        // Three bytes make a pixel, so byte offset 3855 is pixel 1285.
        if (first < 0) first = static_cast<int>(i / 3);
        ++differ;
      }
    }
    // The pixel number is split by rows of 640: 1285 gives x 5, y 2.
    EXPECT_EQ(differ, 0) << "first at x " << first % 640 << ", y " << first / 640 << "; the new picture is "
                         << written;
    // On a mismatch the new picture stays on disk, at the path the message names.
    if (differ == 0) unlink(written.c_str());
  }
}

TEST(PictureGoldenTest, PictureTokenNeedsAPictureAndANewFile) {
  const std::string path = ::testing::TempDir() + "kolventa-" + std::to_string(getpid()) + "-token.png";
  unlink(path.c_str());
  // No picture has been shown at this point, so there is nothing to write.
  EXPECT_THROW(Play("<Picture " + path + ">"), ScriptError);
  const std::string show = ReadText(std::string(KOLVENTA_GOLDEN_DIR) + "/oscillators.keys");
  // Written after the picture has ended: the picture shown last.
  Play(show + " <Esc> <Picture " + path + ">");
  RgbImage image;
  ASSERT_TRUE(DecodePng(ReadFile(path), image));
  try {
    // The file from the previous Play is still there, and this second write must fail because of
    // it.
    Play(show + " <Picture " + path + ">");
    ADD_FAILURE() << "an existing file was replaced";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("уже есть"), std::string::npos) << e.what();
  }
  unlink(path.c_str());
  // A path of blanks only is rejected when the script is parsed, before anything is played.
  EXPECT_THROW(ParseScript("<Picture   >"), ScriptError);
}

}  // namespace
}  // namespace kv::testing
