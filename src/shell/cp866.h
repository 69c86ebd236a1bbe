// Texts in the order of their code page 866 bytes, as the program compares field texts.
#pragma once

#include <string_view>

namespace kv {

// The code page 866 byte of a character; '?' for a character the code page does not have.
unsigned char Cp866Byte(char32_t ch);

// Compares two UTF-8 texts character by character by their code page 866 bytes; a text that is the
// beginning of the other sorts first. Negative, zero or positive as a is before, equal to or after b.
int CompareCp866(std::string_view a, std::string_view b);

}  // namespace kv
