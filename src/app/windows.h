// The program's windows, all from one list (window_list.inc): the main window's menu items and the
// catalog a run opens its windows from.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "shell/modules.h"

namespace kv {

// The pair each window module defines with KV_DEFINE_WINDOW.
#define KV_WINDOW(module, form_name, menu, item, caption) \
  const FormDef& module##Form();                          \
  std::unique_ptr<FormHandler> Create##module(Application& app, Form& form);
#define KV_MENU_SEPARATOR(menu, item)
#include "app/window_list.inc"
#undef KV_WINDOW
#undef KV_MENU_SEPARATOR

// The main window.
const FormDef& KolventaForm();
std::unique_ptr<FormHandler> CreateKolventa(Application& app, Form& form);

// A line of a drop-down of the main window's menu: the window it opens, or an empty form for a
// separator.
struct WindowMenuItem {
  std::string_view form;
  std::string_view menu;
  std::string_view item;
  std::string_view caption;
};
std::span<const WindowMenuItem> WindowMenuItems();

// The main window and every window of the list.
const WindowCatalog& ProgramWindows();

}  // namespace kv
