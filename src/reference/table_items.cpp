/*
 * Builds list lines by giving every cell a fixed number of characters, so that columns line up
 * without separators.
 */
#include "reference/table_items.h"

#include "base/utf8.h"
#include "toolkit/keys.h"

namespace kv {

std::string PadCell(std::string_view cell, int width) {
  // A negative width cast to size_t would ask for an enormous string.
  if (width <= 0) return "";
  std::u32string t = FromUtf8(cell);
  t.resize(static_cast<std::size_t>(width), U' ');
  return ToUtf8(t);
}

std::string TableItem(std::span<const std::string_view> cells, std::span<const int> widths) {
  std::string item;
  for (std::size_t i = 0; i < widths.size(); ++i)
    item += PadCell(i < cells.size() ? cells[i] : "", widths[i]);
  return item;
}

}  // namespace kv
