// Forms and controls: the declarative tables windows are defined by, and the live objects built from them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "toolkit/color.h"

namespace kv {

class Form;
class Control;

enum class Kind { kLabel, kTextBox, kOption, kFrame, kButton, kList, kPicture };

// Where a label puts its caption.
enum class Align : uint8_t { kLeft, kRight, kCentre };

// A control by its name and its index in the array (-1 for one that is not in an array): Text1(3).
struct ControlId {
  std::string_view name{};
  int index = -1;
  constexpr bool operator==(const ControlId&) const = default;
};

// One row of a window's control table. Geometry is in cells, relative to the parent's client area
// (the form's, or a frame's inside its border). `index` is -1 for a control that is not in an array.
// The frame it sits in is `container`; none for the form.
struct ControlDef {
  int tab = 0;
  Kind kind = Kind::kLabel;
  std::string_view name{};
  int index = -1;
  int top = 0, left = 0, height = 1, width = 1;
  std::string_view text{};
  Color back = Color::kLightGrey, fore = Color::kBlack;
  bool enabled = true;
  bool visible = true;
  bool value = false;          // option buttons: the selected one
  Align align = Align::kLeft;  // labels
  int border = 0;              // labels: 1 a single-line border
  bool tab_stop = true;        // false: reached by the mouse and SetFocus only, never by Tab
  ControlId container{};
  constexpr ControlId id() const { return {name, index}; }
};

// A menu item of a form's menu bar; `parent` empty for a title on the bar. An empty caption is a
// separator.
struct MenuDef {
  std::string_view name{};
  int index = -1;
  std::string_view parent{};
  std::string_view caption{};
};

struct FormDef {
  std::string_view name{};
  std::string_view title{};
  int top = 0, left = 0, height = 3, width = 10;
  Color back = Color::kLightGrey, fore = Color::kBlack;
  int border = 1;  // 0 none (no title bar), others a framed window
  int state = 0;   // 0 normal, 2 maximized
  std::vector<ControlDef> controls{};
  std::vector<MenuDef> menu{};
};

// How a form reaches what runs it (the desktop): the focus, and unloading.
class FormEvents {
 public:
  // Unloads the form: its handler's Unload, then it leaves the screen.
  virtual void Unload(Form& form) = 0;
  // Moves the focus within the control's form (and activates it): LostFocus, then GotFocus.
  virtual void SetFocus(Control& c) = 0;
  // The control that has the focus in the active window.
  virtual Control* FocusedControl() const = 0;

 protected:
  virtual ~FormEvents() = default;
};

// Thrown when a handler closes its own window: the rest of the handling of that event is dropped, up
// to the dispatcher, so nothing runs on in a closed window.
struct WindowClosed {};

// The events of a form, each with the control it happens in. A window module overrides the ones it
// handles.
class FormHandler {
 public:
  virtual ~FormHandler() = default;
  virtual void Load() {}
  virtual void Unload() {}
  virtual void Click(Control& c) {}
  virtual void FormClick() {}
  virtual void MenuClick(const std::string& name) {}
  virtual void Change(Control& c) {}
  virtual void GotFocus(Control& c) {}
  virtual void LostFocus(Control& c) {}
  virtual void KeyDown(Control& c, int code, int shift) {}
  // Setting `ch` to 0 cancels the character.
  virtual void KeyPress(Control& c, char32_t& ch) {}
  virtual void KeyUp(Control& c, int code, int shift) {}
  // Keys of a form that has no control taking the focus.
  virtual void FormKeyDown(int code, int shift) {}
  virtual void FormKeyUp(int code, int shift) {}
};

class Control {
 public:
  Control(Form& form, const ControlDef& def);

  Form& form() const { return *form_; }
  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  Control* parent() const { return parent_; }
  int tab() const { return tab_; }
  // Geometry as the table gives it.
  int top() const { return top_; }
  int left() const { return left_; }
  int height() const { return height_; }
  int width() const { return width_; }
  void SetGeometry(int top, int left, int height, int width);
  // Screen position of the control's first cell.
  int ScreenRow() const;
  int ScreenCol() const;
  bool Contains(int row, int col) const;

  const std::string& Text() const { return text_; }
  // Sets the text (or caption); raises Change at once for text boxes. The caret goes to the end.
  void SetText(const std::string& text);
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& text) { SetText(text); }
  // Writes the text of a text box's number as its window shows it (a value rewritten in its own form).
  // While the user is typing into the focused box a number that this text would cut short ("0.0",
  // "1e-", "-"), the box keeps what was typed, and the text waits for the focus to leave it; a later
  // write or key drops it.
  void RewriteNumber(const std::string& text);
  // Writes the text that waited, if any.
  void WriteWaitingRewrite();
  // Adds to the end of the text (or caption), as SetText would with the longer text; costs what is
  // added, however long the text already is.
  void AppendText(std::string_view more);
  // The text's length in characters.
  int TextLength() const { return length_; }
  // The text read as a number (ReadNumber, and its errors): after typing at the end only what was typed
  // is read.
  double Number() const;
  // The bytes of control texts checked, counted and read as numbers so far, in all controls: the work a
  // text costs.
  static uint64_t TextBytesExamined();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  Color BackColor() const { return back_; }
  void SetBackColor(Color c);
  Color ForeColor() const { return fore_; }
  void SetForeColor(Color c);
  Align align() const { return align_; }
  int border() const { return border_; }
  bool tab_stop() const { return tab_stop_; }

