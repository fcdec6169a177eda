/*
 * Matches names against the file manager's mask, folds letters for comparing and sorting names,
 * and tests dates. Names and masks are decoded from UTF-8 into code points and then folded to
 * lower case before matching, so "?" takes one character, not one byte. A date range is turned
 * into the local midnights that bound it.
 */
#include "app/file_filter.h"

#include <ctime>

namespace tesselo {

namespace {

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::u32string codePoints(std::string_view text) {
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t point = lead;
    // The lead byte sets the sequence length and keeps its payload bits; bytes below 0xC0 stay
    // one-byte points.
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      point = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      point = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      point = lead & 0x1Fu;
    }
    // A sequence cut short by the end of the text, or holding a byte that is not 10xxxxxx, falls
    // back to its lead byte alone, and decoding goes on at the next byte. For example, "\xC3A"
    // gives 0xC3 and then 'A'.
    bool whole = length > 1 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) whole = false;
      point = (point << 6) | (next & 0x3Fu);
    }
    if (!whole) {
      length = 1;
      point = lead;
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

// Lower case for the letters file names of a glass shop use: Latin, Latin-1
// and Cyrillic (with Ё).
char32_t folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // 0xD7 is the multiplication sign between the Latin-1 capitals, so it is left alone.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  // Ѐ to Џ, Ё (0x401) among them, lie 0x50 below their small letters, so 0x401 becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::chrono::system_clock::time_point localMidnight(const Date& date) {
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  // -1 lets mktime work out whether daylight saving applies on that day, instead of the midnight
  // being fixed to one season.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return true;
  const std::u32string n = foldedName(name);
  const std::u32string m = foldedName(mask);
  // Greedy match that goes back to the last "*" on a mismatch.
  std::size_t ni = 0, mi = 0;
  // starAt stays at m.size() until a star has been seen; resumeAt is where the last star's run of
  // the name ends so far.
  std::size_t starAt = m.size(), resumeAt = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == U'?' || (m[mi] != U'*' && m[mi] == n[ni]))) {
      ++ni;
      ++mi;
    } else if (mi < m.size() && m[mi] == U'*') {
      starAt = mi++;
      resumeAt = ni;
    } else if (starAt != m.size()) {
      mi = starAt + 1;
      ni = ++resumeAt;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == U'*') ++mi;
  return mi == m.size();
}

std::u32string foldedName(std::string_view name) {
  std::u32string points = codePoints(name);
  for (char32_t& c : points) c = folded(c);
  return points;
}

std::string lowerCaseExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) {
    // Only ASCII letters are lowered, and the extensions this program compares against are ASCII.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

bool withinDates(std::chrono::system_clock::time_point modified, const Date& from, const Date& to) {
  // The end bound is the midnight that starts the day after `to`, so the whole last day counts,
  // and so does that exact instant.
  return localMidnight(from) <= modified && modified <= localMidnight(to.plusDays(1));
}

bool passesMask(const FileFilter& filter, std::string_view name) {
  return !filter.maskOn || matchesMask(name, filter.mask);
}

}  // namespace tesselo
