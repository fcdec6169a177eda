#pragma once
// A calendar date (shipping dates of parts). Its text form is the short date
// format "dd.MM.yyyy"; typed dates may also use "/" or "-" and two-digit years.

#include <optional>
#include <string>
#include <string_view>

namespace tesselo {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  bool operator==(const Date&) const = default;
  auto operator<=>(const Date&) const = default;

  static bool isValid(int year, int month, int day);

  // "dd.MM.yyyy".
  std::string toText() const;

  // Day, month and year separated by ".", "/" or "-"; a year below 100 is
  // taken as 2000 + year when below 50, 1900 + year otherwise. Blank text
  // and impossible dates give nothing.
  static std::optional<Date> fromText(std::string_view text);

  static Date today();

  // The date `days` days later (earlier for negative `days`).
  Date plusDays(int days) const;
};

}  // namespace tesselo
