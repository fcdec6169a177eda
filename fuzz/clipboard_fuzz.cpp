// Fuzz target of the four clipboard layouts (sheets, parts, parts Lite,
// storehouse): the first byte picks the layout, the rest is the clipboard
// text. Besides not crashing, the rows reported added are the rows the table
// gained (all materials of the storehouse), and the rows copied back paste
// again without a failure.

#include "fuzz_support.h"
#include "project/clipboard_text.h"
#include "project/project_tables.h"

namespace {

tesselo::Table& tableOf(tesselo::ProjectTables& tables, tesselo::ClipboardLayout layout) {
  using tesselo::ClipboardLayout;
  switch (layout) {
    case ClipboardLayout::Sheets: return tables.sheetTable;
    case ClipboardLayout::Storehouse: return tables.storehouseTable;
    default: return tables.partTable;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  if (size == 0) return 0;
  const ClipboardLayout layouts[] = {ClipboardLayout::Sheets, ClipboardLayout::Parts, ClipboardLayout::PartsLite,
                                     ClipboardLayout::Storehouse};
  const ClipboardLayout layout = layouts[data[0] % 4];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto decimals = static_cast<std::uint8_t>((data[0] / 4) % 4);
  fuzz::FreshProject fresh(decimals);
  ProjectTables& tables = fresh.tables;
  tables.selectStoreMaterial(0);
  Table& table = tableOf(tables, layout);
  const PasteResult r = pasteRows(tables, layout, text);
  // Storehouse rows go to the material their line names; the table shows one material.
  fuzz::failIf(r.rowsAdded != table.totalRowCount());
  if (table.rowCount() == 0) return 0;

  // What was taken copies out and pastes in again.
  for (int i = 0; i < table.rowCount(); ++i) table.setMarked(table.rowAt(i).id, true);
  const std::string copied = copyRows(tables, layout);
  fuzz::FreshProject again(decimals);
  again.tables.selectStoreMaterial(0);
  const PasteResult back = pasteRows(again.tables, layout, copied);
  fuzz::failIf(back.failed);
  return 0;
}
