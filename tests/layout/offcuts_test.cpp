/*
 * Exercises the offcut workflow on a small two-material job: marking a free rectangle on a sheet,
 * naming it, unmarking it, moving marks into the storehouse, taking saved offcuts back out, and
 * removing cut material and parts from the input tables. The fixture builds the job with
 * JobBuilder, then places one part per sheet through put so each sheet has a known waste area.
 * Randomness comes from the draws queue, and every yes/no question passes through answers, which
 * logs it in asked. Each test sets draws and replies before the call that uses them, because both
 * are read in order and fall back to 0 or No once used up.
 */
#include "layout/offcuts.h"

#include <gtest/gtest.h>

#include <deque>

#include "../engine/job_builder.h"

namespace tesselo {
namespace {

using testing::JobBuilder;

// One storehouse row read through the Table converters, in StoreField order X, Y, Q, QM, N, Num,
// so tests can compare plain values.
struct StoreRow {
  double x, y;
  std::int64_t q, qm;
  std::string n;
  std::int64_t num;
};

class OffcutsTest : public ::testing::Test {
 protected:
  OffcutsTest() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
    // The random source pops the next queued draw, or uses 0 when the queue is empty, so a test
    // controls each choice by filling draws first.
    tables.setRandom([this](int n) {
      int v = 0;
      if (!draws.empty()) {
        v = draws.front();
        draws.pop_front();
      }
      // A draw past the range is clamped to the last choice, n - 1, so an oversized draw can never
      // select beyond the available options.
      return std::min(v, n - 1);
    });
    // Material 0: sheet 0 (1000 x 500) carries a 200 x 100 part at the corner;
    // sheet 1 of the same row carries one too. Material 1: one sheet with a part.
    entry = JobBuilder(2).sheet(0, 1000, 500, 2).part(0, 200, 100, 2).sheet(1, 800, 400).part(1, 100, 100).build();
    // Part 0 of material 0 goes on sheet 0, part 1 on sheet 1, and material 1's part on its sheet
    // 0.
    put(0, 0, 0);
    put(0, 1, 1);
    put(1, 0, 0);
  }

  // Places a part at the sheet origin and books it: the sheet joins the layout with one copy, and
  // the part's area leaves the waste, e.g. 500000 - 200 * 100 = 480000 for sheet 0.
  void put(int m, int index, int sheet) {
    PartPiece& d = entry.parts[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)];
    d.Placed = true;
    d.Sheet = sheet;
    d.PosX = 0;
    d.PosY = 0;
    SheetPiece& s = entry.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(sheet)];
    ++s.PartCount;
    s.InLayout = true;
    s.Copies = 1;
    s.WasteArea -= d.Area;
  }

  // The lambda is not mutable, so the reply queue sits behind a shared pointer that its const call
  // can still pop; copies of the callback share that one queue. Questions are logged even after
  // the replies run out, and from then on the answer is No.
  AskYesNo answers(std::vector<bool> replies) {
    return [this, replies = std::make_shared<std::deque<bool>>(replies.begin(), replies.end())](const std::string& q) {
      asked.push_back(q);
      if (replies->empty()) return false;
      const bool yes = replies->front();
      replies->pop_front();
      return yes;
    };
  }

  // Scale 1.0 makes pixel and sheet coordinates equal. On failure a default mark is returned, so
  // the test records the failure and continues.
  OffcutMark markAt(SheetRef ref, int x, int y) {
    const auto marked = markOffcut(entry, tables, ref, {x, y}, 1.0f, 0);
    EXPECT_TRUE(marked.has_value());
    return marked ? marked->offcut : OffcutMark{};
  }

  // Rows are written under the given material, and the previous selection is restored so the
  // storehouse page looks unchanged. A failed append returns early without restoring it.
  void addStoreRow(int material, const std::string& note, double x = 100, std::int64_t q = 1) {
    const int back = tables.selectedStoreMaterial;
    tables.selectStoreMaterial(material);
    ASSERT_TRUE(tables.storehouseTable.append());
    tables.storehouseTable.setValue(StoreField::X, x);
    tables.storehouseTable.setValue(StoreField::Y, 50.0);
    tables.storehouseTable.setValue(StoreField::Q, q);
    tables.storehouseTable.setValue(StoreField::N, note);
    tables.storehouseTable.post();
    tables.selectStoreMaterial(back);
  }

  // Every storehouse row, whatever material is selected.
  std::vector<StoreRow> storeRows() {
    std::vector<StoreRow> rows;
    // Dropping the filter exposes rows of every material; turning it back on afterwards restores
    // the view the code under test left.
    tables.storehouseTable.setFiltered(false);
    for (int i = 0; i < tables.storehouseTable.rowCount(); ++i) {
      const auto& v = tables.storehouseTable.rowAt(i).values;
      rows.push_back({Table::toFloat(v[StoreField::X]), Table::toFloat(v[StoreField::Y]), Table::toInt(v[StoreField::Q]),
                      Table::toInt(v[StoreField::QM]), Table::toText(v[StoreField::N]), Table::toInt(v[StoreField::Num])});
    }
    tables.storehouseTable.setFiltered(true);
    return rows;
  }

  std::vector<std::string> storeNotes() {
    std::vector<std::string> notes;
    for (const StoreRow& r : storeRows()) notes.push_back(r.n);
    return notes;
  }

  // Consumed front first by the random source set up in the constructor.
  std::deque<int> draws;
  // Every question text any answers callback was asked, in order, across calls.
  std::vector<std::string> asked;
  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // Declared after materials, options and status, so those are constructed before tables receives
  // them.
  ProjectTables tables{materials, options, status, "."};
  HistoryEntry entry;
};

