#pragma once
// Runs the batch tool as a shop's script would and keeps what it printed on
// its standard output and its exit status.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace cli_test {

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs a shell command line and keeps its standard output and exit status.
inline Outcome runCommand(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

// Runs the batch tool with `arguments` (already quoted for the shell).
inline Outcome runCli(const std::string& arguments) {
  return runCommand(std::string("\"") + TESSELO_CLI + "\" " + arguments + " 2>/dev/null");
}

}  // namespace cli_test
