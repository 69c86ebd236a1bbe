#include "printer/printers.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/numbers.h"
#include "printer/picture_job.h"
#include "printer/print_jobs.h"

namespace kv {

namespace {

using err::kDeviceFault;
using err::kDeviceTimeout;
using err::kOutOfPaper;
// The printer cannot be reached at all.
constexpr int kNotReached = err::kDeviceUnavailable;

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace

PrinterChoice ChoosePrinter(const char* setting) {
  using Kind = PrinterChoice::Kind;
  if (!setting || !*setting) return {Kind::kCupsDefault, ""};
  const std::string value = setting;
  struct stat st;
  const bool directory = stat(setting, &st) == 0 && S_ISDIR(st.st_mode);
  // A directory under /dev (such as /dev/shm/prints) takes files like any other.
  if (value.rfind("/dev/", 0) == 0 && !directory) return {Kind::kPort, value};
  // A bare name such as "prints" is a queue unless a directory of that name exists in the current
  // directory. A path that does not exist is accepted here, and the failure shows only when a job
  // is saved.
  if (value.find('/') != std::string::npos || directory) return {Kind::kDirectory, value};
  return {Kind::kCupsQueue, value};
}

std::unique_ptr<Printer> MakePrinter(const PrinterChoice& choice) {
  switch (choice.kind) {
    case PrinterChoice::Kind::kDirectory:
      return std::make_unique<DirectoryPrinter>(choice.name);
    case PrinterChoice::Kind::kPort:
      return std::make_unique<PortPrinter>(choice.name);
    case PrinterChoice::Kind::kCupsQueue:
    case PrinterChoice::Kind::kCupsDefault:
      break;
  }
  return std::make_unique<CupsPrinter>(choice.name);
}

// ---- A directory ----

int DirectoryPrinter::PrintLine(const std::string& cp866_line) {
  lines_.push_back(cp866_line);
  return 0;
}

int DirectoryPrinter::EndPrinting() {
  if (lines_.empty()) return 0;
  const std::string job = LinePrinterJob(lines_);
  // Emptied before saving, so a job that fails is not printed again in front of the next one.
  lines_.clear();
  return Save("report", ".txt", job);
}

int DirectoryPrinter::PrintPicture(const GraphicsScreen& picture) {
  const std::string png = PicturePaperPng(picture);
  if (png.empty()) return Fail(kNotReached, WrapWords(PictureNotEncodedReason()));
  return Save("picture", ".png", png);
}

// The first free name prefix-0001.ext, prefix-0002.ext, ...: created only when it does not exist, and
// removed again when it cannot be written whole.
int DirectoryPrinter::Save(const char* prefix, const char* extension, const std::string& bytes) {
  auto failed = [&](int error) {
    return Fail(kNotReached,
                WrapWords("Не удалось записать задание в каталог «" + dir_ + "»: " + ErrorText(error) + "."));
  };
  constexpr int kMostFiles = 1000000;
  // The search starts at 1 for each job, so a deleted file's number is used again and numbers need
  // not follow the order of printing. Past 9999 the name just grows a digit.
  for (int n = 1; n < kMostFiles; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "/%s-%04d%s", prefix, n, extension);
    const std::string path = dir_ + name;
    // O_EXCL makes the test for a free name and the creation one step, so two programs saving here
    // cannot take the same name.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return failed(errno);
    }
    int error = 0;
    // A write may take only part of the bytes; an interrupted one is repeated from the same place.
    for (size_t done = 0; done < bytes.size() && !error;) {
      const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
      if (w > 0)
        done += static_cast<size_t>(w);
      else if (w < 0 && errno != EINTR)
        error = errno;
    }
    // Closing can report a write error that was held back until then; an earlier error is kept, as
    // it is the cause.
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
      unlink(path.c_str());
      return failed(error);
    }
    return 0;
  }
  return failed(EEXIST);
}

// ---- A port ----

