/*
 * Checks how locateProgramFolders picks the data and shared folders from the executable's folder,
 * a data-home string and a home folder. A plain build folder keeps everything beside the
 * executable while it is writable. A bin folder whose prefix holds share/tesselo3 counts as
 * installed: shared files come from share, and user data goes under the data home. Each test works
 * under a randomly named root in the temp directory.
 */
#include "base/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace tesselo {
namespace {

namespace fs = std::filesystem;

class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number keeps concurrent runs apart, and SetUp gives each test its own root.
    root = fs::temp_directory_path() / ("tesselo-folders-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the build folder back its write permission before removal; the error_code overloads
    // keep both calls from throwing when build does not exist.
    fs::permissions(root / "build", fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(ProgramFoldersTest, BuildFolderKeepsEverythingBesideTheExecutable) {
  const fs::path build = root / "build";
  fs::create_directories(build);
  const ProgramFolders folders = locateProgramFolders(build, "/xdg/data", "/home/u");
  EXPECT_FALSE(folders.installed);
  EXPECT_EQ(folders.data, build);
  EXPECT_EQ(folders.shared, build);
  EXPECT_EQ(folders.pictureFolders(), std::vector<fs::path>{build / "Materials"});
  EXPECT_EQ(folders.userPictureFolder(), build / "Materials");
  EXPECT_EQ(folders.exampleProject(), build / "examples" / "demo.spc");
  EXPECT_EQ(folders.guidePage(Language::Russian), build / "guide" / "ru" / "index.html");
  EXPECT_EQ(folders.guidePage(Language::English), build / "guide" / "en" / "index.html");
  // An unchosen language falls back to the English guide.
  EXPECT_EQ(folders.guidePage(Language::Unchosen), build / "guide" / "en" / "index.html");
}

TEST_F(ProgramFoldersTest, InstalledProgramKeepsItsDataInTheUsersDataFolder) {
  // The prefix here is writable, as a test installation in /tmp is: being
  // installed, not the permissions, decides.
  const fs::path bin = root / "prefix" / "bin";
  const fs::path share = root / "prefix" / "share" / "tesselo3";
  fs::create_directories(bin);
  fs::create_directories(share);

  struct Case {
    std::string dataHome, home;
    fs::path expected;
  };
  // An absolute data home is used with Tesselo3 appended; an empty or relative one falls back to
  // .local/share under the home folder.
  const Case cases[] = {
      {(root / "xdg").string(), "/home/u", root / "xdg" / "Tesselo3"},
      {"", "/home/u", fs::path("/home/u/.local/share/Tesselo3")},
      {"relative/data", "/home/u", fs::path("/home/u/.local/share/Tesselo3")},  // relative: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome);
    const ProgramFolders folders = locateProgramFolders(bin, c.dataHome, c.home);
    EXPECT_TRUE(folders.installed);
    EXPECT_EQ(folders.data, c.expected);
    EXPECT_EQ(folders.shared, share);
    // The installation's pictures first, the user's own after them.
    EXPECT_EQ(folders.pictureFolders(), (std::vector<fs::path>{share / "Materials", c.expected / "Materials"}));
    EXPECT_EQ(folders.userPictureFolder(), c.expected / "Materials");
    EXPECT_EQ(folders.exampleProject(), share / "examples" / "demo.spc");
  }
}

TEST_F(ProgramFoldersTest, ReadOnlyBuildFolderWritesToTheUsersDataFolder) {
  const fs::path build = root / "build";
  fs::create_directories(build);
  fs::permissions(build, fs::perms::owner_read | fs::perms::owner_exec);
  // access checks the real user's rights; for root the folder stays writable, so this case cannot
  // be set up and the test is skipped.
  if (::access(build.c_str(), W_OK) == 0) GTEST_SKIP() << "the folder stays writable for this user (root)";
  const ProgramFolders folders = locateProgramFolders(build, (root / "xdg").string(), "/home/u");
  EXPECT_FALSE(folders.installed);
  EXPECT_EQ(folders.data, root / "xdg" / "Tesselo3");
  // Shared files still come from the build folder; only the writable data moves to the user's data
  // folder.
  EXPECT_EQ(folders.shared, build);
  EXPECT_EQ(folders.pictureFolders(), (std::vector<fs::path>{build / "Materials", root / "xdg" / "Tesselo3" / "Materials"}));
}

TEST(ProgramFolders, EmptyFoldersGiveNoPictureFolder) {
  // A default ProgramFolders has empty paths, and pictureFolders gives no entry at all rather than
  // one empty path.
  EXPECT_TRUE(ProgramFolders{}.pictureFolders().empty());
}

}  // namespace
}  // namespace tesselo
