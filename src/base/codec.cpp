/*
 * Converts text between in-memory UTF-8 and the Windows-1251 bytes of files, and measures, cuts
 * and compares UTF-8 text by characters. Every public function walks its input with nextCodePoint,
 * which decodes one sequence and always moves on, so malformed input never stalls a loop. Encoding
 * looks a code point up with cp1251Byte, which tests one range and then scans kHighHalf; decoding
 * indexes kHighHalf directly and re-encodes with appendUtf8. Comparison folds letters with
 * foldUpper, then orders them by sortKey.
 */
#include "base/codec.h"

#include <array>
#include <cstdint>

namespace tesselo {
namespace {

// Unicode code points of the Windows-1251 bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Above U+10FFFF, so no character nextCodePoint accepts can equal it; callers test for it before
// looking the value up.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `pos`; returns kInvalid for a malformed one
// and always advances `pos` by at least one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
  // The lead byte is consumed first, so even a byte that is refused at once moves the caller on by
  // one.
  const auto b0 = static_cast<unsigned char>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  // The lead byte's high bits give the number of continuation bytes and its low bits the first
  // payload bits; a stray continuation byte or a byte from 0xF8 up matches no branch and is
  // invalid on its own.
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
  else return kInvalid;
  for (int i = 0; i < extra; ++i) {
    // A sequence cut off by the end of the text, or by a byte that is not a continuation, fails
    // here; that byte is left unread, so the next call decodes it on its own.
    if (pos >= s.size()) return kInvalid;
    const auto b = static_cast<unsigned char>(s[pos]);
    if ((b & 0xC0) != 0x80) return kInvalid;
    // Example: D0 90 starts with cp = 0x10 from the lead byte, then (0x10 << 6) | 0x10 = 0x410.
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  // Smallest value each length may encode: an overlong form such as C0 80, which decodes to 0, is
  // refused, as are values past U+10FFFF and UTF-16 surrogates.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Byte of a code point in Windows-1251, or -1 when the code page lacks it.
int cp1251Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The 64 code points 0x0410..0x044F map in order onto bytes 0xC0..0xFF, so they need no table
  // scan.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);  // the common case
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    // Linear search of the 128 entries; U+FFFD is skipped so the replacement character never gets
    // a byte.
    if (kHighHalf[i] == cp && cp != 0xFFFD) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Letters 0x0430..0x044F drop by 0x20 onto 0x0410..0x042F, 0x0450..0x045F drop by 0x50 onto
// 0x0400..0x040F, and 0x0491 maps to 0x0490; anything else is returned unchanged.
char32_t foldUpper(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;
  if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;
  if (cp == 0x0491) return 0x0490;
  return cp;
}

// Sort key of one character: its Windows-1251 byte, characters outside the
// code page after every byte.
std::uint32_t sortKey(char32_t cp) {
  const int b = cp1251Byte(cp);
  // Example: 0x0410 keys as 0xC0, while 0x4E00 keys as 0x4F00, so characters outside the code page
  // follow every byte and keep code point order among themselves.
  return b >= 0 ? static_cast<std::uint32_t>(b) : 0x100u + static_cast<std::uint32_t>(cp);
}

}  // namespace

bool fitsCp1251(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = nextCodePoint(utf8, pos);
    // An empty text fits; the first malformed sequence or unmappable character ends the scan with
    // false.
    if (cp == kInvalid || cp1251Byte(cp) < 0) return false;
  }
  return true;
}

std::string toCp1251(std::string_view utf8) {
  std::string out;
  // Each decoded character yields one byte and consumes at least one, so the output never exceeds
  // the input size.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = nextCodePoint(utf8, pos);
    const int b = cp == kInvalid ? -1 : cp1251Byte(cp);
    // A malformed sequence gives a single '?' for however many bytes that failed call consumed.
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::string fromCp1251(std::string_view cp1251) {
  std::string out;
  // Two UTF-8 bytes per input byte cover Cyrillic; three-byte characters only make the string grow
  // further.
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    const auto b = static_cast<unsigned char>(c);
    appendUtf8(out, b < 0x80 ? char32_t{b} : kHighHalf[b - 0x80]);
  }
  return out;
}

std::size_t utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  // Each call counts as one character, each malformed sequence included.
  for (std::size_t pos = 0; pos < utf8.size(); ++n) nextCodePoint(utf8, pos);
  return n;
}

std::string utf8Left(std::string_view utf8, std::size_t count) {
  std::size_t pos = 0;
  // Stops after `count` characters or at the end; `pos` then sits on a sequence boundary. A count
  // of 0 gives an empty string.
  for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) nextCodePoint(utf8, pos);
  return std::string(utf8.substr(0, pos));
}

int compareTextNoCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    const auto ka = sortKey(foldUpper(nextCodePoint(a, pa)));
    const auto kb = sortKey(foldUpper(nextCodePoint(b, pb)));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  // One text ran out first, so the one that is a prefix of the other after folding sorts first:
  // "ab" against "ABC" gives -1.
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

}  // namespace tesselo
