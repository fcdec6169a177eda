#pragma once
// Project files: "Save Project" writes the sheet and part tables to a *.spc
// file and the outline list to the outline file beside it (the same path
// with "a" appended, *.spca); "Add Project" appends such a pair to the tables
// that are there. Adding never replaces or clears anything.

#include <filesystem>
#include <string>

#include "project/project_tables.h"
#include "project/questions.h"

namespace tesselo {

enum class SaveProjectResult {
  Saved,
  NothingToSave,  // both tables are empty: no dialog, no file
  Cancelled,      // no name chosen, or the user would not overwrite
  Failed,         // a file could not be written; the files there before are unchanged
};

enum class AddProjectResult {
  Added,
  Missing,            // no such project file
  Destroyed,          // the project file is empty or cannot be read to the end
  OutlinesDestroyed,  // the outline file exists but cannot be read to the end
  Interrupted,        // the last save of the pair was cut short and cannot be completed: nothing added
};

struct AddProjectReport {
  AddProjectResult result = AddProjectResult::Missing;
  int sheetRows = 0;        // rows appended to sheetTable
  int partRows = 0;         // rows appended to partTable
  int outlineSegments = 0;  // segments appended to outlineList
  int unreadableDates = 0;  // part rows kept with an empty date: their stored date was no date
  int materialsTakenByName = 0;  // rows whose stored number named another material than their stored name
  int unknownMaterialRows = 0;  // rows whose Num is outside the material list and whose name it lacks
  std::string message;      // what the status panel shows
};

// The path a chosen file name is saved under: ".spc" appended unless the
// name already ends in exactly ".spc" (so "plan.SPC" becomes "plan.SPC.spc").
std::filesystem::path projectFilePath(const std::filesystem::path& chosen);

// The outline file of a project file: its path with "a" appended.
std::filesystem::path outlineFilePath(const std::filesystem::path& projectFile);

// True when there is something to save; the save dialog is shown only then.
bool hasProjectRows(const ProjectTables& tables);

// "Save Project" with the name the save dialog gave (empty: cancelled).
// An existing file is overwritten only when `ask` answers Yes to "Such File
// Exists. To Rewrite". The two files are saved as a pair (base/pair_save.h):
// a crash never leaves an old file with a new one, and a failure leaves both
// old files as they were. Reports in the status panel, with the reason of a failure.
SaveProjectResult saveProject(ProjectTables& tables, const std::filesystem::path& chosen, const AskYesNo& ask);

// "Add Project": appends the sheet and part rows of `projectFile` and the
// outlines its imported parts own, which get fresh outline numbers. A pair
// whose last save was cut short is completed first, or, when it cannot be,
// nothing is added and the message says which file is from that save.
// Reports in the status panel.
AddProjectReport addProject(ProjectTables& tables, const std::filesystem::path& projectFile);

}  // namespace tesselo
