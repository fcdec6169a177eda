/*
 * Turns free rectangles of the shown layout into named offcut marks and carries them into and out
 * of the storehouse and the saved-offcut table. It also settles a finished job against the sheet,
 * part and storehouse tables. markOffcut pushes an OffcutMark onto entry.offcuts and books its
 * area from the sheet's waste to its offcut area; unmarkOffcut and unmarkAllOffcuts book it back.
 * A saved offcut and its storehouse row are linked only by the name held in their notes, so the
 * take-out commands find storehouse rows by note. Each storehouse edit runs inside a
 * StorehouseScope, and the cut-out commands find a piece's table row at position NC - 1, checking
 * it before changing it.
 */
#include "layout/offcuts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

#include "base/codec.h"
#include "base/numbers.h"
#include "engine/job_preparation.h"

namespace tesselo {
namespace {

// An empty callback counts as No, so a command given no callback does nothing.
bool askFirst(const ProjectTables& tables, const AskYesNo& ask, const BiText& question) {
  return ask && ask(question.in(tables.language));
}

// Numbers n >= 1 for which `text` contains "R" followed by n: every prefix of
// a digit run after an "R" that does not start with 0 ("R123" holds R1, R12, R123).
void collectBlockedNumbers(const std::string& text, std::unordered_set<std::int64_t>& blocked) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != 'R' || i + 1 >= text.size() || text[i + 1] < '1' || text[i + 1] > '9') continue;
    std::int64_t n = 0;
    // At most 12 digits are read (j - i <= 12), so n stays far below the int64 limit. For "xR12a"
    // the numbers 1 and 12 are blocked; "R0" blocks nothing.
    for (std::size_t j = i + 1; j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i <= 12; ++j) {
      n = n * 10 + (text[j] - '0');
      blocked.insert(n);
    }
  }
}

// Works on the storehouse with its filter set aside and gives it back as it
// was: the selected material, the filter, the visible rows numbered 1, 2, …
// and the current row.
class StorehouseScope {
 public:
  // A pending edit is posted before the bookmark is taken, so the bookmark names a stored row. The
  // material and filter are captured before any change.
  explicit StorehouseScope(ProjectTables& tables)
      : tables_(tables), selected_(tables.selectedStoreMaterial), filtered_(tables.storehouseTable.filtered()) {
    if (tables.storehouseTable.isEditing()) tables.storehouseTable.post();
    back_ = tables.storehouseTable.bookmark();
  }
  StorehouseScope(const StorehouseScope&) = delete;
  StorehouseScope& operator=(const StorehouseScope&) = delete;
  // The edit is posted first, then the material is restored before filtering is switched back, and
  // numbering is redone before returning to the saved row.
  ~StorehouseScope() {
    Table& mat = tables_.storehouseTable;
    if (mat.isEditing()) mat.post();
    tables_.selectedStoreMaterial = selected_;
    mat.setFiltered(filtered_);
    ProjectTables::renumberVisible(mat);
    // back_ is noRow when the storehouse had no current row, and then the position is left as the
    // renumbering leaves it.
    if (back_ != Table::noRow) mat.gotoBookmark(back_);
  }

  void showAllRows() { tables_.storehouseTable.setFiltered(false); }

  // A new row of material `num`. The row is appended with the storehouse
  // showing that material, so it is numbered within its material and is not
  // refused when no material is selected on the storehouse page.
  bool append(int num, double x, double y, std::int64_t q, std::int64_t qm, const std::string& note) {
    // An unknown material index is refused before anything changes; callers treat false as a row
    // that was not moved.
    if (num < 0 || num >= tables_.materialCount()) return false;
    Table& mat = tables_.storehouseTable;
    tables_.selectedStoreMaterial = num;
    mat.setFiltered(true);
    // When the table refuses the append, nothing is written and the caller skips the row.
    if (!mat.append()) return false;
    mat.setValue(StoreField::X, x);
    mat.setValue(StoreField::Y, y);
    // Q and QM are separate fields; every caller in this file passes the same quantity to both.
    mat.setValue(StoreField::Q, q);
    mat.setValue(StoreField::QM, qm);
    mat.setValue(StoreField::N, note);
    mat.setValue(StoreField::Num, std::int64_t{num});
    mat.post();
    return true;
  }

