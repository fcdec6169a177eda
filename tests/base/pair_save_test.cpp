/*
 * Checks that savePair leaves a pair a reader can trust after a crash or a failure at any step,
 * and covers the related messages and temporary-file cleanup. A probe set by faultAt makes one
 * step in kSteps crash or fail; every other step runs normally. After each faulty save the probe
 * is cleared and the pair is read twice: the first readPair may settle the pair on disk, and the
 * second must then find it Whole. Each test works in its own temporary folder, named from the
 * process id and the test name. The fixture's destructor clears the probe and deletes that folder.
 */
#include "base/pair_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "base/file_messages.h"
#include "base/text_table.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// Lists every save step, so the loops below can inject a crash or a failure at each one in turn.
constexpr PairSaveStep kSteps[] = {PairSaveStep::StageFirst,   PairSaveStep::StageSecond,   PairSaveStep::WriteJournal,
                                   PairSaveStep::KeepPrevious, PairSaveStep::ReplaceSecond, PairSaveStep::ReplaceFirst,
                                   PairSaveStep::RemoveJournal};
// Ties the list to kPairSaveSteps, so a step added to the enum but not listed here stops the
// build.
static_assert(std::size(kSteps) == kPairSaveSteps);

// Writes raw bytes, creating or truncating the file; the temporary stream is closed, and so
// flushed, at the end of the statement.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Collects bare file names, so a test can check that no staged copy, journal or temporary is left
// beside the pair.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class PairSaveTest : public ::testing::Test {
 protected:
  PairSaveTest() {
    // The pid and the test name keep separate processes and separate tests out of each other's
    // folder; remove_all clears whatever an aborted earlier run left under the same name.
    folder = fs::temp_directory_path() / ("tesselo_pair_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    pair = {folder / "plan.spc", folder / "plan.spca"};
  }
  ~PairSaveTest() override {
    // Clears the probe before deleting the folder, so a test that stopped at a failed ASSERT does
    // not leave a fault armed for the next test in this process.
    setPairSaveProbe({});
    fs::remove_all(folder);
  }

  void faultAt(PairSaveStep at, StepFault fault) {
    // Installs a probe that answers the given fault for step at and None for any other step it is
    // asked about, so each save gets at most one fault.
    setPairSaveProbe([at, fault](PairSaveStep step) { return step == at ? fault : StepFault::None; });
  }

  void expectPair(const PairContent& c, const std::string& first, const std::string& second) {
    EXPECT_EQ(c.first.bytes, first);
    EXPECT_EQ(c.second.bytes, second);
  }

  fs::path folder;
  FilePair pair;
};

// Whatever step a crash stops the save at, the next reader finds the old pair
// or the new pair, never one file of each; and the next save tidies up.
TEST_F(PairSaveTest, CrashAtEveryStepLeavesAWholePair) {
  // Each step is tried twice: over an existing old pair, and in an empty folder where the state
  // before the save is both files missing.
  for (const bool hadOldPair : {true, false}) {
    for (const PairSaveStep step : kSteps) {
      SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step) << (hadOldPair ? " over an old pair" : ""));
      // Every iteration starts from an empty folder, so staged copies or a journal left by the
      // previous crash cannot affect this one.
      fs::remove_all(folder);
      fs::create_directories(folder);
      if (hadOldPair) {
        ASSERT_TRUE(savePair(pair, "old rows", "old outlines").saved);
      }
      faultAt(step, StepFault::Crash);
      const PairSaveOutcome crashed = savePair(pair, "new rows", "new outlines");
      // The probe is cleared before reading, so readPair and the closing savePair run without
      // faults.
      setPairSaveProbe({});
      ASSERT_TRUE(crashed.crashed);
      EXPECT_FALSE(crashed.saved);

      const PairContent read = readPair(pair);
      // Only a crash at ReplaceFirst or at RemoveJournal comes after the second file was renamed
      // into place. At ReplaceFirst the first read reports Finished and still returns the new
      // bytes; at RemoveJournal the pair is already Whole.
      const bool renamedSecond = step == PairSaveStep::ReplaceFirst || step == PairSaveStep::RemoveJournal;
      if (renamedSecond) {
        EXPECT_EQ(read.state, step == PairSaveStep::ReplaceFirst ? PairState::Finished : PairState::Whole);
        expectPair(read, "new rows", "new outlines");
      } else {
        // Before the second rename the old pair is untouched; with no old pair, both files read as
        // Missing and the state is still Whole.
        EXPECT_EQ(read.state, PairState::Whole);
        if (hadOldPair) {
          expectPair(read, "old rows", "old outlines");
        } else {
          EXPECT_EQ(read.first.status, FileReadStatus::Missing);
          EXPECT_EQ(read.second.status, FileReadStatus::Missing);
        }
      }
      // The reading settled the pair on disk: a second reader agrees.
      const PairContent again = readPair(pair);
      EXPECT_EQ(again.state, PairState::Whole);
      EXPECT_EQ(again.first.bytes, read.first.bytes);
      EXPECT_EQ(again.second.bytes, read.second.bytes);

      // A clean save after any crash must leave only the two pair files, with no staged copy or
      // journal left behind.
      ASSERT_TRUE(savePair(pair, "newer rows", "newer outlines").saved);
      EXPECT_EQ(namesIn(folder), (std::set<std::string>{"plan.spc", "plan.spca"}));
    }
  }
}

