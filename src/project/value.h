#pragma once
// The value of one field of a table row. An empty field (monostate) reads as
// 0, an empty text or false.

#include <cstdint>
#include <string>
#include <variant>

#include "base/date.h"

namespace tesselo {

// Money as a whole number of ten-thousandths of the currency unit, as the
// spacer price file keeps it; no binary fractions creep into prices.
struct Currency {
  std::int64_t tenThousandths = 0;
  bool operator==(const Currency&) const = default;
  double toDouble() const { return static_cast<double>(tenThousandths) / 10000.0; }
};

using Value = std::variant<std::monostate, std::int64_t, double, std::string, bool, Date, Currency>;

enum class FieldType { Integer, Float, Text, Boolean, Date, Currency };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int size = 0;               // characters of a text field
  bool commaDecimal = false;  // typed text: a comma counts as a decimal point
};

}  // namespace tesselo
