#pragma once
// Saving two files that belong together (a project and its outline file, a
// layout and its kerf file) so that no crash can leave a silent mix of an old
// and a new file, and reading such a pair back.
//
// A save writes both new files beside their targets under staged names
// ("<file>.saving"), then a journal "<first file>.journal" holding the size
// and a checksum of each new file, then renames the second file into place,
// then the first, and finally removes the journal. Whatever moment a crash
// stops this at, the journal tells the next reader what it finds:
// - no journal, or neither file is the new one: the old pair is whole;
// - both files are the new ones: the new pair is whole;
// - only one is: the save was cut between its two renames. The other new file
//   is still staged, so the reader finishes the save from it; when that
//   staged copy is gone or damaged, the pair is reported as interrupted,
//   naming the file that is from the new save.
// A save that fails (rather than crashes) between the renames puts the old
// second file back from a hard link kept for the purpose, so a failed save
// leaves both old files as they were. Leftovers of a crash (staged copies,
// temporary files, the journal) are tidied away by the next save of the pair.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/binary_io.h"

namespace tesselo {

struct FilePair {
  std::filesystem::path first;   // the file the user named (*.spc, *.sl3)
  std::filesystem::path second;  // the file beside it (*.spca, *.kw3)
};

// The steps of a pair save, in the order they run.
enum class PairSaveStep {
  StageFirst,     // write "<first>.saving"
  StageSecond,    // write "<second>.saving"
  WriteJournal,   // write "<first>.journal"
  KeepPrevious,   // hard-link the old second file to "<second>.previous"
  ReplaceSecond,  // rename the staged second file into place
  ReplaceFirst,   // rename the staged first file into place
  RemoveJournal,  // the save is complete; tidy up
};
inline constexpr int kPairSaveSteps = 7;

// What a test makes happen at a step: nothing, a crash (the save stops there
// and leaves every file as a killed program would), or a failure of the step
// with an input/output error.
enum class StepFault { None, Crash, Fail };
using PairSaveProbe = std::function<StepFault(PairSaveStep)>;

// Tests only: consulted before every step of every pair save of this thread.
void setPairSaveProbe(PairSaveProbe probe);

struct PairSaveOutcome {
  bool saved = false;
  bool crashed = false;          // a probe stopped the save (tests only)
  std::error_code error;         // why it failed
  std::filesystem::path file;    // the file the failure is about
};

// Saves both files. On failure both old files are as they were.
PairSaveOutcome savePair(const FilePair& pair, std::string_view firstBytes, std::string_view secondBytes);

enum class PairState {
  Whole,        // an ordinary pair, or one whose last save ended before or after its renames
  Finished,     // the last save was cut between its renames and has now been completed
  Interrupted,  // the last save was cut between its renames and cannot be completed
};

struct PairContent {
  PairState state = PairState::Whole;
  FileContent first;
  FileContent second;
  // Interrupted: which file is from the interrupted save (neither when the
  // journal itself cannot be read).
  bool firstIsNew = false;
  bool secondIsNew = false;
};

// Reads both files of a pair, finishing or reporting an interrupted save.
PairContent readPair(const FilePair& pair);

// Names of the leftovers of a pair save.
std::filesystem::path stagedPath(const std::filesystem::path& file);
std::filesystem::path journalPath(const FilePair& pair);

}  // namespace tesselo
