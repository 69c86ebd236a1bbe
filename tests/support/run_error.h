// The run-time error a calculation raises, for tables of cases that expect an error code or none.
#pragma once

#include "base/numbers.h"

namespace kv::testing {

inline constexpr int kNoError = -1;

// Runs f: the code of the RunError it throws, or kNoError.
template <class F>
int ErrorCode(F f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.code();
  }
  return kNoError;
}

}  // namespace kv::testing
