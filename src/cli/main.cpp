// tesselo3-cli: the batch tool. Core capabilities as commands, so shops can
// script them and results can be checked from outside.

#include <iostream>
#include <string>
#include <vector>

#include "cli/run_command.h"

namespace {

void printUsage(std::ostream& out) {
  out << "usage:\n  " << tesselo::cli::runUsage << "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    printUsage(words.empty() ? std::cerr : std::cout);
    return words.empty() ? 2 : 0;
  }
  const std::string command = words[0];
  words.erase(words.begin());
  if (command == "run") return tesselo::cli::runCommand(words);
  std::cerr << "unknown command \"" << command << "\"\n";
  printUsage(std::cerr);
  return 2;
}
