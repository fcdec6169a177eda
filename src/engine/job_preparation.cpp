/*
 * Checks the sheet and part tables, then expands them into the cutting job of the next history
 * entry. validateTable walks one table from its first row. It deletes blank rows and stops at the
 * first row with a bad size, quantity, trim or material number, showing a message for it.
 * runCalculation checks sheets, then parts. It then sorts and renumbers the tables, counts the
 * pieces per material against a cap before reserving anything, and copies each row into as many
 * pieces as its quantity asks. Last, it marks the materials that have both sheets and parts, and
 * zeroes the per-material kerf widths.
 */
#include "engine/job_preparation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/numbers.h"
#include "base/text_table.h"

namespace tesselo {
namespace {

// Shown with maxPiecesPerTable appended when the sheet or the part pieces add up to more than that
// cap.
constexpr BiText kTooManyPieces{"Слишком много листов или деталей для расчета: ",
                                "Too many sheets or parts to lay out: "};

// A length the engine can work with: a finite 32-bit float.
bool storableLength(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// Column indices of the width, length, quantity and material number, so one validator serves both
// tables.
struct RowFields {
  int x, y, q, num;
};

// The pieces name their material in one byte.
constexpr int kMaxMaterials = 256;

// The number must name an existing material and fit the one-byte field; with 300 materials, 255
// passes and 256 fails.
bool materialKnown(const ProjectTables& tables, const Table& table, int numField) {
  const auto num = table.asInt(numField);
  return num >= 0 && num < tables.materialCount() && num < kMaxMaterials;
}

// The checks common to both tables. `extraOk` adds the table's own checks
// of a row that has passed the size and quantity test.
template <typename ExtraOk>
TableCheck validateTable(ProjectTables& tables, Table& table, RowFields f, const BiText& emptyText,
                         const BiText& badText, ExtraOk extraOk) {
  // Cleared first so a table that passes leaves no earlier message standing.
  tables.status().showStatus("", StatusKind::None, 0);
  // An empty table is refused before any row is read.
  if (table.isEmpty()) {
    tables.status().showStatus(emptyText.in(tables.language), StatusKind::Error, 20);
    return TableCheck::Empty;
  }
  table.first();
  while (!table.isEmpty() && table.recNo() >= 0) {
    const int pos = table.recNo();
    const std::string xText = trim(table.displayText(pos, f.x));
    const std::string yText = trim(table.displayText(pos, f.y));
    const double x = table.asFloat(f.x);
    const double y = table.asFloat(f.y);
    // A row whose two size texts are both blank, or whose two sizes are both zero, is deleted
    // rather than refused. The loop then continues without next(), so the check goes on from the
    // position deleteCurrent leaves.
    if ((xText.empty() && yText.empty()) || (x == 0 && y == 0)) {
      // Taken before the deletion, since rowCount shrinks by one afterwards.
      const bool wasLast = pos == table.rowCount() - 1;
      table.deleteCurrent();
      if (wasLast) break;
      continue;
    }
    // Both sizes must be positive and the width, length and quantity texts non-empty; a row with x
    // = 0 and y = 5 passes the blank test above but fails here.
    const bool sized = x > 0 && y > 0 && !xText.empty() && !yText.empty() && !trim(table.displayText(pos, f.q)).empty();
    // The table's own checks run only for rows that already passed the size and finiteness tests;
    // returning here leaves the failing row current.
    if (!sized || !storableLength(x) || !storableLength(y) || !extraOk(table)) {
      tables.status().showStatus(badText.in(tables.language), StatusKind::Error, 20);
      return TableCheck::BadRow;
    }
    // A material number no material answers to (a project written where more
    // material pictures were installed, or a damaged file) is no size or
    // quantity error: the message names the row and the number.
    if (!materialKnown(tables, table, f.num)) {
      const Language l = tables.language;
      // The highest number accepted: 10 materials give 9, 400 materials give 255 because of the
      // one-byte cap. The row is shown 1-based, and the table is named by comparing its address
      // with the sheet table's.
      const int last = std::min(tables.materialCount(), kMaxMaterials) - 1;
      tables.status().showStatus(check_texts::Row.in(l) + std::to_string(pos + 1) +
                                     (&table == &tables.sheetTable ? check_texts::OfSheetTable : check_texts::OfPartTable).in(l) +
                                     check_texts::MaterialNumber.in(l) + std::to_string(table.asInt(f.num)) +
                                     check_texts::OutsideMaterialList.in(l) + std::to_string(last) + ")",
                                 StatusKind::Error, 20);
      return TableCheck::BadRow;
    }
    // When there is no following row, the walk ends.
    if (!table.next()) break;
  }
  // Reached only when every row left in the table passed.
  return TableCheck::Passed;
}


}  // namespace

// Two dashes in the note double the quantity and four triple it: quantity 3 gives 6 or 9. Any
// other dash count, three for example, gives the quantity unchanged.
std::int64_t pieceCount(const std::string& note, std::int64_t quantity) {
  const int dashes = countChar(note, '-');
  if (dashes == 2) return 2 * quantity;
  if (dashes == 4) return 3 * quantity;
  return quantity;
}

// An empty sheet table gets the no-material message; each of the four trims must also be finite,
// within float range and not negative.
TableCheck validateSheets(ProjectTables& tables) {
  return validateTable(tables, tables.sheetTable, {SheetField::X, SheetField::Y, SheetField::Q, SheetField::Num},
                       text(TextId::NoMaterialAssigned), text(TextId::SheetDimensionError), [&tables](const Table& t) {
                         // Trims that are negative or beyond a float would put parts off the sheet.
                         for (int f : {SheetField::TL, SheetField::TT, SheetField::TR, SheetField::TB}) {
                           const double v = t.asFloat(f);
                           if (!storableLength(v) || v < 0) return false;
                         }
                         return true;
                       });
}

// Parts with SetZ are stored with twice the indent added to both sizes. Those grown sizes must
// still fit a float: with indent 5, a 1000 width becomes 1010.
TableCheck validateParts(ProjectTables& tables) {
  return validateTable(tables, tables.partTable, {PartField::X, PartField::Y, PartField::Q, PartField::Num},
                       text(TextId::NoPartsAssigned), text(TextId::PartDimensionError), [&tables](const Table& t) {
                         const double indent = 2.0 * static_cast<double>(tables.options().indent);
                         if (t.asBool(PartField::SetZ) &&
                             (!storableLength(t.asFloat(PartField::X) + indent) || !storableLength(t.asFloat(PartField::Y) + indent)))
                           return false;
                         return true;
                       });
}

PreparedRun runCalculation(ProjectTables& tables, LayoutHistory& history, bool randomBit) {
  PreparedRun result;
  Table& sheetsTable = tables.sheetTable;
  Table& partsTable = tables.partTable;
  const AppOptions& options = tables.options();
  // Both tables start from their first row, where the validators begin their walk.
  sheetsTable.first();
  partsTable.first();
  // When the sheets are refused, the parts are not checked at all.
  if (validateSheets(tables) != TableCheck::Passed) {
    result.outcome = RunPreparation::SheetsRefused;
    return result;
  }
  if (validateParts(tables) != TableCheck::Passed) {
    result.outcome = RunPreparation::PartsRefused;
    return result;
  }
  // Set only once both tables have passed.
  history.commonKerf = options.kerfWidth;

  // Parts are ordered by customer name or by the Zakaz column, as the option says, before both
  // tables are renumbered.
  partsTable.sortBy(options.partSortByCustomer ? PartField::NameE : PartField::Zakaz, true);
  ProjectTables::renumberVisible(partsTable);
  ProjectTables::renumberVisible(sheetsTable);

  // Count the pieces before anything is sized: a damaged or hand-edited file
  // can carry quantities no memory holds.
  const int materials = tables.materialCount();
  // Indexed by material number, which the validation above keeps below materialCount.
  std::vector<std::int64_t> sheetCount(static_cast<std::size_t>(materials), 0);
  std::vector<std::int64_t> partCount(static_cast<std::size_t>(materials), 0);
  std::int64_t totalSheets = 0;
  std::int64_t totalParts = 0;
  for (int i = 0; i < sheetsTable.rowCount(); ++i) {
    const auto& v = sheetsTable.rowAt(i).values;
    const std::int64_t q = Table::toInt(v[SheetField::Q]);
    // Rows with a quantity of zero or less are skipped here and give no pieces below.
    if (q <= 0) continue;
    sheetCount[static_cast<std::size_t>(Table::toInt(v[SheetField::Num]))] += q;
    totalSheets += q;
    // Counting stops as soon as the total passes the cap; the refusal below then follows.
    if (totalSheets > maxPiecesPerTable) break;
  }
  for (int i = 0; i < partsTable.rowCount(); ++i) {
    const auto& v = partsTable.rowAt(i).values;
    // The expanded count is written back as Q1, which the filling loop reads: quantity 4 with a
    // two-dash note stores 8.
    const std::int64_t q1 = pieceCount(Table::toText(v[PartField::Note]), Table::toInt(v[PartField::Q]));
    partsTable.setValueAt(i, PartField::Q1, q1);
    if (q1 <= 0) continue;
    partCount[static_cast<std::size_t>(Table::toInt(v[PartField::Num]))] += q1;
    totalParts += q1;
    if (totalParts > maxPiecesPerTable) break;
  }
  if (totalSheets > maxPiecesPerTable || totalParts > maxPiecesPerTable) {
    tables.status().showStatus(kTooManyPieces.in(tables.language) + std::to_string(maxPiecesPerTable), StatusKind::Error, 20);
    result.outcome = RunPreparation::TooLarge;
    return result;
  }

  // The entry the next run writes is cleared, and each material's arrays are reserved from the
  // counts so the push_backs below fit in place.
  HistoryEntry& entry = history.next();
  entry.reset(materials);
  for (int m = 0; m < materials; ++m) {
    entry.sheets[static_cast<std::size_t>(m)].reserve(static_cast<std::size_t>(sheetCount[static_cast<std::size_t>(m)]));
    entry.parts[static_cast<std::size_t>(m)].reserve(static_cast<std::size_t>(partCount[static_cast<std::size_t>(m)]));
  }

  // Ids run across all materials in row order: rows with quantities 2 and 3 give ids 0–1 and 2–4.
  std::int32_t sheetId = 0;
  for (int i = 0; i < sheetsTable.rowCount(); ++i) {
    const auto& v = sheetsTable.rowAt(i).values;
    const std::int64_t q = Table::toInt(v[SheetField::Q]);
    if (q <= 0) continue;
    SheetPiece piece;
    piece.X = static_cast<float>(Table::toFloat(v[SheetField::X]));
    piece.Y = static_cast<float>(Table::toFloat(v[SheetField::Y]));
    piece.TL = static_cast<float>(Table::toFloat(v[SheetField::TL]));
    piece.TT = static_cast<float>(Table::toFloat(v[SheetField::TT]));
    piece.TR = static_cast<float>(Table::toFloat(v[SheetField::TR]));
    piece.TB = static_cast<float>(Table::toFloat(v[SheetField::TB]));
    // From the row's values, then stored as 32-bit floats.
    piece.UX = static_cast<float>(Table::toFloat(v[SheetField::X]) - Table::toFloat(v[SheetField::TL]) -
                                  Table::toFloat(v[SheetField::TR]));
    piece.UY = static_cast<float>(Table::toFloat(v[SheetField::Y]) - Table::toFloat(v[SheetField::TT]) -
                                  Table::toFloat(v[SheetField::TB]));
    piece.NC = static_cast<std::uint16_t>(Table::toInt(v[SheetField::NC]));
    // Fits the byte because the validation caps material numbers at 255.
    piece.Num = static_cast<std::uint8_t>(Table::toInt(v[SheetField::Num]));
    piece.PRT = static_cast<std::uint8_t>(Table::toInt(v[SheetField::PRT]));
    const std::string pr = Table::toText(v[SheetField::Pr]);
    // Only the first character is kept, or '\0' for an empty text.
    piece.Pr = pr.empty() ? '\0' : pr[0];
    piece.Note = Table::toText(v[SheetField::Note]);
    piece.Area = static_cast<float>(Table::toFloat(v[SheetField::X]) * Table::toFloat(v[SheetField::Y]));
    // Starts as the whole sheet, lowered when parts are placed on it.
    piece.WasteArea = piece.Area;
    auto& list = entry.sheets[piece.Num];
    // Each copy is identical but for its Id.
    for (std::int64_t c = 0; c < q; ++c) {
      piece.Id = sheetId++;
      list.push_back(piece);
    }
  }
  result.sheetPieces = sheetId;

  result.jointStart = randomBit;
  const double indent = options.indent;
  std::int32_t partId = 0;
  for (int i = 0; i < partsTable.rowCount(); ++i) {
    const auto& v = partsTable.rowAt(i).values;
    const std::int64_t q1 = Table::toInt(v[PartField::Q1]);
    if (q1 <= 0) continue;
    PartPiece d;
    const double x = Table::toFloat(v[PartField::X]);
    const double y = Table::toFloat(v[PartField::Y]);
    const bool setZ = Table::toBool(v[PartField::SetZ]);
    // SetZ grows both sizes by twice the indent while Area keeps the bare size: 500×300 with
    // indent 2 gives 504×304 and Area 150000.
    d.X = static_cast<float>(setZ ? x + 2 * indent : x);
    d.Y = static_cast<float>(setZ ? y + 2 * indent : y);
    d.Area = static_cast<float>(x * y);
    d.NC = static_cast<std::uint16_t>(Table::toInt(v[PartField::NC]));
    d.Num = static_cast<std::uint8_t>(Table::toInt(v[PartField::Num]));
    d.NameE = Table::toText(v[PartField::NameE]);
    const std::string pd = Table::toText(v[PartField::PD]);
    d.PD = pd.empty() ? '\0' : pd[0];
    d.EL = Table::toBool(v[PartField::EL]);
    d.ET = Table::toBool(v[PartField::ET]);
    d.ER = Table::toBool(v[PartField::ER]);
    d.EB = Table::toBool(v[PartField::EB]);
    d.NameEL = Table::toText(v[PartField::NameEL]);
    d.NameET = Table::toText(v[PartField::NameET]);
    d.NameER = Table::toText(v[PartField::NameER]);
    d.NameEB = Table::toText(v[PartField::NameEB]);
    d.SetZ = setZ;
    d.Note = Table::toText(v[PartField::Note]);
    d.NoteG = Table::toText(v[PartField::NoteG]);
    d.Fold = static_cast<std::int32_t>(Table::toInt(v[PartField::Fold]));
    d.Zakaz = Table::toText(v[PartField::Zakaz]);
    // Taken from the displayed text of the cell, not from its raw value.
    d.DateO = partsTable.displayText(i, PartField::DateO);
    d.Dist1 = Table::toText(v[PartField::Dist1]);
    d.Dist2 = Table::toText(v[PartField::Dist2]);
    // Rules outside 0..2 (a hand-edited file) count as the nearest rule.
    d.Rotation = static_cast<std::uint8_t>(std::clamp<std::int64_t>(Table::toInt(v[PartField::Rotation]), 0, 2));
    // All joint-turning parts (rule 2) start in the one orientation drawn for the run; other parts
    // start unturned.
    d.Rotated = d.Rotation == 2 ? randomBit : false;
    auto& list = entry.parts[d.Num];
    for (std::int64_t c = 0; c < q1; ++c) {
      d.Id = partId++;
      list.push_back(d);
    }
  }
  result.partPieces = partId;

  bool anyActive = false;
  for (int m = 0; m < materials; ++m) {
    const auto s = static_cast<std::size_t>(m);
    // A material takes part only when it has at least one sheet piece and one part piece.
    entry.active[s] = !entry.sheets[s].empty() && !entry.parts[s].empty();
    anyActive = anyActive || entry.active[s];
  }
  // The tables go back to their first row whether or not the run goes on.
  sheetsTable.first();
  partsTable.first();
  // The entry just filled is left as it stands.
  if (!anyActive) {
    tables.status().showStatus(text(TextId::MaterialsDoNotCorrespond, tables.language), StatusKind::Error, 20);
    result.outcome = RunPreparation::NoCommonMaterial;
    return result;
  }
  // Every material of a run is laid out with kerf 0.
  history.kerfOf.assign(static_cast<std::size_t>(tables.materialKerfTable.rowCount()), 0.0f);
  return result;
}

}  // namespace tesselo
