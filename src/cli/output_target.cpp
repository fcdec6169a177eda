/*
 * Checks output targets before any work starts and the standard output after it, giving one-line
 * English messages built from the shared file-message texts. outputProblem refuses empty names,
 * folders and missing parent folders, then tries to create a real file. flushStandardOutput
 * flushes both the C++ stream and the C stdio buffer and turns a failure into an errno-based code.
 */
#include "cli/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "base/file_messages.h"
#include "base/text_table.h"

namespace tesselo::cli {

namespace fs = std::filesystem;

std::string cannotWrite(const fs::path& file, const std::error_code& error) {
  return notWrittenMessage(file_texts::CannotWrite, file.string(), error, Language::English);
}

std::optional<std::string> outputProblem(const std::string& option, const fs::path& file) {
  if (file.empty()) return option + " needs a file name";
  std::error_code ec;
  if (fs::is_directory(file, ec)) return cannotWrite(file, std::error_code(EISDIR, std::generic_category()));
  // A bare name such as out.json has an empty parent, which stands for the current folder.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::is_directory(folder, ec)) return cannotWrite(file, std::error_code(ENOENT, std::generic_category()));
  // A file made and removed at once: the only sure test that the folder
  // takes new files (permissions, a read-only disk, quotas).
  const fs::path probe = fs::path(file) += ".tmp" + std::to_string(::getpid()) + "_0";
  errno = 0;
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return cannotWrite(file, std::error_code(errno != 0 ? errno : EACCES, std::generic_category()));
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// F_GETFL returns -1 when descriptor 1 is closed.
bool standardOutputOpen() { return ::fcntl(STDOUT_FILENO, F_GETFL) != -1; }

bool flushStandardOutput(std::error_code& error) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  // Falls back to EIO when errno stayed 0, so the message never shows a success code.
  error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  return false;
}

}  // namespace tesselo::cli
