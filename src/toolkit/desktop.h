// The desktop: loaded windows in z-order, the focus, the menu bar, message boxes, the window control keys,
// rendering into the cell screen and the event loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/cell_screen.h"
#include "toolkit/event_source.h"
#include "toolkit/form.h"
#include "toolkit/keys.h"
#include "toolkit/services.h"

namespace kv {

class GraphicsScreen;

struct MessageRecord {
  std::string title;
  std::string text;  // lines joined by "\r"
  int type = 0;
  std::optional<int> answer;
};

// Message box types and answers.
namespace mb {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
}  // namespace mb

class Desktop {
 public:
  explicit Desktop(SystemServices& services);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  SystemServices& services() const { return services_; }

  // Loads a form from its table; `make` builds its handler. Raises Load. The form is not shown yet.
  Form& Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make);
  // Makes the form visible and active; the first time, the focus goes to its first control that can
  // take it (raising GotFocus).
  void Show(Form& form);
  void Unload(Form& form);
  Form* FindForm(std::string_view name) const;
  // Loaded windows, back to front.
  const std::vector<Form*>& windows() const { return order_; }
  Form* ActiveForm() const;
  void Activate(Form& form);

  Control* FocusedControl() const;
  // Moves the focus within the control's form (and activates it): LostFocus, then GotFocus.
  void SetFocus(Control& c);
  // Screen-wide setting 16: the background colour of the control that has the focus.
  int focus_back_color = 0;

  // A modal message box; waits for the answer in a nested loop. Lines are split at "\r".
  int MessageBox(const std::string& text, int type, const std::string& title);
  const std::vector<MessageRecord>& messages() const { return messages_; }

  // A please-wait window: shown on top and on the terminal at once; unload it when the work is done.
  Form& ShowWait(const FormDef& def);
  const std::vector<std::string>& waits() const { return waits_; }

  void Bell();
  int bells() const { return bells_; }

  // Runs until no window is loaded (or Quit).
  void Run(EventSource& source);
  void Dispatch(const InputEvent& e);
  // Ends the program at once: every window is unloaded.
  void Quit();
  bool running() const { return !quit_ && !order_.empty(); }

  void Render(CellScreen& screen) const;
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
  const GraphicsScreen* picture() const { return picture_; }

  // For a form with a menu bar: the screen column of each title.
  std::vector<int> MenuTitleColumns(const Form& form) const;
  bool MenuOpen() const { return menu_.open; }
  // The mode of the window control keys Ctrl+F7 (move) and Ctrl+F8 (size).
  enum class Mode { kNone, kMove, kSize };
  Mode mode() const { return mode_; }

  // Called with the text of an error that escaped an event handler; the program goes on.
  std::function<void(const std::string&)> on_handler_error;

  // Raised by controls when code changes them.
  void RaiseChange(Control& c);
  void RaiseClick(Control& c);

 private:
  struct MessageBoxState {
    size_t record = 0;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
    std::vector<int> answers;
    int focused = 0;
    int top = 0, left = 0, height = 0, width = 0;
    bool done = false;
  };
  struct MenuState {
    bool open = false;
    Form* form = nullptr;
    int title = 0;
    int item = -1;  // -1: no drop-down item highlighted
  };
  struct DragState {
    Form* form = nullptr;
    int row_offset = 0;
    int col_offset = 0;
    int press_row = 0, press_col = 0;
    bool moved = false;
  };

  void HandleKey(const KeyInput& k);
  void HandleMouse(const MouseInput& m);
  void DeliverKey(Form& form, const KeyInput& k);
  void DefaultKeyDown(Control& c, const KeyInput& k);
  bool WindowControlKey(const KeyInput& k);
  void ModeKey(const KeyInput& k);
  void MoveWindow(Form& f, int top, int left);
  void MessageBoxKey(MessageBoxState& box, const KeyInput& k);
  void MessageBoxMouse(MessageBoxState& box, const MouseInput& m);
  void Answer(MessageBoxState& box, int answer);
  void TabMove(Form& form, bool backwards);
  void MoveInOptionGroup(Control& c, int step);
  void SelectAndFocus(Control& option);
  void MoveInList(Control& c, int code);

  // Menus.
  Form* MenuForm() const;
  bool OpenMenuByAccess(char32_t ch);
  void MenuKey(const KeyInput& k);
  void MenuMouse(const MouseInput& m);
  void OpenMenuTitle(int title);
  void ChooseMenuItem(const MenuItem& item);
  void CloseMenu() { menu_ = MenuState{}; }
  struct Rect {
    int top, left, height, width;
    bool Contains(int r, int c) const {
      return r >= top && r < top + height && c >= left && c < left + width;
    }
  };
  Rect DropDownRect() const;

  Form* FormAt(int row, int col) const;
  Control* ControlAt(const Form& form, int row, int col) const;
  void ClickControl(Form& form, Control& c, int row, int col);
  Rect MinimizedRect(const Form& form) const;
  void Minimize(Form& form);
  void ActivateTopmostUsable();
  void CollectGarbage();

  void DrawForm(CellScreen& s, const Form& form, bool active) const;
  void DrawControl(CellScreen& s, const Form& form, const Control& c, const Rect& clip) const;
  void DrawMenuBar(CellScreen& s, const Form& form) const;
  void DrawDropDown(CellScreen& s) const;
  void DrawMessageBox(CellScreen& s, const MessageBoxState& box) const;

  SystemServices& services_;
  EventSource* source_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Form*> order_;
  std::vector<Form*> overlays_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  Form* active_ = nullptr;
  std::vector<MessageRecord> messages_;
  std::vector<MessageBoxState*> boxes_;
  std::vector<std::string> waits_;
  MenuState menu_;
  DragState drag_;
  Mode mode_ = Mode::kNone;
  Control* pressed_ = nullptr;
  Form* press_form_ = nullptr;
  int bells_ = 0;
  int depth_ = 0;
  bool quit_ = false;
  bool hidden_ = false;
  const GraphicsScreen* picture_ = nullptr;
  bool picture_done_ = false;
};

}  // namespace kv
