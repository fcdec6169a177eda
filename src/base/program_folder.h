#pragma once
// The folder of the running program: material pictures, skins, help files
// and the application data files live there.

#include <filesystem>

namespace tesselo {

// The executable's folder; the current folder when it cannot be told.
std::filesystem::path programFolder();

}  // namespace tesselo
