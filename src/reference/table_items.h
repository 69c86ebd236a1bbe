// The lines of the fixed reference tables: each cell left-aligned in its column, padded with blanks and
// cut to the column's width, the columns joined without separator.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The cell followed by blanks, cut to `width` characters (not bytes: the cells are UTF-8).
std::string PadCell(std::string_view cell, int width);

// One row as a list line: cell i in column i; a missing cell leaves its column blank.
std::string TableItem(std::span<const std::string_view> cells, std::span<const int> widths);

// Every row of a table, in order.
template <class Rows, std::size_t N>
std::vector<std::string> TableItems(const Rows& rows, const std::array<int, N>& widths) {
  std::vector<std::string> items;
  for (const std::array<std::string_view, N>& row : rows) items.push_back(TableItem(row, widths));
  return items;
}

}  // namespace kv
