// Fuzz target of "Add Project": a project file, its outline file and the
// journal a pair save leaves beside them. Besides not crashing, the rows
// reported added are the rows the tables gained, the outlines reported are
// the outlines appended, and every accepted outline belongs to an added part.

#include <algorithm>

#include "base/pair_save.h"
#include "fuzz_support.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  const auto parts = fuzz::splitInput(data, size, 3);
  const std::filesystem::path folder = fuzz::scratchFolder();
  const std::filesystem::path file = folder / "plan.spc";
  fuzz::putFile(file, parts[0]);
  fuzz::putFile(outlineFilePath(file), parts[1]);
  fuzz::putFile(journalPath({file, outlineFilePath(file)}), parts[2]);

  fuzz::FreshProject fresh(0, folder);
  ProjectTables& tables = fresh.tables;
  tables.setRandom([next = 1](int) mutable { return next++; });
  const AddProjectReport report = addProject(tables, file);
  fuzz::failIf(report.message.empty());
  if (report.result != AddProjectResult::Added) {
    fuzz::failIf(!tables.sheetTable.isEmpty() || !tables.partTable.isEmpty() || !tables.outlineList.empty());
    return 0;
  }
  fuzz::failIf(report.sheetRows != tables.sheetTable.rowCount() || report.partRows != tables.partTable.rowCount());
  fuzz::failIf(report.outlineSegments != static_cast<int>(tables.outlineList.size()));
  for (const OutlineSegment& s : tables.outlineList) {
    bool owned = false;
    for (int i = 0; i < tables.partTable.rowCount() && !owned; ++i) {
      owned = Table::toInt(tables.partTable.rowAt(i).values[PartField::Fold]) == s.outline;
    }
    fuzz::failIf(!owned);
  }
  return 0;
}