// After this save the second file is already new and the staged copy of the first is deleted, so
// nothing can finish the save; the reader must refuse rather than pair new outlines with old rows.
TEST_F(PairSaveTest, CutBetweenTheRenamesWithoutTheStagedCopyIsReportedNotMixed) {
  ASSERT_TRUE(savePair(pair, "old rows", "old outlines").saved);
  faultAt(PairSaveStep::ReplaceFirst, StepFault::Crash);
  ASSERT_TRUE(savePair(pair, "new rows", "new outlines").crashed);
  setPairSaveProbe({});
  // stagedPath gives the copy the crashed save left for the first file; without it, only the
  // journal tells which file is new.
  fs::remove(stagedPath(pair.first));

  const PairContent read = readPair(pair);
  EXPECT_EQ(read.state, PairState::Interrupted);
  // These two flags are what interruptedSaveMessage uses to say which file came from which save.
  EXPECT_FALSE(read.firstIsNew);
  EXPECT_TRUE(read.secondIsNew);
  EXPECT_EQ(interruptedSaveMessage(pair, read, Language::English),
            "The last save of \"" + pair.first.string() + "\" was interrupted: \"" + pair.second.string() +
                "\" is from that save, \"" + pair.first.string() + "\" from the save before. Nothing was loaded.");
  EXPECT_EQ(interruptedSaveMessage(pair, read, Language::Russian),
            "Последнее сохранение \"" + pair.first.string() + "\" было прервано: \"" + pair.second.string() +
                "\" записан этим сохранением, \"" + pair.first.string() + "\" остался от предыдущего. Ничего не загружено.");

  // A later save that stops before its renames leaves that mix: still reported, never taken for a whole pair.
  faultAt(PairSaveStep::ReplaceSecond, StepFault::Crash);
  ASSERT_TRUE(savePair(pair, "third rows", "third outlines").crashed);
  setPairSaveProbe({});
  // This save crashed at ReplaceSecond, before either rename, so the mixed files from the earlier
  // crash are still on disk.
  EXPECT_EQ(readPair(pair).state, PairState::Interrupted);

  // A damaged journal cannot vouch for anything either.
  writeFile(journalPath(pair), "garbage");
  const PairContent damaged = readPair(pair);
  EXPECT_EQ(damaged.state, PairState::Interrupted);
  EXPECT_NE(interruptedSaveMessage(pair, damaged, Language::English).find("cannot be told"), std::string::npos);

  // A save that completes makes the pair whole again.
  ASSERT_TRUE(savePair(pair, "good rows", "good outlines").saved);
  const PairContent whole = readPair(pair);
  EXPECT_EQ(whole.state, PairState::Whole);
  expectPair(whole, "good rows", "good outlines");
  // The completing save also removes the damaged journal and any staged copy.
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"plan.spc", "plan.spca"}));
}

