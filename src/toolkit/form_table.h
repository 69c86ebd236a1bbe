// Form tables written by name: each row says what it sets,
//   TextBox(Text1(3)).At(1, 23).Size(1, 22).In(Frame1(2)).Disabled()
// and Controls(...) checks the whole table as it is compiled: every control with a size, no two of one
// name and index, every container a frame of the same table, no two on one tab place. A row's tab place
// is its place in the table unless it says Tab(n).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "toolkit/form.h"

namespace kv::table {

// The control arrays of the windows, and the controls outside an array.
constexpr ControlId Text1(int index = -1) {
  return {"Text1", index};
}
constexpr ControlId Label1(int index = -1) {
  return {"Label1", index};
}
constexpr ControlId Option1(int index = -1) {
  return {"Option1", index};
}
constexpr ControlId Frame1(int index = -1) {
  return {"Frame1", index};
}
constexpr ControlId Command1(int index = -1) {
  return {"Command1", index};
}
constexpr ControlId List1(int index = -1) {
  return {"List1", index};
}

// One row: a control of a kind, named, with what it sets beside the defaults (light grey on black, a
// text box black on cyan; one cell; enabled, visible, on the form).
class Row {
  // Defined ahead of its uses: clang 14 (emscripten's) cannot evaluate a member template defined further
  // down the class in a constant expression.
  template <class T>
  constexpr Row With(T ControlDef::*field, T value) const {
    Row r = *this;
    r.def_.*field = value;
    return r;
  }

 public:
  constexpr Row(Kind kind, ControlId id) {
    def_.kind = kind;
    def_.name = id.name;
    def_.index = id.index;
    if (kind == Kind::kTextBox) def_.back = Color::kCyan;
  }

  // The top left cell, relative to the form's client area or to the inside of the frame it is in.
  constexpr Row At(int top, int left) const {
    return With(&ControlDef::top, top).With(&ControlDef::left, left);
  }
  constexpr Row Size(int height, int width) const {
    return With(&ControlDef::height, height).With(&ControlDef::width, width);
  }
  // The caption, or a text box's text.
  constexpr Row Text(std::string_view text) const { return With(&ControlDef::text, text); }
  constexpr Row Colors(Color back, Color fore) const {
    return With(&ControlDef::back, back).With(&ControlDef::fore, fore);
  }
  constexpr Row In(ControlId frame) const { return With(&ControlDef::container, frame); }
  constexpr Row Disabled() const { return With(&ControlDef::enabled, false); }
  constexpr Row Hidden() const { return With(&ControlDef::visible, false); }
  // The option button selected in its group.
  constexpr Row Selected() const { return With(&ControlDef::value, true); }
  constexpr Row Aligned(Align align) const { return With(&ControlDef::align, align); }
  // A label with a single-line border.
  constexpr Row Bordered() const { return With(&ControlDef::border, 1); }
  // Reached by the mouse and by code only, never by Tab.
  constexpr Row NoTabStop() const { return With(&ControlDef::tab_stop, false); }
  constexpr Row Tab(int place) const {
    Row r = With(&ControlDef::tab, place);
    r.tab_given_ = true;
    return r;
  }

  constexpr const ControlDef& def() const { return def_; }
  constexpr bool tab_given() const { return tab_given_; }

 private:
  ControlDef def_{};
  bool tab_given_ = false;
};

constexpr Row Label(ControlId id) {
  return {Kind::kLabel, id};
}
constexpr Row TextBox(ControlId id) {
  return {Kind::kTextBox, id};
}
constexpr Row Option(ControlId id) {
  return {Kind::kOption, id};
}
constexpr Row Frame(ControlId id) {
  return {Kind::kFrame, id};
}
constexpr Row Button(ControlId id) {
  return {Kind::kButton, id};
}
constexpr Row List(ControlId id) {
  return {Kind::kList, id};
}
constexpr Row Picture(ControlId id) {
  return {Kind::kPicture, id};
}

// What is wrong with a table, and in which row (counted from 0).
struct Fault {
  enum class What { kNone, kNoSize, kTwice, kNoFrame, kSameTab };
  What what = What::kNone;
  size_t row = 0;
  constexpr explicit operator bool() const { return what != What::kNone; }
};

constexpr Fault FindFault(const ControlDef* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ControlDef& d = rows[i];
    if (d.height < 1 || d.width < 1) return {Fault::What::kNoSize, i};
    bool frame_found = d.container.name.empty();
    for (size_t j = 0; j < count; ++j) {
      if (j < i && rows[j].id() == d.id()) return {Fault::What::kTwice, i};
      if (j < i && rows[j].tab == d.tab) return {Fault::What::kSameTab, i};
      if (rows[j].kind == Kind::kFrame && rows[j].id() == d.container) frame_found = true;
    }
    if (!frame_found) return {Fault::What::kNoFrame, i};
  }
  return {};
}

// The faults as a compiler reports them: a table with one does not compile, and the message names the
// fault. Never defined, never called at run time.
namespace fault {
void AControlWithoutSize(size_t row);
void TwoControlsOfOneNameAndIndex(size_t row);
void AContainerThatIsNoFrameOfThisTable(size_t row);
void TwoControlsOnOneTabPlace(size_t row);
}  // namespace fault

template <size_t N>
struct ControlTable {
  std::array<ControlDef, N> rows;
  // What a FormDef holds.
  operator std::vector<ControlDef>() const { return {rows.begin(), rows.end()}; }
};

template <size_t N>
consteval ControlTable<N> Controls(const Row (&rows)[N]) {
  ControlTable<N> table{};
  for (size_t i = 0; i < N; ++i) {
    table.rows[i] = rows[i].def();
    if (!rows[i].tab_given()) table.rows[i].tab = static_cast<int>(i);
  }
  const Fault f = FindFault(table.rows.data(), N);
  switch (f.what) {
    case Fault::What::kNone:
      break;
    case Fault::What::kNoSize:
      fault::AControlWithoutSize(f.row);
      break;
    case Fault::What::kTwice:
      fault::TwoControlsOfOneNameAndIndex(f.row);
      break;
    case Fault::What::kNoFrame:
      fault::AContainerThatIsNoFrameOfThisTable(f.row);
      break;
    case Fault::What::kSameTab:
      fault::TwoControlsOnOneTabPlace(f.row);
      break;
  }
  return table;
}

}  // namespace kv::table
