#pragma once
// The file manager's filters: which of the program's files a folder listing
// shows (kind), and the optional name mask and date range.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/date.h"

namespace tesselo {

// The kind filter, in the order of its drop-down list.
enum class FileKind : int {
  Projects = 0,    // *.spc
  Layouts = 1,     // *.sl3
  PrintFiles = 2,  // *.fr3
  All = 3,         // the three, in that order
};

struct FileFilter {
  FileKind kind = FileKind::All;
  bool maskOn = false;
  std::string mask;
  bool dateOn = false;
  Date from;
  Date to;
};

// True when `name` matches `mask`: "*" stands for any run of characters, "?"
// for exactly one; letter case is ignored (Latin and Cyrillic letters). An
// empty mask lets every name pass.
bool matchesMask(std::string_view name, std::string_view mask);

// True when `modified`, read as local time, lies from the start of `from`
// up to and including the midnight that ends `to`.
bool withinDates(std::chrono::system_clock::time_point modified, const Date& from, const Date& to);

// `name` with its letters in lower case, as the mask compares them; file
// names are put in order by it.
std::u32string foldedName(std::string_view name);

// The extension of `file` (with its dot), ASCII letters in lower case.
std::string lowerCaseExtension(const std::filesystem::path& file);

// True when `name` passes the mask switch and mask of `filter`.
bool passesMask(const FileFilter& filter, std::string_view name);

}  // namespace tesselo
