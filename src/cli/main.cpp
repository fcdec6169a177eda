// tesselo3-cli: the batch tool. Core capabilities as commands, so shops can
// script them and results can be checked from outside.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "base/program_folder.h"
#include "base/program_version.h"
#include "cli/appdata_command.h"
#include "cli/cutlines_command.h"
#include "cli/layout_commands.h"
#include "cli/output_target.h"
#include "cli/project_commands.h"
#include "cli/report_command.h"
#include "cli/run_command.h"
#include "cli/saw_command.h"

namespace {

using CommandFunction = int (*)(const std::vector<std::string>&);

// One entry of the command table: the name matched against the first word, the function that
// receives the remaining words, and its usage text.
struct Command {
  const char* name;
  CommandFunction run;
  // Holds the address of the command's extern usage pointer, which is read only when usage is
  // printed.
  const char* const* usage;
};

// The order here is the order of the --help lines and of the names in commandList.
const Command kCommands[] = {
    {"run", tesselo::cli::runCommand, &tesselo::cli::runUsage},
    {"cutlines", tesselo::cli::cutlinesCommand, &tesselo::cli::cutlinesUsage},
    {"saw", tesselo::cli::sawCommand, &tesselo::cli::sawUsage},
    {"export", tesselo::cli::exportCommand, &tesselo::cli::exportUsage},
    {"totals", tesselo::cli::totalsCommand, &tesselo::cli::totalsUsage},
    {"dxf", tesselo::cli::dxfCommand, &tesselo::cli::dxfUsage},
    {"import", tesselo::cli::importCommand, &tesselo::cli::importUsage},
    {"appdata", tesselo::cli::appdataCommand, &tesselo::cli::appdataUsage},
    {"report", tesselo::cli::reportCommand, &tesselo::cli::reportUsage},
};

void printUsage(std::ostream& out) {
  out << "usage:\n";
  // Prints each command's full usage text, continuation lines included.
  for (const Command& command : kCommands) out << "  " << *command.usage << "\n";
  out << "  tesselo3-cli --version\n";
  const tesselo::ProgramFolders folders = tesselo::programFolders();
  out << "The user guide (the batch tool has a chapter of its own): "
      << folders.guidePage(tesselo::Language::English).string() << "\n"
      << "in Russian: " << folders.guidePage(tesselo::Language::Russian).string() << "\n";
}

// A script's log expects one line per failure.
std::string commandList() {
  std::string list;
  for (const Command& command : kCommands) list += (list.empty() ? "" : "|") + std::string(command.name);
  return list;
}

// Each path that ran a command or printed help ends here, so output lost to a closed pipe or a
// full disk becomes status 2 instead of the command's own status.
int finish(int status) {
  std::error_code error;
  if (!tesselo::cli::flushStandardOutput(error)) {
    std::cerr << "cannot write the standard output: " << error.message() << "\n";
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Output that cannot be written is an error to report, not a signal to die of:
  // a closed pipe gives EPIPE, a file-size limit EFBIG.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (!tesselo::cli::standardOutputOpen()) {
    std::cerr << "cannot write the standard output: it is closed\n";
    return 2;
  }
  // argv[0] is the program name and is skipped.
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) {
    // With no words there is no command to run; the one-line hint lists every command name.
    std::cerr << "usage: tesselo3-cli " << commandList() << " ...; tesselo3-cli --help lists every option\n";
    return 2;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    printUsage(std::cout);
    return finish(0);
  }
  if (words[0] == "--version") {
    std::cout << "tesselo3-cli " << tesselo::kProgramVersion << "\n";
    return finish(0);
  }
  const std::string name = words[0];
  // The command name is removed, so each command sees only its own words.
  words.erase(words.begin());
  for (const Command& command : kCommands) {
    // The first matching name runs, and its status passes through finish.
    if (name == command.name) return finish(command.run(words));
  }
  std::cerr << "unknown command \"" << name << "\": use " << commandList() << "; tesselo3-cli --help lists every option\n";
  return 2;
}
