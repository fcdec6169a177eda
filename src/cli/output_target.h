#pragma once
// Output of the batch tool: files named on the command line are checked
// before any work starts, and the standard output is checked after it, so a
// script never sees exit status 0 for output that was not written.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace tesselo::cli {

// Why `file` cannot be written (an empty name, a folder, no such folder, a
// folder where nothing can be created); nothing when a file can be made there.
// `option` names the option or word that gave the name, for the message.
std::optional<std::string> outputProblem(const std::string& option, const std::filesystem::path& file);

// The one-line message for a file that could not be written.
std::string cannotWrite(const std::filesystem::path& file, const std::error_code& error);

// Whether the standard output can take text at all (it may have been closed
// by the caller); checked before a command runs.
bool standardOutputOpen();

// Flushes the standard output; false, with the reason in `error`, when what
// the command wrote did not all get out (closed, disk full, pipe gone).
bool flushStandardOutput(std::error_code& error);

}  // namespace tesselo::cli