TEST_F(OffcutsTest, MarkingBooksTheFreeRectangleAndUnmarkingGivesItBack) {
  // The four copies are expected to carry over into the mark.
  entry.sheets[0][0].Copies = 4;
  options.nameOffcuts = true;
  draws = {41, 0};  // the identifier, then the first free name number
  // At half scale the pixel (300, 150) is the point (600, 300): the strip right of the part.
  const auto marked = markOffcut(entry, tables, {0, 0}, {300, 150}, 0.5f, 0);
  ASSERT_TRUE(marked.has_value());
  EXPECT_TRUE(marked->openNameEditor);
  const OffcutMark& r = marked->offcut;
  // The identifier comes from the first draw, 41, as 42.
  EXPECT_EQ(r.Id, 42);
  EXPECT_EQ(r.Name, "R1");
  // The free strip runs from the part's right edge at x = 200 to the sheet's end: 800 x 500 =
  // 400000.
  EXPECT_FLOAT_EQ(r.PosX, 200);
  EXPECT_FLOAT_EQ(r.PosY, 0);
  EXPECT_FLOAT_EQ(r.Length, 800);
  EXPECT_FLOAT_EQ(r.Height, 500);
  EXPECT_FLOAT_EQ(r.Area, 400000);
  EXPECT_EQ(r.Copies, 4);
  EXPECT_EQ(r.Sheet, 0);
  EXPECT_EQ(r.Num, 0);
  const SheetPiece& s = entry.sheets[0][0];
  EXPECT_FLOAT_EQ(s.OffcutArea, 400000);
  // Full sheet 500000 minus the 20000 part minus the 400000 mark leaves 80000.
  EXPECT_FLOAT_EQ(s.WasteArea, 500000 - 20000 - 400000);

  // The same point again lies in the mark, the trims and the edge lines mark nothing.
  EXPECT_FALSE(markOffcut(entry, tables, {0, 0}, {300, 150}, 0.5f, 0).has_value());
  EXPECT_FALSE(markOffcut(entry, tables, {0, 0}, {0, 150}, 0.5f, 0).has_value());
  EXPECT_FALSE(markOffcut(entry, tables, {0, 0}, {50, 50}, 0.5f, 0).has_value());
  // None of the three rejected clicks added a mark.
  EXPECT_EQ(entry.offcuts.size(), 1u);

  // The control of another material on a sheet of the same index does not unmark it.
  EXPECT_FALSE(unmarkOffcut(entry, {1, 0}, 42).has_value());
  // Unmarking gives the booked area back: waste returns to 480000, the value put left.
  ASSERT_TRUE(unmarkOffcut(entry, {0, 0}, 42).has_value());
  EXPECT_TRUE(entry.offcuts.empty());
  EXPECT_FLOAT_EQ(s.OffcutArea, 0);
  EXPECT_FLOAT_EQ(s.WasteArea, 480000);
}

