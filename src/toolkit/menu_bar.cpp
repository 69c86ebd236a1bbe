// The menu bar of the main window and its drop-down menus.
#include <algorithm>

#include "toolkit/desktop.h"
#include "toolkit/painter.h"

namespace kv {

namespace {

bool AccessMatches(char32_t typed, char32_t access) {
  if (!typed || !access) return false;
  char32_t a = UpperLetter(access);
  return UpperLetter(typed) == a || UpperLetter(RussianLetterOnKey(typed)) == a ||
         UpperLetter(typed) == UpperLetter(RussianLetterOnKey(a));
}

}  // namespace

Form* Desktop::MenuForm() const {
  for (Form* f : order_)
    if (!f->menu().empty() && f->state() != WindowState::kMinimized) return f;
  return nullptr;
}

std::vector<int> Desktop::MenuTitleColumns(const Form& form) const {
  std::vector<int> cols;
  int col = form.ClientCol();
  for (const auto& t : form.menu()) {
    cols.push_back(col);
    col += TextWidth(t.Shown()) + 2;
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
  if (!f || !f->loaded() || item.IsSeparator()) return;
  f->handler()->MenuClick(item.name);
}

void Desktop::MenuKey(const KeyInput& k) {
  Form* f = menu_.form;
  if (!f || !f->loaded()) {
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
  for (const auto& i : items) w = std::max(w, TextWidth(i.Shown()));
  w += 4;
  int left = MenuTitleColumns(f)[menu_.title];
  left = std::max(0, std::min(left, kScreenCols - w));
  return Rect{f.top() + 2, left, static_cast<int>(items.size()) + 2, w};
}

void Desktop::MenuMouse(const MouseInput& m) {
  if (m.kind != MouseInput::Kind::kPress) return;
  Form* f = menu_.form;
  if (!f || !f->loaded()) {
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
      int w = TextWidth(f->menu()[i].Shown()) + 2;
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
    p.Fill(row, cols[i], 1, TextWidth(t.Shown()) + 2, fore, back);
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

}  // namespace kv
