#pragma once
// Everything one running program holds for its whole life: the program
// folder, the material list, the options, the status panel's message, the
// project tables, the layout history and the settings store. The windows
// show and edit it; the batch tool builds one of its own.

#include <filesystem>
#include <memory>

#include "base/program_folder.h"
#include "base/status_model.h"
#include "engine/layout_history.h"
#include "project/app_options.h"
#include "project/material_list.h"
#include "project/project_tables.h"
#include "project/settings_store.h"
#include "project/table_commands.h"

namespace tesselo {

struct AppSession {
  // The material list is read from the picture folders once; the tables
  // start empty with the fresh material list in materialKerfTable and the
  // selectors filled from it.
  AppSession(ProgramFolders where, std::unique_ptr<SettingsStore> store)
      : folders(std::move(where)),
        programFolder(folders.data),
        materials(MaterialList::loadFolders(folders.pictureFolders())),
        tables(materials, options, status, programFolder),
        settings(std::move(store)) {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }
  // Everything in one folder, as a program run from its build folder has it.
  AppSession(const std::filesystem::path& folder, std::unique_ptr<SettingsStore> store)
      : AppSession(ProgramFolders{folder, folder}, std::move(store)) {}
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  ProgramFolders folders;
  // Where the application data files are read and written.
  std::filesystem::path programFolder;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
  LayoutHistory history;
  std::unique_ptr<SettingsStore> settings;
  SortFlags sortFlags;  // the direction flags of the sort commands, shared by the grids' menus and the main menu
};

}  // namespace tesselo
