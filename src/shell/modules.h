// A window module as a run opens it: its form name, its form table and its handlers.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "toolkit/form.h"

namespace kv {

class Application;

struct WindowModule {
  std::string_view form;
  const FormDef& (*definition)();
  std::unique_ptr<FormHandler> (*create)(Application& app, Form& form);
};

// The windows a run can open: its main window, and the others by form name.
struct WindowCatalog {
  const WindowModule* main = nullptr;
  std::span<const WindowModule> windows;

  const WindowModule* Find(std::string_view form) const {
    for (const auto& m : windows)
      if (m.form == form) return &m;
    return nullptr;
  }
};

// Defines the pair for a window module: its form table and a handler of class Handler.
#define KV_DEFINE_WINDOW(Id, form_table, Handler)                         \
  const FormDef& Id##Form() {                                             \
    return form_table;                                                    \
  }                                                                       \
  std::unique_ptr<FormHandler> Create##Id(Application& app, Form& form) { \
    return std::make_unique<Handler>(app, form);                          \
  }

}  // namespace kv
