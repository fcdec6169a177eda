/*
 * Runs the appdata command. It reads one folder word and an optional settings file and checks that
 * the folder exists. It then builds empty project tables with a material list read from that
 * folder and passes them to loadApplicationData together with an INI settings store. Afterwards it
 * prints one tab-separated line per data file with that file's state, then the row count of each
 * list and the work folder. Any dropped sheet, part or store rows turn into exit status 2, with
 * the report's last message on standard error.
 */
#include "cli/appdata_command.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "base/status_model.h"
#include "cli/cli_arguments.h"
#include "project/app_data_files.h"
#include "project/app_options.h"
#include "project/material_list.h"
#include "project/project_tables.h"
#include "project/settings_store.h"

namespace tesselo::cli {

// Only the first line reaches usageOf's one-line message; --help prints the whole text.
const char* const appdataUsage =
    "appdata FOLDER [--settings FILE]   load the application data files of a program folder and report\n"
    "      what was loaded; rows that could not be loaded end with status 2 (their files are kept as *.damaged).\n"
    "      --settings names the settings file (default: the user's Options.ini).";

namespace {

// Gives the word printed after the tab for each file state; the final return covers a value
// outside the listed enumerators.
const char* stateName(DataFileState state) {
  switch (state) {
    case DataFileState::Loaded: return "loaded";
    case DataFileState::Missing: return "missing";
    case DataFileState::Empty: return "empty";
    case DataFileState::Destroyed: return "destroyed";
  }
  return "?";
}

}  // namespace

int appdataCommand(const std::vector<std::string>& words) {
  std::filesystem::path folder;
  std::filesystem::path settingsFile;
  try {
    const Arguments args(words, {"--settings"}, {});
    if (args.positional().size() != 1) throw usageOf(appdataUsage);
    folder = args.positional()[0];
    // Without --settings the settings store's default path is used.
    settingsFile = args.value("--settings").value_or(IniSettingsStore::defaultPath().string());
  } catch (const UsageError& e) {
    std::cerr << e.message << "\n";
    return 2;
  }
  std::error_code ec;
  // The error_code overload keeps an unreadable path from throwing, and any failure counts as not
  // a folder.
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << "not a folder: \"" << folder.string() << "\"\n";
    return 2;
  }
  const MaterialList materials = MaterialList::load(folder);
  AppOptions options;
  StatusModel status;
  ProjectTables tables(materials, options, status, folder);
  IniSettingsStore settings(settingsFile);
  const LoadApplicationDataReport report = loadApplicationData(tables, options, settings, folder);

  for (const DataFileOutcome& file : report.files) std::cout << file.file << "\t" << stateName(file.state) << "\n";
  std::cout << "sheets\t" << tables.sheetTable.rowCount() << "\n"
            << "parts\t" << tables.partTable.rowCount() << "\n"
            << "storehouse\t" << tables.storehouseTable.totalRowCount() << "\n"
            << "materials\t" << tables.materialKerfTable.rowCount() << "\n"
            << "customers\t" << tables.customerTable.rowCount() << "\n"
            << "notes\t" << tables.noteTable.rowCount() << "\n"
            << "spacers\t" << tables.spacerTable.rowCount() << "\n"
            << "work folder\t" << options.workFolder << "\n";
  // The listing above is printed even when rows were dropped, so only the exit status and the last
  // message on standard error tell a script that something was lost.
  if (report.droppedSheetRows + report.droppedPartRows + report.droppedStoreRows > 0) {
    std::cerr << report.messages.back() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace tesselo::cli
