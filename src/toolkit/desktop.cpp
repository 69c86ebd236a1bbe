#include "toolkit/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/graphics.h"
#include "toolkit/picture_view.h"

namespace kv {

namespace {

int Len(const std::string& s) {
  return static_cast<int>(FromUtf8(s).size());
}

bool IsDark(int colour) {
  return colour <= 6 || colour == 8;
}

bool AccessMatches(char32_t typed, char32_t access) {
  if (!typed || !access) return false;
  char32_t a = UpperLetter(access);
  return UpperLetter(typed) == a || UpperLetter(RussianLetterOnKey(typed)) == a ||
         UpperLetter(typed) == UpperLetter(RussianLetterOnKey(a));
}

std::vector<std::string> SplitLines(const std::string& text, int max_width) {
  std::vector<std::string> lines;
  std::string cur;
  auto flush = [&](const std::string& line) {
    std::u32string u = FromUtf8(line);
    if (u.empty()) lines.emplace_back();
    while (!u.empty()) {
      size_t take = std::min<size_t>(u.size(), static_cast<size_t>(max_width));
      lines.push_back(ToUtf8(u.substr(0, take)));
      u.erase(0, take);
    }
  };
  for (char ch : text) {
    if (ch == '\r') {
      flush(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  flush(cur);
  return lines;
}

// Draws into the screen within a clipping rectangle.
struct Painter {
  CellScreen& s;
  int top, left, bottom, right;  // inclusive-exclusive
  void Put(int r, int c, char32_t ch, int fore, int back) const {
    if (r < top || r >= bottom || c < left || c >= right) return;
    s.Put(r, c, ch, static_cast<uint8_t>(fore), static_cast<uint8_t>(back));
  }
  void Text(int r, int c, const std::string& text, int fore, int back, int width) const {
    int n = 0;
    for (char32_t ch : FromUtf8(text)) {
      if (n >= width) break;
      Put(r, c + n, ch, fore, back);
      ++n;
    }
  }
  void Fill(int r, int c, int h, int w, int fore, int back) const {
    for (int i = r; i < r + h; ++i)
      for (int j = c; j < c + w; ++j) Put(i, j, U' ', fore, back);
  }
  void Box(int r, int c, int h, int w, int fore, int back, bool dbl) const {
    if (h < 2 || w < 2) return;
    char32_t tl = dbl ? U'╔' : U'┌', tr = dbl ? U'╗' : U'┐', bl = dbl ? U'╚' : U'└', br = dbl ? U'╝' : U'┘';
    char32_t hz = dbl ? U'═' : U'─', vt = dbl ? U'║' : U'│';
    for (int j = c + 1; j < c + w - 1; ++j) {
      Put(r, j, hz, fore, back);
      Put(r + h - 1, j, hz, fore, back);
    }
    for (int i = r + 1; i < r + h - 1; ++i) {
      Put(i, c, vt, fore, back);
      Put(i, c + w - 1, vt, fore, back);
    }
    Put(r, c, tl, fore, back);
    Put(r, c + w - 1, tr, fore, back);
    Put(r + h - 1, c, bl, fore, back);
    Put(r + h - 1, c + w - 1, br, fore, back);
  }
  // A caption with "&" before its access key: the key in `key_fore`.
  int Access(int r, int c, const std::string& caption, int fore, int back, int key_fore) const {
    int n = 0;
    bool mark = false;
    for (char32_t ch : FromUtf8(caption)) {
      if (ch == U'&' && !mark) {
        mark = true;
        continue;
      }
      Put(r, c + n, ch, mark ? key_fore : fore, back);
      mark = false;
      ++n;
    }
    return n;
  }
};

// Words of a label wrapped into lines of at most `width` cells.
std::vector<std::u32string> WrapLabel(const std::string& text, int width, int rows) {
  std::u32string t = FromUtf8(text);
  std::vector<std::u32string> lines;
  if (rows <= 1 || static_cast<int>(t.size()) <= width) {
    lines.push_back(t);
    return lines;
  }
  size_t pos = 0;
  while (pos < t.size() && static_cast<int>(lines.size()) < rows) {
    size_t remaining = t.size() - pos;
    if (static_cast<int>(remaining) <= width) {
      lines.push_back(t.substr(pos));
      break;
    }
    size_t cut = pos + width;
    size_t space = t.rfind(U' ', cut);
    if (space == std::u32string::npos || space <= pos) {
      lines.push_back(t.substr(pos, width));
      pos += width;
    } else {
      lines.push_back(t.substr(pos, space - pos));
      pos = space + 1;
    }
  }
  return lines;
}

// The row of the scroll bar's thumb, counted from the list's first item row.
int ListThumbRow(const Control& c) {
  int rows = c.ListRows();
  if (rows <= 2) return 0;
  int span = std::max(1, c.ListCount() - rows);
  return 1 + (c.TopItem() * (rows - 3)) / span;
}

}  // namespace

bool IsHandOverName(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
    return false;
  if (program.size() < 5) return false;
  std::string ext = program.substr(program.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return ext == ".EXE" || ext == ".COM";
}

Desktop::Desktop(SystemServices& services) : services_(services) {}

Desktop::~Desktop() = default;

// ---- Windows ----

Form& Desktop::Load(const FormDef& def, const std::function<std::unique_ptr<FormHandler>(Form&)>& make) {
  forms_.push_back(std::make_unique<Form>(*this, def));
  Form* f = forms_.back().get();
  std::unique_ptr<FormHandler> h = make ? make(*f) : nullptr;
  f->SetHandler(h ? std::move(h) : std::make_unique<FormHandler>());
  order_.push_back(f);
  f->handler()->Load();
  return *f;
}

void Desktop::Show(Form& form) {
  if (!form.loaded_) return;
  Activate(form);
  if (!form.shown_) {
    form.shown_ = true;
    if (Control* first = form.FirstFocusable()) SetFocus(*first);
  }
}

void Desktop::Unload(Form& form) {
  if (!form.loaded_) return;
  form.loaded_ = false;
  form.handler()->Unload();
  std::erase(order_, &form);
  std::erase(overlays_, &form);
  if (drag_.form == &form) drag_ = DragState{};
  if (menu_.form == &form) CloseMenu();
  if (pressed_ && &pressed_->form() == &form) pressed_ = nullptr;
  if (press_form_ == &form) press_form_ = nullptr;
  if (active_ == &form) {
    active_ = nullptr;
    mode_ = Mode::kNone;
    ActivateTopmostUsable();
  }
  for (auto it = forms_.begin(); it != forms_.end(); ++it) {
    if (it->get() == &form) {
      graveyard_.push_back(std::move(*it));
      forms_.erase(it);
      break;
    }
  }
}

void Desktop::CollectGarbage() {
  if (depth_ == 0) graveyard_.clear();
}

Form* Desktop::FindForm(std::string_view name) const {
  for (Form* f : order_)
    if (f->name() == name) return f;
  return nullptr;
}

Form* Desktop::ActiveForm() const {
  return active_;
}

void Desktop::Activate(Form& form) {
  if (!form.loaded_) return;
  if (form.state == WindowState::kMinimized) form.state = WindowState::kNormal;
  std::erase(order_, &form);
  order_.push_back(&form);
  active_ = &form;
}

void Desktop::ActivateTopmostUsable() {
  active_ = nullptr;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    if ((*it)->state != WindowState::kMinimized) {
      active_ = *it;
      return;
    }
  }
  if (!order_.empty()) active_ = order_.back();
}

void Desktop::Minimize(Form& form) {
  if (form.state == WindowState::kMinimized) return;
  std::vector<int> used;
  for (Form* f : order_)
    if (f != &form && f->state == WindowState::kMinimized) used.push_back(f->minimized_slot);
  int slot = 0;
  while (std::find(used.begin(), used.end(), slot) != used.end()) ++slot;
  form.minimized_slot = slot;
  form.state = WindowState::kMinimized;
  if (active_ == &form) ActivateTopmostUsable();
}

Desktop::Rect Desktop::MinimizedRect(const Form& form) const {
  int per_row = kScreenCols / 20;
  return Rect{23 - form.minimized_slot / per_row, (form.minimized_slot % per_row) * 20, 1, 20};
}

// ---- Focus ----

Control* Desktop::FocusedControl() const {
  return active_ ? active_->focus_ : nullptr;
}

void Desktop::SetFocus(Control& c) {
  Form& f = c.form();
  if (!f.loaded_ || !c.CanFocus()) return;
  if (active_ != &f) Activate(f);
  if (f.focus_ == &c) return;
  Control* old = f.focus_;
  f.focus_ = &c;
  if (old) {
    f.handler()->LostFocus(*old);
    if (!f.loaded_ || f.focus_ != &c) return;
  }
  f.handler()->GotFocus(c);
}

void Desktop::RaiseChange(Control& c) {
  if (c.form().loaded_) c.form().handler()->Change(c);
}

void Desktop::RaiseClick(Control& c) {
  if (c.form().loaded_) c.form().handler()->Click(c);
}

void Desktop::TabMove(Form& form, bool backwards) {
  auto stops = form.TabStops();
  if (stops.empty()) return;
  int n = static_cast<int>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), form.focus_);
  int i = it == stops.end() ? (backwards ? 0 : -1) : static_cast<int>(it - stops.begin());
  int next = ((i + (backwards ? -1 : 1)) % n + n) % n;
  SetFocus(*stops[next]);
}

void Desktop::MoveInOptionGroup(Control& c, int step) {
  std::vector<Control*> group;
  for (const auto& o : c.form().controls())
    if (o->kind() == Kind::kOption && o->parent() == c.parent() && o->CanFocus()) group.push_back(o.get());
  std::stable_sort(group.begin(), group.end(), [](Control* a, Control* b) { return a->tab() < b->tab(); });
  auto it = std::find(group.begin(), group.end(), &c);
  if (it == group.end() || group.size() < 2) return;
  int n = static_cast<int>(group.size());
  Control* next = group[((it - group.begin()) + step + n) % n];
  SelectAndFocus(*next);
}

void Desktop::SelectAndFocus(Control& option) {
  // The button is already the selected one when its GotFocus runs; its Click follows.
  bool changed = option.SelectQuietly();
  SetFocus(option);
  if (changed) RaiseClick(option);
}

void Desktop::MoveInList(Control& c, int code) {
  int n = c.ListCount();
  if (n == 0) return;
  int rows = c.ListRows();
  int i = c.ListIndex();
  switch (code) {
    case key::kUp:
      i = i < 0 ? 0 : i - 1;
      break;
    case key::kDown:
      i = i < 0 ? 0 : i + 1;
      break;
    case key::kPgUp:
      i = i < 0 ? 0 : i - rows;
      break;
    case key::kPgDn:
      i = i < 0 ? 0 : i + rows;
      break;
    case key::kHome:
      i = 0;
      break;
    case key::kEnd:
      i = n - 1;
      break;
    default:
      return;
  }
  c.SetListIndex(std::clamp(i, 0, n - 1));
}

// ---- Message boxes ----

int Desktop::MessageBox(const std::string& text, int type, const std::string& title) {
  messages_.push_back(MessageRecord{title, text, type, std::nullopt});
  MessageBoxState box;
  box.record = messages_.size() - 1;
  box.lines = SplitLines(text, kScreenCols - 6);
  switch (type) {
    case mb::kOkCancel:
      box.buttons = {"OK", "Cancel"};
      box.answers = {mb::kAnswerOk, mb::kAnswerCancel};
      break;
    case mb::kYesNo:
      box.buttons = {"&Yes", "&No"};
      box.answers = {mb::kAnswerYes, mb::kAnswerNo};
      break;
    default:
      box.buttons = {"OK"};
      box.answers = {mb::kAnswerOk};
      break;
  }
  int text_width = Len(title) + 4;
  for (const auto& l : box.lines) text_width = std::max(text_width, Len(l));
  int buttons_width = 0;
  for (const auto& b : box.buttons) buttons_width += Len(b) + 6;
  box.width = std::min(kScreenCols, std::max(text_width, buttons_width) + 4);
  box.height = std::min(kScreenRows - 1, static_cast<int>(box.lines.size()) + 4);
  box.top = std::max(0, (kScreenRows - 1 - box.height) / 2);
  box.left = (kScreenCols - box.width) / 2;
  CloseMenu();
  mode_ = Mode::kNone;
  drag_ = DragState{};
  pressed_ = nullptr;
  press_form_ = nullptr;

  boxes_.push_back(&box);
  ++depth_;
  struct Pop {
    Desktop* d;
    ~Pop() {
      d->boxes_.pop_back();
      --d->depth_;
    }
  } pop{this};
  while (!box.done && !quit_) {
    if (!source_) {
      Answer(box, box.answers.front());
      break;
    }
    Dispatch(source_->Next(*this));
  }
  if (!box.done) return box.answers.back();
  return *messages_[box.record].answer;
}

void Desktop::Answer(MessageBoxState& box, int answer) {
  messages_[box.record].answer = answer;
  box.done = true;
}

void Desktop::MessageBoxKey(MessageBoxState& box, const KeyInput& k) {
  int n = static_cast<int>(box.buttons.size());
  if (k.Ctrl() || k.Alt()) {
    if (!k.Alt()) return;
  }
  switch (k.code) {
    case key::kTab:
      box.focused = (box.focused + (k.Shifted() ? n - 1 : 1)) % n;
      return;
    case key::kRight:
    case key::kDown:
      box.focused = (box.focused + 1) % n;
      return;
    case key::kLeft:
    case key::kUp:
      box.focused = (box.focused + n - 1) % n;
      return;
    case key::kEnter:
    case key::kSpace:
      Answer(box, box.answers[box.focused]);
      return;
    case key::kEsc: {
      int type = messages_[box.record].type;
      if (type == mb::kOkCancel) Answer(box, mb::kAnswerCancel);
      if (type == mb::kOk) Answer(box, mb::kAnswerOk);
      return;
    }
    default:
      break;
  }
  if (messages_[box.record].type == mb::kYesNo && k.ch) {
    char32_t up = UpperLetter(k.ch);
    if (up == U'Y' || up == U'Д') Answer(box, mb::kAnswerYes);
    if (up == U'N' || up == U'Н') Answer(box, mb::kAnswerNo);
  }
}

void Desktop::MessageBoxMouse(MessageBoxState& box, const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  int row = box.top + box.height - 2;
  if (m.row != row) return;
  int total = 0;
  for (const auto& b : box.buttons) total += Len(b) + 4 + (total ? 2 : 0);
  int col = box.left + (box.width - total) / 2;
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    int w = Len(box.buttons[i]) + 4 - (box.buttons[i].find('&') != std::string::npos ? 1 : 0);
    if (m.col >= col && m.col < col + w) {
      box.focused = static_cast<int>(i);
      Answer(box, box.answers[i]);
      return;
    }
    col += w + 2;
  }
}

// ---- Wait windows, bell ----

Form& Desktop::ShowWait(const FormDef& def) {
  forms_.push_back(std::make_unique<Form>(*this, def));
  Form* f = forms_.back().get();
  f->SetHandler(std::make_unique<FormHandler>());
  f->shown_ = true;
  overlays_.push_back(f);
  waits_.emplace_back(def.name);
  if (source_) source_->Present(*this);
  return *f;
}

void Desktop::Bell() {
  ++bells_;
  services_.Bell();
}

// ---- Pictures ----

void Desktop::ShowPicture(const GraphicsScreen& picture) {
  if (picture_) return;  // one picture at a time
  CloseMenu();
  mode_ = Mode::kNone;
  drag_ = DragState{};
  pressed_ = nullptr;
  press_form_ = nullptr;
  const bool was_hidden = hidden_;
  HideAll();
  picture_ = &picture;
  picture_done_ = false;
  ++depth_;
  struct Restore {
    Desktop* d;
    bool was_hidden;
    ~Restore() {
      d->picture_ = nullptr;
      --d->depth_;
      if (!was_hidden) d->ShowAll();
    }
  } restore{this, was_hidden};
  while (!picture_done_ && !quit_ && source_) Dispatch(source_->Next(*this));
}

// ---- The loop ----

void Desktop::Run(EventSource& source) {
  source_ = &source;
  while (running()) {
    Dispatch(source.Next(*this));
    CollectGarbage();
  }
  CollectGarbage();
}

void Desktop::Quit() {
  quit_ = true;
  CloseMenu();
  auto all = order_;
  for (Form* f : all) Unload(*f);
  auto over = overlays_;
  for (Form* f : over) Unload(*f);
}

void Desktop::Dispatch(const InputEvent& e) {
  if (quit_) return;
  try {
    switch (e.type) {
      case InputEvent::Type::kKey:
        HandleKey(e.key);
        break;
      case InputEvent::Type::kMouse:
        if (e.mouse.kind == MouseInput::Kind::kWheelUp || e.mouse.kind == MouseInput::Kind::kWheelDown) {
          // The wheel acts as the arrow keys.
          HandleKey(*NamedKey(e.mouse.kind == MouseInput::Kind::kWheelUp ? "Up" : "Down"));
          break;
        }
        HandleMouse(e.mouse);
        break;
      default:
        break;
    }
  } catch (const std::runtime_error& err) {
    // The last line of defence: a window that did not handle an arithmetic error itself. The rest of
    // that key's handling is dropped and the program goes on.
    if (on_handler_error) on_handler_error(err.what());
  }
}

void Desktop::HandleKey(const KeyInput& k) {
  if (picture_) {
    picture_done_ = true;
    return;
  }
  if (!boxes_.empty()) {
    MessageBoxKey(*boxes_.back(), k);
    return;
  }
  if (menu_.open) {
    MenuKey(k);
    return;
  }
  if (mode_ != Mode::kNone) {
    ModeKey(k);
    return;
  }
  if (WindowControlKey(k)) return;
  if (k.code == key::kF1 + 9 && !k.shift) {
    if (MenuForm()) OpenMenuTitle(0);
    return;
  }
  if (k.Alt() && !k.Ctrl() && k.ch && OpenMenuByAccess(k.ch)) return;
  if (!active_) return;
  if (k.code == key::kTab && !k.Ctrl() && !k.Alt()) {
    TabMove(*active_, k.Shifted());
    return;
  }
  DeliverKey(*active_, k);
}

void Desktop::DeliverKey(Form& form, const KeyInput& k) {
  Control* c = form.focus_;
  if (!c) {
    form.handler()->FormKeyDown(k.code, k.shift);
    if (!form.loaded_) return;
    form.handler()->FormKeyUp(k.code, k.shift);
    return;
  }
  form.handler()->KeyDown(*c, k.code, k.shift);
  if (!form.loaded_) return;
  // A control disabled while it had the focus keeps receiving keys but is no longer edited.
  if (FocusedControl() == c && !k.Ctrl() && !k.Alt() && c->CanFocus()) DefaultKeyDown(*c, k);
  if (!form.loaded_) return;
  char32_t ch = (k.Ctrl() || k.Alt()) ? 0 : k.ch;
  Control* pressed_button = nullptr;
  if (ch) {
    Control* t = FocusedControl();
    if (!t) return;
    Form& tf = t->form();
    t->form().handler()->KeyPress(*t, ch);
    if (!tf.loaded_) return;
    if (ch && FocusedControl() == t) {
      if (t->kind() == Kind::kTextBox) {
        if (t->CanFocus() && t->TypeChar(ch)) RaiseChange(*t);
        if (!tf.loaded_) return;
      } else if (t->kind() == Kind::kButton && ch == U' ') {
        pressed_button = t;
      }
    }
  }
  Control* u = FocusedControl();
  if (!u) return;
  Form& uf = u->form();
  uf.handler()->KeyUp(*u, k.code, k.shift);
  if (pressed_button && uf.loaded_ && FocusedControl() == pressed_button) RaiseClick(*pressed_button);
}

void Desktop::DefaultKeyDown(Control& c, const KeyInput& k) {
  switch (c.kind()) {
    case Kind::kTextBox:
      // The "." key shares its code with Delete; a key that types a character is no editing key.
      if (!k.ch && c.EditKey(k.code)) RaiseChange(c);
      break;
    case Kind::kOption:
      if (k.code == key::kUp || k.code == key::kLeft) MoveInOptionGroup(c, -1);
      if (k.code == key::kDown || k.code == key::kRight) MoveInOptionGroup(c, 1);
      break;
    case Kind::kList:
      MoveInList(c, k.code);
      break;
    default:
      break;
  }
}

bool Desktop::WindowControlKey(const KeyInput& k) {
  if (!k.Ctrl() || k.Alt() || k.code < key::kF1 + 3 || k.code > key::kF1 + 9) return false;
  Form* f = active_;
  if (!f) return true;
  switch (k.code - key::kF1 + 1) {
    case 4:
      Unload(*f);
      break;
    case 5:
      f->state = WindowState::kNormal;
      break;
    case 6:
      if (order_.size() > 1) Activate(*order_.front());
      break;
    case 7:
      if (f->state == WindowState::kNormal) mode_ = Mode::kMove;
      break;
    case 8:
      if (f->state == WindowState::kNormal) mode_ = Mode::kSize;
      break;
    case 9:
      Minimize(*f);
      break;
    case 10:
      f->state = WindowState::kMaximized;
      break;
  }
  return true;
}

void Desktop::ModeKey(const KeyInput& k) {
  Form* f = active_;
  if (!f || k.code == key::kEnter || k.code == key::kEsc) {
    mode_ = Mode::kNone;
    return;
  }
  int dr = 0, dc = 0;
  if (k.code == key::kUp) dr = -1;
  if (k.code == key::kDown) dr = 1;
  if (k.code == key::kLeft) dc = -1;
  if (k.code == key::kRight) dc = 1;
  if (mode_ == Mode::kMove) {
    f->normal_top = std::clamp(f->normal_top + dr, 0, kScreenRows - 1);
    f->normal_left = std::clamp(f->normal_left + dc, 4 - f->normal_width, kScreenCols - 4);
  } else {
    f->normal_height = std::clamp(f->normal_height + dr, 3, std::max(3, kScreenRows - f->normal_top));
    f->normal_width = std::clamp(f->normal_width + dc, 10, std::max(10, kScreenCols - f->normal_left));
  }
}

// ---- Menus ----

Form* Desktop::MenuForm() const {
  for (Form* f : order_)
    if (!f->menu().empty() && f->state != WindowState::kMinimized) return f;
  return nullptr;
}

std::vector<int> Desktop::MenuTitleColumns(const Form& form) const {
  std::vector<int> cols;
  int col = form.ClientCol();
  for (const auto& t : form.menu()) {
    cols.push_back(col);
    col += Len(t.Shown()) + 2;
  }
  return cols;
}

void Desktop::OpenMenuTitle(int title) {
  Form* f = menu_.form ? menu_.form : MenuForm();
  if (!f || f->menu().empty()) return;
  int n = static_cast<int>(f->menu().size());
  menu_.open = true;
  menu_.form = f;
  menu_.title = (title % n + n) % n;
  menu_.item = -1;
  const auto& items = f->menu()[menu_.title].children;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].IsSeparator()) {
      menu_.item = static_cast<int>(i);
      break;
    }
  }
}

