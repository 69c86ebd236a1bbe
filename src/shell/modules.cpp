/*
 * Keeps one constant table that ties a form name to the function giving its form table and the
 * function creating its handler. Callers either take the whole table as a span or look up one row
 * by name. A new window needs a row here before either way can reach it.
 */
#include "shell/modules.h"

#include <array>

namespace kv {

namespace {
// One window per line.
// clang-format off
const std::array kModules{
    WindowModule{"C_A_L_C", &CalcForm, &CreateCalc},
    WindowModule{"D_I_N", &DinForm, &CreateDin},
    WindowModule{"S_I_K", &SikForm, &CreateSik},
    WindowModule{"P_K_C", &PkcForm, &CreatePkc},
    WindowModule{"Z_O_I_M", &ZoimForm, &CreateZoim},
    WindowModule{"I_O_K", &IokForm, &CreateIok},
    WindowModule{"R_M_S_K", &RmskForm, &CreateRmsk},
    WindowModule{"I_E_K", &IekForm, &CreateIek},
    WindowModule{"S_R", &SrForm, &CreateSr},
    WindowModule{"R_K_P_N", &RkpnForm, &CreateRkpn},
    WindowModule{"I_K_S_S_S", &IksssForm, &CreateIksss},
    WindowModule{"R_m_s_t", &RmstForm, &CreateRmst},
    WindowModule{"O_P", &OpForm, &CreateOp},
    WindowModule{"R_J_A_D_Y", &RjadyForm, &CreateRjady},
    WindowModule{"O_S_P", &OspForm, &CreateOsp},
    WindowModule{"S_W_S", &SwsForm, &CreateSws},
    WindowModule{"P_N_O_P", &PnopForm, &CreatePnop},
    WindowModule{"S_1_M_P_W_S", &S1mpwsForm, &CreateS1mpws},
    WindowModule{"E_H_K_K", &EhkkForm, &CreateEhkk},
    WindowModule{"T_N_O", &TnoForm, &CreateTno},
    WindowModule{"P_S_C", &PscForm, &CreatePsc},
    WindowModule{"P_R_K", &PrkForm, &CreatePrk},
    WindowModule{"F_C", &FcForm, &CreateFc},
    WindowModule{"P_F", &PfForm, &CreatePf},
    WindowModule{"G_S_F_S", &GsfsForm, &CreateGsfs},
};
// clang-format on
}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const WindowModule> WindowModules() {
  return kModules;
}

// Compares names exactly, so "R_m_s_t" is found and "R_M_S_T" is not. An unknown name gives
// nullptr, which the caller must check.
const WindowModule* FindWindowModule(std::string_view form) {
  for (const auto& m : kModules)
    if (m.form == form) return &m;
  return nullptr;
}

}  // namespace kv
