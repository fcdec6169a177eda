#include "output/total_areas.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/job_preparation.h"
#include "project/project_tables.h"
#include "project/text_import.h"

namespace tesselo {
namespace {

struct Entry {
  std::string name;
  float sheetArea = 0;
  float partArea = 0;
};

// The entry of material `num`. The material kerf table normally holds one
// row per material; a sheet or part of a material beyond its last row still
// counts, under the name the material list gives it.
Entry* entryFor(std::vector<Entry>& entries, const ProjectTables& tables, std::int64_t num) {
  if (num < 0 || num > 255) return nullptr;
  const auto index = static_cast<std::size_t>(num);
  while (entries.size() <= index) entries.push_back(Entry{materialNameAt(tables, static_cast<int>(entries.size()))});
  return &entries[index];
}

// A shown area: the sum divided by its scaling factor, at 3 decimals, as the
// shortest text of that number.
std::string shownArea(float area, std::int32_t factor) {
  const double divisor = factor < 1 ? 1.0 : static_cast<double>(factor);
  return formatShortest(roundTo(static_cast<double>(area) / divisor, 3));
}

}  // namespace

TotalAreas totalAreas(ProjectTables& tables) {
  TotalAreas result;
  Table& sheets = tables.sheetTable;
  Table& parts = tables.partTable;
  sheets.first();
  parts.first();
  if (validateSheets(tables) != TableCheck::Passed) {
    result.outcome = TotalAreasOutcome::SheetsRefused;
    return result;
  }
  if (validateParts(tables) != TableCheck::Passed) {
    result.outcome = TotalAreasOutcome::PartsRefused;
    return result;
  }

  std::vector<Entry> entries;
  const Table& materials = tables.materialKerfTable;
  entries.reserve(static_cast<std::size_t>(materials.rowCount()));
  for (int i = 0; i < materials.rowCount(); ++i) {
    entries.push_back(Entry{Table::toText(materials.rowAt(i).values[MaterialField::Mat])});
  }

  // The same order and numbers the run gives the tables.
  sheets.sortBy(SheetField::Num, true);
  ProjectTables::renumberVisible(sheets);
  parts.sortBy(PartField::Num, true);
  ProjectTables::renumberVisible(parts);

  // A row with no quantity gives no pieces to a run, so it adds no area here
  // either (a negative quantity must not take area away from its material);
  // neither does a sheet whose trims leave nothing usable.
  for (int i = 0; i < sheets.rowCount(); ++i) {
    const auto& v = sheets.rowAt(i).values;
    const std::int64_t q = Table::toInt(v[SheetField::Q]);
    Entry* entry = entryFor(entries, tables, Table::toInt(v[SheetField::Num]));
    if (q <= 0 || entry == nullptr) continue;
    const double u = roundTo(Table::toFloat(v[SheetField::X]) - Table::toFloat(v[SheetField::TL]) -
                                 Table::toFloat(v[SheetField::TR]), 3);
    const double w = roundTo(Table::toFloat(v[SheetField::Y]) - Table::toFloat(v[SheetField::TT]) -
                                 Table::toFloat(v[SheetField::TB]), 3);
    if (u <= 0 || w <= 0) continue;
    entry->sheetArea = static_cast<float>(entry->sheetArea + roundTo(static_cast<double>(q) * u * w, 3));
  }
  for (int i = 0; i < parts.rowCount(); ++i) {
    const auto& v = parts.rowAt(i).values;
    // The quantity times the panes of a glass unit: the pieces the row gives.
    const std::int64_t pieces = pieceCount(Table::toText(v[PartField::Note]), Table::toInt(v[PartField::Q]));
    Entry* entry = entryFor(entries, tables, Table::toInt(v[PartField::Num]));
    if (pieces <= 0 || entry == nullptr) continue;
    const double area = static_cast<double>(pieces) * Table::toFloat(v[PartField::X]) * Table::toFloat(v[PartField::Y]);
    entry->partArea = static_cast<float>(entry->partArea + roundTo(area, 3));
  }

  const AppOptions& options = tables.options();
  for (std::size_t m = 0; m < entries.size(); ++m) {
    const Entry& e = entries[m];
    if (e.sheetArea == 0 && e.partArea == 0) continue;
    result.rows.push_back(TotalAreaRow{static_cast<int>(m), e.name, e.sheetArea, e.partArea,
                                       shownArea(e.sheetArea, options.sheetAreaFactor),
                                       shownArea(e.partArea, options.partAreaFactor)});
    if (!(e.sheetArea > e.partArea)) result.mayRunShort = true;
  }

  sheets.first();
  parts.first();
  tables.status().showStatus("", StatusKind::None, 0);
  if (result.mayRunShort) {
    tables.status().showStatus(text(TextId::MaterialMayRunShort, tables.language), StatusKind::Error, 20);
  }
  return result;
}

}  // namespace tesselo
