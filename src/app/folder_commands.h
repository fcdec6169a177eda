#pragma once
// Making and renaming folders in the file manager's current folder.

#include <filesystem>
#include <string>

namespace tesselo {

enum class FolderResult {
  Done,
  AlreadyExists,  // something of that name is there already
  InvalidName,    // empty, "." or "..", or holding a separator
  Failed,         // the system refused (no permission, no such folder)
};

// A name that stands for one entry inside a folder.
bool isPlainEntryName(const std::string& name);

// Makes the folder `name` inside `folder`.
FolderResult createFolder(const std::filesystem::path& folder, const std::string& name);

// Renames the folder `from` to `name` in the same folder. An existing entry
// of that name is never replaced.
FolderResult renameFolder(const std::filesystem::path& from, const std::string& name);

}  // namespace tesselo
