// kolventa-replay [--decimal-comma] [FILE]: runs the program headless on a key script (FILE or standard
// input) and prints what the script asks for and the final state.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "replay/replay.h"

int main(int argc, char** argv) {
  kv::ReplayOptions options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--decimal-comma") {
      options.decimal_comma = true;
    } else if (file.empty()) {
      file = arg;
    } else {
      std::cerr << "usage: kolventa-replay [--decimal-comma] [FILE]\n";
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
