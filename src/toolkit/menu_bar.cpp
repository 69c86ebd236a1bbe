/*
 * Lays out and paints a form's menu bar and its drop-down menu, and turns keys and presses into
 * opening a menu, moving the highlight or choosing an item. The form, the title and the
 * highlighted item are set together when a menu opens and reset together when it closes. While it
 * is open, the key, mouse and drawing code uses the form pointer without a test, so a form that
 * goes away must be reported through Forget(). Choosing copies the item and closes the menu before
 * the form's handler is called.
 */
#include "toolkit/menu_bar.h"

#include <algorithm>

#include "toolkit/desktop.h"

namespace kv {

namespace {

bool AccessMatches(char32_t typed, char32_t access) {
  // Without this a key that types nothing would match an access key of 0.
  if (!typed || !access) return false;
  char32_t a = UpperLetter(access);
  // Matches the letter itself or the other letter on the same key, in either direction. For access
  // key Ф a typed "a" matches, because ф is on that key; for access key F a typed Cyrillic а
  // matches through the last test.
  return UpperLetter(typed) == a || UpperLetter(RussianLetterOnKey(typed)) == a ||
         UpperLetter(typed) == UpperLetter(RussianLetterOnKey(a));
}

// The colours of a title or an item: the open title and the item chosen, and the others.
struct Look {
  Color fore, back, key;  // `key`: the access letter
};
constexpr Look kHighlight{Color::kWhite, Color::kBlack, Color::kYellow};
constexpr Look kPlain{Color::kBlack, Color::kLightGrey, Color::kRed};

// One blank on each side of the caption. Layout, painting and hit testing share this width, so a
// press lands on the title that is seen there.
int TitleWidth(const MenuItem& title) {
  return TextWidth(title.Shown()) + 2;
}

}  // namespace

// Titles stand side by side without gaps. With the client area at column 1 and captions 4 and 6
// wide, the titles start at columns 1 and 7, and a third would start at 15.
std::vector<int> MenuTitleColumns(const Form& form) {
  std::vector<int> cols;
  int col = form.ClientCol();
  for (const auto& t : form.menu()) {
    cols.push_back(col);
    col += TitleWidth(t);
  }
  return cols;
}

void DrawMenuBar(const Painter& p, const Form& f, int open_title) {
  int row = f.top() + 1;
  // The bar spans the whole inner width, so the two border columns are taken off when the form has
  // a border.
  p.Fill(row, f.ClientCol(), 1, f.width() - (f.border() ? 2 : 0), kPlain.fore, kPlain.back);
  auto cols = MenuTitleColumns(f);
  for (size_t i = 0; i < f.menu().size(); ++i) {
    bool open = open_title == static_cast<int>(i);
    const Look look = open ? kHighlight : kPlain;
    const MenuItem& t = f.menu()[i];
    p.Fill(row, cols[i], 1, TitleWidth(t), look.fore, look.back);
    p.Access(row, cols[i] + 1, t.caption, look.fore, look.back, look.key);
  }
}

Form* MenuBar::MenuForm() const {
  for (Form* f : desktop_.windows())
    if (!f->menu().empty() && f->state() != WindowState::kMinimized) return f;
  return nullptr;
}

int MenuBar::TitleAt(const Form& form, int row, int col) const {
  if (form.menu().empty() || row != form.top() + 1) return -1;
  auto cols = MenuTitleColumns(form);
  for (size_t i = 0; i < cols.size(); ++i)
    if (col >= cols[i] && col < cols[i] + TitleWidth(form.menu()[i])) return static_cast<int>(i);
  return -1;
}

void MenuBar::OpenTitle(Form& form, int title) {
  int n = static_cast<int>(form.menu().size());
  if (n == 0) return;
  open_ = true;
  form_ = &form;
  // Wraps in both directions: with three titles, -1 becomes 2 and 3 becomes 0. The extra + n is
  // needed because % keeps the sign of a negative number.
  title_ = (title % n + n) % n;
  item_ = -1;
  // Items() reads form_ and title_, so both must be set by now. The highlight goes to the first
  // item that is not a separator, and stays -1 when there is none.
  const auto& items = Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].IsSeparator()) {
      item_ = static_cast<int>(i);
      break;
    }
  }
}

