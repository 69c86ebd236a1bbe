// The locale's character sets of one byte a character, as iconv reads them.
#include "base/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(EightBitCharset, EachSetHasItsOwnBytesForTheSameLetters) {
  struct Case {
    const char* name;
    unsigned char ya, yo;            // "Я", "ё"
    unsigned char light_horizontal;  // "─", 0 where the set has none
  };
  const Case cases[] = {
      {"KOI8-R", 0xF1, 0xA3, 0x80},
      {"ISO-8859-5", 0xCF, 0xF1, 0},
      {"CP866", 0x9F, 0xF1, 0xC4},
      {"CP1251", 0xDF, 0xB8, 0},
  };
  for (const Case& c : cases) {
    std::optional<EightBitCharset> set = EightBitCharset::Named(c.name);
    ASSERT_TRUE(set) << c.name;
    EXPECT_EQ(set->Byte(U'Я'), c.ya) << c.name;
    EXPECT_EQ(set->Byte(U'ё'), c.yo) << c.name;
    EXPECT_EQ(set->Byte(U'─'), c.light_horizontal) << c.name;
    EXPECT_EQ(set->Byte(U'7'), '7') << c.name;
    EXPECT_EQ(set->Byte(U'漢'), 0) << c.name;
    // Read back: the byte of a letter is that letter.
    EXPECT_EQ(set->high()[c.ya - 0x80], U'Я') << c.name;
    EXPECT_EQ(set->high()[c.yo - 0x80], U'ё') << c.name;
  }
}

TEST(EightBitCharset, BytesThatAreNoCharacterReadAsNone) {
  // ISO-8859-5 keeps 0x80-0x9F for the C1 controls; CP1251 leaves 0x98 unassigned.
  std::optional<EightBitCharset> iso = EightBitCharset::Named("ISO-8859-5");
  ASSERT_TRUE(iso);
  for (int b = 0x80; b < 0xA0; ++b) EXPECT_EQ(iso->high()[b - 0x80], 0u) << b;
  std::optional<EightBitCharset> cp1251 = EightBitCharset::Named("CP1251");
  ASSERT_TRUE(cp1251);
  EXPECT_EQ(cp1251->high()[0x98 - 0x80], 0u);
}

TEST(EightBitCharset, OnlySetsOfOneByteACharacterBesideAscii) {
  for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "EUC-JP", "UTF-16", "no-such-set", ""})
    EXPECT_FALSE(EightBitCharset::Named(name)) << name;
}

TEST(EightBitCharset, TextIsWrittenInTheSet) {
  std::optional<EightBitCharset> koi8 = EightBitCharset::Named("KOI8-R");
  ASSERT_TRUE(koi8);
  EXPECT_EQ(koi8->FromUtf8("Ом 5"), "\xef\xcd 5");
  // What the set lacks is spelt in ASCII where iconv can, else "?"; nothing is dropped or cut.
  const std::string dash = koi8->FromUtf8("а — б");
  EXPECT_EQ(dash.substr(0, 2), "\xc1 ");
  EXPECT_EQ(dash.substr(dash.size() - 2), " \xc2");
  EXPECT_EQ(dash.find_first_of("\xe2\x80\x94"), std::string::npos);
  EXPECT_EQ(koi8->FromUtf8("漢x"), "?x");
  EXPECT_EQ(koi8->FromUtf8("x\xd0"), "x?");  // a character cut off
  // Longer than iconv's output buffer, nothing lost where it fills.
  const std::string long_text = std::string(300, 'a') + "Ом" + std::string(300, 'b');
  EXPECT_EQ(koi8->FromUtf8(long_text), std::string(300, 'a') + "\xef\xcd" + std::string(300, 'b'));
}

}  // namespace
}  // namespace kv
