#pragma once
// Offcuts: marking usable free areas of the shown layout as named offcuts,
// moving the marked ones into the material storehouse (and the list of
// offcuts saved from this layout), taking saved ones out again, and the
// data-page commands that finish a job against the shown layout: cut sheets
// off the sheet table, cut parts off the part table (glass units that lost
// panes fall apart into whole units and loose panes), sheet rows into the
// storehouse.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"
#include "engine/layout_history.h"
#include "layout/rearrangement.h"
#include "project/project_tables.h"
#include "project/questions.h"
#include "project/table_commands.h"

namespace tesselo {

namespace offcut_texts {
inline constexpr const BiText& kUnmarkAll = text(TextId::UnmarkAllOffcuts);
inline constexpr const BiText& kStoreOffcuts = text(TextId::StoreOffcuts);
inline constexpr const BiText& kSavedPanel = text(TextId::SavedOffcuts);
inline constexpr const BiText& kMainActions = text(TextId::MainActions);
inline constexpr const BiText& kSaveMarked = text(TextId::SaveMarkedOffcuts);
inline constexpr BiText kDeleteAllSaved{"Удалить все сохраненные остатки в этом раскрое ",
                                        "Delete All Saved Offcuts of this Layout"};
inline constexpr const BiText& kSortBy = text(TextId::SortBy);
inline constexpr const BiText& kSortMaterial = text(TextId::SortByMaterial);
inline constexpr const BiText& kSortLength = text(TextId::SortByLength);
inline constexpr const BiText& kSortHeight = text(TextId::SortByHeight);
inline constexpr const BiText& kSortQuantity = text(TextId::SortByQuantity);
inline constexpr const BiText& kCancel = text(TextId::Revert);
inline constexpr const BiText& kQuantityColumn = text(TextId::QuantityShort);
inline constexpr const BiText& kMoveAllToStore = text(TextId::MoveAllOffcutsToStorehouse);
inline constexpr const BiText& kRemoveCutMaterial = text(TextId::RemoveCutOutMaterial);
inline constexpr const BiText& kMoveToStore = text(TextId::MoveToStorehouse);
inline constexpr const BiText& kRemoveCutParts = text(TextId::RemoveCutOutParts);
// Rows whose position no longer holds the sheet or part the layout was made from.
inline constexpr BiText kRowsNotMatched{"Строки таблицы не совпадают с раскроем, пропущено: ",
                                        "Table rows do not match the layout, skipped: "};
}  // namespace offcut_texts

// Offcut names are "R" and a number from 1 to 9000; identifiers 1 to 214748364.
inline constexpr int kOffcutNameNumbers = 9000;
inline constexpr int kOffcutIdentifiers = 214748364;
// A name is kept to what the storehouse note holds, so the storehouse row and
// the saved-offcut row keep the same name.
inline constexpr std::size_t kOffcutNameLength = 50;

// A fresh offcut name "R" + n with a random n from 1 to 9000 that no storehouse
// note and no marked offcut of `entry` contains. When every such number is
// taken the first free number above 9000 is used, so the search always ends.
std::string freshOffcutName(ProjectTables& tables, const HistoryEntry& entry);

// A fresh offcut identifier, 1 to 214748364.
std::int32_t freshOffcutId(ProjectTables& tables);

struct MarkedOffcut {
  OffcutMark offcut;
  bool openNameEditor = false;  // the option nameOffcuts: let the user name it now
};

// Left click at pixel `p` of a sheet diagram drawn at `scale`: marks the free
// rectangle under the point as an offcut of the sheet (copies = the sheet's
// copies) and books its area from waste to offcuts. Nothing when the point is
// in the trims or findFreeRect refuses it.
std::optional<MarkedOffcut> markOffcut(HistoryEntry& entry, ProjectTables& tables, SheetRef sheet, PixelPoint p,
                                       float scale, float kerf);

// Left or middle press on an offcut control (its material, its tag = sheet,
// its identifier): the mark goes and its area returns to the waste. Returns
// the removed record.
std::optional<OffcutMark> unmarkOffcut(HistoryEntry& entry, SheetRef sheet, std::int32_t id);

// The name an offcut takes from the name editor's text: its first 50
// characters (characters, not bytes: a Cyrillic name is not cut inside a
// letter). None for a blank text: the name links a saved offcut to its
// storehouse row, so a blank one is refused and the old name stays.
std::optional<std::string> offcutName(const std::string& typed);

// Enter in the name editor: the first offcut with identifier `id` takes the
// name as offcutName() gives it. False when there is none or the text is blank.
bool nameOffcut(HistoryEntry& entry, std::int32_t id, const std::string& name);

struct OffcutCommandResult {
  bool done = false;  // the command ran (Yes, or no question)
  int rows = 0;       // offcuts unmarked, rows saved or deleted
};

// Asks "Unmark All Offcuts"; the offcuts of every diagram on the page
// (`diagrams`) go back to waste; every mark of the entry goes. A sheet
// without a diagram loses its marks but keeps its offcut area.
OffcutCommandResult unmarkAllOffcuts(HistoryEntry& entry, ProjectTables& tables, const std::vector<SheetRef>& diagrams,
                                     const AskYesNo& ask);

// Asks "Move all Offcuts to Material Storehouse"; appends one storehouse row
// and one saved-offcut row per mark, then unmarks all (which asks again).
OffcutCommandResult saveMarkedOffcuts(HistoryEntry& entry, ProjectTables& tables, const std::vector<SheetRef>& diagrams,
                                      const AskYesNo& ask);

// Asks "Delete Selected Rows" (table_texts::kDeleteSelectedRows, also the
// menu item); the marked saved-offcut rows and their storehouse rows go.
OffcutCommandResult takeOutSelectedOffcuts(ProjectTables& tables, const AskYesNo& ask);

// Asks "Clear Table" (table_texts::kClearTable) when there are saved offcuts; all of them and their storehouse rows go.
OffcutCommandResult takeOutAllOffcuts(ProjectTables& tables, const AskYesNo& ask);

enum class SavedOffcutSort { Material, Length, Height, Quantity };  // Num, X, Y, Q

// Ascending by the key, then NC 1, 2, …
void sortSavedOffcuts(ProjectTables& tables, SavedOffcutSort key);

enum class SavedOffcutCommand { SaveMarked, DeleteSelected, DeleteAll, Sort, Cancel };
bool savedOffcutCommandEnabled(const HistoryEntry& entry, const ProjectTables& tables, SavedOffcutCommand command);

struct CutOutResult {
  bool done = false;    // a layout exists, so the command ran
  int rowsChanged = 0;  // rows whose quantity went down
  int rowsDeleted = 0;
  int rowsInserted = 0;  // loose panes split off glass units
  int skipped = 0;       // pieces whose table row no longer matches the layout
};

// Sheet table menu: the sheets cut in the shown layout come off their rows'
// quantities; rows used up go. Only when a layout exists (nextMark > 0).
CutOutResult removeCutOutMaterial(ProjectTables& tables, const LayoutHistory& history);

// Part table menu: the placed parts of the shown layout come off their rows'
// piece counts; rows used up go; glass units that lost some panes keep their
// whole units and get a row of loose panes before them.
CutOutResult removeCutOutParts(ProjectTables& tables, const LayoutHistory& history);

// Sheet table menu: the marked sheet rows (the current one when none is
// marked) become storehouse rows and leave the sheet table. Returns the rows moved.
int moveToStorehouse(ProjectTables& tables);

}  // namespace tesselo
