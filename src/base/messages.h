#pragma once
// Messages that several commands share, and the way a file is named in them.

#include <string>

#include "base/bitext.h"
#include "base/codec.h"
#include "base/text_table.h"

namespace tesselo::messages {

inline constexpr const BiText& fileNotFound = text(TextId::FileNotFound);
inline constexpr const BiText& fileDestroyed = text(TextId::FileDestroyed);
inline constexpr const BiText& inputDataError = text(TextId::InputDataError);
inline constexpr const BiText& projectAdded = text(TextId::ProjectAdded);
inline constexpr const BiText& fileExistsRewrite = text(TextId::FileExistsRewrite);

// A text with a character the files cannot hold (they keep Windows-1251):
// refused, so that nothing comes back as "?".
inline constexpr BiText notStorable{"Знак вне кодировки Windows-1251 не может быть сохранен:",
                                    "A character outside Windows-1251 cannot be stored:"};
inline constexpr BiText lineWord{"строка", "line"};
inline constexpr BiText fieldWord{"поле", "field"};

// The refusal of a typed text that holds such a character: the message, then the text in quotes.
inline std::string notStorableText(const std::string& typed, Language language) {
  return notStorable.in(language) + " \"" + typed + "\"";
}

// The same for a line and field of pasted or imported text: ... "text" (line 3, field 6)
inline std::string notStorableAt(const std::string& typed, int line, int field, Language language) {
  return notStorableText(typed, language) + " (" + lineWord.in(language) + " " + std::to_string(line) + ", " +
         fieldWord.in(language) + " " + std::to_string(field) + ")";
}

// The message for typed text a cell refused: a character the files cannot
// hold, or a text that is no value of the column (Input Data Error "text").
inline std::string refusedTyping(const std::string& typed, Language language) {
  if (!fitsCp1251(typed)) return notStorableText(typed, language);
  return inputDataError.in(language) + " \"" + typed + "\"";
}

// `head` "file". Input Data Error — e.g. File is Destroyed "plan.spc". Input Data Error
inline std::string fileProblem(const BiText& head, const std::string& file, Language language) {
  return head.in(language) + " \"" + file + "\". " + inputDataError.in(language);
}

}  // namespace tesselo::messages
