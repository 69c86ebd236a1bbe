// The menu bar of the main window and its drop-down menus: the level of the desktop's stack that is up
// while a menu is open.
#pragma once

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/layer.h"
#include "toolkit/painter.h"

namespace kv {

class Desktop;

// The screen column of each title on a form's menu bar.
std::vector<int> MenuTitleColumns(const Form& form);
// A form's menu bar; `open_title` (-1 none) is shown open.
void DrawMenuBar(const Painter& p, const Form& form, int open_title);

class MenuBar : public Layer {
 public:
  explicit MenuBar(Desktop& desktop) : desktop_(desktop) {}

  bool Up() const override { return open_; }
  void Key(const KeyInput& k) override;
  void Mouse(const MouseInput& m) override;
  void Draw(CellScreen& s) const override;
  void Cancel() override { Close(); }

  // With the menu closed: F10 opens the first menu, Alt and an access key its menu (or chooses a title
  // without one). OpenByAccess returns whether a title has the key.
  void OpenFirst();
  bool OpenByAccess(char32_t ch);
  // Whether OpenByAccess would find a title with the key.
  bool HasAccess(char32_t ch) const;
  // With the menu closed: a press on the row of a window's menu bar. Returns whether it was there.
  bool PressOnBar(Form& form, int row, int col);
  // The form is unloaded.
  void Forget(const Form& form);
  // With the menu open: its title and the item highlighted (empty when none is), without "&".
  std::string OpenTitle() const;
  std::string HighlightedItem() const;

 private:
  // The window whose menu bar the keys open: the first one with a menu that is not minimized.
  Form* MenuForm() const;
  // The title at a screen cell of the form's menu bar, or -1.
  int TitleAt(const Form& form, int row, int col) const;
  void OpenTitle(Form& form, int title);
  // The menu closes before the item's handler runs.
  void Choose(Form& form, const MenuItem& item);
  void Close();
  Rect DropDown() const;
  const std::vector<MenuItem>& Items() const { return form_->menu()[title_].children; }

  Desktop& desktop_;
  bool open_ = false;
  Form* form_ = nullptr;
  int title_ = 0;
  int item_ = -1;  // -1: no drop-down item highlighted
};

}  // namespace kv
