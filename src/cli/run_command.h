#pragma once
// tesselo3-cli run PROJECT.spc [options]: adds the project to empty tables,
// runs the calculation as the run command does and reports the layout.

#include <string>
#include <vector>

namespace tesselo::cli {

// Returns the exit status: 0 done, 2 refused (message on standard error).
int runCommand(const std::vector<std::string>& words);

extern const char* const runUsage;

}  // namespace tesselo::cli
