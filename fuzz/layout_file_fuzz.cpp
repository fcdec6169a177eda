// Fuzz target of the layout file reader. Every input goes through the same
// in-memory reader a restore uses; an input it accepts must also write and
// read back to the very same records, and the commands that run on a
// restored layout (cut lines, saw programs, viewing modes, export) must
// cope with it. Set TESSELO_FUZZ_READER_ONLY=1 to fuzz the reader alone.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/layout_history.h"
#include "layout/cut_lines.h"
#include "layout/layout_file.h"
#include "layout/viewing_modes.h"
#include "output/export_file.h"
#include "output/saw_program.h"
#include "project/project_tables.h"

namespace {

using namespace tesselo;

struct World {
  MaterialList materials;  // the 25 built-in ones
  AppOptions options;
  StatusModel status;
  ProjectTables tables{materials, options, status, "."};
  LayoutHistory history;
  bool readerOnly = false;

  World() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    tables.setRandom([](int n) { return n > 1 ? n / 2 : 0; });
    const char* only = std::getenv("TESSELO_FUZZ_READER_ONLY");
    readerOnly = only != nullptr && std::string_view(only) == "1";
  }
};

World& world() {
  static World* w = new World();  // lives for the whole run
  return *w;
}

void failIf(bool condition) {
  if (condition) __builtin_trap();
}

void runConsumers(World& w, ParsedLayout& parsed) {
  w.history.next() = std::move(parsed.entry);
  w.history.commonKerf = parsed.commonKerf;
  w.history.kerfOf.assign(static_cast<std::size_t>(w.tables.materialKerfTable.rowCount()), parsed.commonKerf);
  w.history.advance();
  HistoryEntry& e = w.history.shown();

  exportText(e, w.tables.materialSelector, w.options);
  deriveCutLines(w.history, w.options);
  for (std::size_t m = 0; m < e.sheets.size(); ++m) {
    for (std::size_t j = 0; j < e.sheets[m].size(); ++j) {
      SheetPiece& s = e.sheets[m][j];
      if (s.hasOwnLayout()) sawProgramText(s, static_cast<int>(j), e.parts[m], w.options);
    }
  }
  showAllSheets(e, w.tables);
  showUniqueSheets(e);
  exportText(e, w.tables.materialSelector, w.options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int materialCount = w.tables.materialCount();
  auto parsed = parseLayout(bytes, materialCount);
  if (!parsed) return 0;

  // What was accepted writes and reads back to the same records.
  const std::string once =
      encodeLayout(parsed->entry, materialCount, parsed->commonKerf, parsed->reportHeader.value_or(""));
  auto again = parseLayout(once, materialCount);
  failIf(!again);
  failIf(again->format != LayoutFormat::Current);
  const std::string twice =
      encodeLayout(again->entry, materialCount, again->commonKerf, again->reportHeader.value_or(""));
  failIf(once != twice);

  if (!w.readerOnly) runConsumers(w, *parsed);
  return 0;
}