void MenuBar::OpenFirst() {
  if (Form* f = MenuForm()) OpenTitle(*f, 0);
}

bool MenuBar::HasAccess(char32_t ch) const {
  // Picks the form the same way as OpenByAccess(), so the two agree: the open menu's form,
  // otherwise the one MenuForm() finds.
  const Form* f = open_ ? form_ : MenuForm();
  if (!f) return false;
  return std::any_of(f->menu().begin(), f->menu().end(),
                     [ch](const MenuItem& title) { return AccessMatches(ch, title.AccessKey()); });
}

bool MenuBar::OpenByAccess(char32_t ch) {
  Form* f = open_ ? form_ : MenuForm();
  if (!f) return false;
  const auto& titles = f->menu();
  // The first title with the letter wins. A title without a drop-down is chosen directly.
  for (size_t i = 0; i < titles.size(); ++i) {
    if (!AccessMatches(ch, titles[i].AccessKey())) continue;
    if (titles[i].children.empty()) {
      Choose(*f, titles[i]);
    } else {
      OpenTitle(*f, static_cast<int>(i));
    }
    return true;
  }
  return false;
}

void MenuBar::Choose(Form& form, const MenuItem& chosen) {
  MenuItem item = chosen;  // the menu may be rebuilt by the handler
  // Close() clears form_, which is why the form comes in as a parameter. A separator just closes
  // the menu without a click.
  Close();
  if (item.IsSeparator()) return;
  form.Raise([&item](FormHandler& h) { h.MenuClick(item.name); });
}

void MenuBar::Close() {
  open_ = false;
  form_ = nullptr;
  title_ = 0;
  item_ = -1;
}

// Drops the pointer to a form that is going away; a menu open on another form stays open.
void MenuBar::Forget(const Form& form) {
  if (form_ == &form) Close();
}

// Needs an open menu. `title` and `items` refer into the form's own menu, so the branches that
// choose an item do not use them afterwards.
void MenuBar::Key(const KeyInput& k) {
  Form& f = *form_;
  const MenuItem& title = f.menu()[title_];
  const auto& items = title.children;
  int n = static_cast<int>(items.size());
  // Moves the highlight past separators and around the ends: going up from item 0 of 4 lands on 3.
  // At most n tries are made, so an empty or all-separator menu ends the loop with the highlight
  // unchanged.
  auto step = [&](int dir) {
    int i = item_;
    for (int tries = 0; tries < n; ++tries) {
      i = ((i + dir) % n + n) % n;
      if (!items[i].IsSeparator()) {
        item_ = i;
        return;
      }
    }
  };
  // Comes before the key codes, so Alt with a character is always taken as an access key; one that
  // fits no title closes the menu.
  if (k.Alt() && k.ch) {
    if (!OpenByAccess(k.ch)) Close();
    return;
  }
  switch (k.code) {
    case key::kEsc:
    // F10, code 121.
    case key::kF1 + 9:
      Close();
      return;
    case key::kLeft:
      OpenTitle(f, title_ - 1);
      return;
    case key::kRight:
      OpenTitle(f, title_ + 1);
      return;
    case key::kUp:
      step(-1);
      return;
    case key::kDown:
      step(1);
      return;
    case key::kEnter:
      // Left and Right can stop on a title without a drop-down; Enter then chooses the title
      // itself.
      if (n == 0) {
        Choose(f, title);
      } else if (item_ >= 0) {
        Choose(f, items[item_]);
      }
      return;
    default:
      break;
  }
  if (!k.ch || k.Ctrl()) return;
  std::vector<int> matches;
  // Collected in rising order, which the upper_bound search below relies on.
  for (int i = 0; i < n; ++i)
    if (AccessMatches(k.ch, items[i].AccessKey())) matches.push_back(i);
  if (matches.size() == 1) {
    Choose(f, items[matches.front()]);
  } else if (matches.size() > 1) {
    // Several items share the letter: it moves the highlight to the next of them.
    auto next = std::upper_bound(matches.begin(), matches.end(), item_);
    // With matches 1 and 4, a highlight on 1 moves to 4, and one on 4 goes back to 1.
    item_ = next == matches.end() ? matches.front() : *next;
  }
}

