#pragma once
// A user-visible text in both languages. The current language picks the
// column at the moment the text is shown.

#include <string>

namespace tesselo {

enum class Language { Unchosen = 0, Russian = 1, English = 2 };

struct BiText {
  const char* ru;
  const char* en;

  std::string in(Language language) const { return language == Language::Russian ? ru : en; }
};

// Language numbers as stored (1 Russian, 2 English); anything else, including
// 0 (not chosen yet), counts as English when texts are applied.
inline Language languageFromNumber(int value) {
  return value == 1 ? Language::Russian : Language::English;
}

}  // namespace tesselo
