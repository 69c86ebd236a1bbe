#include "shell/modules.h"

#include <array>

namespace kv {

namespace {
const std::array kModules{
    WindowModule{"C_A_L_C", &CalcForm, &CreateCalc},
    WindowModule{"D_I_N", &DinForm, &CreateDin},
    WindowModule{"Z_O_I_M", &ZoimForm, &CreateZoim},
    WindowModule{"O_P", &OpForm, &CreateOp},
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