Rect MenuBar::DropDown() const {
  const auto& items = Items();
  int w = 0;
  for (const auto& i : items) w = std::max(w, TextWidth(i.Shown()));
  // A border column and a blank on each side of the widest item.
  w += 4;
  // Shifts the box left when it would pass the right edge: on 80 columns, a box 24 wide under a
  // title at column 70 starts at 56. The outer max keeps a box wider than the screen from starting
  // at a negative column.
  int left = std::max(0, std::min(MenuTitleColumns(*form_)[title_], kScreenCols - w));
  return Rect{form_->top() + 2, left, static_cast<int>(items.size()) + 2, w};
}

void MenuBar::Mouse(const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  Form& f = *form_;
  const auto& items = Items();
  if (!items.empty()) {
    Rect r = DropDown();
    if (r.Contains(m.row, m.col)) {
      // The first item is one row below the top border. A press on a border row gives -1 or the
      // item count, and like a press on a separator it leaves the menu open.
      int i = m.row - r.top - 1;
      if (i >= 0 && i < static_cast<int>(items.size()) && !items[i].IsSeparator()) Choose(f, items[i]);
      return;
    }
  }
  int title = TitleAt(f, m.row, m.col);
  if (title < 0) {
    Close();
  } else if (f.menu()[title].children.empty()) {
    Choose(f, f.menu()[title]);
  } else if (title == title_) {
    // A press on the title already open closes its menu.
    Close();
  } else {
    OpenTitle(f, title);
  }
}

// A press on the bar beside the titles still returns true; it only activates the form if another
// one was active.
bool MenuBar::PressOnBar(Form& form, int row, int col) {
  if (form.menu().empty() || row != form.top() + 1) return false;
  int title = TitleAt(form, row, col);
  if (title < 0) {
    if (desktop_.ActiveForm() != &form) desktop_.Activate(form);
  } else if (form.menu()[title].children.empty()) {
    Choose(form, form.menu()[title]);
  } else {
    OpenTitle(form, title);
  }
  return true;
}

std::string MenuBar::OpenTitle() const {
  return open_ ? form_->menu()[title_].Shown() : std::string();
}

std::string MenuBar::HighlightedItem() const {
  // open_ is tested first because Items() goes through form_, which is null while the menu is
  // closed.
  if (!open_ || item_ < 0 || item_ >= static_cast<int>(Items().size())) return {};
  return Items()[static_cast<size_t>(item_)].Shown();
}

void MenuBar::Draw(CellScreen& s) const {
  // Paints on the whole screen, not within the form, so the drop-down may reach past the form's
  // edges.
  Painter p(s, kWholeScreen);
  DrawMenuBar(p, *form_, title_);
  s.cursor_visible = false;
  const auto& items = Items();
  if (items.empty()) return;
  Rect r = DropDown();
  p.Fill(r.top, r.left, r.height, r.width, kPlain.fore, kPlain.back);
  p.Box(r.top, r.left, r.height, r.width, kPlain.fore, kPlain.back, false);
  for (size_t i = 0; i < items.size(); ++i) {
    int row = r.top + 1 + static_cast<int>(i);
    if (items[i].IsSeparator()) {
      // The tees replace the box's side borders on this row, joining the separator to the frame.
      p.Put(row, r.left, U'├', kPlain.fore, kPlain.back);
      for (int c = r.left + 1; c < r.right() - 1; ++c) p.Put(row, c, U'─', kPlain.fore, kPlain.back);
      p.Put(row, r.right() - 1, U'┤', kPlain.fore, kPlain.back);
      continue;
    }
    bool hi = static_cast<int>(i) == item_;
    const Look look = hi ? kHighlight : kPlain;
    // The highlight fills only the inside, leaving the side borders alone. The caption starts one
    // blank further in, matching the four columns DropDown() adds.
    p.Fill(row, r.left + 1, 1, r.width - 2, look.fore, look.back);
    p.Access(row, r.left + 2, items[i].caption, look.fore, look.back, look.key);
  }
}

}  // namespace kv
