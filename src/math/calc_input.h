// The calculator's mode: what it took last.
#pragma once

namespace kv {

enum class CalcInput {
  kNone,        // nothing since the last result or Clear
  kNumber,      // the digits of a number
  kOperator,    // an operator
  kClearEntry,  // CE, the number being typed cleared
};

}  // namespace kv
