// Fuzz target of the previous-generation project import (*.tes2). Besides
// not crashing, the rows reported added are the rows the tables gained, and
// a failing record lies within the file.

#include "fuzz_support.h"
#include "project/previous_import.h"
#include "project/project_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  const std::filesystem::path file = fuzz::scratchFolder() / "old.tes2";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  fuzz::FreshProject fresh;
  ProjectTables& tables = fresh.tables;
  const PreviousImportResult r = importPreviousProject(tables, file);
  fuzz::failIf(r.sheetsAdded != tables.sheetTable.rowCount() || r.partsAdded != tables.partTable.rowCount());
  fuzz::failIf(r.failedRecord > size / PreviousRecord::size + 1);
  return 0;
}
