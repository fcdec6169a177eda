#pragma once
// Questions about one entry of a folder that never follow a symbolic link.

#include <filesystem>
#include <system_error>

namespace tesselo {

// Something (a file, a folder, a link, even a broken one) has this path.
inline bool entryExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A regular file, not a link to one.
inline bool isRegularFileEntry(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

}  // namespace tesselo
