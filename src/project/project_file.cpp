/*
 * Saves the project's sheet and part rows with its outline segments as a pair of files, name.spc
 * and name.spca, and adds such a pair back into the open project. Saving encodes rows and
 * outlines, hands both to savePair and reports the outcome on the status line. Adding reads both
 * files with readPair and checks the outline file before any row is appended. It then appends each
 * record as a sheet or part row and settles its material number by name. It gives the outlines of
 * "A" parts fresh numbers and builds one confirmation with counts of the problems met.
 */
#include "project/project_file.h"

#include <algorithm>
#include <system_error>

#include "base/binary_io.h"
#include "base/file_messages.h"
#include "base/pair_save.h"
#include "base/messages.h"
#include "base/text_table.h"
#include "project/outline_record.h"
#include "project/project_record.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

// The three texts below are added to addProject's confirmation, each followed by its count, only
// when that count is above zero.
constexpr BiText kDatesLeftEmpty{"Не прочитаны даты отгрузки, они оставлены пустыми: ",
                                 "Shipping dates that could not be read were left empty: "};
// Rows whose stored material number named another material than their stored name.
constexpr BiText kMaterialsTakenByName{"Материал взят по имени, а не по номеру, строк: ",
                                       "Material taken by its name, not its number, rows: "};
constexpr BiText kUnknownMaterials{"Строк с номером материала вне списка материалов: ",
                                   "Rows whose material number is outside the material list: "};

// Limits how many numbers freshOutlineNumber draws. Once the limit is reached, the last number
// drawn is used as it is.
constexpr int kOutlineNumberAttempts = 1000;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Scans both lists in full, so each check costs their combined length.
bool outlineNumberInUse(std::int32_t number, const OutlineList& a, const OutlineList& b) {
  const auto uses = [number](const OutlineSegment& s) { return s.outline == number; };
  return std::any_of(a.begin(), a.end(), uses) || std::any_of(b.begin(), b.end(), uses);
}

// A fresh outline number that no outline of the project or of this file uses yet.
std::int32_t freshOutlineNumber(ProjectTables& tables, const OutlineList& accepted) {
  // Candidates come from tables.freshOutlineNumber. Each is checked against the project's outlines
  // and against the segments this file has already renumbered.
  std::int32_t number = tables.freshOutlineNumber();
  for (int attempt = 0; attempt < kOutlineNumberAttempts && outlineNumberInUse(number, tables.outlineList, accepted);
       ++attempt) {
    number = tables.freshOutlineNumber();
  }
  return number;
}

enum class MaterialNumber { AsStored, TakenFromName, Unknown };

// The stored name is what the user saw and chose; the stored number only
// says where that material stood in the list of the program that wrote the
// file (a picture added or removed since moves the numbers). So a name the
// list has decides the material; otherwise the number stays, unless it lies
// outside the list (it would index past the per-material arrays).
MaterialNumber settleMaterialNumber(ProjectTables& tables, Table& table, int numField, int nameField) {
  const std::int64_t num = table.asInt(numField);
  const auto& names = tables.materialSelector;
  // Only an exact text match counts. When names repeat, the first equal name in materialSelector
  // wins.
  const auto it = std::find(names.begin(), names.end(), table.asText(nameField));
  // Example: a row stored with number 30 and a name found at position 27 gets number 27 and counts
  // as TakenFromName. A name that is not found, with number 30 in a list of 28 materials, counts
  // as Unknown and keeps 30.
  if (it != names.end()) {
    const std::int64_t position = it - names.begin();
    if (position == num) return MaterialNumber::AsStored;
    table.setValue(numField, position);
    return MaterialNumber::TakenFromName;
  }
  return num >= 0 && num < tables.materialCount() ? MaterialNumber::AsStored : MaterialNumber::Unknown;
}

void countMaterialNumber(AddProjectReport& report, MaterialNumber settled) {
  if (settled == MaterialNumber::Unknown) ++report.unknownMaterialRows;
  if (settled == MaterialNumber::TakenFromName) ++report.materialsTakenByName;
}

