/*
 * Checks new folder names, then makes or renames folders. A link-aware test for an existing entry
 * runs before the system call, and each outcome is mapped to a FolderResult.
 */
#include "app/folder_commands.h"

#include <system_error>

#include "app/file_entries.h"

namespace fs = std::filesystem;

namespace tesselo {

bool isPlainEntryName(const std::string& name) {
  // Only '/' counts as a separator; a NUL byte is refused because it would cut the name short.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

FolderResult createFolder(const fs::path& folder, const std::string& name) {
  if (!isPlainEntryName(name)) return FolderResult::InvalidName;
  const fs::path target = folder / name;
  if (entryExists(target)) return FolderResult::AlreadyExists;
  std::error_code ec;
  // If another entry appeared between the check and the call, the failure is still reported as
  // AlreadyExists.
  if (!fs::create_directory(target, ec) || ec) return entryExists(target) ? FolderResult::AlreadyExists : FolderResult::Failed;
  return FolderResult::Done;
}

FolderResult renameFolder(const fs::path& from, const std::string& name) {
  if (!isPlainEntryName(name)) return FolderResult::InvalidName;
  std::error_code ec;
  // symlink_status means a link to a folder is not renamed as a folder; a status error also gives
  // Failed.
  if (!fs::is_directory(fs::symlink_status(from, ec))) return FolderResult::Failed;
  const fs::path target = from.parent_path() / name;
  // Renaming to the same name reports Done without touching the disk.
  if (target == from) return FolderResult::Done;
  // rename() would replace an empty folder of that name; the user's folder stays.
  if (entryExists(target)) return FolderResult::AlreadyExists;
  fs::rename(from, target, ec);
  return ec ? FolderResult::Failed : FolderResult::Done;
}

}  // namespace tesselo
