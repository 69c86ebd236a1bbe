#include "shell/window_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "base/cp866.h"
#include "base/numbers.h"
#include "base/utf8.h"

namespace kv {

namespace {

// The marks of the screen that code page 866 does not have, as the nearest characters it has.
char32_t InCodePage(char32_t ch) {
  switch (ch) {
    case U'•':
      return U'∙';
    case U'▲':
      return U'^';
    case U'▼':
      return U'v';
    default:
      return ch;
  }
}

}  // namespace

std::string WindowCopyText(Desktop& desktop, Form& form) {
  std::string text;
  for (const std::string& row : desktop.WindowImage(form)) {
    std::u32string chars = FromUtf8(row);
    for (char32_t& ch : chars) ch = InCodePage(ch);
    text += ToCp866(ToUtf8(chars));
    text += "\r\n";
  }
  return text;
}

namespace {

// What is wrong with the file, for the second line of the window's message.
std::string Trouble(const std::string& path, int error) {
  switch (error) {
    case EISDIR:
    case ENXIO:  // a FIFO nobody reads, a device that is not there
    case ENODEV:
      return "Файл " + path + " не является обычным файлом.";
    case EACCES:
    case EPERM:
      return "Нет права на запись в файл " + path + ".";
    case EROFS:
      return "Диск доступен только для чтения.";
    case ENOSPC:
    case EDQUOT:
      return "Диск переполнен.";
    case EFBIG:
      return "Файл " + path + " слишком велик.";
    case EWOULDBLOCK:
      return "Файл " + path + " занят другой программой.";
    case ENOENT:
    case ENOTDIR:
      return "Нет каталога для файла " + path + ".";
    default:
      return "Файл " + path + " не удалось записать.";
  }
}

int Failed(const std::string& path, int error, std::string* why) {
  if (why) *why = Trouble(path, error);
  return err::kDeviceUnavailable;
}

}  // namespace

void (*g_before_append)(const std::string& path) = nullptr;

namespace {

// Another instance appending to the same file waits for this one's copy, or its undo, to be done. A
// lock held elsewhere for longer than a copy takes is given up on: nothing is written then.
bool LockForAppending(int fd) {
  for (int tries = 0; tries < 200; ++tries) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    // A file system without locks: the undo below still touches only this copy's own bytes.
    if (errno != EWOULDBLOCK) return true;
    struct timespec nap = {0, 10 * 1000 * 1000};
    nanosleep(&nap, nullptr);
  }
  return false;
}

}  // namespace

int AppendToFile(const std::string& path, const std::string& bytes, std::string* why) {
  // A FIFO or a device would hold the program in open() or write(): refused before opening it, and
  // again once open (O_NONBLOCK: opening never waits), should it have been swapped in between.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Failed(path, EISDIR, why);
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return Failed(path, errno, why);
  struct stat before;
  if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    close(fd);
    return Failed(path, EISDIR, why);
  }
  if (!LockForAppending(fd)) {
    close(fd);
    return Failed(path, EWOULDBLOCK, why);
  }
  if (g_before_append) g_before_append(path);
  // The copy in one write where the file takes it whole; each write lands at the file's end, and where
  // the first one landed is this copy's start.
  int error = 0;
  off_t start = -1, end = -1;
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
    } else {
      done += static_cast<size_t>(n);
      end = lseek(fd, 0, SEEK_CUR);
      if (start < 0 && end >= 0) start = end - n;
    }
  }
  // Whatever part of the copy went in comes out again (the error is reported either way), and only
  // that part: when the file no longer ends with it, someone wrote after it and it stays.
  struct stat after;
  if (error != 0 && start >= 0 && fstat(fd, &after) == 0 && after.st_size == end) {
    const int undone = ftruncate(fd, start);
    (void)undone;
  }
  flock(fd, LOCK_UN);
  if (close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  return error == 0 ? 0 : Failed(path, error, why);
}

int AppendWindowCopy(Desktop& desktop, Form& form, const std::string& path, std::string* why) {
  return AppendToFile(path, WindowCopyText(desktop, form), why);
}

}  // namespace kv