  // Deletes the first storehouse row (of all materials) whose note is `note`.
  bool deleteByNote(const std::string& note) {
    // An empty name links nothing: it would hit an unrelated stock row.
    if (trim(note).empty()) return false;
    Table& mat = tables_.storehouseTable;
    // The filter is lifted so rows of every material are searched; the scope's destructor puts it
    // back.
    showAllRows();
    for (int i = 0; i < mat.rowCount(); ++i) {
      if (Table::toText(mat.rowAt(i).values[StoreField::N]) != note) continue;
      // Only the first row with that note goes, so two rows sharing a name lose one row per call.
      mat.moveTo(i);
      mat.deleteCurrent();
      return true;
    }
    return false;
  }

 private:
  // The storehouse state captured at construction and restored by the destructor.
  ProjectTables& tables_;
  int selected_;
  bool filtered_;
  Table::RowId back_ = Table::noRow;
};

// A zero count shows nothing; otherwise an error status reports how many pieces were skipped.
void reportSkipped(ProjectTables& tables, int skipped) {
  if (skipped == 0) return;
  tables.status().showStatus(offcut_texts::kRowsNotMatched.in(tables.language) + std::to_string(skipped),
                             StatusKind::Error, 20);
}

}  // namespace

// Every storehouse note is scanned with the filter off, then the filter and current row are
// restored. For example, with a note "R5" and a mark named "R51", the numbers 5 and 51 are
// excluded and n is drawn from the other 8998.
std::string freshOffcutName(ProjectTables& tables, const HistoryEntry& entry) {
  std::unordered_set<std::int64_t> blocked;
  {
    Table& mat = tables.storehouseTable;
    if (mat.isEditing()) mat.post();
    const bool filtered = mat.filtered();
    const Table::RowId back = mat.bookmark();
    mat.setFiltered(false);
    for (int i = 0; i < mat.rowCount(); ++i)
      collectBlockedNumbers(Table::toText(mat.rowAt(i).values[StoreField::N]), blocked);
    mat.setFiltered(filtered);
    if (back != Table::noRow) mat.gotoBookmark(back);
  }
  // Marks not saved yet count too, so two offcuts saved together never share a name.
  for (const OffcutMark& r : entry.offcuts) collectBlockedNumbers(r.Name, blocked);
  // A random number among the free ones: the same choice as drawing until a
  // free one comes up, without the endless draw when none is free.
  std::vector<int> freeNumbers;
  for (int n = 1; n <= kOffcutNameNumbers; ++n) {
    if (blocked.count(n) == 0) freeNumbers.push_back(n);
  }
  if (!freeNumbers.empty()) {
    // The clamp keeps the index within the list even if random returns a value outside 0 to size -
    // 1.
    const int pick =
        std::clamp(tables.random(static_cast<int>(freeNumbers.size())), 0, static_cast<int>(freeNumbers.size()) - 1);
    return "R" + std::to_string(freeNumbers[static_cast<std::size_t>(pick)]);
  }
  // Only when all of 1 to 9000 are blocked: the count goes up from 9001 to the first unblocked
  // number.
  std::int64_t n = kOffcutNameNumbers + 1;
  while (blocked.count(n) != 0) ++n;
  return "R" + std::to_string(n);
}

std::int32_t freshOffcutId(ProjectTables& tables) {
  // random's result is clamped to 0 to k - 1, so the identifier falls in 1 to kOffcutIdentifiers.
  // It is not checked against existing marks.
  return 1 + std::clamp(tables.random(kOffcutIdentifiers), 0, kOffcutIdentifiers - 1);
}

