// The copy of a window in a text file: its rows as the screen shows them, in code page 866.
#pragma once

#include <string>

// The transformer module, the one user of these, takes its text helpers from here too.
#include "base/utf8.h"
#include "toolkit/desktop.h"

namespace kv {

// The text image of a window as the file holds it: code page 866, each row ended by CR LF.
std::string WindowCopyText(Desktop& desktop, Form& form);

// Appends `bytes` to the file at `path` in one write, creating the file when it is missing. Returns 0,
// or err::kDeviceUnavailable when the file cannot be opened or written, with `why` saying in plain
// words what is wrong with it. Only a regular file is written: anything else (a directory, a FIFO, a
// device) is refused without waiting for it. A write that fails part-way is taken back, so the file
// never holds half a copy.
int AppendToFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// For tests: when set, called once the file's size is known and before the copy goes in, the moment
// another program's copy may land.
extern void (*g_before_append)(const std::string& path);

// The copy of the window appended to the file at `path`: 0 or the error of AppendToFile.
int AppendWindowCopy(Desktop& desktop, Form& form, const std::string& path, std::string* why = nullptr);

}  // namespace kv