TEST_F(OffcutsTest, NamesAvoidEveryStorehouseNoteAndMarkThatContainsThem) {
  struct Case {
    const char* what;
    int draw;
    const char* expected;
  };
  // Free numbers in order; the draw picks among them.
  EXPECT_EQ(freshOffcutName(tables, entry), "R1");
  addStoreRow(3, "R123");  // another material than the selected one: blocks 1, 12 and 123
  // With 1, 12 and 123 blocked, the free numbers are 2 to 11, then 13. Draw 0 picks 2; draw 10
  // skips the ten numbers 2 to 11 and picks 13.
  for (const Case c : {Case{"first free", 0, "R2"}, Case{"R12 is skipped", 10, "R13"}}) {
    draws = {c.draw};
    EXPECT_EQ(freshOffcutName(tables, entry), c.expected) << c.what;
  }
  // A mark not yet saved blocks its name too, so with R2 taken as well, draw 0 now yields R3.
  OffcutMark unsaved;
  unsaved.Name = "R2";
  entry.offcuts.push_back(unsaved);
  draws = {0};
  EXPECT_EQ(freshOffcutName(tables, entry), "R3");
  // The storehouse looks as it did: its material, its filter, its cursor.
  EXPECT_EQ(tables.selectedStoreMaterial, 0);
  EXPECT_TRUE(tables.storehouseTable.filtered());
  // The R123 row belongs to material 3, so the filtered view of material 0 stays empty.
  EXPECT_TRUE(tables.storehouseTable.isEmpty());
}

TEST_F(OffcutsTest, WhenEveryNameIsTakenTheSearchStillEnds) {
  // Notes R1000 … R9999 contain every number from 1 to 9999.
  tables.selectStoreMaterial(2);
  // 900 rows of ten notes each cover R1000 through R9999.
  for (int row = 0; row < 900; ++row) {
    std::string note;
    for (int k = 0; k < 10; ++k) note += "R" + std::to_string(1000 + row * 10 + k);
    ASSERT_TRUE(tables.storehouseTable.append());
    tables.storehouseTable.setValue(StoreField::N, note);
    tables.storehouseTable.post();
  }
  // With every number up to 9999 blocked, the name is the first number past that range.
  EXPECT_EQ(freshOffcutName(tables, entry), "R10000");
}

TEST_F(OffcutsTest, NamingAnOffcut) {
  // Identifier draw, then name draw.
  draws = {6, 0};
  const OffcutMark r = markAt({0, 0}, 600, 300);
  EXPECT_TRUE(nameOffcut(entry, r.Id, "Shelf"));
  EXPECT_EQ(entry.offcuts[0].Name, "Shelf");
  // A name of only spaces is rejected and the old name is kept.
  EXPECT_FALSE(nameOffcut(entry, r.Id, "   "));
  EXPECT_EQ(entry.offcuts[0].Name, "Shelf");
  // An identifier with no mark matches nothing.
  EXPECT_FALSE(nameOffcut(entry, r.Id + 1, "Other"));
  // Longer names are cut to 50 characters.
  EXPECT_TRUE(nameOffcut(entry, r.Id, std::string(60, 'x')));
  EXPECT_EQ(entry.offcuts[0].Name, std::string(50, 'x'));
}