// Moves to the last row and marks it. An empty table is left as it is.
void markLastRow(Table& table) {
  table.last();
  if (!table.isEmpty()) table.setMarked(table.currentId(), true);
}

// Shows the file problem, keeps its text as the report's message and returns with no rows counted.
AddProjectReport failed(ProjectTables& tables, AddProjectResult result, const BiText& head, const fs::path& file) {
  AddProjectReport report;
  report.result = result;
  report.message = tables.showFileProblem(head, file.string());
  return report;
}

}  // namespace

// Example: "plan" becomes "plan.spc" and "plan.spc" stays. The check is case-sensitive, so
// "plan.SPC" becomes "plan.SPC.spc".
fs::path projectFilePath(const fs::path& chosen) {
  const std::string name = chosen.string();
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".spc") == 0) return chosen;
  return fs::path(name + ".spc");
}

// The outline file is the project file's name with "a" added: "plan.spc" pairs with "plan.spca".
fs::path outlineFilePath(const fs::path& projectFile) { return fs::path(projectFile.string() + "a"); }

bool hasProjectRows(const ProjectTables& tables) { return !tables.sheetTable.isEmpty() || !tables.partTable.isEmpty(); }

SaveProjectResult saveProject(ProjectTables& tables, const fs::path& chosen, const AskYesNo& ask) {
  // The checks run in order: no rows, then no chosen name, then an existing file that the ask
  // callback must approve. A missing callback counts as no.
  if (!hasProjectRows(tables)) return SaveProjectResult::NothingToSave;
  if (chosen.empty()) return SaveProjectResult::Cancelled;
  const fs::path spc = projectFilePath(chosen);
  std::error_code ec;
  // With an error code, fs::exists gives false when it cannot tell, so such a path goes on to the
  // save without asking.
  if (fs::exists(spc, ec) && !(ask && ask(messages::fileExistsRewrite.in(tables.language)))) {
    return SaveProjectResult::Cancelled;
  }

  const std::string bytes = encodeProjectRows(tables, false);

  // Both files go to savePair together. Its outcome names the file that failed, and that file is
  // added in parentheses only when it is not the .spc file itself.
  const PairSaveOutcome outcome = savePair({spc, outlineFilePath(spc)}, bytes, encodeOutlineList(tables.outlineList));
  if (!outcome.saved) {
    tables.status().showStatus(
        notWrittenMessage(file_texts::ProjectNotSaved, spc.string(), outcome.error, tables.language) +
            (outcome.file.empty() || outcome.file == spc ? "" : " (" + quoted(outcome.file) + ")"),
        StatusKind::Error, 20);
    return SaveProjectResult::Failed;
  }
  tables.status().showStatus(
      text(TextId::Project, tables.language) + " " + quoted(spc) + " " + text(TextId::IsSaved, tables.language),
      StatusKind::Confirmation, 20);
  return SaveProjectResult::Saved;
}

