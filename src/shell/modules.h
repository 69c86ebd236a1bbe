// The windows of the program, by form name.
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

std::span<const WindowModule> WindowModules();
const WindowModule* FindWindowModule(std::string_view form);

// The main window.
const FormDef& KolventaForm();
std::unique_ptr<FormHandler> CreateKolventa(Application& app, Form& form);

// One pair per window module: its form table and its handlers.
#define KV_DECLARE_WINDOW(Id) \
  const FormDef& Id##Form();  \
  std::unique_ptr<FormHandler> Create##Id(Application& app, Form& form);

KV_DECLARE_WINDOW(Calc)
KV_DECLARE_WINDOW(Din)
KV_DECLARE_WINDOW(Sik)
KV_DECLARE_WINDOW(Pkc)
KV_DECLARE_WINDOW(Zoim)
KV_DECLARE_WINDOW(Iok)
KV_DECLARE_WINDOW(Rmsk)
KV_DECLARE_WINDOW(Iek)
KV_DECLARE_WINDOW(Sr)
KV_DECLARE_WINDOW(Rkpn)
KV_DECLARE_WINDOW(Iksss)
KV_DECLARE_WINDOW(Rmst)
KV_DECLARE_WINDOW(Op)
KV_DECLARE_WINDOW(Rjady)
KV_DECLARE_WINDOW(Osp)
KV_DECLARE_WINDOW(Sws)
KV_DECLARE_WINDOW(Pnop)
KV_DECLARE_WINDOW(S1mpws)
KV_DECLARE_WINDOW(Ehkk)
KV_DECLARE_WINDOW(Tno)
KV_DECLARE_WINDOW(Psc)
KV_DECLARE_WINDOW(Prk)
KV_DECLARE_WINDOW(Fc)
KV_DECLARE_WINDOW(Pf)
KV_DECLARE_WINDOW(Gsfs)

#undef KV_DECLARE_WINDOW

// Defines the pair for a window module: its form table and a handler of class Handler.
#define KV_DEFINE_WINDOW(Id, form_table, Handler)                         \
  const FormDef& Id##Form() {                                             \
    return form_table;                                                    \
  }                                                                       \
  std::unique_ptr<FormHandler> Create##Id(Application& app, Form& form) { \
    return std::make_unique<Handler>(app, form);                          \
  }

}  // namespace kv
