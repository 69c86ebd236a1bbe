// Base64 (the standard alphabet, with padding), as terminals take binary data in their sequences.
#pragma once

#include <string>
#include <string_view>

namespace kv {

std::string Base64(std::string_view in);

}  // namespace kv