bool Desktop::OpenMenuByAccess(char32_t ch) {
  Form* f = menu_.form ? menu_.form : MenuForm();
  if (!f) return false;
  const auto& titles = f->menu();
  for (size_t i = 0; i < titles.size(); ++i) {
    if (!AccessMatches(ch, titles[i].AccessKey())) continue;
    if (titles[i].children.empty()) {
      menu_.form = f;
      ChooseMenuItem(titles[i]);
    } else {
      menu_.form = f;
      OpenMenuTitle(static_cast<int>(i));
    }
    return true;
  }
  return false;
}

void Desktop::ChooseMenuItem(const MenuItem& chosen) {
  Form* f = menu_.form;
  MenuItem item = chosen;  // the menu may be rebuilt by the handler
  CloseMenu();
  if (!f || !f->loaded_ || item.IsSeparator()) return;
  f->handler()->MenuClick(item.name);
}

void Desktop::MenuKey(const KeyInput& k) {
  Form* f = menu_.form;
  if (!f || !f->loaded_) {
    CloseMenu();
    return;
  }
  const MenuItem& title = f->menu()[menu_.title];
  const auto& items = title.children;
  int n = static_cast<int>(items.size());
  auto step = [&](int dir) {
    if (n == 0) return;
    int i = menu_.item;
    for (int tries = 0; tries < n; ++tries) {
      i = ((i + dir) % n + n) % n;
      if (!items[i].IsSeparator()) {
        menu_.item = i;
        return;
      }
    }
  };
  if (k.Alt() && k.ch) {
    if (!OpenMenuByAccess(k.ch)) CloseMenu();
    return;
  }
  switch (k.code) {
    case key::kEsc:
      CloseMenu();
      return;
    case key::kLeft:
      OpenMenuTitle(menu_.title - 1);
      return;
    case key::kRight:
      OpenMenuTitle(menu_.title + 1);
      return;
    case key::kUp:
      step(-1);
      return;
    case key::kDown:
      step(1);
      return;
    case key::kEnter:
      if (n == 0) {
        ChooseMenuItem(title);
      } else if (menu_.item >= 0) {
        ChooseMenuItem(items[menu_.item]);
      }
      return;
    default:
      break;
  }
  if (k.code == key::kF1 + 9) {
    CloseMenu();
    return;
  }
  if (!k.ch || k.Ctrl()) return;
  std::vector<int> matches;
  for (int i = 0; i < n; ++i)
    if (AccessMatches(k.ch, items[i].AccessKey())) matches.push_back(i);
  if (matches.size() == 1) {
    ChooseMenuItem(items[matches.front()]);
  } else if (matches.size() > 1) {
    // Several items share the letter: it moves the highlight to the next of them.
    auto next = std::upper_bound(matches.begin(), matches.end(), menu_.item);
    menu_.item = next == matches.end() ? matches.front() : *next;
  }
}

