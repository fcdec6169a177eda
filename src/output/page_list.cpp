/*
 * Parses a print dialog's page list into sorted, distinct, existing page numbers. Items are split
 * at commas, and each item is one page or a "first-last" range.
 */
#include "output/page_list.h"

#include <set>
#include <string>

#include "base/numbers.h"

namespace tesselo {

namespace {

// Only digits are accepted after trimming, so "+3", "3a" and "0" are rejected.
std::optional<int> pageNumber(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto value = parseInteger(t);
  if (!value || *value < 1) return std::nullopt;
  return *value;
}

}  // namespace

std::optional<std::vector<int>> parsePageList(std::string_view text, int pageCount) {
  std::set<int> pages;
  std::size_t start = 0;
  // `<=` lets the item after the last comma be read. A trailing comma gives an empty item, which
  // rejects the whole text.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const auto first = pageNumber(item.substr(0, dash));
    if (!first) return std::nullopt;
    int last = *first;
    if (dash != std::string_view::npos) {
      const auto end = pageNumber(item.substr(dash + 1));
      if (!end || *end < *first) return std::nullopt;
      last = *end;
    }
    // The set merges overlaps. "1,3-5,4" gives 1, 3, 4, 5, and with 4 pages "3-9" gives 3, 4.
    for (int p = *first; p <= last && p <= pageCount; ++p) pages.insert(p);
    start = comma + 1;
  }
  // A list naming only pages past the end counts as unreadable.
  if (pages.empty()) return std::nullopt;
  return std::vector<int>(pages.begin(), pages.end());
}

}  // namespace tesselo