  // Option buttons. Setting true selects it within its group and raises its Click.
  bool Value() const { return value_; }
  void SetValue(bool on);
  // Selects it within its group without raising Click; returns whether it was not selected before.
  bool SelectQuietly();

  // List boxes.
  void AddItem(const std::string& item);
  void RemoveItem(int i);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::vector<std::string>& Items() const { return items_; }
  const std::string& Item(int i) const { return items_.at(i); }
  int ListIndex() const { return list_index_; }
  // Selects an item (-1 none) and raises Click when it changes.
  void SetListIndex(int i);
  int TopItem() const { return top_item_; }
  void SetTopItem(int i);
  // A list box has a single-line border when it is at least three rows high: its items fill the rows
  // inside after a blank margin (the tables' headings are laid out for that), and the scroll bar takes
  // the right-hand border column. An item that needs it runs into the blank column on the right, so that
  // a table whose headings fill the inside is never cut.
  bool ListBordered() const { return height_ >= 3 && width_ >= 5; }
  int ListRows() const { return ListBordered() ? height_ - 2 : std::max(1, height_); }
  int ListFirstRow() const { return ScreenRow() + (ListBordered() ? 1 : 0); }
  int ListFirstCol() const { return ScreenCol() + (ListBordered() ? 2 : 0); }
  int ListTextWidth() const { return ListBordered() ? width_ - 3 : width_; }
  // The row of the scroll bar's thumb, counted from the first item row.
  int ListThumbRow() const;

  // Text boxes: the caret, in characters from the start.
  int SelStart() const { return sel_start_; }
  void SetSelStart(int pos);
  int ScrollOffset() const { return scroll_; }
  // The first character shown: the focused text box shows the part around its caret, the others their
  // text from the start (a long one is cut on the right).
  int ShownFrom() const { return HasFocus() ? scroll_ : 0; }
  // At most `count` characters of the text from character `from`, found from the caret: what a text box
  // shows costs what it shows, however long the text.
  std::u32string TextFrom(int from, int count) const;
  // A click on a text box that was shown from character `shown_from`: the caret goes before the
  // character in cell `cell` (or to the end), and the text stays where it was on the screen.
  void PlaceCaretAt(int shown_from, int cell);

  void SetFocus();
  bool HasFocus() const;
  // Whether Tab, a click or SetFocus may give it the focus.
  bool CanFocus() const;
  bool IsEffectivelyEnabled() const;
  bool IsEffectivelyVisible() const;

  // Editing by the toolkit (text boxes): a character typed at the caret, Backspace, Delete, caret keys.
  // Return whether the text changed.
  bool TypeChar(char32_t ch);
  bool EditKey(int code);
  void KeepCaretVisible();
  // This control's revision: see Form::revision.
  uint64_t revision() const { return revision_; }

  // The events code and the toolkit raise in the form's handler.
  void RaiseChange();
  void RaiseClick();

 private:
  friend class Form;
  Form* form_;
  Kind kind_;
  std::string name_;
  int index_;
  Control* parent_ = nullptr;
  int tab_;
  int top_, left_, height_, width_;
  std::string text_;
  Color back_, fore_;
  bool enabled_, visible_, value_;
  Align align_;
  int border_;
  bool tab_stop_;
  std::vector<std::string> items_;
  int list_index_ = -1;
  int top_item_ = 0;
  int length_ = 0;         // characters in text_
  int sel_start_ = 0;      // the caret, in characters
  size_t caret_byte_ = 0;  // the caret, in bytes of text_
  int scroll_ = 0;
  uint64_t revision_ = 0;
  // The text read so far as a number: its first `number_read_` bytes (SIZE_MAX: none of it).
  // Whether the text is as the user typed or edited it, not as the program wrote it.
  bool typed_ = false;
  // A rewrite waiting for the focus to leave.
  std::optional<std::string> waiting_rewrite_;
  mutable NumberReader number_;
  mutable size_t number_read_ = 0;
  // The shortest the text has been cut to at its end since it was last read (SIZE_MAX: not cut).
  mutable size_t number_cut_ = SIZE_MAX;
  void TextReplaced() {
    number_read_ = SIZE_MAX;
    number_cut_ = SIZE_MAX;
  }
  void UserEdited() {
    typed_ = true;
    waiting_rewrite_.reset();
  }
  void Touch();
  void ScrollToCaret();
  // After the text is set or added to: the caret, the scroll and Change.
  void TextChanged(bool changed);
};

struct MenuItem {
  std::string name;
  int index = -1;
  std::string caption;  // with "&" before the access key; empty: separator
  std::vector<MenuItem> children;
  bool IsSeparator() const { return caption.empty(); }
  // The access key, upper case, or 0.
  char32_t AccessKey() const;
  // The caption without "&".
  std::string Shown() const;
};

