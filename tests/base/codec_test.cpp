/*
 * Checks the conversion between UTF-8 and the Windows-1251 code page, the character-counting
 * helpers and the case-free comparison used for Russian and Latin text.
 */
#include <gtest/gtest.h>

#include "base/codec.h"

namespace tesselo {
namespace {

TEST(Codec, CyrillicRoundTrip) {
  const std::string text = "Заказчик Ёжик ёлка №5 — «Стекло» 4-16-4 €";
  // Every character here, signs included, exists in the code page, so nothing turns into a
  // question mark.
  const std::string cp = toCp1251(text);
  // One byte per character in the code page.
  EXPECT_EQ(cp.size(), utf8Length(text));
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xC7);  // З
  EXPECT_EQ(fromCp1251(cp), text);
}

TEST(Codec, EveryByteRoundTripsExceptTheUnassignedOne) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    // This one byte has no character in the code page, so it maps to a replacement sequence and
    // cannot round-trip.
    if (b == 0x98) {
      EXPECT_EQ(fromCp1251(one), "\xEF\xBF\xBD");
      continue;
    }
    EXPECT_EQ(toCp1251(fromCp1251(one)), one) << "byte " << b;
  }
}

TEST(Codec, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(toCp1251("a\xE4\xB8\xAD" "b"), "a?b");  // a CJK character
  EXPECT_EQ(toCp1251("x\xC3"), "x?");               // cut sequence
  // A whole malformed sequence becomes one question mark, and the byte after a bad lead byte is
  // kept.
  EXPECT_EQ(toCp1251("\xC0\x80"), "?");             // overlong encoding
  EXPECT_EQ(toCp1251("\xFF" "z"), "?z");
}

TEST(Codec, LengthAndLeftCountCharacters) {
  EXPECT_EQ(utf8Length("Лист"), 4u);
  EXPECT_EQ(utf8Left("Листы", 3), "Лис");
  EXPECT_EQ(utf8Left("ab", 5), "ab");
}

TEST(Codec, CompareIgnoresCaseInBothAlphabets) {
  EXPECT_EQ(compareTextNoCase("стекло", "СТЕКЛО"), 0);
  EXPECT_EQ(compareTextNoCase("Glass", "gLASS"), 0);
  EXPECT_EQ(compareTextNoCase("ёж", "ЁЖ"), 0);
  EXPECT_LT(compareTextNoCase("абв", "АБГ"), 0);
  // Latin letters sort before Cyrillic ones, and a prefix before the longer text.
  EXPECT_LT(compareTextNoCase("zeta", "альфа"), 0);  // Latin before Cyrillic
  EXPECT_LT(compareTextNoCase("ab", "abc"), 0);
  EXPECT_GT(compareTextNoCase("b", "A"), 0);
}

}  // namespace
}  // namespace tesselo
