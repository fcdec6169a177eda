#pragma once
// The file manager's own clipboard: the full paths of the files taken by
// "Copy" or "Cut", and which of the two took them. Pasting copies each file
// (with its companion) into a folder under its own name; after a cut the
// sources are deleted once their copies are in place. Pasting does not empty
// the clipboard, so a second paste after a cut finds the sources gone.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "app/file_row.h"
#include "base/bitext.h"
#include "project/questions.h"

namespace tesselo {

enum class ClipboardMode : char { Copy = 'C', Cut = 'Z' };

enum class PasteOutcome {
  Pasted,
  Declined,  // a file of that name was there and the user would not rewrite it
  Failed,    // missing source, the file's own folder, or a copy or delete that failed
};

struct PastedFile {
  std::filesystem::path source;
  PasteOutcome outcome = PasteOutcome::Failed;
};

struct PasteReport {
  std::vector<PastedFile> files;  // one per path of the clipboard, in order
};

class FileClipboard {
 public:
  static constexpr std::size_t capacity = 501;

  // Empties the clipboard and takes the file rows of `chosen` in order, up
  // to the capacity; folders and the parent row are not taken. False when
  // file rows beyond the capacity were left out.
  bool take(const std::vector<FileRow>& chosen, ClipboardMode mode);

  // Pastes every path into `folder`. A file of the same name there is
  // rewritten only when `ask` answers Yes; a file is never pasted onto
  // itself. Each copy is written under a temporary name and renamed into
  // place; a cut deletes its source only after that succeeded.
  PasteReport pasteInto(const std::filesystem::path& folder, const AskYesNo& ask, Language language) const;

  ClipboardMode mode() const { return mode_; }
  const std::vector<std::filesystem::path>& paths() const { return paths_; }

 private:
  ClipboardMode mode_ = ClipboardMode::Copy;
  std::vector<std::filesystem::path> paths_;
};

}  // namespace tesselo
