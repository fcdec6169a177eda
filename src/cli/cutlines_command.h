#pragma once
// tesselo3-cli cutlines LAYOUT.sl3 [--bottom-up] [--json OUT|-]: restores a
// saved layout, derives the cut lines of every sheet piece and reports them.

#include <string>
#include <vector>

namespace tesselo::cli {

// Returns the exit status: 0 done, 2 refused (message on standard error).
int cutlinesCommand(const std::vector<std::string>& words);

extern const char* const cutlinesUsage;

}  // namespace tesselo::cli