enum class WindowState { kNormal, kMinimized, kMaximized };

class Form {
 public:
  // Checks the table: every container a frame of the form, no two controls of one name and index, no
  // empty size; throws std::logic_error naming the form and the row otherwise.
  Form(FormEvents& events, const FormDef& def);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const std::string& Caption() const { return title_; }
  void SetCaption(const std::string& t) {
    title_ = t;
    Touch();
  }
  int border() const { return border_; }
  Color BackColor() const { return back_; }
  Color ForeColor() const { return fore_; }
  void SetBackColor(Color c) {
    back_ = c;
    Touch();
  }

  // Current geometry on the screen (depends on the window state).
  int top() const;
  int left() const;
  int height() const;
  int width() const;
  // Geometry of the normal state; move and size change it.
  int normal_top() const { return normal_top_; }
  int normal_left() const { return normal_left_; }
  int normal_height() const { return normal_height_; }
  int normal_width() const { return normal_width_; }
  void MoveTo(int top, int left);
  void Resize(int height, int width);
  WindowState state() const { return state_; }
  void SetState(WindowState state) {
    state_ = state;
    Touch();
  }
  // A minimized window sits in a numbered place along the bottom of the screen.
  void Minimize(int slot);
  int minimized_slot() const { return minimized_slot_; }
  // Client area on the screen.
  int ClientRow() const { return top() + (border_ ? 1 : 0) + (menu_.empty() ? 0 : 1); }
  int ClientCol() const { return left() + (border_ ? 1 : 0); }

  // The control `name` or `name(index)`; throws std::out_of_range when missing.
  Control& Get(std::string_view name, int index = -1) const;
  Control* Find(std::string_view name, int index = -1) const;
  Control& Get(ControlId id) const { return Get(id.name, id.index); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  const std::vector<MenuItem>& menu() const { return menu_; }

  Control* focus() const { return focus_; }
  // Notes the control that has the focus now; the desktop raises the focus events.
  void RecordFocus(Control& c);
  bool loaded() const { return loaded_; }
  // Called by the desktop as the form is unloaded.
  void MarkUnloaded() { loaded_ = false; }
  // Marks the form shown; true the first time only.
  bool MarkShown() { return !std::exchange(shown_, true); }
  FormHandler* handler() const { return handler_.get(); }
  void SetHandler(std::unique_ptr<FormHandler> h) { handler_ = std::move(h); }
  // Raises an event in the handler (`event` is called with it); nothing once the form is unloaded.
  template <class Event>
  void Raise(Event&& event);

  // Focus order: the controls that can take the focus, by TabIndex; an option group counts once.
  std::vector<Control*> TabStops() const;
  Control* FirstFocusable() const;
  // What is drawn of the form changes through its methods, and each change gives it a new revision:
  // a window whose revision is the one drawn last need not be painted again. A change of one control
  // (its text, colours, focus look) gives only that control a new revision, and the form a new
  // content revision: only that control's cells need painting again.
  uint64_t revision() const { return revision_; }
  uint64_t content_revision() const { return content_revision_; }
  void Touch();
  // Tells this form from any other, also from one built later at the same address.
  uint64_t serial() const { return serial_; }
  // Unloads the form (its contents are lost). From inside one of its own handlers it then throws
  // WindowClosed, so that the handling unwinds to the dispatcher.
  void Unload();

 private:
  friend class Control;
  int normal_top_, normal_left_, normal_height_, normal_width_;
  WindowState state_;
  int minimized_slot_ = 0;
  FormEvents* events_;
  std::string name_;
  std::string title_;
  int border_;
  Color back_, fore_;
  std::vector<std::unique_ptr<Control>> controls_;
  // Controls by name and index, looked up without making a string.
  struct NameKey {
    std::string_view name;
    int index;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(const NameKey& k) const {
      return std::hash<std::string_view>{}(k.name) ^ (static_cast<size_t>(k.index) * 0x9E3779B97F4A7C15ull);
    }
    size_t operator()(const std::pair<std::string, int>& k) const {
      return (*this)(NameKey{k.first, k.second});
    }
  };
  struct NameEqual {
    using is_transparent = void;
    static NameKey View(const NameKey& k) { return k; }
    static NameKey View(const std::pair<std::string, int>& k) { return NameKey{k.first, k.second}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a).index == View(b).index && View(a).name == View(b).name;
    }
  };
  std::unordered_map<std::pair<std::string, int>, Control*, NameHash, NameEqual> by_name_;
  std::vector<MenuItem> menu_;
  Control* focus_ = nullptr;
  bool loaded_ = true;
  bool shown_ = false;
  int handling_ = 0;  // its handlers running, one inside another
  std::unique_ptr<FormHandler> handler_;
  uint64_t serial_;
  uint64_t revision_;
  uint64_t content_revision_ = 0;
};

template <class Event>
void Form::Raise(Event&& event) {
  if (!loaded_) return;
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(++d) {}
    ~Running() { --depth; }
  } running{handling_};
  event(*handler_);
}

}  // namespace kv
