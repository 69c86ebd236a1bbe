// A test inside a fresh directory of its own, for what the program writes to the current directory:
// made and entered when the object is built, left and removed with everything in it when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kv::testing {

class FreshDirectory {
 public:
  FreshDirectory() {
    if (getcwd(old_, sizeof old_) == nullptr) ADD_FAILURE() << "no current directory";
    char name[] = "/tmp/kolventa-test-XXXXXX";
    if (mkdtemp(name) == nullptr || chdir(name) != 0) {
      ADD_FAILURE() << "cannot make and enter a directory " << name;
      return;
    }
    path_ = name;
  }
  ~FreshDirectory() {
    if (chdir(old_) != 0) ADD_FAILURE() << "cannot go back to " << old_;
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  FreshDirectory(const FreshDirectory&) = delete;
  FreshDirectory& operator=(const FreshDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  char old_[PATH_MAX] = {};
  std::string path_;
};

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kv::testing
