/*
 * Runs the saw command: it checks two positional words (layout file, base name) and the flags,
 * restores the layout, puts the flags into its saw options and writes the programs. Every refusal
 * prints one message to standard error and returns 2. The command line is fully checked before the
 * layout file is loaded.
 */
#include "cli/saw_command.h"

#include <iostream>

#include "cli/cli_arguments.h"
#include "cli/output_target.h"
#include "cli/layout_commands.h"
#include "output/saw_program.h"

namespace tesselo::cli {

const char* const sawUsage = "tesselo3-cli saw LAYOUT.sl3 BASENAME [--g09] [--m02] [--indent N] [--bottom-up]";

int sawCommand(const std::vector<std::string>& words) {
  std::string layout;
  std::string baseName;
  std::optional<double> indent;
  bool g09 = false;
  bool m02 = false;
  bool bottomUp = false;
  try {
    const Arguments args(words, {"--indent"}, {"--g09", "--m02", "--bottom-up"});
    if (args.positional().size() != 2 || args.positional()[0].empty()) {
      throw usageOf(sawUsage);
    }
    layout = args.positional()[0];
    baseName = args.positional()[1];
    // A base name made only of blanks, such as "  ", is refused like a missing one.
    if (baseName.find_first_not_of(" \t\r\n") == std::string::npos) {
      throw usageOf(sawUsage);
    }
    indent = args.number("--indent", 0, 1e4);
    // Only the first file name, BASENAME00.iso, is checked before writing.
    if (const auto problem = outputProblem("BASENAME", baseName + "00.iso")) throw UsageError{*problem};
    g09 = args.has("--g09");
    m02 = args.has("--m02");
    bottomUp = args.has("--bottom-up");
  } catch (const UsageError& e) {
    std::cerr << e.message << "\n";
    return 2;
  }

  std::string message;
  const auto loaded = loadLayoutForCli(layout, message);
  if (!loaded) {
    std::cerr << message << "\n";
    return 2;
  }
  // The flags always replace the stored settings, so a flag that is left out turns its option off.
  loaded->options.genG09 = g09;
  loaded->options.genM02 = m02;
  loaded->options.partsBottomUp = bottomUp;
  // The stored indent is kept unless --indent was given.
  if (indent) loaded->options.indent = static_cast<float>(*indent);

  const SawProgramResult result = writeSawPrograms(loaded->history, loaded->options, baseName);
  if (!result.ok) {
    std::cerr << result.failedFile << ": " << result.error << "\n";
    return 2;
  }
  std::cout << sawProgramsMessage(result.files, Language::English) << "\n";
  return 0;
}

}  // namespace tesselo::cli
