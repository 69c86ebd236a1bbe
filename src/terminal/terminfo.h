// The terminal description (terminfo), read through ncurses' terminfo library. Only this file's source
// includes <term.h>, whose capability macros (lines, columns, bell, ...) would clash with other names.
#pragma once

#include <string>

namespace kv::terminfo {

// Makes the description `term` the current one, for the terminal on `fd` (read once: loading the
// current one again costs nothing). False when there is none.
bool Load(const std::string& term, int fd);
// Frees the current description.
void Unload();

// A string capability without its padding ("$<5>"); empty when the terminal has none.
std::string String(const char* name);
// A string capability with one or two numbers put in; empty when the terminal has none.
std::string WithNumbers(const char* name, int first, int second = 0);
bool Flag(const char* name);
// -1 when the terminal has none.
int Number(const char* name);

}  // namespace kv::terminfo
