// The desktop: the event loop and the modal stack of levels that share the screen, top first: a picture,
// message boxes, an open menu, the move/size mode of the window control keys, the windows. The topmost
// level that is up takes each key and mouse event; the screen is drawn from the bottom up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/desktop_observer.h"
#include "toolkit/event_source.h"
#include "toolkit/form.h"
#include "toolkit/keys.h"
#include "toolkit/message_types.h"

namespace kv {

class CellScreen;
class GraphicsScreen;
class SystemServices;

// The mode of the window control keys Ctrl+F7 (move) and Ctrl+F8 (size).
enum class WindowMode { kNone, kMove, kSize };

// Its parts (the levels and the windows) are its own business: they live in desktop.cpp.
class Desktop : public FormEvents {
 public:
  // `report_error` is called with the text of an error that escaped an event handler; the program goes on.
  explicit Desktop(SystemServices& services, std::function<void(const std::string&)> report_error = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  SystemServices& services() const { return services_; }

  // Loads a form from its table; `make` builds its handler. Raises Load. The form is not shown yet.
  Form& Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make);
  // Makes the form visible and active; the first time, the focus goes to its first control that can
  // take it (raising GotFocus).
  void Show(Form& form);
  void Unload(Form& form) override;
  Form* FindForm(std::string_view name) const;
  // Loaded windows, back to front.
  const std::vector<Form*>& windows() const;
  Form* ActiveForm() const;
  void Activate(Form& form);

  Control* FocusedControl() const override;
  // Moves the focus within the control's form (and activates it): LostFocus, then GotFocus.
  void SetFocus(Control& c) override;
  // Screen-wide setting 16: the background colour of the control that has the focus.
  Color focus_back_color() const { return focus_back_color_; }
  void SetFocusBackColor(Color c) { focus_back_color_ = c; }

  // A modal message box; waits for the answer in a nested loop. Lines are split at "\r".
  Answer MessageBox(const std::string& text, BoxType type, const std::string& title);

  // A please-wait window: shown on top and on the terminal at once; unload it when the work is done.
  Form& ShowWait(const FormDef& def);

  void Bell();

  // What the desktop shows beside the windows (message boxes, please-wait windows, the bell) is told to
  // the observer, if one is attached; null detaches it.
  void Watch(DesktopObserver* observer) { observer_ = observer; }
  // Ctrl+Insert: the text the clipboard takes, that of the focused text box (none elsewhere); the
  // observer is told of it. Each front end puts it on its clipboard.
  std::optional<std::string> CopyFocusedText();
  // Tells the observer that F2 saved the picture shown (the front ends save it, each its own way).
  void TellPictureSaved(const std::string& name) {
    if (observer_) observer_->PictureSaved(name);
  }

  // Runs until no window is loaded (or Quit).
  void Run(EventSource& source);
  void Dispatch(const InputEvent& e);
  // Ends the program at once: every window is unloaded.
  void Quit();
  bool running() const { return !quit_ && !windows().empty(); }

  // Draws the screen; of the windows, only what changed since the last frame is painted again.
  void Render(CellScreen& screen) const;
  // Draws the screen with every window painted anew: what Render must always give.
  void RenderWhole(CellScreen& screen) const;
  // The text image of a window: its rows as drawn, without colours or the blanks at their ends, in the
  // characters of the program's texts (what the screen font shows as "²" is "¤"). The whole window,
  // wherever it has been moved to; a minimized one as it is when restored.
  std::vector<std::string> WindowImage(Form& form);

  // Hides every window (the screen is free for other output) and shows them again.
  void HideAll() { hidden_ = true; }
  void ShowAll() { hidden_ = false; }
  bool hidden() const { return hidden_; }

  // Shows a picture of the graphics screen in place of the windows until a key is pressed; the key is
  // consumed, then the windows come back as they were. Waits in a nested loop like a message box.
  void ShowPicture(const GraphicsScreen& picture);
  // The picture being shown, or null.
  const GraphicsScreen* picture() const;

  // For a form with a menu bar: the screen column of each title.
  std::vector<int> MenuTitleColumns(const Form& form) const;
  bool MenuOpen() const;
  // The open menu's title and its highlighted item (empty when none is; both empty with no menu open).
  std::pair<std::string, std::string> OpenMenu() const;
  // Whether Alt with the character does anything where the program is: a menu's letter, or any key
  // while a picture, a message box, an open menu or the window keys' move or size mode has it.
  bool UsesAltKey(char32_t ch) const;
  using Mode = WindowMode;
  Mode mode() const;

 private:
  struct Parts;
  void CollectGarbage();
  void RenderLayers(CellScreen& screen, bool whole) const;
  // After a nested loop: when the program was ended meanwhile, the handler that opened it unwinds.
  void UnwindIfQuit() const;

  SystemServices& services_;
  std::function<void(const std::string&)> report_error_;
  DesktopObserver* observer_ = nullptr;
  Color focus_back_color_ = Color::kBlack;
  EventSource* source_ = nullptr;
  std::unique_ptr<Parts> parts_;
  int depth_ = 0;        // nested loops running (message boxes, pictures)
  int dispatching_ = 0;  // events being dispatched, one inside another
  bool quit_ = false;
  bool hidden_ = false;
};

}  // namespace kv