TEST_F(OffcutsTest, UnmarkAllAsksAndLeavesTheAreaOfSheetsWithoutADiagram) {
  // With no marks there is nothing to unmark, and no question is asked.
  EXPECT_FALSE(unmarkAllOffcuts(entry, tables, {{0, 0}}, answers({true})).done);
  EXPECT_TRUE(asked.empty());
  // Each mark takes an identifier draw (0, then 1) and a name draw (0 both times; the second mark
  // finds R1 taken).
  draws = {0, 0, 1, 0};
  markAt({0, 0}, 600, 300);
  markAt({0, 1}, 600, 300);
  // Answering No leaves both marks.
  EXPECT_FALSE(unmarkAllOffcuts(entry, tables, {{0, 0}}, answers({false})).done);
  EXPECT_EQ(entry.offcuts.size(), 2u);
  // Only sheet {0, 0} is listed, twice. Both marks still go, but only the listed sheet gets its
  // area back.
  const auto result = unmarkAllOffcuts(entry, tables, {{0, 0}, {0, 0}}, answers({true}));
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(asked, (std::vector<std::string>{"Unmark All Offcuts", "Unmark All Offcuts"}));
  EXPECT_TRUE(entry.offcuts.empty());
  EXPECT_FLOAT_EQ(entry.sheets[0][0].WasteArea, 480000);
  EXPECT_FLOAT_EQ(entry.sheets[0][0].OffcutArea, 0);
  // Sheet 1 keeps its booked 400000 and its waste of 80000.
  EXPECT_FLOAT_EQ(entry.sheets[0][1].OffcutArea, 400000);
  EXPECT_FLOAT_EQ(entry.sheets[0][1].WasteArea, 80000);
}

TEST_F(OffcutsTest, SavingMarksFillsTheStorehouseAndTheSavedList) {
  // A part 200.26 wide leaves a mark 799.74 long: one decimal keeps 799.7.
  entry.parts[0][0].X = 200.26f;
  entry.sheets[0][0].Copies = 4;
  options.decimals = 1;
  tables.selectStoreMaterial(-1);  // no material chosen on the storehouse page
  // Identifier draw 0, name draw 0, so the mark is named R1.
  draws = {0, 0};
  const OffcutMark r = markAt({0, 0}, 600, 300);
  // No to the move writes nothing to the storehouse.
  EXPECT_FALSE(saveMarkedOffcuts(entry, tables, {{0, 0}}, answers({false})).done);
  EXPECT_TRUE(storeRows().empty());

  // Yes to the move, No to the unmarking that follows: saved, and still marked.
  asked.clear();
  const auto result = saveMarkedOffcuts(entry, tables, {{0, 0}}, answers({true, false}));
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.rows, 1);
  // The move is asked first; the unmarking question follows only after a Yes.
  EXPECT_EQ(asked, (std::vector<std::string>{"Move all Offcuts to Material Storehouse", "Unmark All Offcuts"}));
  EXPECT_EQ(entry.offcuts.size(), 1u);
  const auto rows = storeRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].x, 799.7);
  // Y is the full sheet height the mark spans.
  EXPECT_DOUBLE_EQ(rows[0].y, 500);
  // Both Q and QM take the mark's four copies.
  EXPECT_EQ(rows[0].q, 4);
  EXPECT_EQ(rows[0].qm, 4);
  EXPECT_EQ(rows[0].n, r.Name);
  // Num holds the material index, as the cut-out test with material 4 confirms.
  EXPECT_EQ(rows[0].num, 0);
  EXPECT_EQ(tables.selectedStoreMaterial, -1);
  // Under the restored selection of -1, the filtered view shows nothing, even though storeRows
  // found a row.
  EXPECT_TRUE(tables.storehouseTable.isEmpty());
  const Table& sr = tables.savedOffcutTable;
  ASSERT_EQ(sr.rowCount(), 1);
  // NC is a running row number starting at 1.
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::NC), "1");
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::X), "799.7");
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::Q), "4");
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::Num), "0");
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::Note), r.Name);

  // Saved again with Yes twice: a second row, and the marks are gone.
  EXPECT_TRUE(saveMarkedOffcuts(entry, tables, {{0, 0}}, answers({true, true})).done);
  EXPECT_TRUE(entry.offcuts.empty());
  EXPECT_EQ(storeRows().size(), 2u);
  // The second save adds a row numbered 2 rather than replacing the first.
  EXPECT_EQ(sr.displayText(1, SavedOffcutField::NC), "2");
}

