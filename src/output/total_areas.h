#pragma once
// "Total Areas": per material, the usable area of the stock sheets against
// the area of the parts to be cut, from the tables alone (no layout needed).
// The tables are checked and sorted by material first, as a run does; a
// material that may run short raises a warning in the status panel.

#include <string>
#include <vector>

#include "base/bitext.h"
#include "base/text_table.h"

namespace tesselo {

class ProjectTables;

namespace total_area_texts {
inline constexpr const BiText& command = text(TextId::TotalAreas);
inline constexpr const BiText& dialogTitle = text(TextId::TotalAreasOfSheetsAndParts);
inline constexpr const BiText& materialColumn = text(TextId::MenuMaterial);
inline constexpr const BiText& sheetColumn = text(TextId::TotalAreaOfSheets);
inline constexpr const BiText& partColumn = text(TextId::TotalAreaOfParts);
inline constexpr BiText okButton{"Ok", "Ok"};
inline constexpr const BiText& mayRunShort = text(TextId::MaterialMayRunShort);
// Column widths of the dialog's list view; the two area columns are centred.
inline constexpr int materialColumnWidth = 100;
inline constexpr int areaColumnWidth = 200;
}  // namespace total_area_texts

enum class TotalAreasOutcome {
  Computed,       // the rows below are what the dialog shows
  SheetsRefused,  // the sheet table check failed: nothing computed, tables unsorted
  PartsRefused,   // the part table check failed: nothing computed, tables unsorted
};

// One row of the dialog: a material with sheets or parts.
struct TotalAreaRow {
  int material = 0;       // Num, the material's row in the material kerf table
  std::string name;       // the material's name as that table holds it
  float sheetArea = 0;    // usable area of its sheets, in square project units
  float partArea = 0;     // area of its parts, panes of glass units counted
  std::string sheetText;  // sheetArea as shown: divided by the sheet area factor
  std::string partText;   // partArea as shown: divided by the part area factor
};

struct TotalAreas {
  TotalAreasOutcome outcome = TotalAreasOutcome::Computed;
  std::vector<TotalAreaRow> rows;  // in material order; the dialog selects the first
  bool mayRunShort = false;        // some listed material has no more sheet area than part area
};

// The "Total Areas" command. Runs the sheet and part checks (which report
// their own messages and stop the command), sorts both tables by material
// and renumbers them, sums the areas and, after clearing the status panel,
// shows the warning there (error icon, 20 seconds) when it applies.
TotalAreas totalAreas(ProjectTables& tables);

}  // namespace tesselo
