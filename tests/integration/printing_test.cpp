// Printing to the printers KOLVENTA_PRINTER names, through the whole program: a directory (each job a new
// file) and a port (a pseudo-terminal stands in for the device and reads what arrives).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/cp866.h"
#include "png/picture_png.h"
#include "printer/printers.h"
#include "support/fake_scheduler.h"
#include "support/replay_harness.h"
#include "toolkit/graphics.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

// The transformer of 220 V with one secondary of 12 V 1 A, its report printed.
const std::string kReport = "<A-Р> \"р\" \"220\" <Enter> \"12\" <Enter> \"1\" <Enter> <Click 18 47> ";
const std::string kReportForm = "R_m_s_t";
// The simple phase shifters' picture printed, then a key back to the window.
const std::string kPicture =
    "<A-Ч> \"р\" \"1000\" <Enter> \"1000\" <Enter> \".1\" <Tab> <Tab> <Tab> <Enter> \"x\" ";
const std::string kPictureForm = "P_F";

// The report's lines as the printer takes them: code page 866, each ended by CR LF.
std::string LinePrinterBytes(const Played& run) {
  std::string bytes;
  for (const auto& line : run.state["printed"]) bytes += ToCp866(line.get<std::string>()) + "\r\n";
  return bytes;
}

// A message box's text with its lines joined again.
std::string Unwrapped(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrintToDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kolventa-print-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  Played Print(const std::string& script, const std::string& dir) {
    return Play(script, ReplayOptions{.printer = dir});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(PrintToDirectory, TheReportIsAFileOfTheLinePrintersBytes) {
  Played run = Print(kReport, dir_);
  EXPECT_TRUE(run.Messages().empty());
  ASSERT_EQ(Files(), std::vector<std::string>{"report-0001.txt"});
  const std::string bytes = FileBytes(dir_ / "report-0001.txt");
  EXPECT_EQ(bytes, LinePrinterBytes(run));
  ASSERT_EQ(run.state["printed"].size(), 15u);
  // The heading at column 12 and the current density's unit with byte 0xFD for the square.
  EXPECT_EQ(bytes.substr(0, 13), "           \x90\xA0");
  EXPECT_NE(bytes.find(" 3.8 \x80/\xAC\xAC\xFD\r\n\x8E\xA1\xAC"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 9), " 36.17%\r\n");
}

TEST_F(PrintToDirectory, EveryJobIsANewFileNoneIsReplaced) {
  std::ofstream(dir_ / "report-0002.txt") << "kept";
  Played run = Print(kReport + "<Click 18 47> <Click 18 47>", dir_);
  EXPECT_TRUE(run.Messages().empty());
  EXPECT_EQ(Files(), (std::vector<std::string>{"report-0001.txt", "report-0002.txt", "report-0003.txt",
                                               "report-0004.txt"}));
  EXPECT_EQ(FileBytes(dir_ / "report-0002.txt"), "kept");
  EXPECT_EQ(FileBytes(dir_ / "report-0001.txt"), FileBytes(dir_ / "report-0004.txt"));
}

TEST_F(PrintToDirectory, BothPicturesArePngsOfTheScreenOnPaper) {
  const struct {
    const char* name;
    std::string keys;
    int row, col, length;  // a text of the picture
  } cases[] = {
      {"phase shifters", kPicture, 8, 10, 2},                                                    // "U1"
      {"oscillators", "<A-Ч> \"г\" \"10000\" <Enter> \"10000\" <Click 14 35> \"x\" ", 2, 6, 5},  // "Тип I"
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / c.name);
    fs::create_directory(dir_ / c.name);
    Played run = Print(c.keys + kReport, (dir_ / c.name).string());
    EXPECT_TRUE(run.Messages().empty()) << c.name;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_ / c.name)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files, (std::vector<std::string>{"picture-0001.png", "report-0001.txt"})) << c.name;
    const std::string png = FileBytes(dir_ / c.name / "picture-0001.png");
    RgbImage image;
    ASSERT_TRUE(DecodePng(std::vector<unsigned char>(png.begin(), png.end()), image)) << c.name;
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Black lines and texts on white: the text's cells have dark pixels, the bottom of the screen none.
    auto dark_in = [&](int x0, int y0, int width, int height) {
      int dark = 0;
      for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) dark += image.rgb[(static_cast<size_t>(y) * 640 + x) * 3] < 128;
      return dark;
    };
    EXPECT_GT(dark_in(8 * (c.col - 1), 16 * (c.row - 1), 8 * c.length, 16), 5 * c.length) << c.name;
    EXPECT_EQ(dark_in(0, 400, 640, 80), 0) << c.name;
    EXPECT_LT(dark_in(0, 0, 640, 480), 640 * 480 / 10) << c.name;
  }
}