Desktop::Rect Desktop::DropDownRect() const {
  const Form& f = *menu_.form;
  const auto& items = f.menu()[menu_.title].children;
  int w = 0;
  for (const auto& i : items) w = std::max(w, Len(i.Shown()));
  w += 4;
  int left = MenuTitleColumns(f)[menu_.title];
  left = std::max(0, std::min(left, kScreenCols - w));
  return Rect{f.top() + 2, left, static_cast<int>(items.size()) + 2, w};
}

void Desktop::MenuMouse(const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  Form* f = menu_.form;
  if (!f || !f->loaded_) {
    CloseMenu();
    return;
  }
  const auto& items = f->menu()[menu_.title].children;
  if (!items.empty()) {
    Rect r = DropDownRect();
    if (r.Contains(m.row, m.col)) {
      int i = m.row - r.top - 1;
      if (i >= 0 && i < static_cast<int>(items.size()) && !items[i].IsSeparator()) ChooseMenuItem(items[i]);
      return;
    }
  }
  if (m.row == f->top() + 1) {
    auto cols = MenuTitleColumns(*f);
    for (size_t i = 0; i < cols.size(); ++i) {
      int w = Len(f->menu()[i].Shown()) + 2;
      if (m.col >= cols[i] && m.col < cols[i] + w) {
        if (f->menu()[i].children.empty()) {
          ChooseMenuItem(f->menu()[i]);
        } else if (static_cast<int>(i) == menu_.title) {
          CloseMenu();
        } else {
          OpenMenuTitle(static_cast<int>(i));
        }
        return;
      }
    }
  }
  CloseMenu();
}

