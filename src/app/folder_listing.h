#pragma once
// The file manager's listing of one folder: the parent entry, the folders,
// then the program's files that pass the filter.
//
// What is listed: real folders and regular files whose names do not start
// with "." (hidden ones are not), never symbolic links. Files are those of
// the kind filter (*.spc, *.sl3, *.fr3, extension case ignored); the
// companion files (*.spca, *.kw3) never show. A file the user cannot write
// is listed and marked read-only.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/file_filter.h"
#include "app/file_row.h"

namespace tesselo {

// Whether the user may write a file; replaceable where the answer cannot be
// observed (tests run as root, who may write everything).
using WritableCheck = std::function<bool(const std::filesystem::path&)>;
bool userCanWrite(const std::filesystem::path& path);

// `folder` with one trailing separator.
std::string withSeparator(std::string folder);

// The folder above `folder` (which ends with a separator), ending with a
// separator; empty for the root.
std::string parentFolder(const std::string& folder);

struct FolderListing {
  std::vector<FileRow> rows;
  bool readable = true;  // false: the folder is missing or cannot be read; no rows
};

// Lists `folder` (ending with a separator). The mask, when on, applies to
// every row including ".." and the folders; the dates only to files. Folders
// come in name order, letter case ignored, and so do the files of each kind.
FolderListing listFolder(const std::string& folder, const FileFilter& filter,
                         const WritableCheck& canWrite = userCanWrite);

}  // namespace tesselo
