#include "shell/window_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

int AppendToFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return err::kDeviceUnavailable;
  struct stat before;
  const bool sized = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // Whatever part of the copy went in comes out again (the error is reported either way).
  const int undone = !ok && sized ? ftruncate(fd, before.st_size) : 0;
  (void)undone;
  if (close(fd) != 0 && errno != EINTR) ok = false;
  return ok ? 0 : err::kDeviceUnavailable;
}

int AppendWindowCopy(Desktop& desktop, Form& form, const std::string& path) {
  return AppendToFile(path, WindowCopyText(desktop, form));
}

}  // namespace kv
