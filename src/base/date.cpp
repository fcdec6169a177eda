/*
 * Checks, prints, parses and shifts calendar dates held as plain year, month and day fields.
 * Validity and day arithmetic rely on std::chrono, which knows month lengths and leap years.
 * fromText scans digits and separators itself, widens short years, then validates through isValid.
 */
#include "base/date.h"

#include <chrono>
#include <cstdio>

#include "base/numbers.h"

namespace tesselo {

bool Date::isValid(int year, int month, int day) {
  // Ranges are checked first so that negative values never reach the unsigned chrono month and
  // day; chrono then refuses 29.02.2023 and accepts 29.02.2024.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const auto ymd = std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                               std::chrono::day{static_cast<unsigned>(day)}};
  return ymd.ok();
}

std::string Date::toText() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
  return buffer;
}

std::optional<Date> Date::fromText(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int index = 0;
  char separator = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      // At most four digits per part, which also keeps each part far from int overflow.
      if (digits[index] >= 4) return std::nullopt;
      parts[index] = parts[index] * 10 + (c - '0');
      ++digits[index];
    } else if (c == '.' || c == '/' || c == '-') {
      // Every separator must be the same character: "1.2.2024" and "1/2/2024" parse, "1.2/2024"
      // does not.
      if (separator != 0 && c != separator) return std::nullopt;
      separator = c;
      if (++index > 2) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Exactly three non-empty parts are needed; "1.2." or "1..2024" fail here.
  if (index != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0) return std::nullopt;
  int year = parts[2];
  // Only a year typed with one or two digits is widened: "5.3.24" gives 2024, "5.3.75" gives 1975,
  // while "5.3.0024" stays year 24.
  if (digits[2] <= 2) year += year < 50 ? 2000 : 1900;
  if (!isValid(year, parts[1], parts[0])) return std::nullopt;
  return Date{year, parts[1], parts[0]};
}

Date Date::today() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's struct, so the date is the local calendar day without shared
  // static state.
  localtime_r(&t, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Date Date::plusDays(int days) const {
  using namespace std::chrono;
  const sys_days base = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  // Adding days to sys_days carries across month and year ends: 31.01.2024 plus 1 gives
  // 01.02.2024.
  const year_month_day r{base + std::chrono::days{days}};
  return Date{static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
              static_cast<int>(static_cast<unsigned>(r.day()))};
}

}  // namespace tesselo
