// The text image of a window and the copy of it in a file: rows as drawn wherever the window stands,
// code page 866 with CR LF, appended in one write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "base/numbers.h"
#include "shell/window_copy.h"
#include "support/fresh_directory.h"
#include "support/no_services.h"
#include "toolkit/desktop.h"

namespace kv {
namespace {

using testing::NoServices;

const FormDef kSmall{
    .name = "S",
    .title = "Окно",
    .top = 2,
    .left = 5,
    .height = 7,
    .width = 16,
    .controls =
        {
            {0, Kind::kLabel, "Label1", -1, 0, 1, 1, 8, "3 см¤"},
            {1, Kind::kTextBox, "Text1", -1, 1, 1, 1, 6, "ёж", Color::kCyan, Color::kBlack},
            // 12 wide, bordered: a 9-character item reaches into the right-hand margin.
            {2, Kind::kList, "List1", -1, 2, 1, 3, 12, ""},
        },
};

class WindowImageTest : public ::testing::Test {
 protected:
  NoServices services;
  Desktop desktop{services};
  Form* form = nullptr;
  void SetUp() override {
    form = &desktop.Load(kSmall, nullptr);
    desktop.Show(*form);
    form->Get("List1").AddItem("123456789");
  }
};

TEST_F(WindowImageTest, RowsAsDrawnWithTheProgramsCharacters) {
  std::vector<std::string> image = desktop.WindowImage(*form);
  ASSERT_EQ(image.size(), 7u);
  // The screen shows "²" and "±"; the image has the texts' own characters.
  EXPECT_EQ(image[1], "║ 3 см¤        ║");
  EXPECT_EQ(image[2], "║ ёж           ║");
  // The list item is not cut short by the blank margin.
  EXPECT_EQ(image[4], "║ │ 123456789│ ║");
  EXPECT_EQ(image[6], "╚══════════════╝");
}

TEST_F(WindowImageTest, TheWholeWindowWhereverItIsAndNoBlanksAtTheEnds) {
  const std::vector<std::string> at_home = desktop.WindowImage(*form);
  form->MoveTo(20, -10);  // moved half off the screen
  EXPECT_EQ(desktop.WindowImage(*form), at_home);
  EXPECT_EQ(form->normal_left(), -10);
  EXPECT_EQ(form->normal_top(), 20);
  form->SetState(WindowState::kMinimized);
  EXPECT_EQ(desktop.WindowImage(*form), at_home);
  EXPECT_EQ(form->state(), WindowState::kMinimized);
  // Blanks inside a row stay, those at its end go.
  form->SetState(WindowState::kNormal);
  form->Get("Label1").SetCaption("");
  form->Get("Text1").SetText("");
  const std::vector<std::string> blank = desktop.WindowImage(*form);
  EXPECT_EQ(blank[1], "║              ║");
}

class WindowCopyTest : public WindowImageTest {
 protected:
  static std::string Bytes(const char* path) { return testing::FileBytes(path); }

  testing::FreshDirectory dir_;
};

TEST_F(WindowCopyTest, CodePage866WithCarriageReturnAndLineFeed) {
  const std::string text = WindowCopyText(desktop, *form);
  EXPECT_EQ(text.substr(0, 4), "\xC9\xCD\xCD\xCD");
  EXPECT_NE(text.find("\xBA 3 \xE1\xAC\xFD        \xBA\r\n"), std::string::npos);  // "║ 3 см¤ ... ║"
  EXPECT_NE(text.find("\xBA \xF1\xA6 "), std::string::npos);                       // "║ ёж"
  size_t rows = 0;
  for (char ch : text) rows += ch == '\n';
  EXPECT_EQ(rows, 7u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(WindowCopyTest, AppendsAndCreates) {
  EXPECT_EQ(AppendToFile("copy.txt", "one\r\n"), 0);
  EXPECT_EQ(AppendToFile("copy.txt", "two\r\n"), 0);
  EXPECT_EQ(Bytes("copy.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(AppendWindowCopy(desktop, *form, "copy.txt"), 0);
  EXPECT_EQ(Bytes("copy.txt"), "one\r\ntwo\r\n" + WindowCopyText(desktop, *form));
}

TEST_F(WindowCopyTest, AFileThatCannotBeOpenedIsDeviceUnavailable) {
  ASSERT_EQ(mkdir("dir", 0755), 0);
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  // Anything but a regular file is refused at once, a FIFO without a reader too; the reason is given.
  const std::pair<const char*, const char*> cases[] = {
      {"dir", "Файл dir не является обычным файлом."},
      {"fifo", "Файл fifo не является обычным файлом."},
      {"/dev/full", "Файл /dev/full не является обычным файлом."},
      {"missing/copy.txt", "Нет каталога для файла missing/copy.txt."},
  };
  for (const auto& [path, why] : cases) {
    std::string reason;
    EXPECT_EQ(AppendToFile(path, "x", &reason), err::kDeviceUnavailable) << path;
    EXPECT_EQ(reason, why);
    EXPECT_EQ(AppendToFile(path, "x"), err::kDeviceUnavailable) << path;
  }
  struct stat st;
  ASSERT_EQ(stat("fifo", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Another instance's copy that lands between this one's look at the file and its write, which then fails
// part-way (the file may grow no larger than `limit`, as on a nearly full disk).
class InterleavedCopy {
 public:
  static constexpr rlim_t kLimit = 2000;
  static inline std::string other_copy;

  InterleavedCopy() {
    getrlimit(RLIMIT_FSIZE, &before_);
    const struct rlimit small = {kLimit, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    g_before_append = [](const std::string& path) {
      const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (fd < 0 ||
          write(fd, other_copy.data(), other_copy.size()) != static_cast<ssize_t>(other_copy.size()))
        ADD_FAILURE() << "the other copy was not written";
      if (fd >= 0) close(fd);
      g_before_append = nullptr;
    };
  }
  ~InterleavedCopy() {
    g_before_append = nullptr;
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &before_);
  }

 private:
  struct rlimit before_ {};
};

TEST_F(WindowCopyTest, AFailedCopyTakesBackOnlyItsOwnBytes) {
  const std::string first(300, 'a'), mine(1520, 'm');
  InterleavedCopy::other_copy = std::string(1520, 'o');
  ASSERT_EQ(AppendToFile("copy.txt", first), 0);
  std::string reason;
  {
    InterleavedCopy other;
    EXPECT_EQ(AppendToFile("copy.txt", mine, &reason), err::kDeviceUnavailable);
  }
  EXPECT_EQ(reason, "Файл copy.txt слишком велик.");
  // The other's copy, which it reported as saved, stays whole; of this one nothing is left.
  EXPECT_EQ(Bytes("copy.txt"), first + InterleavedCopy::other_copy);
}

TEST_F(WindowCopyTest, AFileLockedByAnotherWriterIsNotWritten) {
  ASSERT_EQ(AppendToFile("copy.txt", "one\r\n"), 0);
  const int other = open("copy.txt", O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  std::string reason;
  EXPECT_EQ(AppendToFile("copy.txt", "two\r\n", &reason), err::kDeviceUnavailable);
  EXPECT_EQ(reason, "Файл copy.txt занят другой программой.");
  close(other);
  EXPECT_EQ(Bytes("copy.txt"), "one\r\n");
  EXPECT_EQ(AppendToFile("copy.txt", "two\r\n"), 0);
  EXPECT_EQ(Bytes("copy.txt"), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace kv
