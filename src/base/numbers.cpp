/*
 * Rounds, formats and parses numbers the same way whatever the locale. Rounding goes through
 * nearestEven, which sends exact halves to the even neighbour; formatFixed rounds with roundTo
 * before std::to_chars, so the printed digits are those of the rounded value. Parsing trims
 * blanks, then requires std::from_chars to consume the whole remaining text.
 */
#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tesselo {
namespace {

// Scales for 0..9 decimals; clampDecimals keeps every index inside the table.
constexpr std::array<double, 10> kPow10 = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

int clampDecimals(int decimals) { return std::clamp(decimals, 0, 9); }

// Nearest whole double, an exact half going to the even neighbour.
double nearestEven(double value) {
  const double lower = std::floor(value);
  const double diff = value - lower;
  // Examples: 2.5 gives 2, 3.5 gives 4, and -2.5 has lower -3, which is odd, so it gives -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0)) return lower + 1.0;
  return lower;
}

}  // namespace

std::int64_t roundHalfEven(double value) {
  // NaN and infinities have no whole value and give 0.
  if (!std::isfinite(value)) return 0;
  const double r = nearestEven(value);
  // Results beyond about ±9.2e18 are clamped to the int64 limits so the cast below stays in range.
  if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

double roundTo(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Example: roundTo(0.125, 2) scales to 12.5, which rounds to the even 12, giving 0.12.
  const double scale = kPow10[static_cast<std::size_t>(clampDecimals(decimals))];
  const double scaled = value * scale;
  // Beyond 2^52 every double is already whole: nothing to round.
  if (std::fabs(scaled) >= 4503599627370496.0) return value;
  const double result = nearestEven(scaled) / scale;
  // -0.0, and any result equal to zero, comes back as +0.0.
  return result == 0.0 ? 0.0 : result;  // no negative zero
}

int countChar(std::string_view text, char c) {
  return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::string formatFixed(double value, int decimals) {
  decimals = clampDecimals(decimals);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  const double rounded = roundTo(value, decimals);
  // 400 characters hold the fixed form of the largest double, 309 digits, plus sign, point and
  // nine decimals.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                    std::chars_format::fixed, decimals);
  std::string text(buffer.data(), result.ptr);
  // "-0.00" and the like come from tiny negatives rounded to zero.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string formatScaled(double value, std::int64_t factor, int decimals) {
  // Factors of 0 or below divide by 1. Example: formatScaled(1500, 1000, 2) gives "1.50".
  const double f = factor < 1 ? 1.0 : static_cast<double>(factor);
  return formatFixed(value / f, decimals);
}

std::string formatShortest(double value) {
  if (!std::isfinite(value)) return formatFixed(value, 0);
  if (value == 0.0) return "0";
  std::array<char, 64> buffer{};
  // Plain notation for every length a shop meets; scientific only for the absurd.
  const auto format = (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15) ? std::chars_format::fixed
                                                                            : std::chars_format::general;
  // Without a precision, to_chars writes the shortest digits that read back exactly; below 1e-6 or
  // from 1e15 up the general form applies, so 1e20 becomes "1e+20".
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
  return std::string(buffer.data(), result.ptr);
}

double fromStoredFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  std::array<char, 64> buffer{};
  // The float's own shortest decimal is parsed as a double; should parsing fail, the plain widened
  // value stays.
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double result = static_cast<double>(value);
  std::from_chars(buffer.data(), written.ptr, result);
  return result;
}

std::string trim(std::string_view text) {
  // Only these four characters count as blanks; other whitespace is kept.
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::optional<double> parseNumber(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  std::size_t start = t[0] == '+' ? 1 : 0;  // from_chars refuses a leading '+'
  if (start == t.size()) return std::nullopt;
  const char first = t[start];
  // Refusing a leading letter keeps out "inf" and "nan", which from_chars would accept.
  if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(t.data() + start, t.data() + t.size(), value, std::chars_format::general);
  // Trailing text as in "12.5mm" and out-of-range values such as "1e400" are refused here.
  if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
  // Catches "-inf" and "-nan", which get past the first-character test.
  if (!std::isfinite(value)) return std::nullopt;
  // A typed "-0" comes back as +0.0.
  return value == 0.0 ? 0.0 : value;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  std::size_t start = t[0] == '+' ? 1 : 0;
  std::int32_t value = 0;
  // Values outside the 32-bit range make from_chars report an error; a lone "+" leaves an empty
  // range, which also fails.
  const auto result = std::from_chars(t.data() + start, t.data() + t.size(), value);
  if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

std::string commaToPoint(std::string_view text) {
  std::string out(text);
  // Example: "1,5" becomes "1.5", but "1,000.5" becomes "1.000.5", which parseNumber refuses.
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

}  // namespace tesselo
