#include "base/pair_save.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace tesselo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalHead = "Tesselo 3 pair save";

thread_local PairSaveProbe probe_;

// The size and a 64-bit FNV-1a checksum of a file's bytes: enough to tell the
// new file of a save from any earlier one.
struct Fingerprint {
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return {bytes.size(), h};
}

struct Journal {
  Fingerprint first;
  Fingerprint second;
  bool previousWhole = true;  // the pair was whole before this save began
};

std::string journalText(const Journal& j) {
  char line[160];
  std::snprintf(line, sizeof line, "%s\n%" PRIu64 " %016" PRIx64 "\n%" PRIu64 " %016" PRIx64 "\n%d\n", kJournalHead,
                j.first.size, j.first.checksum, j.second.size, j.second.checksum, j.previousWhole ? 1 : 0);
  return line;
}

std::optional<Journal> parseJournal(const std::string& text) {
  const std::vector<std::string> lines = splitLines(text);
  if (lines.size() != 4 || lines[0] != kJournalHead) return std::nullopt;
  Journal j;
  int whole = 0;
  char end = 0;
  if (std::sscanf(lines[1].c_str(), "%" SCNu64 " %" SCNx64 "%c", &j.first.size, &j.first.checksum, &end) != 2 ||
      std::sscanf(lines[2].c_str(), "%" SCNu64 " %" SCNx64 "%c", &j.second.size, &j.second.checksum, &end) != 2 ||
      std::sscanf(lines[3].c_str(), "%d%c", &whole, &end) != 1 || (whole != 0 && whole != 1)) {
    return std::nullopt;
  }
  j.previousWhole = whole == 1;
  return j;
}

bool isNew(const FileContent& content, const Fingerprint& expected) {
  return content.status == FileReadStatus::Ok && fingerprintOf(content.bytes) == expected;
}

fs::path previousPath(const fs::path& file) { return fs::path(file) += ".previous"; }

void removeQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void removeLeftovers(const FilePair& pair) {
  removeQuietly(stagedPath(pair.first));
  removeQuietly(stagedPath(pair.second));
  removeQuietly(previousPath(pair.second));
  removeQuietly(journalPath(pair));
}

StepFault faultAt(PairSaveStep step) { return probe_ ? probe_(step) : StepFault::None; }

}  // namespace

void setPairSaveProbe(PairSaveProbe probe) { probe_ = std::move(probe); }

fs::path stagedPath(const fs::path& file) { return fs::path(file) += ".saving"; }

fs::path journalPath(const FilePair& pair) { return fs::path(pair.first) += ".journal"; }

PairContent readPair(const FilePair& pair) {
  PairContent content;
  content.first = readWholeFile(pair.first);
  content.second = readWholeFile(pair.second);
  const FileContent journalFile = readWholeFile(journalPath(pair));
  if (journalFile.status == FileReadStatus::Missing) return content;

  const std::optional<Journal> journal =
      journalFile.status == FileReadStatus::Ok ? parseJournal(journalFile.bytes) : std::nullopt;
  if (!journal) {
    // Written whole or not at all, so an unreadable journal was damaged
    // afterwards: nothing can be told about the pair.
    content.state = PairState::Interrupted;
    return content;
  }
  const bool firstNew = isNew(content.first, journal->first);
  const bool secondNew = isNew(content.second, journal->second);
  if (firstNew && secondNew) {
    removeLeftovers(pair);  // only the last tidying-up was missed
    return content;
  }
  if (!firstNew && !secondNew) {
    if (!journal->previousWhole) {
      content.state = PairState::Interrupted;
      return content;
    }
    removeLeftovers(pair);  // the save stopped before it replaced anything
    return content;
  }

  // Cut between the renames: the file not yet replaced is still staged.
  const fs::path& lagging = firstNew ? pair.second : pair.first;
  const FileContent staged = readWholeFile(stagedPath(lagging));
  if (!isNew(staged, firstNew ? journal->second : journal->first)) {
    content.state = PairState::Interrupted;
    content.firstIsNew = firstNew;
    content.secondIsNew = secondNew;
    return content;
  }
  (firstNew ? content.second : content.first) = staged;
  content.state = PairState::Finished;
  // Completing the save on disk is a kindness: when the folder cannot be
  // written, the next reader finishes it again the same way.
  std::error_code ec;
  fs::rename(stagedPath(lagging), lagging, ec);
  if (!ec) removeLeftovers(pair);
  return content;
}

