// A window's controls of one kind named by an enum, bound once when the window loads: the module reads
// and writes `text[Field::kAnswer]`, and the names of the window's design stand where they are bound.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "toolkit/form.h"

namespace kv {

template <class Name, size_t N>
class Bound {
 public:
  // `ids` in the order of the enum.
  Bound(const Form& form, const std::array<ControlId, N>& ids) {
    for (size_t i = 0; i < N; ++i) controls_[i] = &form.Get(ids[i]);
  }

  Control& operator[](Name name) const { return *controls_[static_cast<size_t>(name)]; }
  // Which of them `c` is.
  std::optional<Name> Which(const Control& c) const {
    for (size_t i = 0; i < N; ++i)
      if (controls_[i] == &c) return static_cast<Name>(i);
    return std::nullopt;
  }
  static constexpr size_t size() { return N; }
  auto begin() const { return controls_.begin(); }
  auto end() const { return controls_.end(); }

 private:
  std::array<Control*, N> controls_{};
};

}  // namespace kv
