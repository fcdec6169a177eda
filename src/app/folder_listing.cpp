/*
 * Builds one folder's rows for the file manager. The parent row comes first, then the folders,
 * then the program's files grouped by extension in the kind filter's order, each group sorted by
 * folded name. Hidden entries, links, devices and entries whose status, size or time cannot be
 * read are left out. The mask applies to folders and the parent row as well, but the date range
 * only to files. The path helpers that find a folder's parent and add a separator live here too.
 */
#include "app/folder_listing.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "app/file_filter.h"

namespace fs = std::filesystem;

namespace tesselo {

namespace {

// The extensions of each kind, in listing order.
std::vector<std::string> extensionsOf(FileKind kind) {
  switch (kind) {
    case FileKind::Projects: return {".spc"};
    case FileKind::Layouts: return {".sl3"};
    case FileKind::PrintFiles: return {".fr3"};
    case FileKind::All: break;
  }
  return {".spc", ".sl3", ".fr3"};
}

bool byName(const FileRow& a, const FileRow& b) {
  const std::u32string fa = foldedName(a.caption), fb = foldedName(b.caption);
  // Names that are equal after folding are ordered by their raw bytes, so "A.spc" always comes
  // before "a.spc".
  return fa != fb ? fa < fb : a.caption < b.caption;
}

std::chrono::system_clock::time_point toSystemTime(fs::file_time_type time) {
  // file_clock::to_sys gives the system-clock time, cast to system_clock's duration so it can be
  // compared with the date bounds.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

}  // namespace

bool userCanWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string withSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string parentFolder(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed == "/" || trimmed.empty()) return {};
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {};
  return trimmed.substr(0, slash + 1);
}

FolderListing listFolder(const std::string& folder, const FileFilter& filter, const WritableCheck& canWrite) {
  FolderListing listing;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) {
    listing.readable = false;
    return listing;
  }

  std::vector<FileRow> folders;
  // There is one bucket per extension, so in the All listing every project comes before every
  // layout and print file.
  std::vector<std::vector<FileRow>> files(extensionsOf(filter.kind).size());
  const std::vector<std::string> extensions = extensionsOf(filter.kind);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error while stepping ends the loop, and the rows gathered so far are still listed.
    if (ec) break;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;  // hidden
    if (!passesMask(filter, name)) continue;
    std::error_code typeError;
    const fs::file_status status = entry.symlink_status(typeError);
    if (typeError) continue;
    if (fs::is_directory(status)) {
      folders.push_back(FileRow{name, FileRowType::Folder, entry.path(), 0, {}, false});
      continue;
    }
    if (!fs::is_regular_file(status)) continue;  // links, devices, pipes
    const std::string extension = lowerCaseExtension(entry.path());
    const auto kind = std::find(extensions.begin(), extensions.end(), extension);
    if (kind == extensions.end()) continue;
    std::error_code infoError;
    const std::uintmax_t size = entry.file_size(infoError);
    if (infoError) continue;
    const fs::file_time_type written = entry.last_write_time(infoError);
    if (infoError) continue;
    const auto modified = toSystemTime(written);
    if (filter.dateOn && !withinDates(modified, filter.from, filter.to)) continue;
    // The extension's position in `extensions` picks its bucket.
    files[static_cast<std::size_t>(kind - extensions.begin())].push_back(
        FileRow{name, FileRowType::File, entry.path(), size, modified, !canWrite(entry.path())});
  }

  const std::string parent = parentFolder(folder);
  // The mask also applies to ".."; "*.spc", for example, hides the parent row.
  if (!parent.empty() && passesMask(filter, "..")) {
    std::string target = parent;
    // The trailing separator is dropped, except for "/" itself (size 1), as the row's path takes
    // no trailing separator.
    if (target.size() > 1) target.pop_back();
    listing.rows.push_back(FileRow{"..", FileRowType::Parent, fs::path(target), 0, {}, false});
  }
  std::sort(folders.begin(), folders.end(), byName);
  listing.rows.insert(listing.rows.end(), folders.begin(), folders.end());
  // The buckets are appended in the kind filter's order, each sorted on its own.
  for (std::vector<FileRow>& group : files) {
    std::sort(group.begin(), group.end(), byName);
    listing.rows.insert(listing.rows.end(), group.begin(), group.end());
  }
  return listing;
}

}  // namespace tesselo
