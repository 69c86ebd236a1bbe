// kolventa-replay [--decimal-comma] [--printer-errors CODES] [FILE]: runs the program headless on a key
// script (FILE or standard input) and prints what the script asks for and the final state. CODES are the
// printer's answers to the lines sent to it, comma-separated (0 prints the line, 25 a device fault, ...).
// --help and --version answer before anything else.
// With KOLVENTA_PRINTER set, each job also goes to the printer it names.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/command_line.h"

namespace {

// "25,0,27": the codes in order. False for anything else.
bool ParseCodes(const std::string& text, std::vector<int>& codes) {
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
      return false;
    codes.push_back(std::stoi(item));
  }
  return !codes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kv::AnswerCommandLine(kv::Program::kReplay, argc, argv)) return *status;
  kv::ReplayOptions options;
  // Set, KOLVENTA_PRINTER also sends what is printed to that printer (empty: the CUPS default).
  if (const char* printer = std::getenv("KOLVENTA_PRINTER")) options.printer = printer;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--decimal-comma") {
      options.decimal_comma = true;
    } else if (arg == "--printer-errors" && i + 1 < argc && ParseCodes(argv[i + 1], options.printer_errors)) {
      ++i;
    } else if (file.empty() && arg.rfind("--", 0) != 0) {
      file = arg;
    } else {
      std::cerr << kv::UsageText(kv::Program::kReplay);
      return 2;
    }
  }
  std::stringstream script;
  if (file.empty() || file == "-") {
    script << std::cin.rdbuf();
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << "kolventa-replay: cannot read " << file << "\n";
      return 2;
    }
    script << in.rdbuf();
  }
  try {
    auto tokens = kv::ParseScript(script.str());
    kv::Replay(tokens, std::cout, options);
  } catch (const kv::ScriptError& e) {
    std::cerr << "kolventa-replay: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
