#pragma once
// Texts of the core (UTF-8 std::string, bilingual pairs) as Qt strings.

#include <QString>
#include <string>

#include "base/bitext.h"

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline QString qs(const tesselo::BiText& text, tesselo::Language language) {
  return QString::fromStdString(text.in(language));
}
