/*
 * Tests FileClipboard. take keeps only file rows, in list order and up to a cap, and replaces any
 * earlier contents. pasteInto copies or moves each file together with its companion and reports
 * one outcome per taken path. The fixture writes a project with an .spca companion and a layout
 * with a .kw3 companion into "from", and makes an empty "to". The never callback fails any test
 * that reaches the overwrite question; the last test supplies answering callbacks instead.
 */
#include "app/file_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_tree.h"

namespace fs = std::filesystem;
using tesselo::ClipboardMode;
using tesselo::FileClipboard;
using tesselo::FileRow;
using tesselo::FileRowType;
using tesselo::Language;
using tesselo::PasteOutcome;

namespace {

// The row's name is the file name and its path the full path.
FileRow fileRow(const fs::path& path) { return FileRow{path.filename().string(), FileRowType::File, path}; }

// Collapses a report to its outcomes, in report order, so one EXPECT_EQ checks them all.
std::vector<PasteOutcome> outcomes(const tesselo::PasteReport& report) {
  std::vector<PasteOutcome> result;
  for (const auto& file : report.files) result.push_back(file.outcome);
  return result;
}

const tesselo::AskYesNo never = [](const std::string&) {
  ADD_FAILURE() << "nothing should be asked";
  return false;
};

// A project and a layout, each with its companion, and an empty folder to paste into.
class FileClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = tree.write("from/plan.spc", "project");
    tree.write("from/plan.spca", "outlines");
    layout = tree.write("from/cut.sl3", "layout");
    tree.write("from/cut.kw3", "kerfs");
    target = tree.makeFolder("to");
  }
  // The parent and folder rows must be skipped by take, leaving project then layout.
  std::vector<FileRow> chosen() const {
    return {FileRow{"..", FileRowType::Parent, tree.root()}, FileRow{"sub", FileRowType::Folder, tree.root() / "from"},
            fileRow(project), fileRow(layout)};
  }
  TempTree tree;
  fs::path project, layout, target;
};

}  // namespace

TEST_F(FileClipboardTest, OnlyFileRowsAreTakenInListOrder) {
  FileClipboard clipboard;
  // take returns true when every file row fitted.
  EXPECT_TRUE(clipboard.take(chosen(), ClipboardMode::Cut));
  EXPECT_EQ(clipboard.mode(), ClipboardMode::Cut);
  EXPECT_EQ(clipboard.paths(), (std::vector<fs::path>{project, layout}));
  clipboard.take({fileRow(layout)}, ClipboardMode::Copy);  // each take starts afresh
  EXPECT_EQ(clipboard.paths(), (std::vector<fs::path>{layout}));
  EXPECT_EQ(clipboard.mode(), ClipboardMode::Copy);
}

// With 502 rows take returns false and keeps the first 501, numbers 0 to 500; after one row is
// dropped all 501 fit and take returns true.
TEST(FileClipboardCapacity, TakesAtMost501FilesAndSaysSo) {
  std::vector<FileRow> rows;
  for (int i = 0; i < 502; ++i) rows.push_back(fileRow("/jobs/" + std::to_string(i) + ".spc"));
  FileClipboard clipboard;
  EXPECT_FALSE(clipboard.take(rows, ClipboardMode::Copy));
  ASSERT_EQ(clipboard.paths().size(), 501u);
  EXPECT_EQ(clipboard.paths().back(), fs::path("/jobs/500.spc"));
  rows.pop_back();
  EXPECT_TRUE(clipboard.take(rows, ClipboardMode::Copy));
}

TEST_F(FileClipboardTest, CopyCarriesTheCompanionsAndKeepsTheSourcesAndTheirTimes) {
  // A fixed write time on the source lets the test check that the copy keeps it instead of taking
  // the paste time.
  const auto written = localTime(tesselo::Date{2023, 5, 6}, 7, 8, 9);
  fs::last_write_time(project, written);
  FileClipboard clipboard;
  clipboard.take(chosen(), ClipboardMode::Copy);
  const auto report = clipboard.pasteInto(target, never, Language::English);
  EXPECT_EQ(outcomes(report), (std::vector<PasteOutcome>{PasteOutcome::Pasted, PasteOutcome::Pasted}));
  EXPECT_EQ(TempTree::read(target / "plan.spc"), "project");
  EXPECT_EQ(TempTree::read(target / "plan.spca"), "outlines");
  EXPECT_EQ(TempTree::read(target / "cut.sl3"), "layout");
  EXPECT_EQ(TempTree::read(target / "cut.kw3"), "kerfs");
  EXPECT_EQ(fs::last_write_time(target / "plan.spc"), written);
  for (const char* name : {"plan.spc", "plan.spca", "cut.sl3", "cut.kw3"}) {
    // A copy leaves each source and companion in place.
    EXPECT_TRUE(TempTree::exists(tree.root() / "from" / name)) << name;
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 4);
}