// ---- Mouse ----

Form* Desktop::FormAt(int row, int col) const {
  for (const Form* f : order_)
    if (f->state == WindowState::kMinimized && MinimizedRect(*f).Contains(row, col))
      return const_cast<Form*>(f);
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Form* f = *it;
    Rect r = f->state == WindowState::kMinimized ? MinimizedRect(*f)
                                                 : Rect{f->top(), f->left(), f->height(), f->width()};
    if (r.Contains(row, col)) return *it;
  }
  return nullptr;
}

Control* Desktop::ControlAt(const Form& form, int row, int col) const {
  Control* found = nullptr;
  for (const auto& c : form.controls()) {
    if (!c->IsEffectivelyVisible() || !c->Contains(row, col)) continue;
    if (found && c->kind() == Kind::kFrame && found->kind() != Kind::kFrame) continue;
    found = c.get();
  }
  return found;
}

void Desktop::ClickControl(Form& form, Control& c, int row, int col) {
  switch (c.kind()) {
    case Kind::kTextBox:
      SetFocus(c);
      if (form.loaded_ && c.HasFocus()) c.SetSelStart(c.ScrollOffset() + col - c.ScreenCol());
      break;
    case Kind::kOption:
      SelectAndFocus(c);
      break;
    case Kind::kList: {
      SetFocus(c);
      if (!form.loaded_) break;
      int rows = c.ListRows();
      bool bar = c.ListCount() > rows;
      int r = row - c.ListFirstRow();
      if (r < 0 || r >= rows) break;  // the border
      if (bar && col == c.ScreenCol() + c.width() - 1) {
        if (r == 0) {
          c.SetTopItem(c.TopItem() - 1);
        } else if (r == rows - 1) {
          c.SetTopItem(c.TopItem() + 1);
        } else {
          c.SetTopItem(c.TopItem() + (r < ListThumbRow(c) ? -rows : rows));
        }
      } else if (col > c.ScreenCol() && col < c.ScreenCol() + c.width() - 1 &&
                 c.TopItem() + r < c.ListCount()) {
        c.SetListIndex(c.TopItem() + r);
      }
      break;
    }
    case Kind::kButton:
      break;  // focused on release
    default:
      if (c.CanFocus()) SetFocus(c);
      break;
  }
}

