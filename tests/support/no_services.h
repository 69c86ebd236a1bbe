// The machine's services for tests of the toolkit on its own: no bell, the decimal point, and the
// hand-over to another program refused.
#pragma once

#include <string>

#include "toolkit/services.h"

namespace kv::testing {

class NoServices : public SystemServices {
 public:
  void Bell() override {}
  bool DecimalComma() override { return false; }
  bool HandOver(const std::string&, std::string& why) override {
    why = "no";
    return false;
  }
};

}  // namespace kv::testing