TEST_F(PrintToDirectory, ADirectoryThatCannotBeWrittenIsToldAndGetsNothing) {
  // A directory that is not there, and one under a file: neither is created.
  std::ofstream(dir_ / "file") << "x";
  for (const fs::path& where : {dir_ / "missing", dir_ / "file" / "sub"}) {
    Played run = Print(kReport, where.string());
    ASSERT_EQ(run.Messages().size(), 1u) << where;
    EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
    const std::string text = Unwrapped(run.Messages()[0]["text"]);
    EXPECT_EQ(text.rfind("Не удалось записать задание в каталог «" + where.string() + "»: ", 0), 0u) << text;
    EXPECT_TRUE(run.IsOpen(kReportForm));
    EXPECT_TRUE(run.state["running"]);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"file"});
  if (geteuid() != 0) {  // root writes into any directory
    fs::create_directory(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    Played run = Print(kReport, (dir_ / "locked").string());
    EXPECT_EQ(run.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
  }
}

// A pseudo-terminal in raw mode as the printer's device; what the program writes to it is read back.
class PrintToPort : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    device_ = ptsname(master_);
    struct termios raw;
    ASSERT_EQ(tcgetattr(master_, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &raw), 0);
    // Held open here too, so that the program closing it does not hang the line up.
    slave_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave_, 0);
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<size_t>(n));
      }
    });
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);  // the reader sees the end
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
  }
  // What arrived once `size` bytes have (or after a bounded wait, whatever there is).
  std::string Received(size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (received_.size() >= size || std::chrono::steady_clock::now() > deadline) return received_;
      }
      std::this_thread::yield();
    }
  }
  int master_ = -1, slave_ = -1;
  std::string device_;
  std::thread reader_;
  std::mutex mutex_;
  std::string received_;
};

TEST_F(PrintToPort, TheReportAndThePictureAsTheDotMatrixPrinterTakesThem) {
  Played run = Play(kReport + kPicture, ReplayOptions{.printer = device_});
  EXPECT_TRUE(run.Messages().empty());
  // The report's 15 lines and the picture's 62 bit-image lines, one job after the other.
  ASSERT_EQ(run.state["printed"].size(), 15u + 62u);
  const std::string expected = LinePrinterBytes(run);
  EXPECT_EQ(Received(expected.size()), expected);
}

TEST(PrintToPortTest, ASlowPrinterIsWaitedForAsLongAsItTakesBytes) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  struct termios raw;
  ASSERT_EQ(tcgetattr(master, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(master, TCSANOW, &raw), 0);
  // The port's buffer full of what it has not printed yet: the job goes in as the printer takes bytes.
  const int busy = open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  const std::string chunk(1024, 'b');
  size_t before = 0;
  for (ssize_t n; (n = write(busy, chunk.data(), chunk.size())) > 0;) before += static_cast<size_t>(n);
  std::atomic<bool> printing = true;
  int code = -1;
  std::string job;
  // A second of patience; the printer takes 1 KB every tenth of a second, for some seconds.
  PortPrinter printer(device, std::chrono::seconds(1));
  std::thread print([&] {
    for (int i = 0; i < 300; ++i) printer.PrintLine(std::string(70, 'x'));
    code = printer.EndPrinting();
    printing = false;
  });
  std::string received;
  char buffer[1024];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Read on until the job is over and nothing more comes.
  while (std::chrono::steady_clock::now() < deadline) {
    const bool over = !printing;
    struct pollfd p = {master, POLLIN, 0};
    const ssize_t n = poll(&p, 1, 100) == 1 ? read(master, buffer, sizeof buffer) : 0;
    if (n > 0) received.append(buffer, static_cast<size_t>(n));
    if (n <= 0 && over) break;
    if (!over) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  print.join();
  close(busy);
  close(master);
  EXPECT_EQ(code, 0) << printer.Trouble();
  EXPECT_EQ(received.size(), before + 300 * 72);
  EXPECT_GT(before + 300 * 72, 20u * sizeof buffer);  // the job waited for many reads
}

TEST(PrintToPortTest, NoDeviceAndNoDeviceFileAreTold) {
  char tmpl[] = "/tmp/kolventa-file-XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  const struct {
    std::string device;
    std::string message;
  } cases[] = {
      {"/dev/kolventa-no-such-printer",
       "Принтер не найден: /dev/kolventa-no-such-printer: No such file or directory."},
      // A path under /dev that leads to a file: raw printer bytes never go into it.
      {"/dev/../" + std::string(tmpl),
       "Принтер не найден: /dev/../" + std::string(tmpl) + " не является устройством."},
  };
  for (const auto& c : cases) {
    for (const std::string& script : {kReport, kPicture}) {
      Played run = Play(script, ReplayOptions{.printer = c.device});
      ASSERT_EQ(run.Messages().size(), 1u) << c.device;
      EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
      EXPECT_EQ(Unwrapped(run.Messages()[0]["text"]), c.message);
      EXPECT_TRUE(run.state["running"]);
    }
  }
  EXPECT_EQ(FileBytes(tmpl), "");
  unlink(tmpl);
}