// A step that fails (a full disk, a refused rename) leaves both old files as
// they were and says why, whichever step it is.
TEST_F(PairSaveTest, FailureAtEveryStepLeavesBothOldFiles) {
  // Each iteration first saves a fresh old pair over whatever the previous iteration left.
  for (const PairSaveStep step : kSteps) {
    SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(step));
    ASSERT_TRUE(savePair(pair, "old rows", "old outlines").saved);
    faultAt(step, StepFault::Fail);
    const PairSaveOutcome outcome = savePair(pair, "new rows", "new outlines");
    setPairSaveProbe({});
    const PairContent read = readPair(pair);
    EXPECT_EQ(read.state, PairState::Whole);
    if (step == PairSaveStep::RemoveJournal) {
      // Both new files were in place: only the tidying up failed.
      EXPECT_TRUE(outcome.saved);
      expectPair(read, "new rows", "new outlines");
    } else {
      EXPECT_FALSE(outcome.saved);
      // An injected Fail comes back as EIO in the generic category, and outcome.file names some
      // file.
      EXPECT_EQ(outcome.error, std::error_code(EIO, std::generic_category()));
      EXPECT_FALSE(outcome.file.empty());
      expectPair(read, "old rows", "old outlines");
      // A failed save removes its own staged copies and journal.
      EXPECT_EQ(namesIn(folder), (std::set<std::string>{"plan.spc", "plan.spca"}));
    }
  }
}

// Uses a real filesystem error instead of the probe: the first path becomes a non-empty folder,
// which cannot be replaced by renaming a file onto it.
TEST_F(PairSaveTest, RealFailureGivesItsReason) {
  ASSERT_TRUE(savePair(pair, "old rows", "old outlines").saved);
  fs::remove(pair.first);
  fs::create_directories(pair.first / "inside");  // the first file cannot be replaced
  const PairSaveOutcome outcome = savePair(pair, "new rows", "new outlines");
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.file, pair.first);
  // The second file keeps its old bytes even though the failure was on the first.
  EXPECT_EQ(readWholeFile(pair.second).bytes, "old outlines");
  const std::string message = notWrittenMessage(file_texts::ProjectNotSaved, pair.first.string(), outcome.error,
                                                Language::English);
  // rfind from position 0 checks only the prefix; the reason after the colon comes from the system
  // error and is not compared.
  EXPECT_EQ(message.rfind("The project could not be saved \"" + pair.first.string() + "\": ", 0), 0u) << message;

  // Each errno in the generic category maps to a fixed English reason; ENOSPC is checked in
  // Russian too.
  const std::pair<int, const char*> reasons[] = {
      {ENOSPC, "the disk is full"}, {EACCES, "permission denied"}, {EROFS, "the disk is read-only"}, {EFBIG, "the file is too large"}};
  for (const auto& [code, text] : reasons) {
    EXPECT_EQ(fileErrorReason(std::error_code(code, std::generic_category()), Language::English), text);
  }
  EXPECT_EQ(fileErrorReason(std::error_code(ENOSPC, std::generic_category()), Language::Russian), "диск заполнен");
}

TEST_F(PairSaveTest, TemporariesOfAGoneProgramAreRemovedByTheNextWrite) {
  // pid 1 runs for as long as the machine does; a pid above the kernel's limit never runs.
  const fs::path target = folder / "Tesselo3.opt";
  // A temporary is named after its target, then .tmp, a pid, an underscore and a counter. Of these
  // four files, only the target's temporary whose pid cannot be running is expected to go. The
  // ones with pid 1, with a non-numeric pid, or with another target stay.
  writeFile(folder / "Tesselo3.opt.tmp99999999_0", "left by a crash");
  writeFile(folder / "Tesselo3.opt.tmp1_3", "a running program's");
  writeFile(folder / "Tesselo3.opt.tmpx_3", "not ours");
  writeFile(folder / "other.opt.tmp99999999_0", "another file's");
  // Writing the target is what triggers the cleanup of its stale temporaries.
  ASSERT_TRUE(writeFileAtomically(target, "options"));
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Tesselo3.opt", "Tesselo3.opt.tmp1_3", "Tesselo3.opt.tmpx_3",
                                                    "other.opt.tmp99999999_0"}));
}

}  // namespace
}  // namespace tesselo
