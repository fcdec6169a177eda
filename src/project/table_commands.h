#pragma once
// Commands that work on many rows of the project tables at once: sorting,
// marking every row, deleting the marked rows, clearing a table, and what
// showing the data page does to the tables. The menus of the grids call
// these and ask commandEnabled() whether an item is available.

#include <array>

#include "base/bitext.h"
#include "base/text_table.h"
#include "project/project_tables.h"
#include "project/questions.h"

namespace tesselo {

namespace table_texts {
inline constexpr const BiText& kDeleteSelectedRows = text(TextId::DeleteSelectedRows);
inline constexpr const BiText& kClearTable = text(TextId::ClearTable2);
inline constexpr const BiText& kClearTables = text(TextId::ClearTables);
inline constexpr const BiText& kClearStoreMaterial = text(TextId::ClearStorehouseMaterial);
}  // namespace table_texts

// How a command that asks first ended: `done` when it ran (Yes), `rows` the
// rows it deleted or changed.
struct CommandResult {
  bool done = false;
  int rows = 0;
};

// --- sorting ---

enum class SheetSort { Length, Height, Material, Quantity };                        // X, Y, Num, Q
enum class PartSort { Material, Length, Height, Quantity, Rotation, Customer, OrderNo };  // Num, X, Y, Q, Rotation, NameE, Zakaz
enum class StoreSort { Length, Height, Quantity, Name };                           // X, Y, Q, N
enum class BothSort { Material, Length, Height, Quantity };                        // the main-menu sorts

// One direction flag per sort command of the sheet and part tables, false
// (ascending) at start; each use sorts by the flag and then inverts it. The
// flags live as long as the program and are not stored.
struct SortFlags {
  std::array<bool, 4> sheet{};
  std::array<bool, 7> part{};

  // The direction of this use (true: descending); the flag is inverted.
  bool take(SheetSort key);
  bool take(PartSort key);
};

// Sorts the whole table by the command's field, numbers by value and texts
// without regard to case, then renumbers NC 1, 2, … in the new order. The
// cursor stays on its row.
void sortSheets(ProjectTables& tables, SortFlags& flags, SheetSort key);
// The customer and order number sorts also make their radio item the chosen
// one (AppOptions::partSortByCustomer), which the run and the labels follow.
void sortParts(ProjectTables& tables, SortFlags& flags, PartSort key);
// Always ascending; renumbers the visible rows; every sort but by length
// moves to the first row.
void sortStorehouse(ProjectTables& tables, StoreSort key);
// The sheet command and then the part command of the same key, each with its own flag.
void sortSheetsAndParts(ProjectTables& tables, SortFlags& flags, BothSort key);

// --- marking ---

// Unmarks every row, marks every visible row; the cursor ends on the last row.
void markAll(Table& table);
// The main-menu "Select All": every row of sheetTable and of partTable.
void markAllSheetsAndParts(ProjectTables& tables);

// --- deleting the marked rows ---
// Each asks "Delete Selected Rows" when its table has rows; No changes
// nothing. Afterwards NC runs 1, 2, … (the storehouse: over its visible rows).

// The marked sheets; none when none is marked. The cursor stays where the deletion left it.
CommandResult deleteMarkedSheets(ProjectTables& tables, const AskYesNo& ask);
// The marked parts, or the current part when none is marked. The outline of a
// deleted imported part leaves outlineList unless another part still uses it.
CommandResult deleteMarkedParts(ProjectTables& tables, const AskYesNo& ask);
// The marked visible storehouse rows; none when none is marked.
CommandResult deleteMarkedStoreRows(ProjectTables& tables, const AskYesNo& ask);
// The marked customers; none when none is marked. Each name leaves the
// customer selector (and the side selectors), and the first part row carrying
// it loses its customer. Moves to the first row.
CommandResult deleteMarkedCustomers(ProjectTables& tables, const AskYesNo& ask);
// The marked notes or spacers; none when none is marked. Moves to the first row.
CommandResult deleteMarkedNotes(ProjectTables& tables, const AskYesNo& ask);
CommandResult deleteMarkedSpacers(ProjectTables& tables, const AskYesNo& ask);
// The main-menu command: asks even when both tables are empty, then deletes
// the marked sheets and the marked parts (none when none is marked, here for
// the parts too), drops the outlines of deleted imported parts, renumbers
// both tables and moves both to their first row.
CommandResult deleteMarkedSheetsAndParts(ProjectTables& tables, const AskYesNo& ask);

// --- clearing ---
// Each asks "Clear Table" (the main menu: "Clear Tables") whether or not the
// table has rows; `rows` counts the rows removed.

CommandResult clearSheets(ProjectTables& tables, const AskYesNo& ask);
// Also empties outlineList.
CommandResult clearParts(ProjectTables& tables, const AskYesNo& ask);
// outlineList, sheetTable and partTable. Afterwards commandEnabled(MainDelete / MainSort) is false.
CommandResult clearSheetsAndParts(ProjectTables& tables, const AskYesNo& ask);
// Empties the customer selectors and customerTable, then the customer of every part row.
CommandResult clearCustomers(ProjectTables& tables, const AskYesNo& ask);
// Empties noteTable and the NoteG pick list.
CommandResult clearNotes(ProjectTables& tables, const AskYesNo& ask);
CommandResult clearSpacers(ProjectTables& tables, const AskYesNo& ask);
// Asks "Clear Storehouse from This Material"; deletes every visible storehouse
// row, that is every row of the selected storehouse material.
CommandResult clearStoreMaterial(ProjectTables& tables, const AskYesNo& ask);

// --- the data page ---

// Each time the data page is shown: the notes sorted by name (and numbered in
// that order) rebuild the NoteG pick list, and partTable moves to its first row.
// Returns whether the main-menu delete and sort commands are enabled.
bool showDataPage(ProjectTables& tables);

// --- enabling ---

enum class TableCommand {
  SheetSort, SheetMarkAll, SheetDelete, SheetClear, SheetTrims,
  PartSortByValue,  // material, length, height, quantity, rotation
  PartSortByGroup,  // the customer and order number radio items
  PartMarkAll, PartDelete, PartClear, PartMultiplier, PartMarks, PartEdgeBands, PartSpacers, PartRotation,
  StoreMarkAll, StoreDelete, StoreClearMaterial,
  StoreSortByValue,  // length, height, quantity
  StoreSortByName, StoreToSheets,
  CustomerClearOrDelete, NoteClearOrDelete, SpacerClearOrDelete,
  MainMarkAll, MainClear, MainDelete, MainSort,
};

// Whether a menu item is available now. Menus ask when they open; the
// main-menu delete and sort ask when the data page is shown, after a project
// is added or loaded and after "Clear Tables", and keep the answer; the move
// to the sheet table asks after a storehouse row is posted, after a storehouse
// material is selected and after each move.
bool commandEnabled(const ProjectTables& tables, TableCommand command);

}  // namespace tesselo
