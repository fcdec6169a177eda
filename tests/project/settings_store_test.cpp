/*
 * Tests the two settings stores, one kept in an INI file and one kept only in memory.
 * IniSettingsStore turns a flat key map into INI text in the layout QSettings writes, and reads
 * such text back. Keys without a slash go to [General], and a key with a slash goes to the section
 * named by its first part. Values are quoted or escaped when they hold characters the format would
 * read differently. The file store writes on sync and again from its destructor, and the file
 * tests run in a per-process, per-test temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/binary_io.h"
#include "project/settings_store.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::string, std::less<>>;

// Sections come out with [General] first, keys sorted within each section and a blank line between
// sections; the value holding a comma is quoted.
TEST(IniSettings, LayoutAsQSettingsWritesIt) {
  const Values values = {{"SkinName", "/opt/skins/vista, blue.skn"}, {"ManyMaterial", "1"}, {"GMW0", "35"},
                         {"Lang/Lang", "Yes"}};
  EXPECT_EQ(IniSettingsStore::toIni(values),
            "[General]\n"
            "GMW0=35\n"
            "ManyMaterial=1\n"
            "SkinName=\"/opt/skins/vista, blue.skn\"\n"
            "\n"
            "[Lang]\n"
            "Lang=Yes\n");
}

TEST(IniSettings, ValuesAreEscapedAndComeBack) {
  // Quoting covers characters that would start a comment, build a list or split at '=', and also
  // leading or trailing spaces; backslashes, quotes and control characters get backslash escapes
  // instead.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a;b", "\"a;b\""},            // would start a comment
      {"a,b", "\"a,b\""},            // would make a list
      {"x=y", "\"x=y\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"C:\\Skins\\vista.skn", "C:\\\\Skins\\\\vista.skn"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
      {std::string("\x01") + "a", "\\x1\\x61"},  // a hex digit after a hex escape is escaped too
      {"@home", "@@home"},
      {"Темы/Синяя тема.skn", "Темы/Синяя тема.skn"},
      {"", ""},
  };
  // A hex escape is followed by an escaped letter because a bare hex digit there would be read as
  // part of it; a leading '@' is doubled, and non-ASCII text and the empty string pass through
  // unchanged.
  for (const auto& [value, written] : cases) {
    const std::string ini = IniSettingsStore::toIni({{"K", value}});
    EXPECT_EQ(ini, "[General]\nK=" + written + "\n") << value;
    EXPECT_EQ(IniSettingsStore::fromIni(ini), (Values{{"K", value}})) << value;
  }
}

TEST(IniSettings, ReadsWhatOtherWritersLeave) {
  // The reader accepts CRLF endings, ';' comment lines, spaces around keys and values, and a
  // comment after a quoted value, and it skips lines with no '=' or with an empty key.
  const Values values = IniSettingsStore::fromIni(
      "; written by hand\r\n"
      "[General]\r\n"
      "  SkinName = \"/skins/my skin.skn\"  ; the skin\r\n"
      "GMW1=  120  \r\n"
      "ManyMaterial=1\r\n"
      "\r\n"
      "[Lang]\r\n"
      "Lang=Yes\r\n"
      "[Grid]\r\n"
      "Part\\Widths=\\x41\\102C\r\n"
      "no equals sign\r\n"
      "=no key\r\n"
      "[%General]\r\n"
      "Real=1\r\n");
  // Backslashes in a key become '/', the escapes in the value decode to ABC, and [%General] names
  // a real section called General, separate from the top-level keys.
  EXPECT_EQ(values, (Values{{"SkinName", "/skins/my skin.skn"},
                            {"GMW1", "120"},
                            {"ManyMaterial", "1"},
                            {"Lang/Lang", "Yes"},
                            {"Grid/Part/Widths", "ABC"},
                            {"General/Real", "1"}}));
  // Writing such a key puts it back under [%General] so that it does not merge with the top-level
  // section.
  EXPECT_EQ(IniSettingsStore::toIni({{"General/Real", "1"}}), "[%General]\nReal=1\n");
}

class IniSettingsFileTest : public ::testing::Test {
 protected:
  IniSettingsFileTest() {
    folder = fs::temp_directory_path() / ("tesselo_ini_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
  }
  ~IniSettingsFileTest() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(IniSettingsFileTest, ValuesPersistThroughTheFile) {
  // The Tesselo3 folder does not exist yet, so sync must create it and still report success.
  const fs::path file = folder / "Tesselo3" / "Options.ini";
  {
    IniSettingsStore store(file);
    EXPECT_FALSE(store.contains("SkinName"));
    store.setValue("SkinName", "/skins/Синяя.skn");
    store.setValue("Lang/Lang", "Yes");
    store.setValue("GMW0", "40");
    ASSERT_TRUE(store.sync());
    EXPECT_TRUE(fs::is_regular_file(file));
    store.remove("GMW0");
  }  // the destructor writes the removal
  // A new store on the same path reads the file back, and the file holds only what was left after
  // the removal.
  IniSettingsStore again(file);
  EXPECT_EQ(again.value("SkinName"), "/skins/Синяя.skn");
  EXPECT_EQ(again.value("Lang/Lang"), "Yes");
  EXPECT_FALSE(again.contains("GMW0"));
  EXPECT_EQ(readWholeFile(file).bytes, "[General]\nSkinName=/skins/Синяя.skn\n\n[Lang]\nLang=Yes\n");
}

TEST_F(IniSettingsFileTest, UnwritableFileIsReported) {
  fs::create_directories(folder);
  // A plain file stands where the settings folder must be created, so the write fails and sync
  // returns false.
  std::ofstream(folder / "blocker") << "a file where a folder should be";
  IniSettingsStore store(folder / "blocker" / "Options.ini");
  store.setValue("ManyMaterial", "1");
  EXPECT_FALSE(store.sync());
  // location reports the path as given even when nothing could be written.
  EXPECT_EQ(store.location(), (folder / "blocker" / "Options.ini").string());
  store.remove("ManyMaterial");  // nothing left to write when the destructor runs
  EXPECT_EQ(store.value("ManyMaterial"), std::nullopt);
}

TEST(IniSettings, DefaultPathFollowsXdgConfigHome) {
  // An absolute XDG_CONFIG_HOME is used as the base, while a relative one is ignored in favour of
  // HOME/.config; the old value is restored or unset at the end so that later tests see the
  // original environment.
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  EXPECT_EQ(IniSettingsStore::defaultPath(), fs::path("/tmp/xdg-config/Tesselo3/Options.ini"));
  ::setenv("XDG_CONFIG_HOME", "relative/not/used", 1);
  const char* home = std::getenv("HOME");
  // The fallback is checked only when HOME is set and not empty.
  if (home != nullptr && *home != '\0') {
    EXPECT_EQ(IniSettingsStore::defaultPath(), fs::path(home) / ".config" / "Tesselo3" / "Options.ini");
  }
  if (oldXdg) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(MemorySettings, SetReadRemove) {
  // The memory store reads back what was set, forgets removed keys, and its sync reports success.
  MemorySettingsStore store;
  store.setValue("GDW3", "80");
  EXPECT_EQ(store.value("GDW3"), "80");
  EXPECT_TRUE(store.contains("GDW3"));
  store.remove("GDW3");
  EXPECT_FALSE(store.contains("GDW3"));
  EXPECT_TRUE(store.sync());
}

}  // namespace
}  // namespace tesselo
