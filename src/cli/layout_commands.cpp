/*
 * Builds the state that the layout commands work on, and runs the export command. LoadedLayout
 * assembles a material list from the picture folders and project tables tied to its own options
 * and status, then fills the fresh material table and the selectors. loadLayoutForCli can load
 * application data into it first, then restores the layout file into the tables and the history.
 * exportCommand gets a layout this way, applies the length options and writes the export file.
 */
#include "cli/layout_commands.h"

#include <iostream>

#include "base/program_folder.h"
#include "cli/cli_arguments.h"
#include "cli/output_target.h"
#include "layout/layout_file.h"
#include "project/app_data_files.h"
#include "project/settings_store.h"
#include "output/export_file.h"

namespace tesselo::cli {

const char* const exportUsage = "tesselo3-cli export LAYOUT.sl3 OUT.cex [--len-factor N] [--len-decimals N]";

// The member initialisers follow declaration order: materials, options and status exist before
// tables is constructed from them.
LoadedLayout::LoadedLayout()
    : materials(MaterialList::loadFolders(programFolders().pictureFolders())), tables(materials, options, status, programFolders().data) {
  tables.fillFreshMaterialTable();
  tables.fillMaterialSelectors();
}

std::unique_ptr<LoadedLayout> applicationDataForCli() {
  auto loaded = std::make_unique<LoadedLayout>();
  // An in-memory settings store is passed, so the settings file on disk is left alone.
  MemorySettingsStore settings;
  loadApplicationData(loaded->tables, loaded->options, settings, programFolder());
  // Resets the shown entry for the loaded material count, leaving it empty but sized for these
  // tables.
  loaded->entry().reset(loaded->tables.materialCount());
  return loaded;
}

std::unique_ptr<LoadedLayout> loadLayoutForCli(const std::string& path, std::string& message, bool applicationData) {
  auto loaded = applicationData ? applicationDataForCli() : std::make_unique<LoadedLayout>();
  const RestoreLayoutReport report = restoreLayout(loaded->tables, loaded->history, path, std::string());
  if (report.result != RestoreLayoutResult::Restored) {
    message = report.message;
    return nullptr;
  }
  loaded->reportHeader = report.reportHeader;
  return loaded;
}

int exportCommand(const std::vector<std::string>& words) {
  std::optional<long long> factor;
  std::optional<long long> decimals;
  std::string layout;
  std::string target;
  try {
    const Arguments args(words, {"--len-factor", "--len-decimals"}, {});
    if (args.positional().size() != 2) throw usageOf(exportUsage);
    layout = args.positional()[0];
    target = args.positional()[1];
    if (layout.empty() || target.empty()) throw usageOf(exportUsage);
    // Both ranges are checked while parsing, so the int32 casts below receive at most 1,000,000.
    factor = args.whole("--len-factor", 1, 1'000'000);
    decimals = args.whole("--len-decimals", 0, 6);
    if (const auto problem = outputProblem("OUT.cex", target)) throw UsageError{*problem};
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
  if (factor) loaded->options.partLenFactor = static_cast<std::int32_t>(*factor);
  if (decimals) loaded->options.partLenDecimals = static_cast<std::int32_t>(*decimals);

  ExportReport report = writeExport(loaded->tables, loaded->history, target);
  // The export message may span several lines; joining them keeps one line per outcome for a
  // script's log.
  for (char& c : report.message) {
    if (c == '\n') c = ' ';
  }
  if (report.result != ExportResult::Written) {
    std::cerr << report.message << "\n";
    return 2;
  }
  std::cout << report.message << "\n";
  return 0;
}

}  // namespace tesselo::cli
