/*
 * Tests runCalculation, which reads the sheet and part table rows into the next history entry,
 * along with pieceCount, which scales a part quantity by its note. The fixture fills the material
 * table and selectors once, and its helpers type sizes and quantities in as text, so the parsing
 * is exercised as well. Each test adds rows, runs the preparation, then checks the outcome, the
 * status text and kind, what became of the table rows, and the pieces written to history.next().
 * The Russian cases switch tables.language and run the preparation again to get the translated
 * status.
 */
#include <gtest/gtest.h>

#include "engine/job_preparation.h"

namespace tesselo {
namespace {

class JobPreparationTest : public ::testing::Test {
 protected:
  JobPreparationTest() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  // Sets the current material before append; the built entries show the row then belongs to that
  // material (part(2, ...) lands in parts[2]).
  void sheet(int material, const char* x, const char* y, const char* q) {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    tables.sheetTable.append();
    tables.sheetTable.setText(SheetField::X, x);
    tables.sheetTable.setText(SheetField::Y, y);
    tables.sheetTable.setText(SheetField::Q, q);
    tables.sheetTable.post();
  }

  // The note is the text pieceCount reads, so a glass-unit note here multiplies the pieces the row
  // yields.
  void part(int material, const char* x, const char* y, const char* q, const char* note = "", bool setZ = false) {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    tables.partTable.append();
    tables.partTable.setText(PartField::X, x);
    tables.partTable.setText(PartField::Y, y);
    tables.partTable.setText(PartField::Q, q);
    tables.partTable.setValue(PartField::Note, std::string(note));
    tables.partTable.setValue(PartField::SetZ, setZ);
    tables.partTable.post();
  }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // Takes references to the three members above, which must stay declared before it because
  // members are initialised in declaration order.
  ProjectTables tables{materials, options, status, "."};
  LayoutHistory history;
};

// The cases pin the rule: notes with three or five dash-separated fields multiply the quantity by
// 2 and 3, notes with two or four fields and the empty note leave it as it is, and a negative
// quantity is multiplied too (-3 with "4-16-4" gives -6).
TEST_F(JobPreparationTest, PieceCountFollowsTheGlassUnitFormula) {
  struct Case { const char* note; std::int64_t q; std::int64_t q1; } cases[] = {
      {"4-16-4", 5, 10}, {"4-10-4-10-4", 5, 15}, {"4-16", 5, 5}, {"4-16-4-16", 5, 5}, {"", 3, 3}, {"4-16-4", -3, -6},
  };
  for (const auto& c : cases) EXPECT_EQ(pieceCount(c.note, c.q), c.q1) << c.note;
}

// The sheet table ends with one row even though the run fails on the parts, so blank and zero
// sheet rows are removed before the part rows are checked; the part row with a missing size is at
// index 1 and stays current.
TEST_F(JobPreparationTest, BlankRowsGoSilentlyABadRowStopsTheRun) {
  sheet(0, "", "", "4");   // blank sizes: deleted even with a quantity
  sheet(0, "0", "0", "1");  // zero sizes: deleted
  sheet(0, "3210", "2250", "2");
  part(0, "500", "400", "1");
  part(0, "100", "", "1");  // a size missing
  part(0, "300", "200", "1");
  const auto prepared = runCalculation(tables, history, false);
  EXPECT_EQ(prepared.outcome, RunPreparation::PartsRefused);
  EXPECT_EQ(tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(tables.partTable.recNo(), 1);  // the offending row is current
  EXPECT_EQ(status.text(), "Error in Dimensioning and Quantity of Parts");
  EXPECT_EQ(status.kind(), StatusKind::Error);
}

// Sheets are checked before parts: with both tables empty, the sheet message wins. Once a sheet
// exists, the part message comes in the language set just before the run.
TEST_F(JobPreparationTest, EmptyTablesAreRefused) {
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::SheetsRefused);
  EXPECT_EQ(status.text(), "No material is Assigned");
  sheet(0, "1000", "500", "1");
  tables.language = Language::Russian;
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::PartsRefused);
  EXPECT_EQ(status.text(), "Не заданы детали");
}

// Worked numbers: pieces are 2 + 1 + 0 sheets = 3, and parts are 4 (quantity 2 doubled by
// "4-16-4") + 0 (the -3 row) + 1 = 5. The indent of 5 widens 100 x 50 to 110 x 60, but Area keeps
// the unindented 100 * 50 = 5000. Ids run across materials in table order: sheets 0 and 1 of
// material 0, then 2 for material 1.
TEST_F(JobPreparationTest, BuildsTheJobWithPiecesIdsAndActiveMaterials) {
  options.indent = 5;
  sheet(0, "1000", "500", "2");
  sheet(1, "800", "600", "1");
  sheet(0, "700", "700", "0");  // passes, gives nothing
  part(0, "100", "50", "2", "4-16-4", true);
  part(0, "200", "100", "-3");
  part(2, "300", "300", "1");
  const auto prepared = runCalculation(tables, history, true);
  ASSERT_EQ(prepared.outcome, RunPreparation::Ready);
  EXPECT_EQ(prepared.sheetPieces, 3);
  EXPECT_EQ(prepared.partPieces, 5);
  const HistoryEntry& e = history.next();
  EXPECT_TRUE(e.active[0]);
  EXPECT_FALSE(e.active[1]);  // sheets only
  EXPECT_FALSE(e.active[2]);  // parts only
  ASSERT_EQ(e.parts[0].size(), 4u);
  const PartPiece& d = e.parts[0][0];
  EXPECT_EQ(d.X, 110);  // the indent on both sides
  EXPECT_EQ(d.Y, 60);
  EXPECT_EQ(d.Area, 5000);
  EXPECT_EQ(d.PosX, -1);
  EXPECT_EQ(d.Sheet, -1);
  EXPECT_EQ(d.LabelNo, -1);
  EXPECT_EQ(e.parts[2][0].Id, 4);  // running over all materials in table order
  EXPECT_EQ(e.sheets[1][0].Id, 2);
  EXPECT_EQ(e.sheets[0][1].Id, 1);
  EXPECT_EQ(e.sheets[0][0].UX, 1000);
  EXPECT_EQ(tables.partTable.displayText(0, PartField::Q1), "4");
  EXPECT_EQ(tables.partTable.displayText(1, PartField::Q1), "-3");
  ASSERT_EQ(history.kerfOf.size(), 27u - 2u);  // one per material row
  EXPECT_EQ(history.kerfOf[0], 0.0f);
}

TEST_F(JobPreparationTest, PartsAreSortedByOrderNumberAndRenumbered) {
  sheet(0, "1000", "1000", "1");
  for (const char* order : {"b-2", "A-1", "c-3"}) {
    part(0, "100", "100", "1");
    // Sets the order number on the row just posted and posts it again.
    tables.partTable.setValue(PartField::Zakaz, std::string(order));
    tables.partTable.post();
  }
  ASSERT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::Ready);
  // After the run, the rows are reordered by order number and NC is renumbered to follow the new
  // order, so the first piece of material 0 carries "A-1" and NC 1.
  EXPECT_EQ(tables.partTable.displayText(0, PartField::Zakaz), "A-1");
  EXPECT_EQ(tables.partTable.displayText(2, PartField::Zakaz), "c-3");
  EXPECT_EQ(tables.partTable.displayText(2, PartField::NC), "3");
  EXPECT_EQ(history.next().parts[0][0].Zakaz, "A-1");
  EXPECT_EQ(history.next().parts[0][0].NC, 1);
}