TEST_F(FileClipboardTest, CutMovesFilesWithCompanionsAndASecondPasteFailsForEveryPath) {
  FileClipboard clipboard;
  clipboard.take(chosen(), ClipboardMode::Cut);
  EXPECT_EQ(outcomes(clipboard.pasteInto(target, never, Language::English)),
            (std::vector<PasteOutcome>{PasteOutcome::Pasted, PasteOutcome::Pasted}));
  for (const char* name : {"plan.spc", "plan.spca", "cut.sl3", "cut.kw3"}) {
    EXPECT_FALSE(TempTree::exists(tree.root() / "from" / name)) << name;
    EXPECT_TRUE(TempTree::exists(target / name)) << name;
  }
  // The clipboard still holds the paths; their sources are gone.
  const fs::path second = tree.makeFolder("again");
  EXPECT_EQ(outcomes(clipboard.pasteInto(second, never, Language::English)),
            (std::vector<PasteOutcome>{PasteOutcome::Failed, PasteOutcome::Failed}));
  EXPECT_EQ(TempTree::read(target / "plan.spc"), "project");
  // The failed second paste creates nothing in the new folder.
  EXPECT_TRUE(fs::is_empty(second));
}

TEST_F(FileClipboardTest, PastingIntoTheFilesOwnFolderKeepsThemWhole) {
  for (ClipboardMode mode : {ClipboardMode::Copy, ClipboardMode::Cut}) {
    // Casting the mode to char labels each pass in the failure output.
    SCOPED_TRACE(static_cast<char>(mode));
    FileClipboard clipboard;
    clipboard.take(chosen(), mode);
    // Pasting into the files' own folder fails both files in either mode, and the reads below
    // confirm nothing was truncated or removed.
    EXPECT_EQ(outcomes(clipboard.pasteInto(tree.root() / "from", never, Language::English)),
              (std::vector<PasteOutcome>{PasteOutcome::Failed, PasteOutcome::Failed}));
    EXPECT_EQ(TempTree::read(project), "project");
    EXPECT_EQ(TempTree::read(tree.root() / "from/plan.spca"), "outlines");
    EXPECT_EQ(TempTree::read(layout), "layout");
    EXPECT_EQ(TempTree::read(tree.root() / "from/cut.kw3"), "kerfs");
  }
}

TEST_F(FileClipboardTest, ACutWhoseCopyFailedKeepsItsSource) {
  FileClipboard clipboard;
  clipboard.take(chosen(), ClipboardMode::Cut);
  // A directory at the layout's target name makes only that paste fail; the project meets no
  // clash.
  tree.makeFolder("to/cut.sl3/inside");  // a folder has the layout's name
  // A missing target folder fails both files, and the cut sources remain for the next paste.
  EXPECT_EQ(outcomes(clipboard.pasteInto(tree.root() / "no such folder", never, Language::English)),
            (std::vector<PasteOutcome>{PasteOutcome::Failed, PasteOutcome::Failed}));
  EXPECT_EQ(outcomes(clipboard.pasteInto(target, never, Language::English)),
            (std::vector<PasteOutcome>{PasteOutcome::Pasted, PasteOutcome::Failed}));
  EXPECT_EQ(TempTree::read(layout), "layout");
  EXPECT_EQ(TempTree::read(tree.root() / "from/cut.kw3"), "kerfs");
  // The blocking folder is left as it was.
  EXPECT_TRUE(fs::is_directory(target / "cut.sl3/inside"));
}

TEST_F(FileClipboardTest, AFileOfTheSameNameIsRewrittenOnlyWhenTheUserSaysYes) {
  tree.write("to/plan.spc", "older project");
  tree.write("from2/plan.spc", "newer project");  // no outlines of its own
  tree.write("to/plan.spca", "older outlines");
  FileClipboard clipboard;
  clipboard.take({fileRow(tree.root() / "from2/plan.spc")}, ClipboardMode::Cut);

  std::string asked;
  // Builds a callback that records the question in asked and gives a fixed reply.
  const auto answer = [&](bool yes) {
    return [&asked, yes](const std::string& question) {
      asked = question;
      return yes;
    };
  };
  // A No reply declines: the target keeps its older file and the cut source stays.
  EXPECT_EQ(outcomes(clipboard.pasteInto(target, answer(false), Language::English)),
            (std::vector<PasteOutcome>{PasteOutcome::Declined}));
  EXPECT_NE(asked.find("Such File Exists. To Rewrite"), std::string::npos);
  EXPECT_EQ(TempTree::read(target / "plan.spc"), "older project");
  EXPECT_TRUE(TempTree::exists(tree.root() / "from2/plan.spc"));

  // The same clipboard is pasted again with Yes, and the Russian question shows that the language
  // argument picks the text.
  EXPECT_EQ(outcomes(clipboard.pasteInto(target, answer(true), Language::Russian)),
            (std::vector<PasteOutcome>{PasteOutcome::Pasted}));
  EXPECT_NE(asked.find("Такой файл существует. Перезаписать"), std::string::npos);
  EXPECT_EQ(TempTree::read(target / "plan.spc"), "newer project");
  // The older file's outlines would be read as the new project's own.
  EXPECT_FALSE(TempTree::exists(target / "plan.spca"));
  // Because this was a cut, the accepted paste removes the source.
  EXPECT_FALSE(TempTree::exists(tree.root() / "from2/plan.spc"));
}
