#pragma once
// tesselo3-cli saw LAYOUT.sl3 BASENAME [--g09] [--m02] [--indent N] [--bottom-up]:
// restores a saved layout and writes one saw program per sheet layout,
// BASENAME00.iso onwards.

#include <string>
#include <vector>

namespace tesselo::cli {

// Returns the exit status: 0 done, 2 refused (message on standard error).
int sawCommand(const std::vector<std::string>& words);

extern const char* const sawUsage;

}  // namespace tesselo::cli