std::optional<MarkedOffcut> markOffcut(HistoryEntry& entry, ProjectTables& tables, SheetRef ref, PixelPoint p,
                                       float scale, float kerf) {
  SheetPiece* sheet = sheetOf(entry, ref);
  // The pixel is divided by scale below, so zero, negative, infinite and NaN scales are refused;
  // NaN fails !(scale > 0).
  if (sheet == nullptr || !(scale > 0) || !std::isfinite(scale)) return std::nullopt;
  if (!insideTrimmedArea(*sheet, scale, p)) return std::nullopt;
  // Pixels become sheet units rounded to 3 decimals: p.x = 250 at scale 0.5 gives 500.0.
  const double px = roundTo(p.x / static_cast<double>(scale), 3);
  const double py = roundTo(p.y / static_cast<double>(scale), 3);
  const auto rect = findFreeRect(entry, ref, px, py, kerf);
  if (!rect) return std::nullopt;

  MarkedOffcut result;
  OffcutMark& r = result.offcut;
  // The identifier is drawn before the name; the name search also sees the entry's existing marks,
  // so it never repeats their numbers.
  r.Id = freshOffcutId(tables);
  r.Name = freshOffcutName(tables, entry);
  r.PosX = rect->left;
  r.PosY = rect->top;
  r.Length = rect->right - rect->left;
  r.Height = rect->bottom - rect->top;
  r.Area = r.Length * r.Height;
  r.Copies = sheet->Copies;
  r.Sheet = ref.sheet;
  r.Num = ref.material;
  result.openNameEditor = tables.options().nameOffcuts;
  // The mark's area leaves the waste and joins the offcut area; unmarkOffcut reverses both with
  // the same Area.
  entry.offcuts.push_back(r);
  sheet->OffcutArea += r.Area;
  sheet->WasteArea -= r.Area;
  return result;
}

// The search runs from the back, so the newest matching mark is the one removed.
std::optional<OffcutMark> unmarkOffcut(HistoryEntry& entry, SheetRef ref, std::int32_t id) {
  auto& offcuts = entry.offcuts;
  for (auto it = offcuts.rbegin(); it != offcuts.rend(); ++it) {
    // The material too: identifiers are random and may repeat on sheets of
    // the same index in another material.
    if (it->Sheet != ref.sheet || it->Id != id || it->Num != ref.material) continue;
    const OffcutMark removed = *it;
    // If the sheet no longer resolves, the mark is still removed but no area is booked back.
    if (SheetPiece* sheet = sheetOf(entry, ref)) {
      sheet->WasteArea += removed.Area;
      sheet->OffcutArea -= removed.Area;
    }
    // std::next(it).base() is the forward iterator to the element it points at.
    offcuts.erase(std::next(it).base());
    return removed;
  }
  return std::nullopt;
}

// Blank or all-space text yields nothing; utf8Left keeps at most kOffcutNameLength characters.
std::optional<std::string> offcutName(const std::string& typed) {
  if (trim(typed).empty()) return std::nullopt;
  return utf8Left(typed, kOffcutNameLength);
}

// Only the identifier is matched, not the sheet or material, so the first mark in list order with
// that id is renamed.
bool nameOffcut(HistoryEntry& entry, std::int32_t id, const std::string& name) {
  const std::optional<std::string> stored = offcutName(name);
  if (!stored) return false;
  for (OffcutMark& r : entry.offcuts) {
    if (r.Id != id) continue;
    r.Name = *stored;
    return true;
  }
  return false;
}

