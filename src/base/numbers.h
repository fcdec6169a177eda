#pragma once
// Number helpers shared by every subsystem: rounding halves to even, the
// fixed-point texts the tables, reports and files show ("." as decimal
// point, no digit grouping, whatever the user's locale says), and parsing
// of typed numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesselo {

// `value` rounded to `decimals` places (0..9), halves to even.
double roundTo(double value, int decimals);

// `value` rounded to a whole number, halves to even.
std::int64_t roundHalfEven(double value);

// How many times `c` occurs in `text`.
int countChar(std::string_view text, char c);

// `value` rounded to `decimals` places and written with exactly that many
// decimals: formatFixed(2.02, 3) == "2.020". Negative zero is written "0".
std::string formatFixed(double value, int decimals);

// A result scaled for display: `value` divided by `factor`, then written as
// formatFixed does. A factor below 1 is taken as 1 (the options keep it in 1..1000000).
std::string formatScaled(double value, std::int64_t factor, int decimals);

// The shortest text that reads back as the same double, "." as decimal point:
// 12.5 -> "12.5", 3 -> "3". How tables show their float fields.
std::string formatShortest(double value);

// The double a stored 32-bit float stands for: the shortest decimal that
// reads back as that float (3.2f -> 3.2, not 3.2000000476837158).
double fromStoredFloat(float value);

// A typed or imported number: surrounding blanks ignored, "." as decimal
// point, optional sign and exponent. Nothing else may follow. Empty, NaN,
// infinite or malformed texts give nothing.
std::optional<double> parseNumber(std::string_view text);

// A whole number in the same way; values outside the 32-bit range give nothing.
std::optional<std::int32_t> parseInteger(std::string_view text);

// `text` with every comma replaced by a full stop, so both decimal separators are accepted.
std::string commaToPoint(std::string_view text);

// `text` without leading and trailing blanks (spaces, tabs, CR, LF).
std::string trim(std::string_view text);

}  // namespace tesselo
