// The program's version: --version prints it, and the package build reads it from this line.
#pragma once

namespace kv {

inline constexpr char kVersion[] = "1.0.0";

}  // namespace kv