AddProjectReport addProject(ProjectTables& tables, const fs::path& projectFile) {
  // The outlines first: a damaged outline file stops the command before any row is added.
  const fs::path outlineFile = outlineFilePath(projectFile);
  const FilePair pair{projectFile, outlineFile};
  const PairContent files = readPair(pair);
  // An interrupted pair stops the command before either file's content is used, and shows the text
  // from interruptedSaveMessage.
  if (files.state == PairState::Interrupted) {
    AddProjectReport report;
    report.result = AddProjectResult::Interrupted;
    report.message = interruptedSaveMessage(pair, files, tables.language);
    tables.status().showStatus(report.message, StatusKind::Error, 20);
    return report;
  }
  OutlineList pending;
  const FileContent& outlines = files.second;
  // A missing outline file is accepted and leaves pending empty. An unreadable one, or one that is
  // not a whole number of 44-byte records, stops the command.
  if (outlines.status == FileReadStatus::Error) {
    return failed(tables, AddProjectResult::OutlinesDestroyed, messages::fileDestroyed, outlineFile);
  }
  if (outlines.status == FileReadStatus::Ok) {
    auto list = decodeOutlineList(outlines.bytes);
    if (!list) return failed(tables, AddProjectResult::OutlinesDestroyed, messages::fileDestroyed, outlineFile);
    pending = std::move(*list);
  }

  const FileContent& content = files.first;
  if (content.status == FileReadStatus::Missing) {
    return failed(tables, AddProjectResult::Missing, messages::fileNotFound, projectFile);
  }
  // An empty project file also counts as destroyed, as does one whose length is not a multiple of
  // ProjectRecord::size.
  if (content.status == FileReadStatus::Error || content.bytes.empty() ||
      content.bytes.size() % ProjectRecord::size != 0) {
    return failed(tables, AddProjectResult::Destroyed, messages::fileDestroyed, projectFile);
  }

  AddProjectReport report;
  report.result = AddProjectResult::Added;
  OutlineList accepted;
  // Clearing the marks first leaves only the last row of each table marked once the rows are in.
  tables.sheetTable.clearMarks();
  tables.partTable.clearMarks();
  const std::string_view bytes = content.bytes;
  for (std::size_t at = 0; at < bytes.size(); at += ProjectRecord::size) {
    // A record of any other kind is passed over without a row.
    const ProjectRecord record = ProjectRecord::decode(bytes.substr(at, ProjectRecord::size), false);
    if (record.kind == ProjectRecord::sheetKind) {
      Table& m = tables.sheetTable;
      if (!m.append()) continue;
      putSheetRecord(tables, record);
      countMaterialNumber(report, settleMaterialNumber(tables, m, SheetField::Num, SheetField::Name));
      m.post();
      ++report.sheetRows;
    } else if (record.kind == ProjectRecord::partKind) {
      Table& d = tables.partTable;
      // If the append is refused, nothing is counted, and the part's segments stay pending and are
      // dropped at the end.
      if (!d.append()) continue;
      // A false return counts an unreadable date, but the row is still posted.
      if (!putPartRecord(tables, record, false)) ++report.unreadableDates;
      countMaterialNumber(report, settleMaterialNumber(tables, d, PartField::Num, PartField::Name));
      // Only "A" parts take outline segments: every pending segment whose outline equals the
      // record's fold moves to accepted under the new number.
      if (record.pd == "A") {
        // Fresh numbers keep this file's outlines apart from those already in
        // the project, so the same file can be added twice.
        const std::int32_t number = freshOutlineNumber(tables, accepted);
        bool matched = false;
        // Removes the matched segments in place: keep trails the loop and copies segments of other
        // outlines forward, then the tail is erased. The remaining segments keep their order.
        auto keep = pending.begin();
        for (auto& segment : pending) {
          if (segment.outline == record.fold) {
            segment.outline = number;
            accepted.push_back(segment);
            matched = true;
          } else {
            *keep++ = segment;
          }
        }
        pending.erase(keep, pending.end());
        // A part whose fold matched no segment gets Fold 0, although a fresh number was drawn for
        // it.
        d.setValue(PartField::Fold, std::int64_t{matched ? number : 0});
      }
      d.post();
      ++report.partRows;
    }
  }
  // Segments that no part claimed are dropped.
  report.outlineSegments = static_cast<int>(accepted.size());
  // Accepted segments join the project only after all rows are in, in the order their parts came.
  tables.outlineList.insert(tables.outlineList.end(), accepted.begin(), accepted.end());

  markLastRow(tables.sheetTable);
  markLastRow(tables.partTable);
  // Example: with two unreadable dates, the confirmation is followed by a space, the dates text
  // and "2".
  report.message = messages::projectAdded.in(tables.language) + " " + quoted(projectFile) + " .";
  if (report.unreadableDates > 0) {
    report.message += " " + kDatesLeftEmpty.in(tables.language) + std::to_string(report.unreadableDates);
  }
  if (report.materialsTakenByName > 0) {
    report.message += " " + kMaterialsTakenByName.in(tables.language) + std::to_string(report.materialsTakenByName);
  }
  if (report.unknownMaterialRows > 0) {
    report.message += " " + kUnknownMaterials.in(tables.language) + std::to_string(report.unknownMaterialRows);
  }
  tables.status().showStatus(report.message, StatusKind::Confirmation, 20);
  return report;
}

}  // namespace tesselo
