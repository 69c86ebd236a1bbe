/*
 * Expands the window list twice, redefining its two macros before each inclusion: once into the
 * modules that create windows, once into the main menu's lines. The main window is added to the
 * catalog by hand.
 */
#include "app/windows.h"

#include <array>

namespace kv {

namespace {

#define KV_WINDOW(module, form_name, menu, item, caption) \
  WindowModule{form_name, &module##Form, &Create##module},
// Separators vanish here but stay in kMenuItems, so indexes into the two arrays need not match.
#define KV_MENU_SEPARATOR(menu, item)
const std::array kModules{
#include "app/window_list.inc"
};
#undef KV_WINDOW
#undef KV_MENU_SEPARATOR

#define KV_WINDOW(module, form_name, menu, item, caption) WindowMenuItem{form_name, menu, item, caption},
#define KV_MENU_SEPARATOR(menu, item) WindowMenuItem{"", menu, item, ""},
constexpr std::array kMenuItems{
#include "app/window_list.inc"
};
#undef KV_WINDOW
#undef KV_MENU_SEPARATOR

const WindowModule kMain{"Kolventa", &KolventaForm, &CreateKolventa};
const WindowCatalog kCatalog{&kMain, kModules};

}  // namespace

std::span<const WindowMenuItem> WindowMenuItems() {
  return kMenuItems;
}

const WindowCatalog& ProgramWindows() {
  return kCatalog;
}

}  // namespace kv
