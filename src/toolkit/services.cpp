/*
 * Judges a program name by its spelling alone, without looking for the file.
 */
#include "toolkit/services.h"

#include <cctype>

namespace kv {

bool IsHandOverName(const std::string& program) {
  if (program.empty() || program.find('/') != std::string::npos || program.find('\\') != std::string::npos)
    return false;
  // At least one character must precede the extension: "A.COM" passes, ".COM" does not.
  if (program.size() < 5) return false;
  std::string ext = program.substr(program.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return ext == ".EXE" || ext == ".COM";
}

}  // namespace kv
