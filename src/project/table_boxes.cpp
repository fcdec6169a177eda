/*
 * Carries out what each small box shows when opened and what its Ok does, working on the tables
 * held by ProjectTables. Commands on "the marked rows, or the current one" take the marked visible
 * rows, or else the current row, and either hand the per-row work to forCurrentOrMarked or walk
 * the ids themselves with gotoBookmark. Values mostly go through Table::setValue, so each table's
 * hooks run; the lettering alone writes with setValueAt. Errors reach the user through the status
 * panel in the project's language.
 */
#include "project/table_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numbers.h"
#include "base/text_table.h"

namespace tesselo {
namespace {

void showError(ProjectTables& tables, const BiText& text, const std::string& detail = {}) {
  // The detail is appended after the translated text; 20 is passed on to showStatus as it stands.
  tables.status().showStatus(text.in(tables.language) + detail, StatusKind::Error, 20);
}

// The rows a command on "the marked rows, or the current row" works on.
std::vector<Table::RowId> currentOrMarked(const Table& table) {
  auto rows = table.markedRows();
  // Falls back to the current row only when no visible row is marked; an empty table gives an
  // empty list.
  if (rows.empty() && !table.isEmpty()) rows.push_back(table.currentId());
  return rows;
}

double limitTrim(double value) {
  // std::clamp cannot order NaN, so it is mapped to 0 first; -5 becomes 0 and 1500 becomes
  // kMaxTrim.
  if (std::isnan(value)) return 0;
  return std::clamp(value, 0.0, kMaxTrim);
}

Trims trimsOfRow(const Table::Row& row) {
  // An empty trim field reads as 0.
  const auto& v = row.values;
  return {Table::toFloat(v[SheetField::TL]), Table::toFloat(v[SheetField::TT]), Table::toFloat(v[SheetField::TR]),
          Table::toFloat(v[SheetField::TB])};
}

std::string bandOrNone(const std::string& text) { return text.empty() ? std::string("-") : text; }

// The letters of the part marks, in their order.
constexpr std::array<const char*, 25> kMarkLetters{"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К", "Л", "М", "Н",
                                                   "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ч", "Ш", "Ю", "Я"};

// The name of material `num`: as the material list is called now, or nothing
// for an index outside the list.
std::optional<std::string> materialName(const ProjectTables& tables, std::int64_t num) {
  // The range comes from materialCount; a selector entry, when there is one for that index, is
  // used in place of the material row's name.
  if (num < 0 || num >= tables.materialCount()) return std::nullopt;
  const auto index = static_cast<std::size_t>(num);
  if (index < tables.materialSelector.size()) return tables.materialSelector[index];
  return tables.materials().at(static_cast<int>(num)).name;
}

}  // namespace

BoxPosition boxAtPointer(int pointerX, int pointerY, int roomBelow, int boxHeight, int leftOffset) {
  // With the pointer at (300, 200), a box 150 high and an offset of 80, 180 pixels below gives
  // (220, 200), since 180 > 170; 160 below gives (220, 50).
  return {pointerX - leftOffset, roomBelow > boxHeight + 20 ? pointerY : pointerY - boxHeight};
}

// --- parts multiplier ---

MultiplyResult multiplyQuantities(ProjectTables& tables, std::string_view factorText) {
  Table& d = tables.partTable;
  if (d.isEditing()) d.post();
  if (d.isEmpty()) return MultiplyResult::NoRows;
  // Text that is not a whole number, 0, negatives and anything above 1000 are all refused.
  const auto factor = parseInteger(factorText);
  if (!factor || *factor < 1 || *factor > 1000) {
    showError(tables, box_texts::kFactorRange);
    return MultiplyResult::BadFactor;
  }
  // Every product is checked before any row changes: a refused command leaves all rows as they were.
  constexpr std::int64_t maxQ = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t minQ = std::numeric_limits<std::int32_t>::min();
  for (Table::RowId id : currentOrMarked(d)) {
    const int position = d.positionOf(id);
    // An id no longer visible is skipped.
    if (position < 0) continue;
    const std::int64_t q = Table::toInt(d.rowAt(position).values[PartField::Q]);
    // Dividing the bounds avoids overflowing the product: with factor 1000, 2147483647 / 1000 is
    // 2147483, so a quantity of 2147483 passes (giving 2147483000) and 2147484 is refused.
    if (q > maxQ / *factor || q < minQ / *factor) {
      showError(tables, box_texts::kQuantityTooLarge, " " + d.displayText(position, PartField::NC));
      return MultiplyResult::TooLarge;
    }
  }
  const std::int64_t by = *factor;
  tables.forCurrentOrMarked(d, [by](Table& t) { t.setValue(PartField::Q, t.asInt(PartField::Q) * by); });
  return MultiplyResult::Done;
}

// --- sheet trims ---

int trimMask(const Trims& trims) {
  // Left 5, top 0, right 3 and bottom 0 give 1 | 4 = 5.
  return (trims.left > 0 ? 1 : 0) | (trims.top > 0 ? 2 : 0) | (trims.right > 0 ? 4 : 0) | (trims.bottom > 0 ? 8 : 0);
}

Trims firstSheetTrims(const ProjectTables& tables) {
  return tables.sheetTable.isEmpty() ? Trims{} : trimsOfRow(tables.sheetTable.rowAt(0));
}

Trims currentSheetTrims(const ProjectTables& tables) {
  const Table& m = tables.sheetTable;
  return m.isEmpty() ? Trims{} : trimsOfRow(m.rowAt(m.recNo()));
}

void applyTrims(ProjectTables& tables, const TrimBoxValues& values) {
  // The mask is built from the limited values, so a negative trim, which becomes 0, leaves its bit
  // clear.
  Trims t = values.allSides ? Trims{values.common, values.common, values.common, values.common} : values.sides;
  t = {limitTrim(t.left), limitTrim(t.top), limitTrim(t.right), limitTrim(t.bottom)};
  const int mask = trimMask(t);
  tables.forCurrentOrMarked(tables.sheetTable, [&t, mask](Table& m) {
    m.setValue(SheetField::TL, t.left);
    m.setValue(SheetField::TT, t.top);
    m.setValue(SheetField::TR, t.right);
    m.setValue(SheetField::TB, t.bottom);
    m.setValue(SheetField::PT, std::int64_t{mask});
  });
}

// --- spacer choice ---

std::optional<SpacerChoice> openSpacerChoice(const ProjectTables& tables) {
  const Table& d = tables.partTable;
  if (d.isEmpty()) return std::nullopt;
  // Any other dash count gives no list.
  const int dashes = countChar(d.asText(PartField::Note), '-');
  if (dashes != 2 && dashes != 4) return std::nullopt;
  const std::string dist1 = d.asText(PartField::Dist1);
  const std::string dist2 = d.asText(PartField::Dist2);
  SpacerChoice choice;
  for (int i = 0; i < tables.spacerTable.rowCount(); ++i) {
    std::string name = tables.spacerTable.displayText(i, SpacerField::NDist);
    // An empty Dist means no spacer chosen; it must not tick a spacer without a name.
    const bool ticked = !name.empty() && (name == dist1 || name == dist2);
    choice.push_back({std::move(name), ticked});
  }
  return choice;
}

bool applySpacerChoice(ProjectTables& tables, const SpacerChoice& choice) {
  Table& d = tables.partTable;
  if (d.isEmpty()) return false;
  // Pointers into `choice`, used only within this call; ticks past the second are ignored.
  std::vector<const std::string*> ticked;
  for (const auto& item : choice) {
    if (item.ticked) ticked.push_back(&item.name);
  }
  std::string dist1 = ticked.size() > 0 ? *ticked[0] : std::string();
  std::string dist2 = ticked.size() > 1 ? *ticked[1] : std::string();
  // Both gaps of a three-pane unit use the one spacer chosen.
  if (ticked.size() == 1 && countChar(d.asText(PartField::Note), '-') == 4) dist2 = dist1;
  d.setValue(PartField::Dist1, std::move(dist1));
  d.setValue(PartField::Dist2, std::move(dist2));
  // setValue started the edit; this post commits both Dist fields together.
  d.post();
  return true;
}

// --- edge bands ---

void applyEdgeBands(ProjectTables& tables, const EdgeBands& bands) {
  const std::array<std::string, 4> names{bandOrNone(bands.left), bandOrNone(bands.top), bandOrNone(bands.right),
                                         bandOrNone(bands.bottom)};
  static constexpr std::array<int, 4> nameFields{PartField::NameEL, PartField::NameET, PartField::NameER, PartField::NameEB};
  static constexpr std::array<int, 4> flagFields{PartField::EL, PartField::ET, PartField::ER, PartField::EB};
  tables.forCurrentOrMarked(tables.partTable, [&names](Table& d) {
    if (d.asText(PartField::PD) != "D") return;  // an imported part keeps its outline's edges
    for (std::size_t side = 0; side < names.size(); ++side) {
      d.setValue(nameFields[side], names[side]);
      // An empty selector has already become "-", so it counts as no band.
      d.setValue(flagFields[side], names[side] != "-");
    }
  });
}

// --- lettering the parts ---

std::string partMark(int index) {
  // Index 25 gives pair 0, the first letter twice; index 649 gives pair 624, the last letter
  // twice; 25 + 25 × 25 = 650 = kPartMarkCount.
  constexpr int letters = static_cast<int>(kMarkLetters.size());
  if (index < 0 || index >= kPartMarkCount) return {};
  if (index < letters) return kMarkLetters[static_cast<std::size_t>(index)];
  const int pair = index - letters;
  return std::string(kMarkLetters[static_cast<std::size_t>(pair / letters)]) + kMarkLetters[static_cast<std::size_t>(pair % letters)];
}

int markParts(ProjectTables& tables) {
  Table& d = tables.partTable;
  if (d.isEditing()) d.post();
  // Visible rows only, in view order, with no edit state and no hooks; rows from 650 on get an
  // empty text.
  for (int i = 0; i < d.rowCount(); ++i) d.setValueAt(i, PartField::NoteG, partMark(i));
  return std::min(d.rowCount(), kPartMarkCount);
}

// --- storehouse to sheets ---

StoreTransferResult moveStoreToSheets(ProjectTables& tables, const AskYesNo& ask) {
  Table& st = tables.storehouseTable;
  Table& m = tables.sheetTable;
  StoreTransferResult result;
  if (st.isEditing()) st.post();
  // With no asker, or a No, nothing changes and only storeRowsRemain is filled in.
  if (st.isEmpty() || !ask || !ask(text(TextId::MoveMarkedMaterialToSheets, tables.language))) {
    result.storeRowsRemain = !st.isEmpty();
    return result;
  }
  result.done = true;
  // With the sheet cursor on row 0, each insert goes before the row inserted before it, so the
  // moved rows end in reverse order at the top.
  m.first();
  const int decimals = tables.options().decimals;
  // The ids are taken once before the loop, because gotoBookmark moves the storehouse cursor.
  for (Table::RowId id : currentOrMarked(st)) {
    if (!st.gotoBookmark(id)) {
      ++result.skipped;
      continue;
    }
    const std::int64_t q = st.asInt(StoreField::Q);
    // Never more than the stock holds: a quantity to load above it would make sheets out of nothing.
    const std::int64_t load = std::min(st.asInt(StoreField::QM), q);
    const auto name = materialName(tables, st.asInt(StoreField::Num));
    // A material number outside the list, nothing to load, or a refusing beforeInsert skips the
    // row and leaves its stock as it was.
    if (!name || load <= 0 || !m.insert()) {
      ++result.skipped;
      continue;
    }
    m.setValue(SheetField::X, roundTo(st.asFloat(StoreField::X), decimals));
    m.setValue(SheetField::Y, roundTo(st.asFloat(StoreField::Y), decimals));
    m.setValue(SheetField::Q, load);
    m.setValue(SheetField::Num, st.asInt(StoreField::Num));
    m.setValue(SheetField::Pr, std::string("R"));
    m.setValue(SheetField::Name, *name);
    m.setValue(SheetField::KW, tables.kerfFor(*name));
    m.setValue(SheetField::Note, st.asText(StoreField::N));
    m.post();
    // Q and QM both get the remainder, so a second run cannot load more than is left.
    st.setValue(StoreField::Q, q - load);
    st.setValue(StoreField::QM, q - load);
    st.post();
    ++result.moved;
  }
  // Walking backwards keeps the positions still to visit in place after each deletion; every
  // visible row with Q at 0 or below goes, not only the rows moved in this run.
  for (int position = st.rowCount() - 1; position >= 0; --position) {
    if (Table::toInt(st.rowAt(position).values[StoreField::Q]) > 0) continue;
    st.moveTo(position);
    st.deleteCurrent();
  }
  ProjectTables::renumberVisible(m);
  ProjectTables::renumberVisible(st);
  // Leaves the sheet cursor on the top row.
  m.first();
  result.storeRowsRemain = !st.isEmpty();
  return result;
}

}  // namespace tesselo
