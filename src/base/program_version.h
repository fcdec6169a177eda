#pragma once
// The program's version, as the build sets it from the project.

#ifndef TESSELO_VERSION
#define TESSELO_VERSION "3.0.0"
#endif

namespace tesselo {

inline constexpr const char* kProgramVersion = TESSELO_VERSION;

}  // namespace tesselo
