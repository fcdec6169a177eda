// Fuzz target of the text import (*.tc3). Besides not crashing, the rows
// reported added are the rows the tables gained, and a failure names a line
// of the file.

#include <algorithm>

#include "base/binary_io.h"
#include "fuzz_support.h"
#include "project/project_tables.h"
#include "project/text_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  const std::filesystem::path file = fuzz::scratchFolder() / "import.tc3";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  fuzz::FreshProject fresh(size > 0 ? static_cast<std::uint8_t>(data[0] % 4) : 0);
  ProjectTables& tables = fresh.tables;
  const TextImportResult r = importTextFile(tables, file);
  fuzz::failIf(r.sheetsAdded != tables.sheetTable.rowCount() || r.partsAdded != tables.partTable.rowCount());
  if (r.status == ImportStatus::BadData) {
    fuzz::failIf(r.failedLine < 1 || static_cast<std::size_t>(r.failedLine) > splitLines(bytes).size());
  }
  return 0;
}
