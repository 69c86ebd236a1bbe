#include "shell/modules.h"

#include <array>

namespace kv {

namespace {
const std::array kModules{
    WindowModule{"S_I_K", &SikForm, &CreateSik},
    WindowModule{"P_K_C", &PkcForm, &CreatePkc},
    WindowModule{"Z_O_I_M", &ZoimForm, &CreateZoim},
};
}  // namespace

std::span<const WindowModule> WindowModules() {
  return kModules;
}

const WindowModule* FindWindowModule(std::string_view form) {
  for (const auto& m : kModules)
    if (m.form == form) return &m;
  return nullptr;
}

}  // namespace kv