class SavedOffcutsTest : public OffcutsTest {
 protected:
  // Two saved offcuts (names R1 on sheet 0, R2 on sheet 1) and an unrelated
  // stock row without a note.
  SavedOffcutsTest() {
    // A stock row of material 0 with no note, which no saved offcut refers to.
    addStoreRow(0, "", 2000);
    // The same draws as the unmark-all test give names R1 and R2 with distinct identifiers.
    draws = {0, 0, 1, 0};
    markAt({0, 0}, 600, 300);
    markAt({0, 1}, 600, 300);
    // Yes to the move and Yes to the unmarking, so entry ends with no marks.
    saveMarkedOffcuts(entry, tables, shownSheets(entry), answers({true, true}));
    // Clearing asked means each test sees only its own questions.
    asked.clear();
  }
};

TEST_F(SavedOffcutsTest, TakingOutTheSelectedRows) {
  ASSERT_EQ(tables.savedOffcutTable.rowCount(), 2);
  // The noteless stock row comes first, then the saved offcuts in save order.
  EXPECT_EQ(storeNotes(), (std::vector<std::string>{"", "R1", "R2"}));
  // Selects the second saved row, R2.
  tables.savedOffcutTable.setMarked(tables.savedOffcutTable.rowAt(1).id, true);
  // No leaves both saved rows.
  EXPECT_FALSE(takeOutSelectedOffcuts(tables, answers({false})).done);
  EXPECT_EQ(tables.savedOffcutTable.rowCount(), 2);
  const auto result = takeOutSelectedOffcuts(tables, answers({true}));
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.rows, 1);
  EXPECT_EQ(asked, (std::vector<std::string>{"Delete Selected Rows", "Delete Selected Rows"}));
  // Taking out R2 also removed the storehouse row carrying the note R2.
  EXPECT_EQ(storeNotes(), (std::vector<std::string>{"", "R1"}));
  ASSERT_EQ(tables.savedOffcutTable.rowCount(), 1);
  EXPECT_EQ(tables.savedOffcutTable.displayText(0, SavedOffcutField::Note), "R1");
  // The storehouse of the selected material is numbered 1, 2, … again.
  EXPECT_EQ(tables.storehouseTable.displayText(0, StoreField::NC), "1");
  EXPECT_EQ(tables.storehouseTable.displayText(1, StoreField::NC), "2");

  // A saved row whose name was wiped links nothing: the stock row without a note stays.
  tables.savedOffcutTable.first();
  tables.savedOffcutTable.setValue(SavedOffcutField::Note, std::string());
  tables.savedOffcutTable.post();
  tables.savedOffcutTable.setMarked(tables.savedOffcutTable.rowAt(0).id, true);
  // The R1 storehouse row stays as well, yet the saved list is still emptied.
  takeOutSelectedOffcuts(tables, answers({true}));
  EXPECT_EQ(storeNotes(), (std::vector<std::string>{"", "R1"}));
  EXPECT_TRUE(tables.savedOffcutTable.isEmpty());
}

TEST_F(SavedOffcutsTest, TakingOutAllOfThem) {
  // No keeps both rows.
  EXPECT_FALSE(takeOutAllOffcuts(tables, answers({false})).done);
  EXPECT_EQ(tables.savedOffcutTable.rowCount(), 2);
  const auto result = takeOutAllOffcuts(tables, answers({true}));
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(asked, (std::vector<std::string>{"Clear Table", "Clear Table"}));
  // Only the noteless stock row survives; both rows linked by notes are gone.
  EXPECT_EQ(storeNotes(), (std::vector<std::string>{""}));
  EXPECT_TRUE(tables.savedOffcutTable.isEmpty());
  asked.clear();
  // With the saved table empty, nothing is asked and nothing is done.
  EXPECT_FALSE(takeOutAllOffcuts(tables, answers({true})).done);
  EXPECT_TRUE(asked.empty());
}

