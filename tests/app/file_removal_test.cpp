/*
 * Checks removeRows, which deletes the chosen rows of the file list, and isProtectedFolder, each
 * test building a real tree in a TempTree. A chosen file takes its companion files along, a chosen
 * folder takes everything under it, and the parent row is skipped. Symbolic links are removed as
 * links without touching their targets, and the home folder and the file-system root are refused.
 * The report returned by removeRows is checked through clean(), refused and failed.
 */
#include "app/file_removal.h"

#include <gtest/gtest.h>

#include <vector>

#include "temp_tree.h"

namespace fs = std::filesystem;
using tesselo::FileRow;
using tesselo::FileRowType;
using tesselo::removeRows;

namespace {

// Both helpers fill the caption from the last path part, as the listing would show it.
FileRow fileRow(const fs::path& path) { return FileRow{path.filename().string(), FileRowType::File, path}; }
FileRow folderRow(const fs::path& path) { return FileRow{path.filename().string(), FileRowType::Folder, path}; }

}  // namespace

TEST(FileRemoval, FilesGoWithTheirCompanionsFoldersWithTheirContentsTheParentStays) {
  TempTree tree;
  const fs::path project = tree.write("plan.spc");
  tree.write("plan.spca");
  const fs::path layout = tree.write("cut.sl3");
  tree.write("cut.kw3");
  // Companions are matched by the chosen file's stem: plan.spc takes plan.spca and cut.sl3 takes
  // cut.kw3, while no chosen file has the stem other.
  const fs::path other = tree.write("other.spca");  // belongs to no chosen file
  const fs::path jobs = tree.makeFolder("jobs");
  tree.write("jobs/2024/deep/a.spc");
  tree.write("jobs/notes.txt");
  const fs::path locked = tree.makeFolder("jobs/locked");
  tree.write("jobs/locked/b.sl3");
  // Without owner write permission on locked, its entries cannot be unlinked by a plain remove,
  // yet the test still expects all of jobs gone and a clean report.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path kept = tree.makeFolder("kept");

  // The parent row points at kept, which must survive.
  const auto report = removeRows(
      {FileRow{"..", FileRowType::Parent, kept}, fileRow(project), fileRow(layout), folderRow(jobs)}, fs::path());
  EXPECT_TRUE(report.clean());
  for (const char* gone : {"plan.spc", "plan.spca", "cut.sl3", "cut.kw3", "jobs"}) {
    EXPECT_FALSE(TempTree::exists(tree.root() / gone)) << gone;
  }
  EXPECT_TRUE(TempTree::exists(other));
  EXPECT_TRUE(TempTree::exists(kept));
}

TEST(FileRemoval, NeverFollowsASymbolicLinkOutOfTheFolder) {
  TempTree tree;
  const fs::path outside = tree.makeFolder("outside");
  const fs::path precious = tree.write("outside/precious.spc", "keep me");
  const fs::path doomed = tree.makeFolder("doomed");
  fs::create_directory_symlink(outside, doomed / "link to outside");
  fs::create_symlink(precious, doomed / "link to file.spc");
  tree.write("doomed/own.spc");
  // A folder row that has become a link since it was listed: only the link goes.
  const fs::path linkedRow = tree.root() / "linked row";
  fs::create_directory_symlink(outside, linkedRow);

  const auto report = removeRows({folderRow(doomed), folderRow(linkedRow)}, fs::path());
  EXPECT_TRUE(report.clean());
  EXPECT_FALSE(TempTree::exists(doomed));
  EXPECT_FALSE(TempTree::exists(linkedRow));
  EXPECT_EQ(TempTree::read(precious), "keep me");
}

TEST(FileRemoval, TheHomeFolderAndFileSystemRootsAreNeverDeleted) {
  TempTree tree;
  const fs::path users = tree.makeFolder("users");
  const fs::path home = tree.makeFolder("users/me");
  const fs::path mine = tree.write("users/me/mine.spc", "mine");
  tree.write("users/someone.spc");

  auto report = removeRows({folderRow(home)}, home);
  EXPECT_EQ(report.refused, (std::vector<fs::path>{home}));
  EXPECT_EQ(TempTree::read(mine), "mine");

  // Deleting a folder that holds the home folder takes the rest and leaves the home folder whole.
  report = removeRows({folderRow(users)}, home);
  EXPECT_EQ(report.refused, (std::vector<fs::path>{home}));
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(TempTree::read(mine), "mine");
  EXPECT_FALSE(TempTree::exists(users / "someone.spc"));

  // The root is protected even when no home folder is given.
  EXPECT_TRUE(tesselo::isProtectedFolder("/", fs::path()));
  EXPECT_TRUE(tesselo::isProtectedFolder(home, home));
  EXPECT_FALSE(tesselo::isProtectedFolder(users, home));
}
