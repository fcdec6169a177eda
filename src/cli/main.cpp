// tesselo3-cli: the batch tool. Core capabilities as commands, so shops can
// script them and results can be checked from outside.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cutlines_command.h"
#include "cli/layout_commands.h"
#include "cli/project_commands.h"
#include "cli/run_command.h"
#include "cli/saw_command.h"

namespace {

using CommandFunction = int (*)(const std::vector<std::string>&);

struct Command {
  const char* name;
  CommandFunction run;
  const char* const* usage;
};

const Command kCommands[] = {
    {"run", tesselo::cli::runCommand, &tesselo::cli::runUsage},
    {"cutlines", tesselo::cli::cutlinesCommand, &tesselo::cli::cutlinesUsage},
    {"saw", tesselo::cli::sawCommand, &tesselo::cli::sawUsage},
    {"export", tesselo::cli::exportCommand, &tesselo::cli::exportUsage},
    {"totals", tesselo::cli::totalsCommand, &tesselo::cli::totalsUsage},
    {"dxf", tesselo::cli::dxfCommand, &tesselo::cli::dxfUsage},
    {"import", tesselo::cli::importCommand, &tesselo::cli::importUsage},
};

void printUsage(std::ostream& out) {
  out << "usage:\n";
  for (const Command& command : kCommands) out << "  " << *command.usage << "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    printUsage(words.empty() ? std::cerr : std::cout);
    return words.empty() ? 2 : 0;
  }
  const std::string name = words[0];
  words.erase(words.begin());
  for (const Command& command : kCommands) {
    if (name == command.name) return command.run(words);
  }
  std::cerr << "unknown command \"" << name << "\"\n";
  printUsage(std::cerr);
  return 2;
}