// Material 0 has only sheets and material 1 only parts, so no material can be cut.
TEST_F(JobPreparationTest, MaterialsThatDoNotMeetAreReported) {
  sheet(0, "1000", "500", "1");
  part(1, "100", "100", "1");
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::NoCommonMaterial);
  EXPECT_EQ(status.text(), "Materials in Tables of Sheets and Parts do not Correspond");
}

TEST_F(JobPreparationTest, HugeQuantitiesAreRefusedBeforeAnythingIsAllocated) {
  sheet(0, "1000", "500", "1");
  // A quantity of 2147483647 is refused as TooLarge, and parts stays empty, showing nothing was
  // allocated for the pieces.
  part(0, "100", "100", "2147483647");
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::TooLarge);
  EXPECT_TRUE(history.next().parts.empty());
  EXPECT_EQ(status.kind(), StatusKind::Error);
}

TEST_F(JobPreparationTest, SizesTheEngineCannotHoldAreBadRows) {
  // 1e39 exceeds the largest 32-bit float (about 3.4e38), so the row is refused before anything
  // reaches the engine.
  sheet(0, "1e39", "500", "1");  // beyond a 32-bit float
  part(0, "100", "100", "1");
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::SheetsRefused);
  // Each bad value is fixed before the next is tried, so only one fault is present per run.
  tables.sheetTable.first();
  tables.sheetTable.setText(SheetField::X, "1000");
  tables.sheetTable.setValue(SheetField::TL, -5.0);  // a negative trim would put parts off the sheet
  tables.sheetTable.post();
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::SheetsRefused);
  tables.sheetTable.setValue(SheetField::TL, 0.0);
  tables.sheetTable.setValue(SheetField::Num, std::int64_t{99});  // no such material
  tables.sheetTable.post();
  EXPECT_EQ(runCalculation(tables, history, false).outcome, RunPreparation::SheetsRefused);
}