// A loopback port where a scheduler that accepts connections and never answers listens, taking
// connections until it is stopped.
class SilentScheduler {
 public:
  SilentScheduler() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(a.sin_port);
    if (!piped_) ADD_FAILURE() << "no pipe";
    thread_ = std::thread([this] {
      for (;;) {
        struct pollfd p[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN)) return;
        if (p[0].revents & POLLIN) accepted_.push_back(accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
      }
    });
  }
  ~SilentScheduler() {
    const char c = 0;
    if (write(stop_[1], &c, 1) != 1) ADD_FAILURE() << "the listener cannot be stopped";
    thread_.join();
    for (int fd : accepted_) close(fd);
    close(fd_);
    close(stop_[0]);
    close(stop_[1]);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1, port_ = 0;
  int stop_[2] = {-1, -1};
  bool piped_ = pipe2(stop_, O_CLOEXEC) == 0;
  std::vector<int> accepted_;
  std::thread thread_;
};

// A loopback port where nothing listens.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in a {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  close(fd);
  return ntohs(a.sin_port);
}

// The report printed to the CUPS default with CUPS_SERVER at `server`, in a thread of its own (libcups
// keeps the server it found per thread); how long the printing took.
Played PrintThroughCups(const std::string& server, std::chrono::duration<double>& took) {
  setenv("CUPS_SERVER", server.c_str(), 1);
  Played run;
  const auto start = std::chrono::steady_clock::now();
  std::thread([&run] { run = Play(kReport, ReplayOptions{.printer = ""}); }).join();
  took = std::chrono::steady_clock::now() - start;
  unsetenv("CUPS_SERVER");
  return run;
}

TEST(PrintToCupsTest, ASchedulerThatIsSilentOrNotRunningIsToldAndPrintingGoesOn) {
  SilentScheduler silent;
  const std::string silent_at = "127.0.0.1:" + std::to_string(silent.port());
  const std::string closed_at = "127.0.0.1:" + std::to_string(ClosedPort());
  const struct {
    std::string server, message;
  } cases[] = {
      {silent_at,
       "Система печати CUPS (" + silent_at + ") не отвечает: ответа нет уже 5 секунд. Печать прекращена."},
      {closed_at, "Принтер не найден: система печати CUPS (" + closed_at + ") не запущена."},
      // A local socket that is not there.
      {"/tmp/kolventa-no-such-directory/cups.sock",
       "Принтер не найден: система печати CUPS (/tmp/kolventa-no-such-directory/cups.sock) не запущена."},
  };
  for (const auto& c : cases) {
    std::chrono::duration<double> took{};
    Played run = PrintThroughCups(c.server, took);
    ASSERT_EQ(run.Messages().size(), 1u) << c.server;
    EXPECT_EQ(run.Messages()[0]["title"], "Ошибка!");
    EXPECT_EQ(Unwrapped(run.Messages()[0]["text"]), c.message);
    EXPECT_TRUE(run.IsOpen(kReportForm));
    EXPECT_EQ(run.state["running"], true);
    // The bound, not a speed: a silent scheduler used to hold the program for a minute.
    EXPECT_LT(took.count(), 20.0) << c.server;
  }
}

using Answer = FakeScheduler::Answer;

