#pragma once
// Deleting from the file manager: a file with its companion, a folder with
// everything in it. Deleting never follows a symbolic link (the link itself
// goes), never enters another file system, and never removes the root of a
// file system or the user's home folder, nor a folder that holds one of them.

#include <filesystem>
#include <vector>

#include "app/file_row.h"

namespace tesselo {

struct RemovalReport {
  std::vector<std::filesystem::path> refused;  // roots and the home folder, left whole
  std::vector<std::filesystem::path> failed;   // what could not be deleted
  bool clean() const { return refused.empty() && failed.empty(); }
};

// The user's home folder ($HOME), empty when unknown.
std::filesystem::path homeFolder();

// True for the root of a file system (a mount point or "/") and for `home`.
bool isProtectedFolder(const std::filesystem::path& folder, const std::filesystem::path& home);

// Deletes `file` and then its companion when there is one.
void removeFileWithCompanion(const std::filesystem::path& file, RemovalReport& report);

// Deletes `folder` and its contents, recursively; folders inside that the
// user may not write are made writable first. A symbolic link in place of
// the folder is removed as a link.
void removeFolderTree(const std::filesystem::path& folder, const std::filesystem::path& home, RemovalReport& report);

// Deletes the chosen rows from the last to the first: files with their
// companions, folders with their contents; the parent row stays.
RemovalReport removeRows(const std::vector<FileRow>& chosen, const std::filesystem::path& home);

}  // namespace tesselo
