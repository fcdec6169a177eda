/*
 * Builds texts about file problems in the requested language from the shared text table.
 * fileErrorReason turns an error code into a reason, notWrittenMessage puts a heading and the
 * quoted file name before it, and interruptedSaveMessage describes a pair that readPair reported
 * as interrupted.
 */
#include "base/file_messages.h"

#include <cerrno>

#include "base/text_table.h"

namespace tesselo {
namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string fileErrorReason(const std::error_code& error, Language language) {
  namespace t = file_texts;
  // Only generic and system codes are mapped to named reasons; any other category, or an unlisted
  // value, falls through to the generic text with the number and the system message.
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    switch (error.value()) {
      case ENOSPC:
      case EDQUOT: return t::DiskFull.in(language);
      case EACCES:
      case EPERM: return t::PermissionDenied.in(language);
      case EROFS: return t::ReadOnlyDisk.in(language);
      case ENOENT:
      case ENOTDIR: return t::NoSuchFolder.in(language);
      case EFBIG: return t::FileTooLarge.in(language);
      case EISDIR: return t::IsAFolder.in(language);
      case ENAMETOOLONG: return t::NameTooLong.in(language);
      case EIO: return t::InputOutputError.in(language);
      default: break;
    }
  }
  return t::SystemError.in(language) + std::to_string(error.value()) + " (" + error.message() + ")";
}

std::string notWrittenMessage(const BiText& head, const std::string& file, const std::error_code& error,
                              Language language) {
  std::string text = head.in(language) + " \"" + file + "\"";
  // A cleared error code leaves just the heading and the quoted file name.
  if (error) text += ": " + fileErrorReason(error, language);
  return text;
}

std::string interruptedSaveMessage(const FilePair& pair, const PairContent& content, Language language) {
  namespace t = file_texts;
  std::string text = t::LastSaveOf.in(language) + quoted(pair.first) + t::WasInterrupted.in(language);
  // When readPair could tell which file came from the cut save, both files are named; when neither
  // flag is set, as with an unreadable journal, the journal path is given instead.
  if (content.firstIsNew || content.secondIsNew) {
    const auto& fresh = content.firstIsNew ? pair.first : pair.second;
    const auto& stale = content.firstIsNew ? pair.second : pair.first;
    text += quoted(fresh) + t::FromThatSave.in(language) + quoted(stale) + t::FromSaveBefore.in(language);
  } else {
    text += t::CannotTellWhole.in(language) + quoted(journalPath(pair)) + "). ";
  }
  return text + t::NothingLoaded.in(language);
}

}  // namespace tesselo
