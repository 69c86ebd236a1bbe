// Code page 866: the bytes of the program's texts in files and on the printer, and the order of field
// texts.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// The code page 866 byte of a character; '?' for a character the code page does not have.
unsigned char Cp866Byte(char32_t ch);

// A UTF-8 text as code page 866 bytes, '?' for each character the code page does not have.
std::string ToCp866(std::string_view utf8);
// Code page 866 bytes as UTF-8 text.
std::string FromCp866(std::string_view bytes);

// Compares two UTF-8 texts character by character by their code page 866 bytes; a text that is the
// beginning of the other sorts first. Negative, zero or positive as a is before, equal to or after b.
int CompareCp866(std::string_view a, std::string_view b);

}  // namespace kv