OffcutCommandResult unmarkAllOffcuts(HistoryEntry& entry, ProjectTables& tables, const std::vector<SheetRef>& diagrams,
                                     const AskYesNo& ask) {
  OffcutCommandResult result;
  // With no marks the command neither asks nor runs (done stays false).
  if (entry.offcuts.empty()) return result;
  if (!askFirst(tables, ask, offcut_texts::kUnmarkAll)) return result;
  std::vector<SheetRef> seen;
  for (const SheetRef& ref : diagrams) {
    // A sheet listed twice is handled once; otherwise its marks would be added to waste twice.
    if (std::find(seen.begin(), seen.end(), ref) != seen.end()) continue;
    seen.push_back(ref);
    SheetPiece* sheet = sheetOf(entry, ref);
    if (sheet == nullptr) continue;
    // Waste grows by the Length × Height of each mark on this sheet and material, and the offcut
    // area is then zeroed.
    float waste = sheet->WasteArea;
    for (const OffcutMark& r : entry.offcuts) {
      if (r.Sheet == ref.sheet && r.Num == ref.material) waste += r.Length * r.Height;
    }
    sheet->WasteArea = waste;
    sheet->OffcutArea = 0;
  }
  result.done = true;
  // rows counts every mark cleared, including those on sheets without a diagram.
  result.rows = static_cast<int>(entry.offcuts.size());
  entry.offcuts.clear();
  return result;
}

OffcutCommandResult saveMarkedOffcuts(HistoryEntry& entry, ProjectTables& tables, const std::vector<SheetRef>& diagrams,
                                      const AskYesNo& ask) {
  OffcutCommandResult result;
  if (entry.offcuts.empty()) return result;
  if (!askFirst(tables, ask, offcut_texts::kMoveAllToStore)) return result;
  // Sizes go into both tables rounded to the user's decimals, so the two rows hold the same
  // values.
  const int decimals = tables.options().decimals;
  {
    // The scope ends before the unmark question, so the storehouse is back in its old state when
    // the user is asked.
    StorehouseScope store(tables);
    Table& saved = tables.savedOffcutTable;
    if (saved.isEditing()) saved.post();
    for (const OffcutMark& r : entry.offcuts) {
      const double x = roundTo(r.Length, decimals);
      const double y = roundTo(r.Height, decimals);
      // A mark whose storehouse row is refused gets no saved row either, so the count covers only
      // stored marks.
      if (!store.append(r.Num, x, y, r.Copies, r.Copies, r.Name)) continue;
      if (!saved.append()) continue;
      saved.setValue(SavedOffcutField::X, x);
      saved.setValue(SavedOffcutField::Y, y);
      saved.setValue(SavedOffcutField::Q, std::int64_t{r.Copies});
      saved.setValue(SavedOffcutField::Num, std::int64_t{r.Num});
      saved.setValue(SavedOffcutField::Note, r.Name);
      saved.post();
      ++result.rows;
    }
  }
  // done is true even when no row could be stored.
  result.done = true;
  // Asks on its own; No keeps the marks although they are in the storehouse now.
  unmarkAllOffcuts(entry, tables, diagrams, ask);
  return result;
}

OffcutCommandResult takeOutSelectedOffcuts(ProjectTables& tables, const AskYesNo& ask) {
  OffcutCommandResult result;
  // The question comes first, even when no row is marked.
  if (!askFirst(tables, ask, table_texts::kDeleteSelectedRows)) return result;
  Table& saved = tables.savedOffcutTable;
  if (saved.isEditing()) saved.post();
  // The marked ids are taken before any deletion, since deleting rows changes positions.
  const auto ids = saved.markedRows();
  {
    StorehouseScope store(tables);
    for (Table::RowId id : ids) {
      const int pos = saved.positionOf(id);
      // Storehouse rows are deleted by the saved row's note inside the scope; the saved rows
      // themselves go afterwards by bookmark.
      if (pos >= 0) store.deleteByNote(Table::toText(saved.rowAt(pos).values[SavedOffcutField::Note]));
    }
  }
  for (Table::RowId id : ids) {
    if (!saved.gotoBookmark(id)) continue;
    saved.deleteCurrent();
    ++result.rows;
  }
  // Positions are renumbered so NC again runs 1, 2, … after the gaps.
  ProjectTables::renumberVisible(saved);
  result.done = true;
  return result;
}

