/*
 * Turns the edited options into the options in force and brings the project in line with them.
 * settledOptions pulls each field of a copy into its range. applySettings installs that copy,
 * switches the message language and posts pending list edits. applyKerfRuleToSheets then rewrites
 * the sheets' kerf widths, and the status panel confirms.
 */
#include "project/settings_apply.h"

#include <algorithm>
#include <cmath>

#include "project/table_fields.h"

namespace tesselo {

namespace {

// Keeps only finite positive values: -2.5, NaN and infinity all become 0, and 0 stays 0.
float nonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

AppOptions settledOptions(AppOptions edited) {
  edited.setUnitsName(edited.unitsName);
  edited.kerfWidth = nonNegative(edited.kerfWidth);
  edited.indent = nonNegative(edited.indent);
  edited.minOffcut = nonNegative(edited.minOffcut);
  edited.frame2 = nonNegative(edited.frame2);
  edited.frame3 = nonNegative(edited.frame3);
  edited.decimals = std::min<std::uint8_t>(edited.decimals, 3);
  // A level past Optimal falls back to level 1 rather than to the top level.
  if (edited.calcLevel > static_cast<std::uint8_t>(CalcLevel::Optimal)) edited.calcLevel = 1;
  edited.optimalSeconds = std::clamp(edited.optimalSeconds, AppOptions::optimalSecondsMin, AppOptions::optimalSecondsMax);
  edited.printFontSize = std::clamp(edited.printFontSize, AppOptions::printFontSizeMin, AppOptions::printFontSizeMax);
  if (edited.firstCut > 2) edited.firstCut = 0;
  for (std::int32_t* factor : {&edited.partLenFactor, &edited.partAreaFactor, &edited.sheetLenFactor, &edited.sheetAreaFactor})
    *factor = std::clamp<std::int32_t>(*factor, 1, 1000000);
  for (std::int32_t* decimals :
       {&edited.partLenDecimals, &edited.partAreaDecimals, &edited.sheetLenDecimals, &edited.sheetAreaDecimals})
    *decimals = std::clamp<std::int32_t>(*decimals, 0, 6);
  return edited;
}

int applyKerfRuleToSheets(ProjectTables& tables) {
  Table& sheets = tables.sheetTable;
  int changed = 0;
  for (int i = 0; i < sheets.rowCount(); ++i) {
    const auto& row = sheets.rowAt(i);
    const double kerf = tables.kerfFor(Table::toText(row.values[SheetField::Name]));
    // Only rows whose stored KW differs are written and counted, so a second run returns 0.
    if (row.values[SheetField::KW] != Value{kerf}) {
      sheets.setValueAt(i, SheetField::KW, kerf);
      ++changed;
    }
  }
  return changed;
}

void applySettings(ProjectTables& tables, const AppOptions& edited) {
  // The settled options go in before the kerf rule runs, so the sheets take the kerf width just
  // entered.
  tables.options() = settledOptions(edited);
  // The language the page shows becomes the program's language; the window
  // re-texts itself when the page reports that it was applied.
  tables.language = languageFromNumber(tables.options().language);
  // Posting comes before the kerf rule, so a kerf width still being edited in materialKerfTable
  // counts.
  for (Table* list : {&tables.materialKerfTable, &tables.customerTable, &tables.spacerTable, &tables.noteTable})
    if (list->isEditing()) list->post();
  applyKerfRuleToSheets(tables);
  tables.status().showStatus(settings_texts::kParametersSaved.in(tables.language), StatusKind::Confirmation, 20);
}

}  // namespace tesselo