TEST_F(SavedOffcutsTest, SortingAndTheMenu) {
  // Saved rows enable DeleteAll. SaveMarked stays off because the constructor unmarked everything.
  EXPECT_TRUE(savedOffcutCommandEnabled(entry, tables, SavedOffcutCommand::DeleteAll));
  EXPECT_FALSE(savedOffcutCommandEnabled(entry, tables, SavedOffcutCommand::SaveMarked));
  EXPECT_TRUE(savedOffcutCommandEnabled(entry, tables, SavedOffcutCommand::Cancel));
  Table& sr = tables.savedOffcutTable;
  sr.first();
  // R1's Y becomes 900, above R2's 500, so the sort has a difference to act on.
  sr.setValue(SavedOffcutField::Y, 900.0);
  sr.post();
  sortSavedOffcuts(tables, SavedOffcutSort::Height);
  // R2, with 500, now comes first, and NC is renumbered to follow the new order.
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::Note), "R2");
  EXPECT_EQ(sr.displayText(0, SavedOffcutField::NC), "1");
  EXPECT_EQ(sr.displayText(1, SavedOffcutField::Note), "R1");
  EXPECT_EQ(sr.displayText(1, SavedOffcutField::NC), "2");
  sr.clear();
  // An empty table disables Sort.
  EXPECT_FALSE(savedOffcutCommandEnabled(entry, tables, SavedOffcutCommand::Sort));
}

class CutOutTest : public OffcutsTest {
 protected:
  void addSheetRow(int material, const char* x, const char* y, std::int64_t q, const std::string& note = "") {
    // The row is filed under this material; X and Y go in as text through setText.
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(tables.sheetTable.append());
    ASSERT_TRUE(tables.sheetTable.setText(SheetField::X, x));
    ASSERT_TRUE(tables.sheetTable.setText(SheetField::Y, y));
    tables.sheetTable.setValue(SheetField::Q, q);
    tables.sheetTable.setValue(SheetField::Note, note);
    tables.sheetTable.post();
  }

  // The layout: entry 0 shown, one layout made.
  void show(HistoryEntry e) {
    // Slot 0 holds the entry. shownMark 0 and nextMark 1 mean one layout made and shown.
    history.entry(0) = std::move(e);
    history.shownMark = 0;
    history.nextMark = 1;
  }

  std::vector<std::int64_t> column(const Table& t, int field) const {
    std::vector<std::int64_t> values;
    for (int i = 0; i < t.rowCount(); ++i) values.push_back(Table::toInt(t.rowAt(i).values[static_cast<std::size_t>(field)]));
    return values;
  }

  LayoutHistory history;
};