void Desktop::HandleMouse(const MouseInput& m) {
  if (picture_) return;  // a picture waits for a key
  if (!boxes_.empty()) {
    MessageBoxMouse(*boxes_.back(), m);
    return;
  }
  if (menu_.open) {
    MenuMouse(m);
    return;
  }
  if (mode_ != Mode::kNone) {
    if (m.kind == MouseInput::Kind::kPress) mode_ = Mode::kNone;
    return;
  }
  if (m.kind == MouseInput::Kind::kMove || m.kind == MouseInput::Kind::kRelease) {
    if (drag_.form) {
      Form& f = *drag_.form;
      if (m.row != drag_.press_row || m.col != drag_.press_col || drag_.moved) {
        f.normal_top = std::clamp(m.row - drag_.row_offset, 0, kScreenRows - 1);
        f.normal_left = std::clamp(m.col - drag_.col_offset, 4 - f.normal_width, kScreenCols - 4);
        drag_.moved = true;
      }
      if (m.kind == MouseInput::Kind::kRelease) drag_ = DragState{};
      return;
    }
    if (m.kind == MouseInput::Kind::kMove) return;
    Control* c = pressed_;
    Form* pf = press_form_;
    pressed_ = nullptr;
    press_form_ = nullptr;
    if (c && c->form().loaded_ && c->Contains(m.row, m.col)) {
      Kind k = c->kind();
      // A button takes the focus when it is clicked, not when pressed: a press that leaves it does
      // nothing at all.
      if (k == Kind::kButton) {
        if (c->CanFocus()) SetFocus(*c);
        if (!c->form().loaded_) return;
      }
      if (k == Kind::kButton || k == Kind::kLabel || k == Kind::kFrame || k == Kind::kPicture) RaiseClick(*c);
    } else if (pf && pf->loaded_ && FormAt(m.row, m.col) == pf && !ControlAt(*pf, m.row, m.col)) {
      pf->handler()->FormClick();
    }
    return;
  }
  // A press.
  pressed_ = nullptr;
  press_form_ = nullptr;
  Form* f = FormAt(m.row, m.col);
  if (!f) return;
  if (f->state == WindowState::kMinimized) {
    Activate(*f);
    return;
  }
  if (!f->menu().empty() && m.row == f->top() + 1) {
    menu_.form = f;
    auto cols = MenuTitleColumns(*f);
    for (size_t i = 0; i < cols.size(); ++i) {
      int w = Len(f->menu()[i].Shown()) + 2;
      if (m.col >= cols[i] && m.col < cols[i] + w) {
        if (f->menu()[i].children.empty()) {
          ChooseMenuItem(f->menu()[i]);
        } else {
          OpenMenuTitle(static_cast<int>(i));
        }
        return;
      }
    }
    menu_ = MenuState{};
    if (active_ != f) Activate(*f);
    return;
  }
  if (active_ != f) Activate(*f);
  if (f->border() && m.row == f->top()) {
    if (f->state == WindowState::kNormal)
      drag_ = DragState{f, m.row - f->top(), m.col - f->left(), m.row, m.col, false};
    return;
  }
  Control* c = ControlAt(*f, m.row, m.col);
  if (!c) {
    press_form_ = f;
    return;
  }
  if (!c->IsEffectivelyEnabled()) return;
  pressed_ = c;
  ClickControl(*f, *c, m.row, m.col);
}

