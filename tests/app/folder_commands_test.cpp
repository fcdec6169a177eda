/*
 * Checks createFolder and renameFolder against a TempTree: both take a bare name, reject an empty
 * name, '..' and names with a separator, report a name already in use, and report Failed when the
 * file system itself refuses.
 */
#include "app/folder_commands.h"

#include <gtest/gtest.h>

#include "temp_tree.h"

namespace fs = std::filesystem;
using tesselo::FolderResult;

TEST(FolderCommands, CreateTakesPlainNewNamesOnly) {
  TempTree tree;
  tree.makeFolder("there");
  const struct {
    const char* name;
    FolderResult result;
  } cases[] = {
      {"Заказы 2024", FolderResult::Done}, {"there", FolderResult::AlreadyExists}, {"", FolderResult::InvalidName},
      {"..", FolderResult::InvalidName},   {"a/b", FolderResult::InvalidName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tesselo::createFolder(tree.root(), c.name), c.result);
  }
  EXPECT_TRUE(fs::is_directory(tree.root() / "Заказы 2024"));
  // The rejected a/b made nothing, not even its first part.
  EXPECT_FALSE(TempTree::exists(tree.root() / "a"));
  EXPECT_EQ(tesselo::createFolder(tree.root() / "missing", "x"), FolderResult::Failed);
}

TEST(FolderCommands, RenameKeepsTheContentsAndNeverReplacesAnotherFolder) {
  TempTree tree;
  const fs::path old = tree.makeFolder("old");
  tree.write("old/plan.spc", "plan");
  const fs::path empty = tree.makeFolder("empty");

  // The target is an empty folder, which a plain POSIX rename would replace; it must stay.
  EXPECT_EQ(tesselo::renameFolder(old, "empty"), FolderResult::AlreadyExists);
  EXPECT_TRUE(fs::is_directory(empty));
  EXPECT_EQ(tesselo::renameFolder(old, "../escaped"), FolderResult::InvalidName);
  EXPECT_EQ(tesselo::renameFolder(old, "Новое"), FolderResult::Done);
  EXPECT_EQ(TempTree::read(tree.root() / "Новое/plan.spc"), "plan");
  EXPECT_FALSE(TempTree::exists(old));
  // old was renamed away, so a second rename reports Failed rather than InvalidName.
  EXPECT_EQ(tesselo::renameFolder(old, "again"), FolderResult::Failed);  // gone
}
