#pragma once
// Messages that several commands share, and the way a file is named in them.

#include <string>

#include "base/bitext.h"
#include "base/text_table.h"

namespace tesselo::messages {

inline constexpr const BiText& fileNotFound = text(TextId::FileNotFound);
inline constexpr const BiText& fileDestroyed = text(TextId::FileDestroyed);
inline constexpr const BiText& inputDataError = text(TextId::InputDataError);
inline constexpr const BiText& projectAdded = text(TextId::ProjectAdded);
inline constexpr const BiText& fileExistsRewrite = text(TextId::FileExistsRewrite);

// `head` "file". Input Data Error — e.g. File is Destroyed "plan.spc". Input Data Error
inline std::string fileProblem(const BiText& head, const std::string& file, Language language) {
  return head.in(language) + " \"" + file + "\". " + inputDataError.in(language);
}

}  // namespace tesselo::messages
