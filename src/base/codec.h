#pragma once
// Windows-1251 <-> UTF-8. Texts live in memory as UTF-8; every file the
// system reads or writes holds Windows-1251, so every file boundary goes
// through these two functions and nowhere else.

#include <string>
#include <string_view>

namespace tesselo {

// UTF-8 to Windows-1251. A character the code page does not have, and any
// malformed UTF-8 byte, becomes '?'.
std::string toCp1251(std::string_view utf8);

// True when every character of `utf8` has a byte in Windows-1251, so the
// text comes back from a file exactly as it went in.
bool fitsCp1251(std::string_view utf8);

// Windows-1251 to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string fromCp1251(std::string_view cp1251);

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

// The first `count` characters of a UTF-8 text, never cutting a character.
std::string utf8Left(std::string_view utf8, std::size_t count);

// Case-insensitive comparison in Windows-1251 order (Latin and Cyrillic
// letters folded to upper case): <0, 0 or >0.
int compareTextNoCase(std::string_view a, std::string_view b);

}  // namespace tesselo
