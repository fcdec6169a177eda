#pragma once
// One row of the file manager's listing: the parent entry "..", a folder, or
// one of the program's own files.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tesselo {

// The row kinds, with the letters the listing has always used for them.
enum class FileRowType : char {
  Folder = 'C',
  Parent = 'P',
  File = 'F',
};

struct FileRow {
  std::string caption;  // the entry's name; ".." for the parent entry
  FileRowType type = FileRowType::File;
  // Folders: where opening the row leads, without a trailing separator
  // (empty for the parent row of a folder that has none). Files: the full path.
  std::filesystem::path path;
  // Files only: the size in bytes and the modification time.
  std::uintmax_t size = 0;
  std::chrono::system_clock::time_point modified{};
  // Files only: the user cannot write it. It is listed all the same, so
  // that it can still be opened and copied.
  bool readOnly = false;
};

}  // namespace tesselo
