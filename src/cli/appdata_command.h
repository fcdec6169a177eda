#pragma once
// tesselo3-cli appdata FOLDER [--settings FILE]: loads the application data
// files of a program folder as the window does at start and says what it
// found: each file's state, the rows of every list, and the rows that could
// not be loaded (their files are kept as *.damaged copies beside them).

#include <string>
#include <vector>

namespace tesselo::cli {

// Returns the exit status: 0 everything loaded, 2 refused or rows dropped
// (the message on standard error).
int appdataCommand(const std::vector<std::string>& words);

extern const char* const appdataUsage;

}  // namespace tesselo::cli
