/*
 * Checks listFolder, which turns a folder path ending in a separator into rows plus a readable
 * flag, together with the mask matcher, the write-permission check and the path helpers. Rows come
 * in a fixed order: the parent row, then folders, then the program's files grouped by kind.
 * Companion files, names starting with a dot, other extensions and symbolic links are left out. A
 * FileFilter narrows the rows by kind, mask and date range, and an optional predicate tells which
 * files are writable.
 */
#include "app/folder_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/file_filter.h"
#include "temp_tree.h"

namespace fs = std::filesystem;
using tesselo::Date;
using tesselo::FileFilter;
using tesselo::FileKind;
using tesselo::FileRow;
using tesselo::FileRowType;
using tesselo::listFolder;

namespace {

std::vector<std::string> captions(const std::vector<FileRow>& rows) {
  std::vector<std::string> names;
  for (const FileRow& row : rows) names.push_back(row.caption);
  return names;
}

// A folder with the program's files, their companions, and what must not show.
class FolderListing : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.makeFolder("sub");
    tree.makeFolder(".hidden");
    tree.write("a.spc", "12345");
    tree.write("a.spca");
    tree.write("B.SPC");
    tree.write("b.sl3");
    tree.write("b.kw3");
    tree.write("c.fr3");
    tree.write("notes.txt");
    tree.write(".secret.spc");
    // Links to a file and to a folder, both of which the listing must leave out.
    fs::create_symlink(tree.root() / "a.spc", tree.root() / "link.spc");
    fs::create_symlink(tree.root() / "sub", tree.root() / "linked folder");
  }
  TempTree tree;
};

}  // namespace

TEST_F(FolderListing, ParentThenFoldersThenFilesByKindWithoutCompanionsHiddenOrLinks) {
  const tesselo::FolderListing listing = listFolder(tree.folder(), FileFilter{});
  ASSERT_TRUE(listing.readable);
  // Within a kind the order ignores letter case, so B.SPC follows a.spc; by name alone b.sl3 would
  // come before B.SPC, so its place after B.SPC shows that kind comes first.
  EXPECT_EQ(captions(listing.rows), (std::vector<std::string>{"..", "sub", "a.spc", "B.SPC", "b.sl3", "c.fr3"}));

  const FileRow& parent = listing.rows[0];
  EXPECT_EQ(parent.type, FileRowType::Parent);
  // tree.folder() ends in a separator, yet the parent is the folder above the tree root.
  EXPECT_EQ(parent.path, tree.root().parent_path());
  EXPECT_EQ(listing.rows[1].type, FileRowType::Folder);
  EXPECT_EQ(listing.rows[1].path, tree.root() / "sub");
  const FileRow& project = listing.rows[2];
  EXPECT_EQ(project.type, FileRowType::File);
  EXPECT_EQ(project.path, tree.root() / "a.spc");
  EXPECT_EQ(project.size, 5u);
}

