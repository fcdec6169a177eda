/*
 * Names a temporary file as the target's path plus ".tmp" for a writer to fill. commit renames it
 * onto the target only if it exists and is not empty, and then marks it committed. Otherwise the
 * destructor deletes the temporary file and ignores any error.
 */
#include "output/render/temporary_output.h"

#include <system_error>

namespace tesselo {

TemporaryOutput::TemporaryOutput(std::filesystem::path target)
    : target_(std::move(target)), temporary_(target_.string() + ".tmp") {}

TemporaryOutput::~TemporaryOutput() {
  if (committed_) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

ReportWriteResult TemporaryOutput::commit() {
  std::error_code error;
  // A missing or empty temporary file counts as failure, so a writer that produced nothing never
  // replaces the target.
  if (!std::filesystem::exists(temporary_, error) || std::filesystem::file_size(temporary_, error) == 0) {
    return {false, "cannot write " + target_.string()};
  }
  std::filesystem::rename(temporary_, target_, error);
  if (error) return {false, "cannot write " + target_.string() + ": " + error.message()};
  // committed_ is set only after a successful rename, so a failed rename still leaves the
  // destructor to clean up.
  committed_ = true;
  return {true, {}};
}

}  // namespace tesselo
