#include "app/file_clipboard.h"

#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <system_error>

#include "app/companion_file.h"
#include "app/file_entries.h"
#include "app/file_removal.h"
#include "base/messages.h"

namespace fs = std::filesystem;

namespace tesselo {

namespace {

// A hidden name beside `target`, so a copy in progress never shows in a listing.
fs::path temporaryBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.parent_path() / ("." + target.filename().string() + ".part" + std::to_string(::getpid()) + "_" +
                                 std::to_string(counter++));
}

// Copies `source` to a temporary file beside `target`, keeping its
// modification time. The temporary path, or nothing when the copy failed.
std::optional<fs::path> copyBeside(const fs::path& source, const fs::path& target) {
  const fs::path temp = temporaryBeside(target);
  std::error_code ec;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    const fs::file_time_type written = fs::last_write_time(source, ec);
    if (!ec) fs::last_write_time(temp, written, ec);
  }
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return std::nullopt;
  }
  return temp;
}

PasteOutcome pasteOne(const fs::path& source, const fs::path& folder, ClipboardMode mode, const AskYesNo& ask,
                      Language language) {
  if (!isRegularFileEntry(source)) return PasteOutcome::Failed;  // gone since it was taken
  const fs::path target = folder / source.filename();
  if (entryExists(target)) {
    std::error_code ec;
    if (fs::equivalent(source, target, ec) || ec) return PasteOutcome::Failed;  // onto itself
    if (!isRegularFileEntry(target)) return PasteOutcome::Failed;  // a folder or a link of that name
    const std::string question = messages::fileExistsRewrite.in(language) + "\n" + target.string();
    if (!ask || !ask(question)) return PasteOutcome::Declined;
  }

  const std::optional<fs::path> companion = companionOf(source);
  const std::optional<fs::path> companionTarget = companionOf(target);
  const bool withCompanion = companion && isRegularFileEntry(*companion);

  std::optional<fs::path> companionCopy;
  if (withCompanion) {
    companionCopy = copyBeside(*companion, *companionTarget);
    if (!companionCopy) return PasteOutcome::Failed;
  }
  const std::optional<fs::path> fileCopy = copyBeside(source, target);
  std::error_code ec;
  if (fileCopy && companionCopy) fs::rename(*companionCopy, *companionTarget, ec);
  if (fileCopy && !ec) fs::rename(*fileCopy, target, ec);
  if (!fileCopy || ec) {
    std::error_code ignored;
    if (companionCopy) fs::remove(*companionCopy, ignored);
    if (fileCopy) fs::remove(*fileCopy, ignored);
    return PasteOutcome::Failed;
  }
  // A companion left under the target's name from an earlier file would
  // otherwise be read as this file's own.
  if (!withCompanion && companionTarget && isRegularFileEntry(*companionTarget)) {
    std::error_code ignored;
    fs::remove(*companionTarget, ignored);
  }

  if (mode == ClipboardMode::Cut) {
    RemovalReport removal;
    removeFileWithCompanion(source, removal);
    if (!removal.clean()) return PasteOutcome::Failed;
  }
  return PasteOutcome::Pasted;
}

}  // namespace

bool FileClipboard::take(const std::vector<FileRow>& chosen, ClipboardMode mode) {
  paths_.clear();
  mode_ = mode;
  bool all = true;
  for (const FileRow& row : chosen) {
    if (row.type != FileRowType::File) continue;
    if (paths_.size() == capacity) {
      all = false;
      break;
    }
    paths_.push_back(row.path);
  }
  return all;
}

PasteReport FileClipboard::pasteInto(const fs::path& folder, const AskYesNo& ask, Language language) const {
  PasteReport report;
  for (const fs::path& source : paths_) report.files.push_back({source, pasteOne(source, folder, mode_, ask, language)});
  return report;
}

}  // namespace tesselo
