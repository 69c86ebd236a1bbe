// Names the cases of a parameterised suite after their `name` field, so that a failure (and ctest) says
// which case it is.
#pragma once

#include <string>

namespace kv::testing {

struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& param_info) const {
    return std::string(param_info.param.name);
  }
};

}  // namespace kv::testing