TEST_F(FolderListing, KindFilterChoosesTheFilesAndKeepsTheFolders) {
  const struct {
    FileKind kind;
    std::vector<std::string> rows;
  } cases[] = {
      {FileKind::Projects, {"..", "sub", "a.spc", "B.SPC"}},
      {FileKind::Layouts, {"..", "sub", "b.sl3"}},
      {FileKind::PrintFiles, {"..", "sub", "c.fr3"}},
      {FileKind::All, {"..", "sub", "a.spc", "B.SPC", "b.sl3", "c.fr3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FileFilter filter;
    filter.kind = c.kind;
    EXPECT_EQ(captions(listFolder(tree.folder(), filter).rows), c.rows);
  }
}

TEST_F(FolderListing, MaskAppliesToEveryRowIncludingFoldersAndTheParent) {
  FileFilter filter;
  filter.maskOn = true;
  filter.mask = "B*";
  // The mask matches without regard to case and also removes .. and sub, which do not fit B*.
  EXPECT_EQ(captions(listFolder(tree.folder(), filter).rows), (std::vector<std::string>{"B.SPC", "b.sl3"}));
  filter.maskOn = false;  // the switch off: the mask text is not used
  EXPECT_EQ(listFolder(tree.folder(), filter).rows.size(), 6u);
}

TEST(MaskMatch, WildcardsAndLetterCase) {
  const struct {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"Plan.SPC", "*.spc", true},      {"plan.spc", "p?an.*", true},     {"plan.spc", "p?n.*", false},
      {"plan.spc", "plan", false},      {"plan.spc", "*", true},          {"ab", "a*b*c", false},
      {"abcbc", "a*bc", true},          {"a", "?", true},                 {"", "?", false},
      {"Заказ 12.spc", "заказ*", true}, {"ЁЛКА.sl3", "ёлка.SL3", true},   {"Ёлка.sl3", "е*", false},
      {"любой.spc", "", true},          {"plan.spc", "*.sl3", false},     {"x.spc", "??.spc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
    EXPECT_EQ(tesselo::matchesMask(c.name, c.mask), c.matches);
  }
}

TEST(FolderListingDates, FromTheFirstMidnightToTheMidnightAfterTheLastDay) {
  TempTree tree;
  const Date day{2024, 3, 10};
  const struct {
    const char* name;
    std::filesystem::file_time_type time;
    bool listed;
  } files[] = {
      {"before.spc", localTime(day.plusDays(-1), 23, 59, 59), false},
      {"start.spc", localTime(day, 0, 0, 0), true},
      {"noon.spc", localTime(day, 12, 0, 0), true},
      {"midnight.spc", localTime(day.plusDays(1), 0, 0, 0), true},
      {"after.spc", localTime(day.plusDays(1), 0, 0, 1), false},
  };
  // Each file is written first and then given its moment, since writing sets the time to now.
  for (const auto& f : files) fs::last_write_time(tree.write(f.name), f.time);
  tree.makeFolder("old folder");

  FileFilter filter;
  filter.dateOn = true;
  filter.from = day;
  // from and to on the same day cover that whole day with both midnights included, so start and
  // midnight are listed and the files one second outside are not.
  filter.to = day;
  const std::vector<std::string> rows = captions(listFolder(tree.folder(), filter).rows);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(std::find(rows.begin(), rows.end(), f.name) != rows.end(), f.listed);
  }
  EXPECT_NE(std::find(rows.begin(), rows.end(), "old folder"), rows.end());  // dates filter files only
}

TEST(FolderListingAccess, FilesTheUserCannotWriteAreListedReadOnly) {
  TempTree tree;
  const fs::path locked = tree.write("locked.spc");
  tree.write("open.spc");
  const auto rows =
      listFolder(tree.folder(), FileFilter{}, [&](const fs::path& path) { return path != locked; }).rows;
  ASSERT_EQ(captions(rows), (std::vector<std::string>{"..", "locked.spc", "open.spc"}));
  EXPECT_TRUE(rows[1].readOnly);
  EXPECT_FALSE(rows[2].readOnly);
}

TEST(FolderListingAccess, TheSystemSaysWhetherTheUserMayWrite) {
  // The owner-only permission set below does not stop root, so the check could not fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
  TempTree tree;
  const fs::path locked = tree.write("locked.spc");
  fs::permissions(locked, fs::perms::owner_read);
  EXPECT_FALSE(tesselo::userCanWrite(locked));
  EXPECT_TRUE(tesselo::userCanWrite(tree.write("open.spc")));
}

TEST(FolderListingPaths, ParentFolderAndSeparator) {
  // The helpers work on text ending in a separator: the parent of the root is the empty string,
  // and withSeparator adds one only when it is missing.
  EXPECT_EQ(tesselo::parentFolder("/jobs/2024/"), "/jobs/");
  EXPECT_EQ(tesselo::parentFolder("/jobs/"), "/");
  EXPECT_EQ(tesselo::parentFolder("/"), "");
  EXPECT_EQ(tesselo::withSeparator("/jobs"), "/jobs/");
  EXPECT_EQ(tesselo::withSeparator("/jobs/"), "/jobs/");
}

TEST(FolderListingPaths, TheRootHasNoParentRowAndAMissingFolderNoRows) {
  const auto root = listFolder("/", FileFilter{});
  ASSERT_TRUE(root.readable);
  for (const FileRow& row : root.rows) EXPECT_NE(row.type, FileRowType::Parent);

  TempTree tree;
  // A missing folder is unreadable and yields no rows at all, not even the parent row.
  const auto missing = listFolder(tree.folder() + "gone/", FileFilter{});
  EXPECT_FALSE(missing.readable);
  EXPECT_TRUE(missing.rows.empty());
}

TEST(FolderListingPaths, Utf8NamesAreListedAndSorted) {
  TempTree tree;
  tree.write("Заказ Б.spc");
  tree.write("заказ а.spc");
  tree.makeFolder("Проекты");
  // Sorting ignores case in Cyrillic too: by bytes the capital З would put Заказ Б first.
  EXPECT_EQ(captions(listFolder(tree.folder(), FileFilter{}).rows),
            (std::vector<std::string>{"..", "Проекты", "заказ а.spc", "Заказ Б.spc"}));
}
