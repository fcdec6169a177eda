#pragma once
// Messages that several commands share, and the way a file is named in them.

#include <string>

#include "app/bitext.h"

namespace tesselo::messages {

inline constexpr BiText fileNotFound{"Не найден файл", "File not Found"};
inline constexpr BiText fileDestroyed{"Разрушен файл", "File is Destroyed"};
inline constexpr BiText inputDataError{"Ошибка в исходных данных", "Input Data Error"};
inline constexpr BiText projectAdded{"Добавлена спецификация", "Project is Added"};
inline constexpr BiText fileExistsRewrite{"Такой файл существует. Перезаписать", "Such File Exists. To Rewrite"};

// `head` "file". Input Data Error — e.g. File is Destroyed "plan.spc". Input Data Error
inline std::string fileProblem(const BiText& head, const std::string& file, Language language) {
  return head.in(language) + " \"" + file + "\". " + inputDataError.in(language);
}

}  // namespace tesselo::messages
