/*
 * Turns the inputs queued by the page into desktop events and sends the desktop back as pixels,
 * run after run. PageProgram builds a fresh Application for each run and passes it input_, the
 * event source. Next gives out pasted keys first; when the page has nothing queued, it hands over
 * changed files and shows the desktop before waiting. A finished run leaves a notice up until the
 * page starts another. The query methods read the run through app_, which is null when no
 * Application exists.
 */
#include "web/page_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <optional>

#include "app/windows.h"
#include "base/utf8.h"
#include "shell/application.h"
#include "shell/run_state.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "toolkit/picture_image.h"
#include "web/browser_keys.h"
#include "web/page_services.h"

namespace kv {

// A change of height (400 for cells, 480 for a picture) sends the whole frame, whatever `changed`
// says. shown_height_ starts at 0, so the first frame goes out whole too.
void PageInput::Put(const PixelRect& changed) {
  const int height = frame_.height();
  if (height != shown_height_) {
    host_.Show(frame_.pixels(), frame_.width(), height, 0, 0, frame_.width(), height);
    shown_height_ = height;
  } else if (!changed.empty()) {
    host_.Show(frame_.pixels(), frame_.width(), height, changed.x, changed.y, changed.w, changed.h);
  }
}

// The picture branch returns before the status line is cleared, so the message about a saved
// picture stays until the cell screen is shown again.
void PageInput::Show(Desktop& desktop) {
  if (const GraphicsScreen* picture = desktop.picture()) {
    Put(frame_.PaintPicture(*picture));
    return;
  }
  if (status_shown_) {
    host_.Status("");
    status_shown_ = false;
  }
  desktop.Render(screen_);
  Put(frame_.PaintScreen(screen_));
}

void PageInput::ShowScreen(const CellScreen& screen) {
  Put(frame_.PaintScreen(screen));
}

namespace {

// The files the program writes in its directory: the copies of the transformer window.
constexpr const char* kKeptFiles[] = {"transfor.txt"};

// The whole of a file (what could be read of it).
std::string FileBytes(const std::string& name) {
  std::string bytes;
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  // Both the end of the file (0) and a read error (-1) end the loop, keeping the bytes read so
  // far.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

}  // namespace

void PageInput::KeepFiles() {
  for (const char* name : kKeptFiles) {
    struct stat st;
    std::optional<std::pair<long long, long long>> now;
    if (stat(name, &st) == 0 && S_ISREG(st.st_mode))
      now = std::pair<long long, long long>{st.st_size, st.st_mtime};
    auto it = files_.find(name);
    const bool known = it != files_.end();
    // A file that exists is skipped while its size and time match the entry; a missing one is
    // skipped if it has no entry. So a missing file that gets past here has an entry, and the
    // erase below has a valid iterator. Its removal is reported once, as empty bytes.
    if (now ? known && it->second == *now : !known) continue;
    host_.KeepFile(name, now ? FileBytes(name) : std::string());
    if (now) {
      files_[name] = *now;
    } else {
      files_.erase(it);
    }
  }
}

// `out` is set only when the result is true. On false, Next goes round its loop again and picks up
// whatever was queued in pending_.
bool PageInput::Translate(const PageEvent& e, Desktop& desktop, InputEvent& out) {
  switch (e.type) {
    case PageEvent::Type::kKey: {
      const std::optional<KeyInput> k = BrowserKey(e.key, e.code, e.modifiers);
      if (!k) return false;
      if (IsCopyKey(*k)) {
        if (const std::optional<std::string> text = desktop.CopyFocusedText()) host_.CopyToClipboard(*text);
        return false;
      }
      // Without a picture this key goes on to the program like any other.
      if (const GraphicsScreen* picture = desktop.picture(); picture && IsSavePictureKey(*k)) {
        const std::string name = NumberedPictureName(host_.NextPictureNumber());
        host_.DownloadPicture(name, PictureRgba(*picture, PictureInk::kScreen));
        host_.Status(PictureSavedMessage(name));
        desktop.TellPictureSaved(name);
        status_shown_ = true;
        return false;
      }
      out = InputEvent::Key(*k);
      return true;
    }
    case PageEvent::Type::kPaste:
      for (char32_t ch : FromUtf8(e.key))
        if (const std::optional<KeyInput> k = PastedKey(ch)) pending_.push_back(InputEvent::Key(*k));
      return false;
    case PageEvent::Type::kMouse: {
      if (!CellScreen::Inside(e.row, e.col)) return false;
      // Indexed by PageEvent::Mouse, so the order here must follow that enum.
      static constexpr MouseInput::Kind kKinds[] = {MouseInput::Kind::kPress, MouseInput::Kind::kRelease,
                                                    MouseInput::Kind::kMove, MouseInput::Kind::kWheelUp,
                                                    MouseInput::Kind::kWheelDown};
      out = InputEvent::Mouse({kKinds[static_cast<int>(e.mouse)], e.row, e.col});
      return true;
    }
    case PageEvent::Type::kRestart:
      // The run ends at once, as Esc on the main window ends it, and a new one starts.
      restart_ = true;
      pending_.clear();
      desktop.Quit();
      return false;
    case PageEvent::Type::kNone:
      return false;
  }
  return false;
}

InputEvent PageInput::Next(Desktop& desktop) {
  for (;;) {
    if (!pending_.empty()) {
      InputEvent e = pending_.front();
      pending_.pop_front();
      return e;
    }
    // Tested before waiting, so that after a restart request Quit is acted on without another
    // input from the page.
    if (!desktop.running()) return InputEvent{};
    // A burst of keys or a paste is handled whole before the screen is shown again.
    if (!host_.Pending()) {
      KeepFiles();
      Show(desktop);
    }
    InputEvent out;
    if (Translate(host_.Wait(), desktop, out)) return out;
  }
}

void PageProgram::Run() {
  try {
    RunAgainAndAgain();
  } catch (const InputExhausted&) {
  }
}

void PageProgram::RunAgainAndAgain() {
  for (;;) {
    {
      PageServices services(host_);
      DesktopRecorder records;  // what state() tells of message boxes, waits and bells
      Application app(services, ProgramWindows());
      app.desktop().Watch(&records);
      app_ = &app;
      records_ = &records;
      // Holds references to the two pointers and is declared last, so it is destroyed first: they
      // are null before app and records go, whether the block is left by `continue`, normally or
      // by an exception.
      struct Forget {
        Application*& app;
        const DesktopRecorder*& records;
        ~Forget() {
          app = nullptr;
          records = nullptr;
        }
      } forget{app_, records_};
      std::string failure;
      try {
        app.Run(input_);
      } catch (const std::exception& e) {
        // As the terminal program ends on such an error, with its text; the page offers a new run.
        failure = e.what();
      }
      // Next hands files over only when no input is queued, so what was written after its last
      // call is picked up here.
      input_.KeepFiles();
      // TakeRestart stands first so that the request is cleared even after a failure, which still
      // shows its notice.
      if (input_.TakeRestart() && failure.empty()) continue;
      CellScreen notice;
      notice.PutText(12, 18, "Работа программы завершена.", 7, 0);
      notice.PutText(13, 18, "Enter или щелчок — начать снова.", 7, 0);
      if (!failure.empty()) notice.PutText(15, 18, "Ошибка: " + failure, 12, 0, kScreenCols - 18);
      input_.ShowScreen(notice);
      host_.Ended();
      // The last run's state stays readable until the next run starts.
      for (;;) {
        const PageEvent e = host_.Wait();
        if (e.type == PageEvent::Type::kRestart) break;
        if (e.type == PageEvent::Type::kKey && e.key == "Enter" && e.modifiers == 0) break;
        // Waits for the release, not the press: starting on the press would leave its release to
        // the new run as input.
        if (e.type == PageEvent::Type::kMouse && e.mouse == PageEvent::Mouse::kRelease) break;
      }
    }
  }
}

KeyPlace PageProgram::Place(bool behind) const {
  KeyPlace place;
  place.behind = behind;
  if (!app_) return place;
  const Desktop& desktop = app_->desktop();
  place.picture = desktop.picture() != nullptr;
  const Control* focused = desktop.FocusedControl();
  place.text_field = focused && focused->kind() == Kind::kTextBox;
  // The lambda refers to the live desktop, so the result must be used before the run ends.
  place.uses_alt = [&desktop](char32_t ch) { return desktop.UsesAltKey(ch); };
  return place;
}

int PageProgram::WindowsOpen() const {
  if (!app_ || !app_->desktop().running()) return 0;
  // The main window is the one with the menu bar.
  const auto& windows = app_->desktop().windows();
  return static_cast<int>(
      std::count_if(windows.begin(), windows.end(), [](const Form* f) { return f->menu().empty(); }));
}

std::string PageProgram::OpenMenu() const {
  if (!app_) return {};
  const auto [title, item] = app_->desktop().OpenMenu();
  return title.empty() ? std::string() : title + "\n" + item;
}

std::string PageProgram::State() {
  // records_ is set and cleared together with app_, so testing app_ covers both.
  return app_ ? StateJson(*app_, *records_) : std::string();
}

std::string PageProgram::Screen() {
  if (!app_) return {};
  // Renders into a screen of its own, leaving the one used for display alone; after the end it
  // gives the last run's desktop, not the notice.
  CellScreen screen;
  app_->desktop().Render(screen);
  return screen.Text();
}

}  // namespace kv
