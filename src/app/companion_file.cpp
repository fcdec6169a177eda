/*
 * Finds a file's companion from its extension, compared in lower case so that "Plan.SPC" also gets
 * one; other extensions have none.
 */
#include "app/companion_file.h"

#include "app/file_filter.h"
#include "layout/layout_file.h"
#include "project/project_file.h"

namespace tesselo {

std::optional<std::filesystem::path> companionOf(const std::filesystem::path& file) {
  const std::string extension = lowerCaseExtension(file);
  if (extension == ".spc") return outlineFilePath(file);
  if (extension == ".sl3") return kerfFilePath(file);
  return std::nullopt;
}

}  // namespace tesselo