// ---- Rendering ----

void Desktop::Render(CellScreen& s) const {
  s.Clear(0);
  if (picture_) {
    RenderPicture(*picture_, s);
    return;
  }
  if (hidden_) return;
  // Minimized windows sit on top of the others, so they can always be clicked.
  for (const Form* f : order_)
    if (f->state != WindowState::kMinimized) DrawForm(s, *f, f == active_);
  for (const Form* f : order_)
    if (f->state == WindowState::kMinimized) DrawForm(s, *f, f == active_);
  for (const Form* f : overlays_) DrawForm(s, *f, false);
  if (menu_.open && menu_.form) {
    DrawMenuBar(s, *menu_.form);
    DrawDropDown(s);
  }
  for (const MessageBoxState* b : boxes_) DrawMessageBox(s, *b);
  Control* c = FocusedControl();
  if (c && c->kind() == Kind::kTextBox && boxes_.empty() && !menu_.open && overlays_.empty() &&
      active_->state != WindowState::kMinimized) {
    int col = c->ScreenCol() + std::min(c->SelStart() - c->ScrollOffset(), std::max(0, c->width() - 1));
    int row = c->ScreenRow();
    Rect client{active_->ClientRow(), active_->ClientCol(), active_->height() - 2, active_->width() - 2};
    if (client.Contains(row, col) && CellScreen::Inside(row, col)) {
      s.cursor_visible = true;
      s.cursor_row = row;
      s.cursor_col = col;
    }
  }
}