OffcutCommandResult takeOutAllOffcuts(ProjectTables& tables, const AskYesNo& ask) {
  OffcutCommandResult result;
  Table& saved = tables.savedOffcutTable;
  // An empty saved table neither asks nor runs.
  if (saved.isEmpty()) return result;
  if (!askFirst(tables, ask, table_texts::kClearTable)) return result;
  if (saved.isEditing()) saved.post();
  {
    StorehouseScope store(tables);
    for (int i = 0; i < saved.rowCount(); ++i)
      store.deleteByNote(Table::toText(saved.rowAt(i).values[SavedOffcutField::Note]));
  }
  // The count is taken before clear() empties the table.
  result.rows = saved.rowCount();
  saved.clear();
  result.done = true;
  return result;
}

void sortSavedOffcuts(ProjectTables& tables, SavedOffcutSort key) {
  // Num is the default, so a key outside the switch sorts by material.
  int field = SavedOffcutField::Num;
  switch (key) {
    case SavedOffcutSort::Material:
      field = SavedOffcutField::Num;
      break;
    case SavedOffcutSort::Length:
      field = SavedOffcutField::X;
      break;
    case SavedOffcutSort::Height:
      field = SavedOffcutField::Y;
      break;
    case SavedOffcutSort::Quantity:
      field = SavedOffcutField::Q;
      break;
  }
  // The second argument requests ascending order; renumbering then makes NC follow the new order.
  tables.savedOffcutTable.sortBy(field, true);
  ProjectTables::renumberVisible(tables.savedOffcutTable);
}

// SaveMarked needs at least one mark, the table commands a saved row; Cancel is always on, and
// anything else is off.
bool savedOffcutCommandEnabled(const HistoryEntry& entry, const ProjectTables& tables, SavedOffcutCommand command) {
  switch (command) {
    case SavedOffcutCommand::SaveMarked:
      return !entry.offcuts.empty();
    case SavedOffcutCommand::DeleteSelected:
    case SavedOffcutCommand::DeleteAll:
    case SavedOffcutCommand::Sort:
      return !tables.savedOffcutTable.isEmpty();
    case SavedOffcutCommand::Cancel:
      return true;
  }
  return false;
}

CutOutResult removeCutOutMaterial(ProjectTables& tables, const LayoutHistory& history) {
  CutOutResult result;
  // nextMark <= 0 means no layout exists, so done stays false and no table is touched.
  if (history.nextMark <= 0) return result;
  result.done = true;
  const HistoryEntry& entry = history.shown();
  Table& t = tables.sheetTable;
  if (t.isEditing()) t.post();
  std::set<Table::RowId> usedUp;
  std::set<Table::RowId> changed;
  // Both bounds are checked, so a sheet list shorter than the material count cannot be overrun.
  for (int m = 0; m < entry.materialCount() && m < static_cast<int>(entry.sheets.size()); ++m) {
    if (!entry.active[static_cast<std::size_t>(m)]) continue;
    for (const SheetPiece& s : entry.sheets[static_cast<std::size_t>(m)]) {
      // Sheets outside the layout, or holding no parts, were not cut and leave their rows alone.
      if (!s.InLayout || s.PartCount == 0) continue;
      // NC is the row's 1-based position when the layout was made.
      const int pos = static_cast<int>(s.NC) - 1;
      // The row at the sheet's position must still be the row the sheet came from.
      if (pos < 0 || pos >= t.rowCount()) {
        ++result.skipped;
        continue;
      }
      const auto& row = t.rowAt(pos);
      // Material and sizes must match, compared as float as the sheet stores them; a mismatch
      // counts as skipped.
      if (Table::toInt(row.values[SheetField::Num]) != s.Num ||
          static_cast<float>(Table::toFloat(row.values[SheetField::X])) != s.X ||
          static_cast<float>(Table::toFloat(row.values[SheetField::Y])) != s.Y) {
        ++result.skipped;
        continue;
      }
      // More sheets cut than the row holds (it was lowered since) uses the row up as well.
      const std::int64_t q = Table::toInt(row.values[SheetField::Q]) - s.Copies;
      changed.insert(row.id);
      if (q <= 0) {
        usedUp.insert(row.id);
        t.setValueAt(pos, SheetField::Q, std::int64_t{-1});
      } else {
        t.setValueAt(pos, SheetField::Q, q);
      }
    }
  }
  result.rowsChanged = static_cast<int>(changed.size());
  // Deletion waits until every sheet is settled, because deleting during the loop would shift the
  // positions NC - 1 refers to.
  for (Table::RowId id : usedUp) {
    if (!t.gotoBookmark(id)) continue;
    t.deleteCurrent();
    ++result.rowsDeleted;
  }
  ProjectTables::renumberVisible(t);
  t.first();
  reportSkipped(tables, result.skipped);
  return result;
}

