/*
 * Runs the commands that act on many rows of the project tables: sorting, marking all rows,
 * deleting the marked rows, clearing tables, preparing the data page and deciding whether a menu
 * item is enabled. Each delete command first asks through AskYesNo. It then removes rows by
 * bookmark through deleteRows, which can call a callback on each row before it goes. Deleting
 * parts also collects the Fold numbers of imported parts so that their outlines can be dropped
 * from outlineList. Sort direction lives in a caller-owned SortFlags, which the sheet, part and
 * combined sorts share.
 */
#include "project/table_commands.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/text_table.h"

namespace tesselo {
namespace {

// With no ask callback the answer counts as No, so a command that asks first does nothing. The
// question is rendered in tables.language.
bool askFirst(const ProjectTables& tables, const AskYesNo& ask, const BiText& question) {
  return ask && ask(question.in(tables.language));
}

void listsChanged(ProjectTables& tables) {
  if (tables.onListsChanged) tables.onListsChanged();
}

// Posts a pending edit first so the edited row is written before the visible rows are renumbered.
void renumber(Table& table) {
  if (table.isEditing()) table.post();
  ProjectTables::renumberVisible(table);
}

// Deletes the rows `ids` (visible rows only); `before` sees each row as the
// current one just before it goes. Returns how many went.
int deleteRows(Table& table, const std::vector<Table::RowId>& ids, const std::function<void(Table&)>& before = {}) {
  int deleted = 0;
  for (Table::RowId id : ids) {
    // A bookmark that no longer leads to a visible row is skipped and not counted. For example,
    // with ids {5, 7, 9} where 7 is hidden, the result is 2.
    if (!table.gotoBookmark(id)) continue;
    // Runs while the row is still current, so the callback can read its fields.
    if (before) before(table);
    table.deleteCurrent();
    ++deleted;
  }
  return deleted;
}

// Outline numbers of the imported parts among the rows about to go.
struct OutlineCollector {
  // Fold values of the deleted imported parts whose outlines may have to go.
  std::set<std::int32_t> folds;
  void operator()(Table& parts) {
    // Only imported parts, those with PD "A", own an outline.
    if (parts.asText(PartField::PD) == "A") folds.insert(static_cast<std::int32_t>(parts.asInt(PartField::Fold)));
  }
};

// Drops the outlines of deleted imported parts. An outline that a remaining
// imported part still owns (the same Fold) stays, or that part would lose its shape.
void dropOutlines(ProjectTables& tables, std::set<std::int32_t> folds) {
  const Table& d = tables.partTable;
  // Removes every fold that a remaining imported row still uses, and stops early once none are
  // left. For example, with folds {3, 4} and a remaining "A" row with Fold 3, only 4 stays, so
  // only the segments of outline 4 are erased.
  for (int i = 0; i < d.rowCount() && !folds.empty(); ++i) {
    const auto& values = d.rowAt(i).values;
    if (Table::toText(values[PartField::PD]) == "A") folds.erase(static_cast<std::int32_t>(Table::toInt(values[PartField::Fold])));
  }
  if (folds.empty()) return;
  auto& list = tables.outlineList;
  // Erase-remove keeps the order of the remaining segments.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const OutlineSegment& s) { return folds.count(s.outline) != 0; }),
             list.end());
}

// Deletes the marked parts, or the current part when `currentWhenNoneMarked`.
int deleteParts(ProjectTables& tables, bool currentWhenNoneMarked) {
  Table& d = tables.partTable;
  OutlineCollector collector;
  int deleted = 0;
  // The marked set is taken before any row goes, because deleting changes the table.
  const auto marked = d.markedRows();
  if (!marked.empty()) {
    // std::ref makes the std::function call this collector rather than its own copy, so the folds
    // read afterwards are the ones filled here.
    deleted = deleteRows(d, marked, std::ref(collector));
  } else if (currentWhenNoneMarked && !d.isEmpty()) {
    // Reads the current row before it is deleted.
    collector(d);
    d.deleteCurrent();
    deleted = 1;
  }
  // Also called when nothing was deleted; the fold set is then empty and the call returns at once.
  dropOutlines(tables, std::move(collector.folds));
  return deleted;
}

// Removes the first item equal to `name` from a selector list, starting at `from`.
// Returns the position it had, or -1.
int removeItem(std::vector<std::string>& items, const std::string& name, std::size_t from = 0) {
  for (std::size_t i = from; i < items.size(); ++i) {
    if (items[i] == name) {
      // Erasing shifts the later items down by one, which is why callers adjust their selection
      // index.
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A customer leaves the selectors. The selection follows its item; when the
// selected customer itself goes, nothing is selected and new parts get no
// customer, as the empty selector shows.
void removeCustomerFromSelectors(ProjectTables& tables, const std::string& name) {
  const int at = removeItem(tables.customerSelector, name);
  // Worked case: with selector [A, B, C] and selection 2 (C), removing A at 0 leaves selection 1,
  // still C. Removing C itself sets it to -1 and clears the default customer.
  if (at >= 0 && tables.customerSelection >= 0) {
    if (at == tables.customerSelection) {
      tables.customerSelection = -1;
      tables.partDefaults.nameE.clear();
    } else if (at < tables.customerSelection) {
      --tables.customerSelection;
    }
  }
  // The search starts at 1 so the "-" placeholder at position 0 is never removed.
  if (!tables.sideSelector.empty()) removeItem(tables.sideSelector, name, 1);  // item 0 is "-"
}

// Empties NameE of the first part row (in table order) that carries `name`.
void releaseFirstPartOf(ProjectTables& tables, const std::string& name) {
  Table& d = tables.partTable;
  // Only the first matching row is cleared; the loop returns after one change.
  for (int i = 0; i < d.rowCount(); ++i) {
    if (d.displayText(i, PartField::NameE) == name) {
      d.setValueAt(i, PartField::NameE, std::string());
      return;
    }
  }
}

// Clears `table` after the question; `rows` is how many rows it had (all of
// them, whatever a filter showed).
CommandResult clearAfterQuestion(ProjectTables& tables, const AskYesNo& ask, const BiText& question,
                                 const std::vector<Table*>& toClear, const std::function<void()>& before = {}) {
  // On No, or with no ask callback, returns {false, 0} and nothing is touched.
  if (!askFirst(tables, ask, question)) return {};
  CommandResult result{true, 0};
  // Runs only after Yes and before any table is cleared.
  if (before) before();
  for (Table* table : toClear) {
    // totalRowCount also counts rows hidden by a filter, so `rows` is the full number removed.
    result.rows += table->totalRowCount();
    table->clear();
  }
  return result;
}

int sheetField(SheetSort key) {
  switch (key) {
    case SheetSort::Length: return SheetField::X;
    case SheetSort::Height: return SheetField::Y;
    case SheetSort::Material: return SheetField::Num;
    case SheetSort::Quantity: return SheetField::Q;
  }
  // Reached only for a value outside the enum; it falls back to length.
  return SheetField::X;
}

int partField(PartSort key) {
  switch (key) {
    case PartSort::Material: return PartField::Num;
    case PartSort::Length: return PartField::X;
    case PartSort::Height: return PartField::Y;
    case PartSort::Quantity: return PartField::Q;
    case PartSort::Rotation: return PartField::Rotation;
    case PartSort::Customer: return PartField::NameE;
    case PartSort::OrderNo: return PartField::Zakaz;
  }
  return PartField::X;
}

int storeField(StoreSort key) {
  switch (key) {
    case StoreSort::Length: return StoreField::X;
    case StoreSort::Height: return StoreField::Y;
    case StoreSort::Quantity: return StoreField::Q;
    case StoreSort::Name: return StoreField::N;
  }
  return StoreField::X;
}

// Returns the old flag and then inverts it. The first call gives false (ascending), the next gives
// true (descending), and so on.
bool takeFlag(bool& flag) {
  const bool descending = flag;
  flag = !flag;
  return descending;
}

}  // namespace

// --- sorting ---

bool SortFlags::take(SheetSort key) { return takeFlag(sheet[static_cast<std::size_t>(key)]); }

bool SortFlags::take(PartSort key) { return takeFlag(part[static_cast<std::size_t>(key)]); }

void sortSheets(ProjectTables& tables, SortFlags& flags, SheetSort key) {
  // sortBy takes true for ascending, so the flag is negated. The first sort by a key is therefore
  // ascending.
  tables.sheetTable.sortBy(sheetField(key), !flags.take(key));
  renumber(tables.sheetTable);
}

void sortParts(ProjectTables& tables, SortFlags& flags, PartSort key) {
  tables.partTable.sortBy(partField(key), !flags.take(key));
  renumber(tables.partTable);
  // Any other part sort leaves partSortByCustomer as it was.
  if (key == PartSort::Customer) tables.options().partSortByCustomer = true;
  if (key == PartSort::OrderNo) tables.options().partSortByCustomer = false;
}

void sortStorehouse(ProjectTables& tables, StoreSort key) {
  Table& st = tables.storehouseTable;
  st.sortBy(storeField(key), true);
  renumber(st);
  if (key != StoreSort::Length) st.first();
}

void sortSheetsAndParts(ProjectTables& tables, SortFlags& flags, BothSort key) {
  // Indexed by the BothSort value, so this order must match the enum: Material, Length, Height,
  // Quantity.
  static constexpr std::array<std::pair<SheetSort, PartSort>, 4> pairs{{
      {SheetSort::Material, PartSort::Material},
      {SheetSort::Length, PartSort::Length},
      {SheetSort::Height, PartSort::Height},
      {SheetSort::Quantity, PartSort::Quantity},
  }};
  const auto& [sheet, part] = pairs[static_cast<std::size_t>(key)];
  // Uses the same flags as the single-table sorts. A combined sort therefore also flips the
  // direction the next sheet-only or part-only sort by that key will use.
  sortSheets(tables, flags, sheet);
  sortParts(tables, flags, part);
}

// --- marking ---

void markAll(Table& table) {
  // Posts first so the row being edited is included, then clears the old marks so that only the
  // visible rows end up marked.
  if (table.isEditing()) table.post();
  table.clearMarks();
  for (int i = 0; i < table.rowCount(); ++i) table.setMarked(table.rowAt(i).id, true);
  table.last();
}

void markAllSheetsAndParts(ProjectTables& tables) {
  markAll(tables.sheetTable);
  markAll(tables.partTable);
}

// --- deleting ---

CommandResult deleteMarkedSheets(ProjectTables& tables, const AskYesNo& ask) {
  Table& m = tables.sheetTable;
  // An empty table gets no question and returns {false, 0}. With rows but none marked, a Yes gives
  // done true with 0 rows.
  if (m.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  CommandResult result{true, deleteRows(m, m.markedRows())};
  renumber(m);
  return result;
}

CommandResult deleteMarkedParts(ProjectTables& tables, const AskYesNo& ask) {
  Table& d = tables.partTable;
  if (d.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  // true: the current part is deleted when no part is marked.
  CommandResult result{true, deleteParts(tables, true)};
  renumber(d);
  return result;
}

CommandResult deleteMarkedStoreRows(ProjectTables& tables, const AskYesNo& ask) {
  Table& st = tables.storehouseTable;
  if (st.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  CommandResult result{true, deleteRows(st, st.markedRows())};
  renumber(st);
  return result;
}

CommandResult deleteMarkedCustomers(ProjectTables& tables, const AskYesNo& ask) {
  Table& t = tables.customerTable;
  if (t.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  // The callback writes part rows through setValueAt, so a pending part edit is posted first.
  if (tables.partTable.isEditing()) tables.partTable.post();
  // The name is read while the customer row is still current, before it is deleted.
  CommandResult result{true, deleteRows(t, t.markedRows(), [&tables](Table& customers) {
                         const std::string name = customers.asText(CustomerField::NameE);
                         removeCustomerFromSelectors(tables, name);
                         releaseFirstPartOf(tables, name);
                       })};
  renumber(t);
  t.first();
  // Listeners hear of the change only when at least one customer went.
  if (result.rows > 0) listsChanged(tables);
  return result;
}

CommandResult deleteMarkedNotes(ProjectTables& tables, const AskYesNo& ask) {
  Table& n = tables.noteTable;
  if (n.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  CommandResult result{true, deleteRows(n, n.markedRows())};
  renumber(n);
  n.first();
  return result;
}

CommandResult deleteMarkedSpacers(ProjectTables& tables, const AskYesNo& ask) {
  Table& s = tables.spacerTable;
  if (s.isEmpty() || !askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  CommandResult result{true, deleteRows(s, s.markedRows())};
  renumber(s);
  s.first();
  return result;
}

CommandResult deleteMarkedSheetsAndParts(ProjectTables& tables, const AskYesNo& ask) {
  // Asks before checking the tables, so a Yes on two empty tables gives done true with 0 rows.
  if (!askFirst(tables, ask, text(TextId::DeleteSelectedRows))) return {};
  CommandResult result{true, 0};
  Table& m = tables.sheetTable;
  Table& d = tables.partTable;
  if (!m.isEmpty()) result.rows += deleteRows(m, m.markedRows());
  // false: unlike deleteMarkedParts, nothing is deleted here when no part is marked.
  if (!d.isEmpty()) result.rows += deleteParts(tables, false);
  renumber(m);
  renumber(d);
  m.first();
  d.first();
  return result;
}

// --- clearing ---

CommandResult clearSheets(ProjectTables& tables, const AskYesNo& ask) {
  return clearAfterQuestion(tables, ask, text(TextId::ClearTable2), {&tables.sheetTable});
}

CommandResult clearParts(ProjectTables& tables, const AskYesNo& ask) {
  return clearAfterQuestion(tables, ask, text(TextId::ClearTable2), {&tables.partTable},
                            [&tables] { tables.outlineList.clear(); });
}

CommandResult clearSheetsAndParts(ProjectTables& tables, const AskYesNo& ask) {
  return clearAfterQuestion(tables, ask, text(TextId::ClearTables), {&tables.sheetTable, &tables.partTable},
                            [&tables] { tables.outlineList.clear(); });
}

CommandResult clearCustomers(ProjectTables& tables, const AskYesNo& ask) {
  // Returns early on No, so the selectors and part rows change only after the table was cleared.
  CommandResult result = clearAfterQuestion(tables, ask, text(TextId::ClearTable2), {&tables.customerTable});
  if (!result.done) return result;
  // The selectors follow the now empty list; new parts get no customer.
  tables.fillCustomerSelectors();
  tables.partDefaults.nameE.clear();
  Table& d = tables.partTable;
  if (d.isEditing()) d.post();
  for (int i = 0; i < d.rowCount(); ++i) {
    // Only rows that carry a customer are written.
    if (!d.displayText(i, PartField::NameE).empty()) d.setValueAt(i, PartField::NameE, std::string());
  }
  return result;
}

CommandResult clearNotes(ProjectTables& tables, const AskYesNo& ask) {
  CommandResult result = clearAfterQuestion(tables, ask, text(TextId::ClearTable2), {&tables.noteTable});
  if (result.done) {
    tables.notePickList.clear();
    listsChanged(tables);
  }
  return result;
}

CommandResult clearSpacers(ProjectTables& tables, const AskYesNo& ask) {
  return clearAfterQuestion(tables, ask, text(TextId::ClearTable2), {&tables.spacerTable});
}

CommandResult clearStoreMaterial(ProjectTables& tables, const AskYesNo& ask) {
  // The question comes before any emptiness check, so an empty view still gives done true with 0
  // rows.
  if (!askFirst(tables, ask, text(TextId::ClearStorehouseMaterial))) return {};
  Table& st = tables.storehouseTable;
  if (st.isEditing()) st.post();
  CommandResult result{true, 0};
  // Only the rows of the shown material are visible; the other materials stay.
  while (!st.isEmpty()) {
    // Always deletes the first visible row until none is visible.
    st.first();
    st.deleteCurrent();
    ++result.rows;
  }
  return result;
}

// --- the data page ---

bool showDataPage(ProjectTables& tables) {
  Table& n = tables.noteTable;
  // The pick list is rebuilt in this ascending name order, one entry per visible note row.
  n.sortBy(NoteField::NameN, true);
  renumber(n);
  tables.notePickList.clear();
  for (int i = 0; i < n.rowCount(); ++i) tables.notePickList.push_back(n.displayText(i, NoteField::NameN));
  listsChanged(tables);
  tables.partTable.first();
  // The caller keeps this answer for the main-menu delete and sort items.
  return commandEnabled(tables, TableCommand::MainDelete);
}

// --- enabling ---

bool commandEnabled(const ProjectTables& tables, TableCommand command) {
  const bool sheets = !tables.sheetTable.isEmpty();
  const bool parts = !tables.partTable.isEmpty();
  switch (command) {
    case TableCommand::SheetMarkAll:
    case TableCommand::SheetDelete: return sheets;
    case TableCommand::PartSortByValue:
    case TableCommand::PartMarkAll:
    case TableCommand::PartDelete:
    case TableCommand::PartMultiplier:
    case TableCommand::PartRotation: return parts;
    case TableCommand::StoreDelete:
    case TableCommand::StoreClearMaterial:
    case TableCommand::StoreSortByValue:
    case TableCommand::StoreToSheets: return !tables.storehouseTable.isEmpty();
    case TableCommand::CustomerClearOrDelete: return !tables.customerTable.isEmpty();
    case TableCommand::NoteClearOrDelete: return !tables.noteTable.isEmpty();
    case TableCommand::SpacerClearOrDelete: return !tables.spacerTable.isEmpty();
    case TableCommand::MainDelete:
    // Enabled when either the sheet table or the part table has rows.
    case TableCommand::MainSort: return sheets || parts;
    case TableCommand::SheetSort:
    case TableCommand::SheetClear:
    case TableCommand::SheetTrims:
    case TableCommand::PartSortByGroup:
    case TableCommand::PartClear:
    case TableCommand::PartMarks:
    case TableCommand::PartEdgeBands:
    case TableCommand::PartSpacers:
    case TableCommand::StoreMarkAll:
    case TableCommand::StoreSortByName:
    case TableCommand::MainMarkAll:
    case TableCommand::MainClear: return true;
  }
  // Reached only for a value outside the enum.
  return false;
}

}  // namespace tesselo