std::vector<std::string> Desktop::WindowImage(Form& form) {
  // Drawn alone on a screen of its own, moved to the top left corner for the time of the drawing.
  struct Restore {
    Form& f;
    WindowState state;
    int top, left;
    ~Restore() {
      f.state = state;
      f.normal_top = top;
      f.normal_left = left;
    }
  } restore{form, form.state, form.normal_top, form.normal_left};
  if (form.state == WindowState::kMinimized) form.state = WindowState::kNormal;
  form.normal_top = 0;
  form.normal_left = 0;
  CellScreen screen;
  DrawForm(screen, form, &form == active_);
  const int rows = std::min(form.height(), kScreenRows), cols = std::min(form.width(), kScreenCols);
  std::vector<std::string> image;
  for (int r = 0; r < rows; ++r) {
    std::u32string row;
    for (int c = 0; c < cols; ++c) row.push_back(TextChar(screen.At(r, c).ch));
    row.erase(row.find_last_not_of(U' ') + 1);
    image.push_back(ToUtf8(row));
  }
  return image;
}

void Desktop::DrawForm(CellScreen& s, const Form& f, bool active) const {
  if (f.state == WindowState::kMinimized) {
    Rect r = MinimizedRect(f);
    Painter p{s, r.top, r.left, r.top + 1, r.left + r.width};
    int back = active ? 1 : 7, fore = active ? 15 : 0;
    p.Fill(r.top, r.left, 1, r.width, fore, back);
    p.Put(r.top, r.left, U'[', fore, back);
    p.Text(r.top, r.left + 1, f.Caption(), fore, back, r.width - 2);
    p.Put(r.top, r.left + r.width - 1, U']', fore, back);
    return;
  }
  int top = f.top(), left = f.left(), h = f.height(), w = f.width();
  Painter p{s, std::max(0, top), std::max(0, left), std::min(kScreenRows, top + h),
            std::min(kScreenCols, left + w)};
  p.Fill(top, left, h, w, f.ForeColor(), f.BackColor());
  if (f.border()) {
    int frame_fore = active ? 15 : f.ForeColor();
    if (!active && frame_fore == f.BackColor()) frame_fore = 0;
    p.Box(top, left, h, w, frame_fore, f.BackColor(), active);
    std::string title = " " + f.Caption() + " ";
    int tw = std::min(Len(title), w - 2);
    int tc = left + std::max(1, (w - tw) / 2);
    p.Text(top, tc, title, active ? 15 : 0, active ? 1 : f.BackColor(), tw);
  }
  if (!f.menu().empty() && !(menu_.open && menu_.form == &f)) DrawMenuBar(s, f);
  Rect client{f.ClientRow(), f.ClientCol(), h - (f.border() ? 2 : 0) - (f.menu().empty() ? 0 : 1),
              w - (f.border() ? 2 : 0)};
  // Frames first, so the controls inside them draw on top whatever the order of the table.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : f.controls()) {
      if ((c->kind() == Kind::kFrame) != (pass == 0)) continue;
      DrawControl(s, f, *c, client);
    }
  }
}

void Desktop::DrawMenuBar(CellScreen& s, const Form& f) const {
  int row = f.top() + 1;
  int left = f.ClientCol(), width = f.width() - (f.border() ? 2 : 0);
  Painter p{s, 0, 0, kScreenRows, kScreenCols};
  p.Fill(row, left, 1, width, 0, 7);
  auto cols = MenuTitleColumns(f);
  for (size_t i = 0; i < f.menu().size(); ++i) {
    bool open = menu_.open && menu_.form == &f && menu_.title == static_cast<int>(i);
    int back = open ? 0 : 7, fore = open ? 15 : 0, key = open ? 14 : 4;
    const MenuItem& t = f.menu()[i];
    p.Fill(row, cols[i], 1, Len(t.Shown()) + 2, fore, back);
    p.Access(row, cols[i] + 1, t.caption, fore, back, key);
  }
}

void Desktop::DrawDropDown(CellScreen& s) const {
  const auto& items = menu_.form->menu()[menu_.title].children;
  if (items.empty()) return;
  Rect r = DropDownRect();
  Painter p{s, 0, 0, kScreenRows, kScreenCols};
  p.Fill(r.top, r.left, r.height, r.width, 0, 7);
  p.Box(r.top, r.left, r.height, r.width, 0, 7, false);
  for (size_t i = 0; i < items.size(); ++i) {
    int row = r.top + 1 + static_cast<int>(i);
    if (items[i].IsSeparator()) {
      p.Put(row, r.left, U'├', 0, 7);
      for (int c = r.left + 1; c < r.left + r.width - 1; ++c) p.Put(row, c, U'─', 0, 7);
      p.Put(row, r.left + r.width - 1, U'┤', 0, 7);
      continue;
    }
    bool hi = static_cast<int>(i) == menu_.item;
    int back = hi ? 0 : 7, fore = hi ? 15 : 0, key = hi ? 14 : 4;
    p.Fill(row, r.left + 1, 1, r.width - 2, fore, back);
    p.Access(row, r.left + 2, items[i].caption, fore, back, key);
  }
}