namespace {

// Pieces of a part row: the run's count, or, for a row the run never counted,
// the count it would have given.
std::int64_t piecesOfRow(const Table::Row& row) {
  // An empty Q1 (std::monostate) means the run never counted this row, so the count comes from the
  // note and Q.
  const Value& q1 = row.values[PartField::Q1];
  if (!std::holds_alternative<std::monostate>(q1)) return Table::toInt(q1);
  return pieceCount(Table::toText(row.values[PartField::Note]), Table::toInt(row.values[PartField::Q]));
}

}  // namespace

CutOutResult removeCutOutParts(ProjectTables& tables, const LayoutHistory& history) {
  CutOutResult result;
  if (history.nextMark <= 0) return result;
  result.done = true;
  const HistoryEntry& entry = history.shown();
  Table& t = tables.partTable;
  if (t.isEditing()) t.post();

  // 1. Placed parts come off their rows' piece counts.
  std::map<Table::RowId, std::int64_t> pieces;
  std::set<Table::RowId> usedUp;
  for (int m = 0; m < entry.materialCount() && m < static_cast<int>(entry.parts.size()); ++m) {
    if (!entry.active[static_cast<std::size_t>(m)]) continue;
    for (const PartPiece& d : entry.parts[static_cast<std::size_t>(m)]) {
      if (!d.Placed) continue;
      const int pos = static_cast<int>(d.NC) - 1;
      if (pos < 0 || pos >= t.rowCount()) {
        ++result.skipped;
        continue;
      }
      const auto& row = t.rowAt(pos);
      const double x = Table::toFloat(row.values[PartField::X]);
      const double y = Table::toFloat(row.values[PartField::Y]);
      // The part is recognised by material and by X × Y, as float, equal to the stored area.
      if (Table::toInt(row.values[PartField::Num]) != d.Num || static_cast<float>(x * y) != d.Area) {
        ++result.skipped;
        continue;
      }
      // The first placed part of a row seeds its count; later parts of the same row keep
      // decrementing the same entry.
      auto [it, fresh] = pieces.try_emplace(row.id, piecesOfRow(row));
      (void)fresh;
      // Parts beyond what the row holds (it was lowered since) use it up as well.
      it->second = it->second - 1 <= 0 ? -1 : it->second - 1;
      if (it->second == -1) usedUp.insert(row.id);
      t.setValueAt(pos, PartField::Q1, it->second);
    }
  }
  result.rowsChanged = static_cast<int>(pieces.size());

  // 2. Used-up rows go; glass units that lost panes split into whole units and loose panes.
  const PartDefaults defaults = tables.partDefaults;  // the inserted rows are not the user's edits
  int pos = 0;
  while (pos < t.rowCount()) {
    // The row is copied, not referenced, because the insert below changes the table.
    const Table::Row row = t.rowAt(pos);
    // After a deletion pos stays put, since the next row moves into it.
    if (usedUp.count(row.id) != 0) {
      t.moveTo(pos);
      t.deleteCurrent();
      ++result.rowsDeleted;
      continue;
    }
    // Every row kept gets Q set to its remaining pieces, including rows the layout did not touch.
    const std::int64_t q1 = piecesOfRow(row);
    const int dashes = countChar(Table::toText(row.values[PartField::Note]), '-');
    // Two dashes in the note mean 2 panes per unit, four dashes mean 3; any other count is not a
    // unit. For example, 7 panes with four dashes give units 2 and loose 1.
    const int divisor = dashes == 2 ? 2 : dashes == 4 ? 3 : 0;
    if (divisor == 0) {
      t.setValueAt(pos, PartField::Q, q1);
      ++pos;
      continue;
    }
    const std::int64_t units = q1 / divisor;
    const std::int64_t loose = q1 % divisor;
    if (units == 0) {
      // Only loose panes are left: they become single pieces.
      t.setValueAt(pos, PartField::Q, q1);
      t.setValueAt(pos, PartField::Note, std::string());
      ++pos;
      continue;
    }
    t.setValueAt(pos, PartField::Q, units);
    if (loose == 0) {
      ++pos;
      continue;
    }
    // The loose-pane row is inserted at the unit row's position; pos += 2 steps past both.
    t.moveTo(pos);
    if (!t.insert()) {
      ++pos;
      continue;
    }
    t.setValue(PartField::Q, loose);
    t.setValue(PartField::Q1, loose);
    t.setValue(PartField::Note, std::string());
    // The new row takes the unit row's NC + 1; the final renumbering replaces it anyway.
    t.setValue(PartField::NC, Table::toInt(row.values[PartField::NC]) + 1);
    for (int f : {PartField::X, PartField::Y, PartField::Num, PartField::Rotation, PartField::NameE, PartField::Name,
                  PartField::Zakaz, PartField::DateO, PartField::NoteG})
      t.setValue(f, row.values[static_cast<std::size_t>(f)]);
    t.post();
    ++result.rowsInserted;
    pos += 2;
  }
  // The defaults saved before the inserts are put back.
  tables.partDefaults = defaults;

  // 3.
  ProjectTables::renumberVisible(t);
  t.first();
  reportSkipped(tables, result.skipped);
  return result;
}

