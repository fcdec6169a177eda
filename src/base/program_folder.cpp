#include "base/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

// The installation's shared folder relative to the folder of its executables
// (set by the build from the install directories).
#ifndef TESSELO_SHARED_FROM_BIN
#define TESSELO_SHARED_FROM_BIN "../share/tesselo3"
#endif

namespace tesselo {
namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// $XDG_DATA_HOME/Tesselo3; a relative or empty value is ignored, as the
// freedesktop base directory rules say, and ~/.local/share is used instead.
fs::path userDataFolder(const std::string& dataHome, const std::string& home) {
  fs::path base;
  if (!dataHome.empty() && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else if (!home.empty()) {
    base = fs::path(home) / ".local" / "share";
  } else {
    std::error_code ec;
    base = fs::current_path(ec) / ".local" / "share";
  }
  return base / "Tesselo3";
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

fs::path programFolder() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return fs::current_path(ec);
}

std::vector<fs::path> ProgramFolders::pictureFolders() const {
  // An empty folder stands for none, never for the current folder.
  std::vector<fs::path> folders;
  if (!shared.empty()) folders.push_back(shared / "Materials");
  if (!data.empty() && (folders.empty() || userPictureFolder() != folders.front())) {
    folders.push_back(userPictureFolder());
  }
  return folders;
}

fs::path ProgramFolders::guidePage(Language language) const {
  return shared / "guide" / (language == Language::Russian ? "ru" : "en") / "index.html";
}

ProgramFolders locateProgramFolders(const fs::path& executableFolder, const std::string& dataHome,
                                    const std::string& home) {
  ProgramFolders folders;
  const fs::path installedShare = (executableFolder / TESSELO_SHARED_FROM_BIN).lexically_normal();
  if (isFolder(installedShare)) {
    folders.installed = true;
    folders.shared = installedShare;
    folders.data = userDataFolder(dataHome, home);
    return folders;
  }
  // A build folder: everything beside the executable. Only when that folder
  // cannot be written do the data files move to the user's data folder.
  folders.shared = executableFolder;
  folders.data = writable(executableFolder) ? executableFolder : userDataFolder(dataHome, home);
  return folders;
}

ProgramFolders programFolders() {
  return locateProgramFolders(programFolder(), environment("XDG_DATA_HOME"), environment("HOME"));
}

}  // namespace tesselo