// Open (without waiting, so that a printer which takes nothing does not hold the program) and ready by
// its status lines.
int PortPrinter::OpenReady() {
  const std::string& dev = device_;
  if (fd_ < 0) {
    // O_NOCTTY keeps a terminal device from becoming the program's controlling terminal.
    fd_ = open(dev.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
      // Saved at once, since building a message may change errno. A Linux printer port refuses to
      // open with ENOSPC when out of paper and with EIO when off line or faulty.
      const int error = errno;
      if (error == ENOSPC) return Fail(kOutOfPaper, WrapWords("В принтере " + dev + " нет бумаги."));
      if (error == EIO)
        return Fail(kDeviceFault, WrapWords("Принтер " + dev + " не в режиме ON LINE или неисправен."));
      return Fail(kNotReached, WrapWords("Принтер не найден: " + dev + ": " + ErrorText(error) + "."));
    }
    // Raw printer bytes go to a device only, never into a file.
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISCHR(st.st_mode)) {
      // Closed here so that an open fd_ means a device that passed this test; later calls skip it.
      Close();
      return Fail(kNotReached, WrapWords("Принтер не найден: " + dev + " не является устройством."));
    }
  }
  // The port's status lines, where the device has them (a parallel or USB printer port).
  int status = 0;
  // Asked even when the device was open already. A device that does not know the request fails it
  // and counts as ready.
  if (ioctl(fd_, LPGETSTATUS, &status) == 0) {
    const int code = PortStatusError(status);
    if (code == kOutOfPaper) return Fail(code, WrapWords("В принтере " + dev + " нет бумаги."));
    if (code != 0) return Fail(code, WrapWords("Принтер " + dev + " не в режиме ON LINE или неисправен."));
  }
  return 0;
}

int PortPrinter::PrintLine(const std::string& cp866_line) {
  // A refused line is not kept, but earlier lines and the open device stay until the job is ended
  // or cancelled.
  if (const int code = OpenReady()) return code;
  lines_.push_back(cp866_line);
  return 0;
}

int PortPrinter::EndPrinting() {
  if (lines_.empty()) {
    // The device can be open with no lines kept, when the status check refused the first one.
    Close();
    return 0;
  }
  const std::string job = LinePrinterJob(lines_);
  lines_.clear();
  const int code = Send(job);
  Close();
  return code;
}

void PortPrinter::CancelPrinting() {
  lines_.clear();
  Close();
}

int PortPrinter::PrintPicture(const GraphicsScreen& picture) {
  int code = OpenReady();
  if (code == 0) code = Send(PictureBitImageJob(picture));
  // Releases the device whether or not the picture went out.
  Close();
  return code;
}

// Writes the job; a printer that takes nothing for a while counts as not answering.
int PortPrinter::Send(const std::string& bytes) {
  const std::string& dev = device_;
  auto deadline = std::chrono::steady_clock::now() + patience_;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      deadline = std::chrono::steady_clock::now() + patience_;
      continue;
    }
    const int error = n < 0 ? errno : EIO;
    if (error == EINTR) continue;
    if (error == EAGAIN) {
      if (std::chrono::steady_clock::now() >= deadline)
        return Fail(kDeviceTimeout,
                    WrapWords("Принтер " + dev + " не отвечает: задание напечатано не полностью."));
      // Busy: the printer is still taking what it has.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (error == ENOSPC)
      return Fail(kOutOfPaper,
                  WrapWords("В принтере " + dev + " кончилась бумага: задание напечатано не полностью."));
    return Fail(kDeviceFault, WrapWords("Принтер " + dev + " не принял задание: " + ErrorText(error) + "."));
  }
  return 0;
}

void PortPrinter::Close() {
  if (fd_ < 0) return;
  close(fd_);
  // The -1 makes a second Close harmless and has the next OpenReady open the device afresh.
  fd_ = -1;
}

}  // namespace kv