PairSaveOutcome savePair(const FilePair& pair, std::string_view firstBytes, std::string_view secondBytes) {
  PairSaveOutcome outcome;
  // A journal left by an earlier crash: settle it first, and remember when
  // the pair on disk is a mix that no save can tell apart any more.
  bool previousWhole = true;
  std::error_code probeError;
  if (fs::exists(journalPath(pair), probeError)) previousWhole = readPair(pair).state != PairState::Interrupted;

  const auto stop = [&](PairSaveStep step) -> bool {
    const StepFault fault = faultAt(step);
    if (fault == StepFault::Crash) {
      outcome.crashed = true;
      return true;
    }
    if (fault == StepFault::Fail) {
      outcome.error = std::error_code(EIO, std::generic_category());
      outcome.file = step == PairSaveStep::StageFirst || step == PairSaveStep::ReplaceFirst ? pair.first : pair.second;
      return true;
    }
    return false;
  };
  const auto giveUp = [&](const fs::path& file, std::error_code ec) {
    removeQuietly(stagedPath(pair.first));
    removeQuietly(stagedPath(pair.second));
    removeQuietly(previousPath(pair.second));
    if (previousWhole) removeQuietly(journalPath(pair));
    if (!outcome.error) {
      outcome.error = ec;
      outcome.file = file;
    }
    return outcome;
  };

  std::error_code ec;
  if (stop(PairSaveStep::StageFirst)) return outcome.crashed ? outcome : giveUp(pair.first, {});
  if (!writeFileAtomically(stagedPath(pair.first), firstBytes, &ec)) return giveUp(pair.first, ec);
  if (stop(PairSaveStep::StageSecond)) return outcome.crashed ? outcome : giveUp(pair.second, {});
  if (!writeFileAtomically(stagedPath(pair.second), secondBytes, &ec)) return giveUp(pair.second, ec);

  const Journal journal{fingerprintOf(firstBytes), fingerprintOf(secondBytes), previousWhole};
  if (stop(PairSaveStep::WriteJournal)) return outcome.crashed ? outcome : giveUp(pair.first, {});
  if (!writeFileAtomically(journalPath(pair), journalText(journal), &ec)) return giveUp(pair.first, ec);

  // The old second file stays reachable until the first is in place, so a
  // failure of the last rename can put it back.
  if (stop(PairSaveStep::KeepPrevious)) return outcome.crashed ? outcome : giveUp(pair.second, {});
  removeQuietly(previousPath(pair.second));
  const bool hadSecond = fs::exists(pair.second, ec);
  if (hadSecond) {
    fs::create_hard_link(pair.second, previousPath(pair.second), ec);
    if (ec) fs::copy_file(pair.second, previousPath(pair.second), fs::copy_options::overwrite_existing, ec);
    if (ec) return giveUp(pair.second, ec);
  }

  if (stop(PairSaveStep::ReplaceSecond)) return outcome.crashed ? outcome : giveUp(pair.second, {});
  fs::rename(stagedPath(pair.second), pair.second, ec);
  if (ec) return giveUp(pair.second, ec);

  std::error_code replaceError;
  if (stop(PairSaveStep::ReplaceFirst)) {
    if (outcome.crashed) return outcome;
    replaceError = outcome.error;
  } else {
    fs::rename(stagedPath(pair.first), pair.first, replaceError);
  }
  if (replaceError) {
    std::error_code putBack;
    if (hadSecond) {
      fs::rename(previousPath(pair.second), pair.second, putBack);
    } else {
      fs::remove(pair.second, putBack);
    }
    if (putBack) {
      // The old second file could not come back: everything stays as a crash
      // would leave it, and the next reader finishes the save from the staged copy.
      outcome.error = replaceError;
      outcome.file = pair.first;
      return outcome;
    }
    return giveUp(pair.first, replaceError);
  }

  // Both new files are in place: the save has succeeded even if the tidying
  // up does not happen (a reader finds both files new and ignores the journal).
  const bool tidy = !stop(PairSaveStep::RemoveJournal);
  if (outcome.crashed) return outcome;
  outcome.error.clear();
  outcome.file.clear();
  if (tidy) {
    removeQuietly(previousPath(pair.second));
    removeQuietly(journalPath(pair));
  }
  outcome.saved = true;
  return outcome;
}

}  // namespace tesselo
