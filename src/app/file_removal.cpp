#include "app/file_removal.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "app/companion_file.h"
#include "app/file_entries.h"
#include "app/folder_listing.h"

namespace fs = std::filesystem;

namespace tesselo {

namespace {

// Removes one entry that is not a folder to descend into (a file or a link).
void removeEntry(const fs::path& path, RemovalReport& report) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) report.failed.push_back(path);
}

void makeWritable(const fs::path& folder) {
  if (userCanWrite(folder)) return;
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
}

}  // namespace

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? fs::path(home) : fs::path();
}

bool isProtectedFolder(const fs::path& folder, const fs::path& home) {
  struct stat self {};
  struct stat above {};
  if (::stat(folder.c_str(), &self) != 0) return false;
  const fs::path parent = folder / "..";
  if (::stat(parent.c_str(), &above) != 0) return true;  // cannot tell: leave it alone
  // A mount point sits on another device than its parent; "/" is its own parent.
  if (self.st_dev != above.st_dev) return true;
  if (self.st_ino == above.st_ino) return true;
  std::error_code ec;
  return !home.empty() && fs::equivalent(folder, home, ec);
}

void removeFileWithCompanion(const fs::path& file, RemovalReport& report) {
  const std::size_t failedBefore = report.failed.size();
  removeEntry(file, report);
  if (report.failed.size() != failedBefore) return;  // the file stays, so does its companion
  if (const auto companion = companionOf(file)) {
    if (isRegularFileEntry(*companion)) removeEntry(*companion, report);
  }
}

void removeFolderTree(const fs::path& folder, const fs::path& home, RemovalReport& report) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (ec || !fs::exists(status)) return;
  if (!fs::is_directory(status)) {
    removeEntry(folder, report);  // a link or a file where the folder was
    return;
  }
  if (isProtectedFolder(folder, home)) {
    report.refused.push_back(folder);
    return;
  }
  const std::size_t refusedBefore = report.refused.size();
  const std::size_t failedBefore = report.failed.size();
  makeWritable(folder);
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    entries.push_back(it->path());
  }
  if (ec) {
    report.failed.push_back(folder);
    return;
  }
  for (const fs::path& entry : entries) removeFolderTree(entry, home, report);
  std::error_code removeError;
  fs::remove(folder, removeError);
  // A folder kept because something inside it stayed is reported through that.
  const bool somethingStayed = report.refused.size() != refusedBefore || report.failed.size() != failedBefore;
  if (removeError && !somethingStayed) report.failed.push_back(folder);
}

RemovalReport removeRows(const std::vector<FileRow>& chosen, const fs::path& home) {
  RemovalReport report;
  for (auto row = chosen.rbegin(); row != chosen.rend(); ++row) {
    if (row->type == FileRowType::File) removeFileWithCompanion(row->path, report);
    if (row->type == FileRowType::Folder) removeFolderTree(row->path, home, report);
  }
  return report;
}

}  // namespace tesselo
