// UTF-8 texts to characters and back: the program keeps its texts in UTF-8 and edits them by character.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// A byte that starts no valid sequence (or a sequence cut off at the end) reads as U+FFFD.
std::u32string FromUtf8(std::string_view s);
std::string ToUtf8(std::u32string_view s);
std::string ToUtf8(char32_t c);

// The last `width` characters of `width` blanks followed by `text`: the text right-aligned in `width`,
// a longer one cut at its left.
std::string RightAligned(std::string_view text, size_t width);

}  // namespace kv
