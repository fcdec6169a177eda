/*
 * Gives each test a fresh folder under the system temporary directory and hands out paths inside
 * it; tests fill it through write and makeFolder and check it through exists and read. localTime
 * builds a file time from a local calendar date and clock time, for tests that set modification
 * times.
 */
#pragma once
// A temporary folder tree for the file manager's tests, removed afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/binary_io.h"
#include "base/date.h"

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesselo-fm-XXXXXX").string();
    // mkdtemp fills the Xs in place, so the string's own buffer is passed; on failure the test is
    // marked failed but goes on.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    root_ = pattern;
  }
  ~TempTree() {
    std::error_code ignored;
    // Owner permissions on the root are added back before removal, and the error_code overloads
    // keep the destructor from throwing.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  // Copies are forbidden because each copy would remove the same folder.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string folder() const { return root_.string() + "/"; }

  // Writes `content` to `relative`, making the folders on the way.
  std::filesystem::path write(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::filesystem::path makeFolder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return root_ / relative;
  }
  static std::string read(const std::filesystem::path& path) { return tesselo::readWholeFile(path).bytes; }
  static bool exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at a link itself, so a removed link counts as gone even when its target
    // remains, and a dangling link still counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  }

 private:
  std::filesystem::path root_;
};

// The moment `date` `hour`:`minute`:`second` in local time.
inline std::filesystem::file_time_type localTime(const tesselo::Date& date, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A tm_isdst of -1 lets mktime decide whether daylight saving applies at that moment.
  local.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
  return std::chrono::file_clock::from_sys(moment);
}
