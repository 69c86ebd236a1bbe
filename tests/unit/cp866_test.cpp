/*
 * Checks the mapping between Unicode characters and CP866 bytes, for single characters and whole
 * texts, and the string comparison that follows the byte order.
 */
#include "base/cp866.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(Cp866Test, BytesOfCharacters) {
  const struct {
    char32_t ch;
    int byte;
  } cases[] = {
      {U'-', 0x2D}, {U'5', 0x35},      {U'А', 0x80}, {U'Я', 0x9F}, {U'а', 0xA0}, {U'п', 0xAF},
      {U'░', 0xB0}, {U'▀', 0xDF},      {U'р', 0xE0}, {U'я', 0xEF}, {U'Ё', 0xF0}, {U'ё', 0xF1},
      {U'¤', 0xFD}, {U'\u00A0', 0xFF}, {U'€', '?'},  {U'ä', '?'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp866Byte(c.ch), c.byte) << static_cast<int>(c.ch);
}

// Reduces a comparison result to its sign, so the cases do not depend on its size: 8 and 1 both
// become 1, -8 becomes -1.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(Cp866Test, ComparesByCodePageOrder) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"5", "-", 1},
      {".5", "-", 1},
      {"-5", "-", 1},
      {"-", "-", 0},
      {"", "-", -1},
      {"+5", "-", -1},
      {" 5", "-", -1},
      {"(5", "-", -1},
      {"ы", "-", 1},
      {"-", "", 1},
      {"ab", "abc", -1},
      // Code page order, not Unicode order: я (0xEF) after ░ (0xB0), Ё (0xF0) after я.
      {"я", "░", 1},
      {"Ё", "я", 1},
      {"р", "п", 1},
      {"Я", "а", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Sign(CompareCp866(c.a, c.b)), c.order) << c.a << " vs " << c.b;
}

TEST(Cp866Test, WholeTextsBothWays) {
  EXPECT_EQ(ToCp866("Площадь 3.63 см¤"), "\x8F\xAB\xAE\xE9\xA0\xA4\xEC 3.63 \xE1\xAC\xFD");
  // The expected literal is split because a hex escape takes every hex digit that follows: "\xFC1"
  // would be read as one escape.
  EXPECT_EQ(ToCp866("╔═╗ №1"),
            "\xC9\xCD\xBB \xFC"
            "1");
  EXPECT_EQ(ToCp866("€ä"), "??");
  EXPECT_EQ(ToCp866(""), "");
  // Every byte comes back as itself.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToCp866(FromCp866(all)), all);
  EXPECT_EQ(FromCp866("\x80\xEF\xFD"), "Ая¤");
}

}  // namespace
}  // namespace kv
