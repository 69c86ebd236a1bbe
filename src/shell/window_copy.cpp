#include "shell/window_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  int error = 0;
  for (size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // Whatever part of the copy went in comes out again (the error is reported either way).
  const int undone = error != 0 ? ftruncate(fd, before.st_size) : 0;
  (void)undone;
  if (close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  return error == 0 ? 0 : Failed(path, error, why);
}

int AppendWindowCopy(Desktop& desktop, Form& form, const std::string& path, std::string* why) {
  return AppendToFile(path, WindowCopyText(desktop, form), why);
}

}  // namespace kv
