#pragma once
// tesselo3-cli commands that work on a saved layout (*.sl3 with its *.kw3),
// and the way every such command gets the layout: restored into fresh
// project tables, as the program does when a layout file is opened.

#include <memory>
#include <string>
#include <vector>

#include "base/status_model.h"
#include "engine/layout_history.h"
#include "project/app_options.h"
#include "project/material_list.h"
#include "project/project_tables.h"

namespace tesselo::cli {

// A restored layout with everything it was restored into. The restored entry
// is `history.shown()`; `options` may be changed before the layout is used.
struct LoadedLayout {
  LoadedLayout();
  LoadedLayout(const LoadedLayout&) = delete;
  LoadedLayout& operator=(const LoadedLayout&) = delete;

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;  // fresh material table and selectors, no sheets or parts
  LayoutHistory history;
  std::string reportHeader;  // the header stored with the layout (empty in the earlier format)

  const HistoryEntry& entry() const { return history.shown(); }
  HistoryEntry& entry() { return history.shown(); }
};

// Restores the layout file `path`. On refusal returns nullptr and puts the
// system's one-line message in `message` (damaged file, file not found).
// With `applicationData` the options, material names and tables are first
// read from the program folder's application data files, as the window has
// them (the settings file is not touched).
std::unique_ptr<LoadedLayout> loadLayoutForCli(const std::string& path, std::string& message,
                                               bool applicationData = false);

// The program folder's application data (options, lists, the open project,
// the storehouse) without a layout: the shown entry is empty.
std::unique_ptr<LoadedLayout> applicationDataForCli();

// tesselo3-cli export LAYOUT.sl3 OUT.cex [--len-factor N] [--len-decimals N]
// Returns the exit status: 0 done, 2 refused (message on standard error).
int exportCommand(const std::vector<std::string>& words);

extern const char* const exportUsage;

}  // namespace tesselo::cli