TEST_F(CutOutTest, CutSheetsComeOffTheirRows) {
  struct Case {
    const char* what;
    std::int64_t q;
    std::vector<int> copies;  // one layout per entry, each standing for that many sheets
    std::vector<std::int64_t> left;  // Q of the remaining rows: the row, then an untouched one
  };
  // 5 - 3 leaves 2. Cutting all 5, or 3 + 2 across two layouts, removes the row. Cutting 3 from a
  // row of 2 removes it as well, and the untouched row keeps 7.
  const Case cases[] = {
      {"three of five cut", 5, {3}, {2, 7}},
      {"all five cut", 5, {5}, {7}},
      {"two layouts of one row use it up", 5, {3, 2}, {7}},
      {"more cut than the row holds now", 2, {3}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh sheet table.
    tables.sheetTable.clear();
    addSheetRow(0, "1000", "500", c.q);
    addSheetRow(0, "900", "400", 7);
    JobBuilder job;
    // One sheet piece per layout entry, each stamped below with its copy count.
    job.sheet(0, 1000, 500, static_cast<int>(c.copies.size())).part(0, 10, 10);
    HistoryEntry e = job.build();
    for (std::size_t i = 0; i < c.copies.size(); ++i) {
      SheetPiece& s = e.sheets[0][i];
      s.InLayout = true;
      s.PartCount = 1;
      s.Copies = c.copies[i];
    }
    show(e);
    const CutOutResult r = removeCutOutMaterial(tables, history);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(column(tables.sheetTable, SheetField::Q), c.left);
    // NC is renumbered, so the last row's NC equals the row count.
    EXPECT_EQ(column(tables.sheetTable, SheetField::NC).back(), static_cast<std::int64_t>(c.left.size()));
    // The cursor ends on the first row.
    EXPECT_EQ(tables.sheetTable.recNo(), 0);
  }
}

TEST_F(CutOutTest, RowsThatNoLongerMatchTheLayoutAreLeftAlone) {
  addSheetRow(0, "1000", "500", 5);
  HistoryEntry e = JobBuilder().sheet(0, 1000, 500).part(0, 10, 10).build();
  e.sheets[0][0].InLayout = true;
  e.sheets[0][0].PartCount = 1;
  e.sheets[0][0].Copies = 1;
  history.entry(0) = e;
  EXPECT_FALSE(removeCutOutMaterial(tables, history).done);  // no layout made yet
  EXPECT_EQ(column(tables.sheetTable, SheetField::Q), (std::vector<std::int64_t>{5}));
  show(e);
  // A row inserted above since the run: position 1 now holds another sheet.
  tables.sheetTable.first();
  ASSERT_TRUE(tables.sheetTable.insert());
  ASSERT_TRUE(tables.sheetTable.setText(SheetField::X, "600"));
  ASSERT_TRUE(tables.sheetTable.setText(SheetField::Y, "500"));
  tables.sheetTable.post();
  // Inserting at the first row shifts the 1000 x 500 row, so the layout's row no longer lines up.
  const CutOutResult r = removeCutOutMaterial(tables, history);
  EXPECT_EQ(r.skipped, 1);
  // Both rows are left as they were.
  EXPECT_EQ(column(tables.sheetTable, SheetField::Q), (std::vector<std::int64_t>{1, 5}));
  // The skip count is reported as an error status.
  EXPECT_EQ(status.text(), "Table rows do not match the layout, skipped: 1");
  EXPECT_EQ(status.kind(), StatusKind::Error);
}

TEST_F(CutOutTest, CutPartsComeOffAndGlassUnitsShedTheirLoosePanes) {
  struct Row {
    const char* note;
    std::int64_t q;
    int placed;
  };
  // Rows 1 to 5 were in the run (Q1 its piece count); row 6 was added afterwards.
  const Row rows[] = {{"4-16-4", 3, 3}, {"", 5, 2}, {"", 2, 2}, {"4-16-4-16-4", 2, 4}, {"4-16-4", 2, 4}, {"4-16-4", 2, 0}};
  JobBuilder job;
  job.sheet(0, 5000, 5000);
  for (int i = 0; i < 6; ++i) {
    const Row& r = rows[i];
    tables.currentMaterial = 0;
    ASSERT_TRUE(tables.partTable.append());
    tables.partTable.setText(PartField::X, std::to_string(100 + i));
    tables.partTable.setText(PartField::Y, "50");
    tables.partTable.setValue(PartField::Q, r.q);
    tables.partTable.setValue(PartField::Note, std::string(r.note));
    tables.partTable.setValue(PartField::Rotation, std::int64_t{1});
    tables.partTable.setValue(PartField::NameE, std::string("Customer 2"));
    tables.partTable.setValue(PartField::Zakaz, std::string("A-17"));
    tables.partTable.setText(PartField::DateO, "01.02.2024");
    tables.partTable.setValue(PartField::NoteG, std::string("low-e"));
    tables.partTable.setValue(PartField::SetZ, true);
    tables.partTable.post();
    if (i == 5) continue;
    // Pieces per row: a plain row has one per unit; a note longer than six characters counts three
    // panes per unit, a shorter one two. So "4-16-4" with Q 3 gives 6 pieces and "4-16-4-16-4"
    // with Q 2 gives 6.
    const std::int64_t pieces = r.note[0] == '\0' ? r.q : (std::string(r.note).size() > 6 ? 3 : 2) * r.q;
    tables.partTable.setValueAt(i, PartField::Q1, pieces);
    // Each row becomes one part with that many pieces; the piece's NC is the 1-based row number.
    job.part(0, static_cast<float>(100 + i), 50, static_cast<int>(pieces));
  }
  HistoryEntry e = job.build();
  // Places the first placed-count pieces of each row by counting already placed pieces sharing its
  // NC.
  for (PartPiece& d : e.parts[0]) {
    int placedOfRow = 0;
    for (const PartPiece& other : e.parts[0]) placedOfRow += other.NC == d.NC && other.Placed;
    if (placedOfRow < rows[d.NC - 1].placed) {
      d.Placed = true;
      d.Sheet = 0;
    }
  }
  show(e);
  // A distinctive default note shows whether the inserted row disturbs the defaults.
  tables.partDefaults.note = "4-12-4";
  const PartDefaults before = tables.partDefaults;

  const CutOutResult r = removeCutOutParts(tables, history);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.rowsDeleted, 2);
  EXPECT_EQ(r.rowsInserted, 1);
  const Table& t = tables.partTable;
  ASSERT_EQ(t.rowCount(), 5);
  // The loose pane of the first unit, then the unit itself with its Q1 as it was.
  EXPECT_EQ(column(t, PartField::Q), (std::vector<std::int64_t>{1, 1, 3, 2, 2}));
  EXPECT_EQ(column(t, PartField::Q1), (std::vector<std::int64_t>{1, 3, 3, 2, 0}));
  EXPECT_EQ(column(t, PartField::NC), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  std::vector<std::string> notes;
  for (int i = 0; i < t.rowCount(); ++i) notes.push_back(t.displayText(i, PartField::Note));
  // Row 4's remaining panes lose the unit note; the later row 6 keeps it.
  EXPECT_EQ(notes, (std::vector<std::string>{"", "4-16-4", "", "", "4-16-4"}));
  // The loose pane copies its unit's columns.
  EXPECT_EQ(t.displayText(0, PartField::X), "100");
  EXPECT_EQ(t.displayText(0, PartField::Zakaz), "A-17");
  EXPECT_EQ(t.displayText(0, PartField::NameE), "Customer 2");
  EXPECT_EQ(t.displayText(0, PartField::NoteG), "low-e");
  EXPECT_EQ(t.displayText(0, PartField::DateO), "01.02.2024");
  EXPECT_EQ(t.displayText(0, PartField::Rotation), "1");
  EXPECT_EQ(t.displayText(0, PartField::SetZ), "False");  // a loose pane starts as a plain part
  // Adding the loose pane leaves the part defaults unchanged.
  EXPECT_EQ(tables.partDefaults.note, before.note);
  EXPECT_EQ(tables.partDefaults.rotation, before.rotation);
  // The cursor ends on the first row.
  EXPECT_EQ(t.recNo(), 0);
}

TEST_F(CutOutTest, SheetRowsMoveToTheStorehouse) {
  addSheetRow(0, "1000", "500", 2, "first");
  addSheetRow(4, "900", "400", 3, "second");
  addSheetRow(4, "800", "300", 4, "third");
  // With no storehouse material selected, each row is expected to be filed under its own material.
  tables.selectStoreMaterial(-1);
  tables.sheetTable.setMarked(tables.sheetTable.rowAt(0).id, true);
  tables.sheetTable.setMarked(tables.sheetTable.rowAt(2).id, true);
  // Only the two marked rows move.
  EXPECT_EQ(moveToStorehouse(tables), 2);
  auto rows = storeRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0].x, 1000);
  EXPECT_EQ(rows[0].q, 2);
  EXPECT_EQ(rows[0].qm, 2);
  EXPECT_EQ(rows[0].n, "first");
  EXPECT_EQ(rows[0].num, 0);
  EXPECT_EQ(rows[1].n, "third");
  // Num records the sheet row's material, 4.
  EXPECT_EQ(rows[1].num, 4);
  ASSERT_EQ(tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(tables.sheetTable.displayText(0, SheetField::Note), "second");
  // The remaining row is renumbered from 1.
  EXPECT_EQ(tables.sheetTable.displayText(0, SheetField::NC), "1");
  // None marked: the current row goes.
  tables.selectStoreMaterial(4);
  // With material 4 selected, the storehouse view now shows "third" and the newly moved "second".
  EXPECT_EQ(moveToStorehouse(tables), 1);
  EXPECT_TRUE(tables.sheetTable.isEmpty());
  EXPECT_EQ(tables.storehouseTable.rowCount(), 2);
  EXPECT_EQ(tables.storehouseTable.displayText(1, StoreField::NC), "2");
  // An empty sheet table moves nothing.
  EXPECT_EQ(moveToStorehouse(tables), 0);
}

}  // namespace
}  // namespace tesselo
