/*
 * Checks how table rows become fixed-width text lines. PadCell fits one cell to a width, TableItem
 * joins a row's fitted cells using a parallel list of widths, and TableItems does this for a list
 * of rows. Widths count characters, not bytes, which the Cyrillic cells bring out.
 */
#include "reference/table_items.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace kv {
namespace {

struct PadCase {
  std::string_view cell;
  int width;
  std::string_view item;
};

TEST(PadCell, PadsWithBlanksAndCutsToTheWidthInCharacters) {
  // "Бронза фосфористая" has 18 characters but 35 bytes, so width 19 adds one blank; counting
  // bytes would cut it instead. Zero and negative widths both give an empty string.
  const PadCase cases[] = {
      {"2.7", 10, "2.7       "},
      {"", 4, "    "},
      {"0.104*", 6, "0.104*"},  // exactly as wide as its column
      {"0.0049", 3, "0.0"},     // longer: cut
      // Cyrillic letters and the tolerance sign are one character each, two bytes in UTF-8.
      {"Бронза фосфористая", 19, "Бронза фосфористая "},
      {"Алюминий", 5, "Алюми"},
      {"50ё2", 6, "50ё2  "},
      {"┌ дБ ┐", 7, "┌ дБ ┐ "},
      {"abc", 0, ""},
      {"abc", -3, ""},
  };
  for (const PadCase& c : cases) EXPECT_EQ(PadCell(c.cell, c.width), c.item) << c.cell << " / " << c.width;
}

TEST(TableItem, JoinsThePaddedCellsWithoutSeparator) {
  constexpr std::array<std::string_view, 5> row{"Алюминий", "0.028", "0.0049", "660", "2.7"};
  constexpr std::array widths{19, 11, 11, 12, 10};
  std::string item = TableItem(row, widths);
  EXPECT_EQ(item, "Алюминий           0.028      0.0049     660         2.7       ");
  // A cell filling its column runs straight into the next one.
  constexpr std::array<std::string_view, 2> full{"РК-50-11-21 (РКТФ-48)", "50ё2"};
  // The first cell has exactly 21 characters, so the only blanks added are the two after "50ё2".
  constexpr std::array full_widths{21, 6};
  EXPECT_EQ(TableItem(full, full_widths), "РК-50-11-21 (РКТФ-48)50ё2  ");
}

TEST(TableItem, MissingCellsLeaveTheirColumnsBlankAndExtraCellsAreDropped) {
  constexpr std::array<std::string_view, 1> short_row{"0.02"};
  constexpr std::array<std::string_view, 3> long_row{"a", "b", "c"};
  // The widths alone fix the length of the item: 5 + 3 = 8 characters, whether the row has one
  // cell or three. With no widths the item is empty.
  constexpr std::array widths{5, 3};
  EXPECT_EQ(TableItem(short_row, widths), "0.02    ");
  EXPECT_EQ(TableItem(long_row, widths), "a    b  ");
  EXPECT_EQ(TableItem(long_row, std::span<const int>()), "");
}

TEST(TableItems, BuildsOneItemPerRowInOrder) {
  using Row = std::array<std::string_view, 2>;
  constexpr Row rows[] = {{"Хром", "-"}, {"Цинк", "7.0"}};
  auto items = TableItems(rows, std::array{6, 4});
  // A wrong count ends the test here, before the items are indexed.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "Хром  -   ");
  EXPECT_EQ(items[1], "Цинк  7.0 ");
}

}  // namespace
}  // namespace kv