TEST(PrintToCupsTest, AJobThatBreaksAfterItWasCreatedIsCancelled) {
  FakeScheduler scheduler({{FakeScheduler::kSendDocument, Answer::kBroken}});
  setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(scheduler.port())).c_str(), 1);
  Played run;
  std::thread([&run] { run = Play(kReport, ReplayOptions{.printer = "q"}); }).join();
  unsetenv("CUPS_SERVER");
  ASSERT_EQ(run.Messages().size(), 1u);
  // CUPS's own reason, past the colon.
  EXPECT_EQ(Unwrapped(run.Messages()[0]["text"]), "Принтер «q» не принял задание: The document broke.");
  const std::vector<uint16_t> ops = scheduler.Operations();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back(), FakeScheduler::kCancelJob) << ::testing::PrintToString(ops);
  EXPECT_TRUE(run.IsOpen(kReportForm));
}

// How a scheduler answers and what the user is told: the message (none where empty), and whether the
// job is cancelled at the end.
struct Exchange {
  std::string name;
  std::map<uint16_t, Answer> answers;
  std::string message;  // its start; "silent": that the scheduler does not answer
  bool cancelled;
};

void PrintTo(const Exchange& exchange, std::ostream* out) {
  *out << exchange.name;
}

class PrintToCupsExchange : public ::testing::TestWithParam<Exchange> {};

TEST_P(PrintToCupsExchange, IsToldAsItWentWithinTheWait) {
  const Exchange& c = GetParam();
  FakeScheduler scheduler(c.answers);
  setenv("CUPS_SERVER", scheduler.where().c_str(), 1);
  Played run;
  const auto start = std::chrono::steady_clock::now();
  std::thread([&run] { run = Play(kReport, ReplayOptions{.printer = "q"}); }).join();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  unsetenv("CUPS_SERVER");
  const std::string silent = "Система печати CUPS (" + scheduler.where() +
                             ") не отвечает: ответа нет уже 5 секунд. Печать прекращена.";
  const std::string expected = c.message == "silent" ? silent : c.message;
  if (expected.empty()) {
    EXPECT_EQ(run.Messages().size(), 0u) << run.Messages();
  } else {
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_EQ(Unwrapped(run.Messages()[0]["text"]).substr(0, expected.size()), expected);
  }
  const std::vector<uint16_t> ops = scheduler.Operations();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back() == FakeScheduler::kCancelJob, c.cancelled) << ::testing::PrintToString(ops);
  EXPECT_TRUE(run.IsOpen(kReportForm));
  // The bound, not a speed: a server answering a byte every 4 s held the program without limit.
  EXPECT_LT(took.count(), 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrintToCupsExchange,
    ::testing::Values(
        Exchange{"TheQueueTrickledAByteEvery4s",
                 {{FakeScheduler::kOther, Answer::kOneByteEvery4s}},
                 "silent",
                 false},
        Exchange{"NoAnswerToTheNewJob", {{FakeScheduler::kCreateJob, Answer::kNever}}, "silent", false},
        Exchange{
            "NoAnswerOnceTheDocumentIsIn", {{FakeScheduler::kSendDocument, Answer::kNever}}, "silent", true},
        Exchange{"DoneWithAttributesIgnored",
                 {{FakeScheduler::kSendDocument, Answer::kIgnoredAttributes}},
                 "",
                 false},
        Exchange{"TheDocumentRefusedBeforeItIsSent",
                 {{FakeScheduler::kSendDocument, Answer::kRefusedBeforeBody}},
                 "Принтер «q» не принял задание: ",
                 true}),
    [](const ::testing::TestParamInfo<Exchange>& param) { return param.param.name; });

TEST(PrintToCupsTest, ASchedulerThatNeverTakesTheConnectionIsGivenUpOnAfterTheWait) {
  // A listening socket whose queue of connections is full: the next connection is never taken.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in a {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), size), 0);
  ASSERT_EQ(listen(fd, 0), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size), 0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    connect(queued.back(), reinterpret_cast<sockaddr*>(&a), size);
  }
  const std::string where = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  std::chrono::duration<double> took{};
  Played run = PrintThroughCups(where, took);
  for (int q : queued) close(q);
  close(fd);
  ASSERT_EQ(run.Messages().size(), 1u);
  const std::string told = "Принтер не найден: нет связи с системой печати CUPS (" + where + "): ";
  EXPECT_EQ(Unwrapped(run.Messages()[0]["text"]).substr(0, told.size()), told);
  // The connection's wait once, not twice (it used to take 10 s).
  EXPECT_LT(took.count(), 8.0);
}

}  // namespace
}  // namespace kv::testing
