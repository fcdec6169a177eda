#pragma once
// Shared by the fuzz targets whose readers take files by name: the input is
// cut into the files of one case, which are written to a scratch folder of
// this process before the reader runs.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/status_model.h"
#include "project/project_tables.h"

namespace tesselo::fuzz {

// The line that separates the files of one input (seeds are the files
// joined with it).
inline constexpr std::string_view kSeparator = "\n=====next file=====\n";

inline void failIf(bool condition) {
  if (condition) __builtin_trap();
}

// `count` parts of the input; missing parts are empty.
inline std::vector<std::string_view> splitInput(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(rest);
  parts.resize(count);
  return parts;
}

// An empty folder of this process's own, in memory where the system has one.
inline std::filesystem::path scratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return base / ("tesselo_fuzz_" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  return folder;
}

// Writes `bytes` to `path`; an empty part stands for a file that is missing.
inline void putFile(const std::filesystem::path& path, std::string_view bytes) {
  if (bytes.empty()) return;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Project tables as the program has them before anything is loaded.
struct FreshProject {
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;

  explicit FreshProject(std::uint8_t decimals = 0, const std::filesystem::path& folder = ".")
      : tables(materials, options, status, folder) {
    options.decimals = decimals;  // the tables read the options they were made with
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }
};

}  // namespace tesselo::fuzz
