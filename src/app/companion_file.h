#pragma once
// The file that always travels with one of the program's files: a project
// "name.spc" keeps its outlines in "name.spca", a layout "name.sl3" its kerf
// widths in "name.kw3". Copying, moving and deleting take both.

#include <filesystem>
#include <optional>

namespace tesselo {

// The companion of `file`, whether or not it exists; nothing for a file
// that has none (a prepared report).
std::optional<std::filesystem::path> companionOf(const std::filesystem::path& file);

}  // namespace tesselo