// A material number outside the list is reported as such, naming the row
// and the number, not as a size or quantity error.
TEST_F(JobPreparationTest, MaterialNumberOutsideTheListNamesRowAndNumber) {
  // Each case edits the middle of three valid rows: index 1 is reported as row 2, and the range 0
  // to 24 matches the 25 material rows. The values 300, 256, -1 and 25 test beyond one byte,
  // negative and one past the end.
  struct Case { bool sheetRow; std::int64_t num; const char* en; const char* ru; } cases[] = {
      {true, 300, "Row 2 of the sheet table: material number 300 is outside the material list (0 to 24)",
       "Строка 2 таблицы листов: номер материала 300 вне списка материалов (0 - 24)"},
      {false, 256, "Row 2 of the part table: material number 256 is outside the material list (0 to 24)",
       "Строка 2 таблицы деталей: номер материала 256 вне списка материалов (0 - 24)"},
      {false, -1, "Row 2 of the part table: material number -1 is outside the material list (0 to 24)", nullptr},
      {true, 25, "Row 2 of the sheet table: material number 25 is outside the material list (0 to 24)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.en);
    tables.sheetTable.clear();
    tables.partTable.clear();
    for (int i = 0; i < 3; ++i) {
      sheet(0, "1000", "500", "1");
      part(0, "100", "100", "1");
    }
    Table& table = c.sheetRow ? tables.sheetTable : tables.partTable;
    table.moveTo(1);
    table.setValue(c.sheetRow ? int{SheetField::Num} : int{PartField::Num}, c.num);
    table.post();
    // Reset every case, because a previous case may leave the language Russian.
    tables.language = Language::English;
    EXPECT_EQ(runCalculation(tables, history, false).outcome,
              c.sheetRow ? RunPreparation::SheetsRefused : RunPreparation::PartsRefused);
    EXPECT_EQ(status.text(), c.en);
    EXPECT_EQ(status.kind(), StatusKind::Error);
    EXPECT_EQ(table.recNo(), 1);  // the row is current in its grid
    if (c.ru != nullptr) {
      tables.language = Language::Russian;
      runCalculation(tables, history, false);
      EXPECT_EQ(status.text(), c.ru);
    }
  }
}

}  // namespace
}  // namespace tesselo
