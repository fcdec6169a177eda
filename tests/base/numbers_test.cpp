/*
 * Checks the number helpers: rounding ties to the even neighbour, fixed, scaled and shortest text
 * written with a point whatever the locale, strict parsing of numbers and integers, and trimming.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace tesselo {
namespace {

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

// Ties go to the even digit: 12.125 keeps 12.12 because 2 is even, while 12.375 goes up to 12.38.
TEST(Numbers, RoundToHalvesToEven) {
  const RoundCase cases[] = {
      {0.5, 0, 0.0},     {1.5, 0, 2.0},     {2.5, 0, 2.0},    {-2.5, 0, -2.0}, {-3.5, 0, -4.0},
      {12.125, 2, 12.12}, {12.375, 2, 12.38}, {0.25, 1, 0.2},   {0.75, 1, 0.8},  {2.675, 2, 2.68},  // the half it was typed as, even though binary holds a hair less
      {1234.5678, 3, 1234.568}, {7.0, 3, 7.0}, {-0.4, 0, 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundTo(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
  // Rounding -0.4 gives plain zero, not negative zero.
  EXPECT_FALSE(std::signbit(roundTo(-0.4, 0)));
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-1.5), -2);
  // NaN passes through unchanged.
  EXPECT_TRUE(std::isnan(roundTo(std::nan(""), 2)));
}

TEST(Numbers, CountChar) {
  EXPECT_EQ(countChar("4-16-4", '-'), 2);
  EXPECT_EQ(countChar("4-16-4-16-4", '-'), 4);
  EXPECT_EQ(countChar("", '-'), 0);
}

TEST(Numbers, FormatFixedIgnoresTheLocale) {
  // A comma locale must not leak into texts, files or reports.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(formatFixed(2.02, 3), "2.020");
  EXPECT_EQ(formatFixed(1234567.891, 2), "1234567.89");
  EXPECT_EQ(formatFixed(0.125, 2), "0.12");  // exact half, to even
  EXPECT_EQ(formatFixed(0.375, 2), "0.38");
  EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
  // -12.5 lies halfway, so it goes to the even -12.
  EXPECT_EQ(formatFixed(-12.5, 0), "-12");
  if (previous != nullptr) std::setlocale(LC_NUMERIC, "C");
}

TEST(Numbers, ScaledValues) {
  // The value is divided by the factor before formatting: 75050 / 1000000 gives 0.07505.
  EXPECT_EQ(formatScaled(2020, 1000, 2), "2.02");
  EXPECT_EQ(formatScaled(200, 1000, 1), "0.2");
  EXPECT_EQ(formatScaled(75050, 1000000, 5), "0.07505");
  EXPECT_EQ(formatScaled(7534000, 1000000, 3), "7.534");
  EXPECT_EQ(formatScaled(55, 0, 0), "55");  // a zero factor never divides by zero
}

TEST(Numbers, ShortestText) {
  EXPECT_EQ(formatShortest(12.5), "12.5");
  EXPECT_EQ(formatShortest(3.0), "3");
  EXPECT_EQ(formatShortest(-0.0), "0");
  EXPECT_EQ(formatShortest(3210.0), "3210");
  EXPECT_EQ(formatShortest(0.1), "0.1");
}

TEST(Numbers, ParseNumber) {
  EXPECT_EQ(parseNumber(" 12.5 "), 12.5);
  EXPECT_EQ(parseNumber("+3"), 3.0);
  EXPECT_EQ(parseNumber("-.5"), -0.5);
  EXPECT_EQ(parseNumber("1e3"), 1000.0);
  // The whole text must be a finite number: a comma, trailing units, nan, inf, overflow and a lone
  // or doubled sign are all refused.
  for (const char* bad : {"", "  ", "12,5", "12.5mm", "abc", "nan", "inf", "1e999", "+", "--1"}) {
    EXPECT_FALSE(parseNumber(bad).has_value()) << bad;
  }
  EXPECT_EQ(parseNumber(commaToPoint("12,5")), 12.5);
}

TEST(Numbers, ParseInteger) {
  EXPECT_EQ(parseInteger(" 42"), 42);
  EXPECT_EQ(parseInteger("-7"), -7);
  EXPECT_FALSE(parseInteger("4.5").has_value());
  // One past the largest 32-bit int is refused.
  EXPECT_FALSE(parseInteger("2147483648").has_value());
  EXPECT_FALSE(parseInteger("").has_value());
}

TEST(Numbers, Trim) {
  EXPECT_EQ(trim("  a b\t\r\n"), "a b");
  EXPECT_EQ(trim("   "), "");
}

}  // namespace
}  // namespace tesselo