int moveToStorehouse(ProjectTables& tables) {
  Table& sheets = tables.sheetTable;
  if (sheets.isEditing()) sheets.post();
  std::vector<Table::RowId> ids = sheets.markedRows();
  // With nothing marked the current row is moved, unless the table is empty.
  if (ids.empty()) {
    if (sheets.isEmpty()) return 0;
    ids.push_back(sheets.currentId());
  }
  std::vector<Table::RowId> moved;
  {
    StorehouseScope store(tables);
    for (Table::RowId id : ids) {
      const int pos = sheets.positionOf(id);
      // An id whose row no longer exists is skipped.
      if (pos < 0) continue;
      const auto& v = sheets.rowAt(pos).values;
      const std::int64_t q = Table::toInt(v[SheetField::Q]);
      // A row of an unknown material would vanish in the storehouse: it stays where it is.
      if (!store.append(static_cast<int>(Table::toInt(v[SheetField::Num])), Table::toFloat(v[SheetField::X]),
                        Table::toFloat(v[SheetField::Y]), q, q, Table::toText(v[SheetField::Note])))
        continue;
      moved.push_back(id);
    }
  }
  // Sheet rows are deleted only after the storehouse scope has closed, and only those actually
  // stored.
  for (Table::RowId id : moved) {
    if (sheets.gotoBookmark(id)) sheets.deleteCurrent();
  }
  ProjectTables::renumberVisible(sheets);
  return static_cast<int>(moved.size());
}

}  // namespace tesselo