void Desktop::DrawControl(CellScreen& s, const Form& f, const Control& c, const Rect& clip) const {
  if (!c.IsEffectivelyVisible()) return;
  Painter p{s, std::max(0, clip.top), std::max(0, clip.left), std::min(kScreenRows, clip.top + clip.height),
            std::min(kScreenCols, clip.left + clip.width)};
  if (Control* frame = c.parent()) {
    // Inside a frame: clip to the frame's inner area as well.
    int fr = frame->ScreenRow() + 1, fc = frame->ScreenCol() + 1;
    p.top = std::max(p.top, fr);
    p.left = std::max(p.left, fc);
    p.bottom = std::min(p.bottom, fr + frame->height() - 2);
    p.right = std::min(p.right, fc + frame->width() - 2);
  }
  int r = c.ScreenRow(), col = c.ScreenCol(), h = c.height(), w = c.width();
  bool focused = c.HasFocus() && &f == active_;
  int back = c.BackColor(), fore = c.ForeColor();
  if (focused && c.kind() != Kind::kPicture) {
    back = focus_back_color;
    fore = IsDark(back) ? 15 : 0;
  }
  switch (c.kind()) {
    case Kind::kLabel: {
      p.Fill(r, col, h, w, fore, back);
      int inner_r = r, inner_c = col, inner_h = h, inner_w = w;
      if (c.border() && h >= 3 && w >= 3) {
        p.Box(r, col, h, w, fore, back, false);
        inner_r = r + 1;
        inner_c = col + 1;
        inner_h = h - 2;
        inner_w = w - 2;
      } else if (c.border() && w >= 3) {
        p.Put(r, col, U'│', fore, back);
        p.Put(r, col + w - 1, U'│', fore, back);
        inner_c = col + 1;
        inner_w = w - 2;
      }
      auto lines = WrapLabel(c.Caption(), inner_w, inner_h);
      for (int i = 0; i < static_cast<int>(lines.size()) && i < inner_h; ++i) {
        int len = static_cast<int>(lines[i].size());
        int start = inner_c;
        if (c.align() == 1) start = inner_c + inner_w - len;
        if (c.align() == 2) start = inner_c + (inner_w - len) / 2;
        int lead = start < inner_c ? inner_c - start : 0;  // right-aligned text wider than the label
        for (int j = lead; j < len && start + j < inner_c + inner_w; ++j)
          p.Put(inner_r + i, start + j, lines[i][j], fore, back);
      }
      break;
    }
    case Kind::kTextBox: {
      p.Fill(r, col, h, w, fore, back);
      std::u32string t = FromUtf8(c.Text());
      for (int j = 0; j < w && c.ScrollOffset() + j < static_cast<int>(t.size()); ++j)
        p.Put(r, col + j, t[c.ScrollOffset() + j], fore, back);
      break;
    }
    case Kind::kOption: {
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      p.Put(r, col, U'(', fore, back);
      p.Put(r, col + 1, c.Value() ? U'•' : U' ', fore, back);
      p.Put(r, col + 2, U')', fore, back);
      if (w > 4) p.Text(r, col + 4, c.Caption(), c.ForeColor(), c.BackColor(), w - 4);
      break;
    }
    case Kind::kFrame: {
      p.Fill(r, col, h, w, fore, back);
      p.Box(r, col, h, w, fore, back, false);
      if (!c.Caption().empty()) p.Text(r, col + 1, c.Caption(), fore, back, w - 2);
      break;
    }
    case Kind::kButton: {
      p.Fill(r, col, h, w, fore, back);
      int mid = r + (h - 1) / 2;
      if (h >= 3 && w >= 3) p.Box(r, col, h, w, fore, back, focused);
      int len = Len(c.Caption());
      p.Text(mid, col + std::max(0, (w - len) / 2), c.Caption(), fore, back, w);
      break;
    }
    case Kind::kList: {
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      if (c.ListBordered()) p.Box(r, col, h, w, c.ForeColor(), c.BackColor(), false);
      int rows = c.ListRows();
      bool bar = c.ListCount() > rows;
      int ir = c.ListFirstRow(), ic = c.ListFirstCol(), text_w = c.ListTextWidth();
      if (bar && !c.ListBordered()) --text_w;
      for (int i = 0; i < rows; ++i) {
        int item = c.TopItem() + i;
        if (item >= c.ListCount()) break;
        bool sel = item == c.ListIndex();
        int ib = sel ? (focused ? focus_back_color : 8) : c.BackColor();
        int ifore = sel ? (IsDark(ib) ? 15 : 0) : c.ForeColor();
        // The highlight takes the whole row inside the border, margins included.
        if (c.ListBordered()) {
          p.Fill(ir + i, col + 1, 1, w - 2, ifore, ib);
        } else {
          p.Fill(ir + i, ic, 1, text_w, ifore, ib);
        }
        p.Text(ir + i, ic, c.Item(item), ifore, ib, text_w);
      }
      if (bar) {
        int bc = col + w - 1;
        for (int i = 0; i < rows; ++i) p.Put(ir + i, bc, U'░', 0, 7);
        p.Put(ir, bc, U'▲', 0, 7);
        p.Put(ir + rows - 1, bc, U'▼', 0, 7);
        if (rows > 2) p.Put(ir + ListThumbRow(c), bc, U'█', 0, 7);
      }
      break;
    }
    case Kind::kPicture:
      p.Fill(r, col, h, w, c.ForeColor(), c.BackColor());
      break;
  }
}

void Desktop::DrawMessageBox(CellScreen& s, const MessageBoxState& b) const {
  Painter p{s, 0, 0, kScreenRows, kScreenCols};
  p.Fill(b.top, b.left, b.height, b.width, 0, 7);
  p.Box(b.top, b.left, b.height, b.width, 0, 7, true);
  const std::string& title = messages_[b.record].title;
  if (!title.empty()) {
    std::string t = " " + title + " ";
    int tw = std::min(Len(t), b.width - 2);
    p.Text(b.top, b.left + (b.width - tw) / 2, t, 15, 1, tw);
  }
  for (size_t i = 0; i < b.lines.size() && static_cast<int>(i) < b.height - 4; ++i)
    p.Text(b.top + 1 + static_cast<int>(i), b.left + 2, b.lines[i], 0, 7, b.width - 4);
  int row = b.top + b.height - 2;
  int total = 0;
  for (const auto& bt : b.buttons) total += Len(bt) + 4 + (total ? 2 : 0);
  int col = b.left + (b.width - total) / 2;
  for (size_t i = 0; i < b.buttons.size(); ++i) {
    bool hi = static_cast<int>(i) == b.focused;
    int back = hi ? 1 : 7, fore = hi ? 15 : 0;
    std::string label = "[ " + b.buttons[i] + " ]";
    int w = p.Access(row, col, label, fore, back, hi ? 14 : 4);
    col += w + 2;
  }
}

}  // namespace kv
