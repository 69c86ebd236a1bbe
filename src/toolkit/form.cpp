#include "toolkit/form.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf8.h"
#include "toolkit/keys.h"

namespace kv {

namespace {
// Revisions and serials come from one count, so that no two forms or changes share a number.
uint64_t next_number = 0;

// Texts are kept well formed (each character a lead byte and its continuation bytes, as FromUtf8 reads
// them), so that the caret can step over characters without decoding the whole text.
bool IsContinuation(char c) {
  // In UTF-8 a continuation byte has 10 as its top two bits: "é" is C3 A9, and A9 & C0 gives 80,
  // while C3 & C0 gives C0.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the work of the whole-text scans and of Number, over all controls; the steps of StepChars
// are not counted.
uint64_t text_bytes_examined = 0;

// Counts characters, not bytes: each byte that is no continuation byte starts one.
int Length(std::string_view s) {
  text_bytes_examined += s.size();
  int n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Decoding and encoding again repairs a malformed text; one that comes back unchanged was already
// well formed.
std::string WellFormed(std::string_view s) {
  text_bytes_examined += s.size();
  std::string normal = ToUtf8(FromUtf8(s));
  return normal == s ? std::string(s) : normal;
}

// The byte where the character `chars` characters after (or before, when negative) the one at `byte`
// starts; clamped to the text.
size_t StepChars(std::string_view s, size_t byte, int chars) {
  // `byte` must be at the start of a character or at the end of the text. In "éa", one step from 0
  // passes the continuation byte at 1 and stops at 2.
  for (; chars > 0 && byte < s.size(); --chars) do
      ++byte;
    while (byte < s.size() && IsContinuation(s[byte]));
  // Going back, the inner loop runs until it meets a byte that starts a character, so the result
  // is a character boundary again.
  for (; chars < 0 && byte > 0; ++chars) do
      --byte;
    while (byte > 0 && IsContinuation(s[byte]));
  return byte;
}
// Text1(3), Command1.
std::string Written(ControlId id) {
  return std::string(id.name) + (id.index >= 0 ? "(" + std::to_string(id.index) + ")" : "");
}
}  // namespace

// ---- Control ----

Control::Control(Form& form, const ControlDef& def)
    : form_(&form),
      kind_(def.kind),
      name_(def.name),
      index_(def.index),
      tab_(def.tab),
      top_(def.top),
      left_(def.left),
      height_(def.height),
      width_(def.width),
      text_(def.text),
      back_(def.back),
      fore_(def.fore),
      enabled_(def.enabled),
      visible_(def.visible),
      value_(def.value),
      align_(def.align),
      border_(def.border),
      tab_stop_(def.tab_stop) {
  // The text is repaired before it is measured, because the length and the caret's byte are both
  // taken from the stored form.
  text_ = WellFormed(text_);
  length_ = Length(text_);
  sel_start_ = length_;
  caret_byte_ = text_.size();
}

void Control::SetBackColor(Color c) {
  if (back_ == c) return;
  Touch();
  back_ = c;
}

void Control::SetForeColor(Color c) {
  if (fore_ == c) return;
  Touch();
  fore_ = c;
}

// Touches the form and not just this control: when a frame moves, the controls in it move too,
// though nothing in them changes.
void Control::SetGeometry(int top, int left, int height, int width) {
  form_->Touch();
  top_ = top;
  left_ = left;
  height_ = height;
  width_ = width;
}

int Control::ScreenRow() const {
  // A position within a frame counts from inside its border, hence the 1: with the frame at row 5,
  // a child with top 2 is at row 8.
  if (parent_) return parent_->ScreenRow() + 1 + top_;
  return form_->ClientRow() + top_;
}

int Control::ScreenCol() const {
  if (parent_) return parent_->ScreenCol() + 1 + left_;
  return form_->ClientCol() + left_;
}

bool Control::Contains(int row, int col) const {
  int r = ScreenRow(), c = ScreenCol();
  return row >= r && row < r + height_ && col >= c && col < c + width_;
}

void Control::SetText(const std::string& text) {
  waiting_rewrite_.reset();
  bool changed = text != text_;
  // The same text again changes nothing that is drawn, unless a text box's caret goes to its end.
  if (!changed && (kind_ != Kind::kTextBox || sel_start_ == length_)) {
    if (kind_ == Kind::kTextBox) KeepCaretVisible();
    return;
  }
  Touch();
  text_ = WellFormed(text);
  length_ = Length(text_);
  if (changed) typed_ = false;
  TextReplaced();
  TextChanged(changed);
}

void Control::RewriteNumber(const std::string& text) {
  if (kind_ == Kind::kTextBox && typed_ && HasFocus() && RewriteCutsShort(text_, text)) {
    waiting_rewrite_ = text;
    return;
  }
  SetText(text);
}

void Control::WriteWaitingRewrite() {
  if (!waiting_rewrite_) return;
  const std::string text = std::move(*waiting_rewrite_);
  SetText(text);
}

double Control::Number() const {
  if (number_read_ == SIZE_MAX) {
    number_ = NumberReader();
    number_read_ = 0;
  } else if (number_cut_ < number_read_) {
    // Cut at its end since: read again only from a little before the cut.
    text_bytes_examined += number_.CutTo(std::string_view(text_).substr(0, number_cut_));
    number_read_ = number_cut_;
  }
  number_cut_ = SIZE_MAX;
  text_bytes_examined += text_.size() - number_read_;
  number_.Add(std::string_view(text_).substr(number_read_));
  number_read_ = text_.size();
  return number_.Value();
}

void Control::AppendText(std::string_view more) {
  if (more.empty()) return;
  Touch();
  // A well-formed text ends with a whole character, so the piece is checked alone.
  const std::string piece = WellFormed(more);
  waiting_rewrite_.reset();
  typed_ = false;
  text_ += piece;
  length_ += Length(piece);
  TextChanged(true);
}

void Control::TextChanged(bool changed) {
  // The caret goes to the end (labels keep it there too, so that their end is found without a scan).
  sel_start_ = length_;
  // Must be set before Change is raised, as the handler may edit the text again.
  caret_byte_ = text_.size();
  if (kind_ == Kind::kTextBox) {
    KeepCaretVisible();
    // Change is raised at once, inside the running handler, when the text really changes.
    if (changed) RaiseChange();
  }
}

uint64_t Control::TextBytesExamined() {
  return text_bytes_examined;
}

void Control::SetEnabled(bool on) {
  if (enabled_ == on) return;
  Touch();
  enabled_ = on;
}

void Control::SetVisible(bool on) {
  if (visible_ == on) return;
  Touch();
  visible_ = on;
}

// Only an option button that was not yet selected raises Click here; switching one off is silent
// and selects no other in its place.
void Control::SetValue(bool on) {
  form_->Touch();
  if (kind_ != Kind::kOption) {
    value_ = on;
    return;
  }
  if (!on) {
    value_ = false;
    return;
  }
  if (SelectQuietly()) RaiseClick();
}

// Option buttons with the same parent form a group, and those directly on the form are one group
// too. Returns whether the button was unselected before, which tells the caller if a Click is due.
bool Control::SelectQuietly() {
  form_->Touch();
  bool was = value_;
  for (auto& other : form_->controls_) {
    if (other.get() != this && other->kind_ == Kind::kOption && other->parent_ == parent_)
      other->value_ = false;
  }
  value_ = true;
  return !was;
}

void Control::AddItem(const std::string& item) {
  Touch();
  items_.push_back(item);
}

void Control::RemoveItem(int i) {
  Touch();
  if (i < 0 || i >= ListCount()) return;
  items_.erase(items_.begin() + i);
  // With three items and the last selected (2), removing one leaves index 1; removing the only
  // item leaves -1, no selection. No Click is raised.
  if (list_index_ >= ListCount()) list_index_ = ListCount() - 1;
  // Fewer items can leave the old top item too far down, so it is clamped again.
  SetTopItem(top_item_);
}

void Control::Clear() {
  Touch();
  items_.clear();
  list_index_ = -1;
  top_item_ = 0;
}

// Accepts -1 for no selection and ignores an index out of range. Click is raised only when the
// index changes, and then for -1 as well.
void Control::SetListIndex(int i) {
  Touch();
  if (i < -1 || i >= ListCount()) return;
  if (i == list_index_) return;
  list_index_ = i;
  if (i >= 0) {
    int rows = ListRows();
    if (i < top_item_) top_item_ = i;
    // Scrolls just far enough to show the item in the last row: with 5 rows and item 7, the top
    // item becomes 3.
    if (i >= top_item_ + rows) top_item_ = i - rows + 1;
  }
  RaiseClick();
}

void Control::SetTopItem(int i) {
  Touch();
  int rows = ListRows();
  // Ten items in four rows allow top items 0 to 6; a list that fits stays at 0.
  int max_top = std::max(0, ListCount() - rows);
  top_item_ = std::clamp(i, 0, max_top);
}

int Control::ListThumbRow() const {
  int rows = ListRows();
  if (rows <= 2) return 0;
  int span = std::max(1, ListCount() - rows);
  // The first and last rows of the bar are for scrolling by one, so the thumb stays between them.
  // With 10 rows and 30 items, the top items 0 to 20 map to rows 1 to 8. A span of at least 1
  // avoids a division by zero when the list fits.
  return 1 + (top_item_ * (rows - 3)) / span;
}

void Control::SetSelStart(int pos) {
  const int caret = std::clamp(pos, 0, length_);
  if (caret != sel_start_) Touch();
  sel_start_ = caret;
  // The byte position must follow the character position, since edits cut and insert at the byte.
  caret_byte_ = StepChars(text_, 0, sel_start_);
  KeepCaretVisible();
}

void Control::PlaceCaretAt(int shown_from, int cell) {
  if (scroll_ != std::max(0, shown_from)) Touch();
  // The scroll position is restored before the caret is placed, so that a click inside the field
  // does not shift the text: shown from 5, a click on cell 3 puts the caret at 8.
  scroll_ = std::max(0, shown_from);
  SetSelStart(shown_from + cell);
}

void Control::KeepCaretVisible() {
  const int before = scroll_;
  ScrollToCaret();
  if (scroll_ != before) Touch();
}

void Control::ScrollToCaret() {
  int w = std::max(1, width_);
  // A text that fits is shown whole, from its first character, even with the caret just after it.
  if (length_ <= w) {
    scroll_ = 0;
    return;
  }
  if (sel_start_ < scroll_) scroll_ = sel_start_;
  if (sel_start_ > scroll_ + w - 1) scroll_ = sel_start_ - w + 1;
  // Never scrolled past what fills the box, the cell for the caret after the end included: a text cut
  // at its end comes back into view instead of scrolling out of it.
  scroll_ = std::clamp(scroll_, 0, length_ - w + 1);
}

void Control::SetFocus() {
  form_->events_->SetFocus(*this);
}

bool Control::HasFocus() const {
  return form_->events_->FocusedControl() == this;
}

void Control::RaiseChange() {
  form_->Raise([this](FormHandler& h) { h.Change(*this); });
}

void Control::RaiseClick() {
  form_->Raise([this](FormHandler& h) { h.Click(*this); });
}

bool Control::IsEffectivelyEnabled() const {
  // A frame that is disabled disables everything in it, at any depth, without changing the
  // controls' own flags.
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

bool Control::IsEffectivelyVisible() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool Control::CanFocus() const {
  // tab_stop_ is not asked here: a control without it is skipped by Tab but can still be given the
  // focus by a click or by code.
  if (kind_ == Kind::kLabel || kind_ == Kind::kFrame) return false;
  return IsEffectivelyEnabled() && IsEffectivelyVisible();
}

bool Control::TypeChar(char32_t ch) {
  Touch();
  if (kind_ != Kind::kTextBox) return false;
  if (ch == 8) {
    if (sel_start_ == 0) return false;
    const size_t before = StepChars(text_, caret_byte_, -1);
    // The number read so far stays good for what is left of a text cut at its end.
    if (caret_byte_ != text_.size()) TextReplaced();
    text_.erase(before, caret_byte_ - before);
    number_cut_ = std::min(number_cut_, before);
    caret_byte_ = before;
    --sel_start_;
    --length_;
  } else if (ch >= 32) {
    const std::string typed = ToUtf8(ch);
    if (caret_byte_ != text_.size()) TextReplaced();
    text_.insert(caret_byte_, typed);
    caret_byte_ += typed.size();
    ++sel_start_;
    ++length_;
  } else {
    return false;
  }
  UserEdited();
  KeepCaretVisible();
  return true;
}

bool Control::EditKey(int code) {
  Touch();
  if (kind_ != Kind::kTextBox) return false;
  bool changed = false;
  switch (code) {
    case key::kDelete:
      if (sel_start_ < length_) {
        text_.erase(caret_byte_, StepChars(text_, caret_byte_, 1) - caret_byte_);
        TextReplaced();
        --length_;
        UserEdited();
        changed = true;
      }
      break;
    case key::kHome:
      sel_start_ = 0;
      caret_byte_ = 0;
      break;
    case key::kEnd:
      sel_start_ = length_;
      caret_byte_ = text_.size();
      break;
    case key::kLeft:
      if (sel_start_ > 0) {
        --sel_start_;
        caret_byte_ = StepChars(text_, caret_byte_, -1);
      }
      break;
    case key::kRight:
      if (sel_start_ < length_) {
        ++sel_start_;
        caret_byte_ = StepChars(text_, caret_byte_, 1);
      }
      break;
    default:
      break;
  }
  KeepCaretVisible();
  return changed;
}

std::u32string Control::TextFrom(int from, int count) const {
  from = std::clamp(from, 0, length_);
  // Counted from the caret, which is where the text is being looked at, or from the start when nearer.
  size_t start = from <= std::abs(from - sel_start_) ? StepChars(text_, 0, from)
                                                     : StepChars(text_, caret_byte_, from - sel_start_);
  size_t end = StepChars(text_, start, std::max(0, count));
  return FromUtf8(std::string_view(text_).substr(start, end - start));
}

// ---- MenuItem ----

char32_t MenuItem::AccessKey() const {
  std::u32string c = FromUtf8(caption);
  // The access key is the character after the first "&", so "&File" gives F; an "&" at the very
  // end has none and gives 0.
  for (size_t i = 0; i + 1 < c.size(); ++i)
    if (c[i] == U'&') return UpperLetter(c[i + 1]);
  return 0;
}

std::string MenuItem::Shown() const {
  std::string out;
  // Comparing bytes is enough here, as no byte of a longer UTF-8 character can equal "&".
  for (char ch : caption)
    if (ch != '&') out.push_back(ch);
  return out;
}

// ---- Form ----

Form::Form(FormEvents& events, const FormDef& def)
    : normal_top_(def.top),
      normal_left_(def.left),
      normal_height_(def.height),
      normal_width_(def.width),
      state_(def.state == 2 ? WindowState::kMaximized : WindowState::kNormal),
      events_(&events),
      name_(def.name),
      title_(def.title),
      border_(def.border),
      back_(def.back),
      fore_(def.fore),
      serial_(++next_number),
      revision_(++next_number) {
  // The menu tree first: the drop-down items follow their title.
  for (const MenuDef& m : def.menu) {
    MenuItem item{std::string(m.name), m.index, std::string(m.caption), {}};
    if (m.parent.empty()) {
      menu_.push_back(item);
    } else {
      // The title must stand earlier in the table than its items, because only titles already in
      // menu_ are searched.
      for (auto& title : menu_)
        if (title.name == m.parent) title.children.push_back(item);
    }
  }
  std::vector<std::pair<Control*, ControlId>> pending;
  for (const ControlDef& d : def.controls) {
    const auto fault = [&](const std::string& what) {
      return std::logic_error("form " + name_ + ", control " + Written(d.id()) + ": " + what);
    };
    if (d.height < 1 || d.width < 1) throw fault("no size");
    controls_.push_back(std::make_unique<Control>(*this, d));
    Control* c = controls_.back().get();
    // Name and index together must be unique: Text1(0) and Text1(1) may both exist, two of
    // Text1(1) may not.
    if (!by_name_.emplace(std::pair{c->name_, c->index_}, c).second)
      throw fault("a second control of this name");
    if (!d.container.name.empty()) pending.emplace_back(c, d.container);
  }
  // A frame may come after the controls in it.
  for (auto [c, container] : pending) {
    Control* frame = Find(container.name, container.index);
    if (!frame || frame->kind_ != Kind::kFrame)
      throw std::logic_error("form " + name_ + ", control " + Written({c->name_, c->index_}) + ": no frame " +
                             Written(container));
    c->parent_ = frame;
  }
}

int Form::top() const {
  // The normal place and size are kept while the form is maximized or minimized, so restoring it
  // needs no other record. Maximized means the full screen of 25 rows by 80 columns.
  return state_ == WindowState::kMaximized ? 0 : normal_top_;
}
int Form::left() const {
  return state_ == WindowState::kMaximized ? 0 : normal_left_;
}
int Form::height() const {
  return state_ == WindowState::kMaximized ? 25 : normal_height_;
}
int Form::width() const {
  return state_ == WindowState::kMaximized ? 80 : normal_width_;
}

void Form::Touch() {
  revision_ = ++next_number;
}

void Control::Touch() {
  revision_ = ++next_number;
  // The form's content_revision_ takes the same number while its revision_ stays, so a change
  // inside one control can be told from a change of the whole window.
  form_->content_revision_ = revision_;
}

// Only records the focus and raises nothing. Focus::Set calls it before LostFocus, then compares
// focus() to see whether that handler moved the focus elsewhere.
void Form::RecordFocus(Control& c) {
  // The focus look of the two controls changes, nothing else of the window.
  if (focus_) focus_->Touch();
  focus_ = &c;
  c.Touch();
}

void Form::MoveTo(int top, int left) {
  Touch();
  normal_top_ = top;
  normal_left_ = left;
}

void Form::Resize(int height, int width) {
  Touch();
  normal_height_ = height;
  normal_width_ = width;
}

void Form::Minimize(int slot) {
  Touch();
  minimized_slot_ = slot;
  state_ = WindowState::kMinimized;
}

Control* Form::Find(std::string_view name, int index) const {
  auto it = by_name_.find(NameKey{name, index});
  return it == by_name_.end() ? nullptr : it->second;
}

Control& Form::Get(std::string_view name, int index) const {
  Control* c = Find(name, index);
  if (!c) throw std::out_of_range("form " + name_ + " has no control " + Written({name, index}));
  return *c;
}

std::vector<Control*> Form::TabStops() const {
  std::vector<Control*> stops;
  for (const auto& c : controls_) {
    if (!c->CanFocus() || !c->tab_stop_) continue;
    if (c->kind_ == Kind::kOption) {
      // An option group is one stop: its selected button, or its first when none is selected.
      bool any_selected = false;
      const Control* first = nullptr;
      for (const auto& o : controls_) {
        if (o->kind_ != Kind::kOption || o->parent_ != c->parent_ || !o->CanFocus()) continue;
        if (o->value_) any_selected = true;
        if (!first || o->tab_ < first->tab_) first = o.get();
      }
      // Of options with tabs 4, 5 and 6, only 5 is a stop when it is selected; when none is, only
      // 4 is.
      if (any_selected ? !c->value_ : c.get() != first) continue;
    }
    stops.push_back(c.get());
  }
  std::stable_sort(stops.begin(), stops.end(), [](Control* a, Control* b) { return a->tab_ < b->tab_; });
  return stops;
}

Control* Form::FirstFocusable() const {
  auto stops = TabStops();
  return stops.empty() ? nullptr : stops.front();
}

void Form::Unload() {
  Touch();
  events_->Unload(*this);
  // Called from one of the form's own handlers, it throws so that the rest of the handler does not
  // run on a closed window. handling_ is read after events_->Unload, so the form object must
  // outlive that call.
  if (handling_ > 0) throw WindowClosed{};
}

}  // namespace kv
