/*
 * Runs totalAreas over ProjectTables filled row by row through append, setText and post. It checks
 * per-material areas and their display texts, the may-run-short warning in the status model, and
 * the stable sorting and renumbering of both tables. It also checks refusal of tables with bad
 * rows.
 */
#include <gtest/gtest.h>

#include "output/total_areas.h"
#include "project/project_tables.h"

namespace tesselo {
namespace {

class TotalAreasTest : public ::testing::Test {
 protected:
  TotalAreasTest() {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  void sheet(int material, const char* x, const char* y, const char* q, const char* trim = "0") {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    // A failed ASSERT here returns only from the helper, and the test goes on.
    ASSERT_TRUE(tables.sheetTable.append());
    tables.sheetTable.setText(SheetField::X, x);
    tables.sheetTable.setText(SheetField::Y, y);
    tables.sheetTable.setText(SheetField::Q, q);
    for (int f : {SheetField::TL, SheetField::TT, SheetField::TR, SheetField::TB}) tables.sheetTable.setText(f, trim);
    tables.sheetTable.post();
  }

  void part(int material, const char* x, const char* y, const char* q, const char* note = "") {
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(tables.partTable.append());
    tables.partTable.setText(PartField::X, x);
    tables.partTable.setText(PartField::Y, y);
    tables.partTable.setText(PartField::Q, q);
    tables.partTable.setValue(PartField::Note, std::string(note));
    tables.partTable.post();
  }

  std::vector<std::int64_t> column(const Table& t, int field) const {
    std::vector<std::int64_t> values;
    for (int i = 0; i < t.rowCount(); ++i) values.push_back(Table::toInt(t.rowAt(i).values[static_cast<std::size_t>(field)]));
    return values;
  }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  // tables is built from materials, options and status, which are declared above it and so exist
  // first. Later changes to options and reads of status in the tests go through these same
  // members.
  ProjectTables tables{materials, options, status, "."};
};

TEST_F(TotalAreasTest, UsableSheetAreaAgainstPartAreaScaledForDisplay) {
  // A leftover message that the call must clear once the sheets exceed the parts.
  status.showStatus("left from before", StatusKind::Confirmation, 20);
  sheet(3, "2800", "2070", "2", "10");
  part(3, "1000", "500", "4");
  const TotalAreas t = totalAreas(tables);
  ASSERT_EQ(t.outcome, TotalAreasOutcome::Computed);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].material, 3);
  EXPECT_EQ(t.rows[0].name, Table::toText(tables.materialKerfTable.rowAt(3).values[MaterialField::Mat]));
  // Usable area is (2800 - 2 x 10) x (2070 - 2 x 10) = 2780 x 2050 = 5,699,000, times 2 sheets =
  // 11,398,000. Parts are 1000 x 500 x 4 = 2,000,000.
  EXPECT_EQ(t.rows[0].sheetArea, 11398000.0f);
  EXPECT_EQ(t.rows[0].partArea, 2000000.0f);
  EXPECT_EQ(t.rows[0].sheetText, "11.398");
  EXPECT_EQ(t.rows[0].partText, "2");
  EXPECT_FALSE(t.mayRunShort);
  EXPECT_EQ(status.text(), "");  // the panel is cleared
  EXPECT_EQ(status.kind(), StatusKind::None);

  // The factors are read on each call: with 1000, the sheets show 11,398,000 / 1000 = 11398, and
  // with 1 the parts show their raw area.
  options.sheetAreaFactor = 1000;
  options.partAreaFactor = 1;
  const TotalAreas raw = totalAreas(tables);
  ASSERT_EQ(raw.rows.size(), 1u);
  EXPECT_EQ(raw.rows[0].sheetText, "11398");
  EXPECT_EQ(raw.rows[0].partText, "2000000");
}

TEST_F(TotalAreasTest, GlassUnitsCountTheirPanes) {
  struct Case { const char* note; float area; } cases[] = {
      {"4-16-4", 4000000.0f}, {"4-10-4-10-4", 6000000.0f}, {"4-16", 2000000.0f}, {"4-16-4-16", 2000000.0f}};
  for (const auto& c : cases) {
    tables.partTable.clear();
    tables.sheetTable.clear();
    sheet(0, "2800", "2070", "2", "10");
    part(0, "1000", "500", "4", c.note);
    const TotalAreas t = totalAreas(tables);
    ASSERT_EQ(t.rows.size(), 1u) << c.note;
    EXPECT_EQ(t.rows[0].partArea, c.area) << c.note;
  }
}

TEST_F(TotalAreasTest, WarnsWhenSheetsAreNotMoreThanParts) {
  sheet(0, "2000", "1000", "1");
  // 2000 x 1000 against 2 x 1000 x 1000 gives 2,000,000 on both sides, and equality already warns.
  part(0, "1000", "1000", "2");  // exactly the sheet area
  TotalAreas t = totalAreas(tables);
  EXPECT_TRUE(t.mayRunShort);
  EXPECT_EQ(status.text(), "Attention! Initial material can not suffice");
  EXPECT_EQ(status.kind(), StatusKind::Error);

  tables.partTable.first();
  tables.partTable.setText(PartField::Q, "1");
  tables.partTable.post();
  // The language is read on each call, so the later warning comes in Russian.
  tables.language = Language::Russian;
  t = totalAreas(tables);
  EXPECT_FALSE(t.mayRunShort);
  EXPECT_EQ(status.text(), "");

  part(2, "10", "10", "1");  // a material with parts and no sheets at all
  t = totalAreas(tables);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1].material, 2);
  EXPECT_EQ(t.rows[1].sheetText, "0");
  EXPECT_EQ(t.rows[1].partText, "0");  // 100 square units are 0 at 3 decimals of a square metre
  // Material 2 has 100 of part area against no sheet area, so the result warns even though
  // material 0 alone would not.
  EXPECT_TRUE(t.mayRunShort);
  EXPECT_EQ(status.text(), "Внимание! Может не хватить исходного материала");
}

TEST_F(TotalAreasTest, SortsAndRenumbersBothTablesByMaterialEvenWithNothingToShow) {
  sheet(4, "1000", "1000", "0");
  sheet(1, "1000", "1000", "0");
  sheet(4, "900", "900", "0");
  part(2, "100", "100", "0");
  part(0, "100", "100", "0");
  const TotalAreas t = totalAreas(tables);
  EXPECT_EQ(t.outcome, TotalAreasOutcome::Computed);
  EXPECT_TRUE(t.rows.empty());  // materials with neither sheets nor parts get no row
  EXPECT_FALSE(t.mayRunShort);
  EXPECT_EQ(column(tables.sheetTable, SheetField::Num), (std::vector<std::int64_t>{1, 4, 4}));
  // Each table is sorted by material, keeping the order of equal keys, and NC is then renumbered
  // from 1 in the new order.
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::int64_t>{1000, 1000, 900}));  // equal keys keep their order
  EXPECT_EQ(column(tables.sheetTable, SheetField::NC), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(column(tables.partTable, PartField::Num), (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(column(tables.partTable, PartField::NC), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(TotalAreasTest, ARefusedTableStopsBeforeAnythingIsSortedOrSummed) {
  sheet(4, "1000", "1000", "1");
  sheet(1, "1000", "1000", "1");
  part(2, "100", "100", "1");
  part(0, "100", "", "1");  // a size missing
  const TotalAreas t = totalAreas(tables);
  EXPECT_EQ(t.outcome, TotalAreasOutcome::PartsRefused);
  EXPECT_TRUE(t.rows.empty());
  EXPECT_EQ(status.text(), "Error in Dimensioning and Quantity of Parts");
  // Both tables keep their entry order (4, 1 and 2, 0), because the refusal comes before any
  // sorting.
  EXPECT_EQ(column(tables.sheetTable, SheetField::Num), (std::vector<std::int64_t>{4, 1}));
  EXPECT_EQ(column(tables.partTable, PartField::Num), (std::vector<std::int64_t>{2, 0}));

  tables.sheetTable.clear();
  // The part table is still bad, yet the outcome names the sheets, so the sheets are checked
  // first.
  EXPECT_EQ(totalAreas(tables).outcome, TotalAreasOutcome::SheetsRefused);
  EXPECT_EQ(status.text(), "No material is Assigned");
}

TEST_F(TotalAreasTest, RowsThatGiveNoPiecesAddNoArea) {
  sheet(0, "3000", "2000", "1");
  sheet(0, "3000", "2000", "-2");      // a negative quantity takes nothing away
  sheet(0, "100", "100", "5", "60");   // trims that eat the whole sheet
  part(0, "1000", "1000", "1");
  part(0, "1000", "1000", "-3", "4-16-4");
  const TotalAreas t = totalAreas(tables);
  ASSERT_EQ(t.rows.size(), 1u);
  // Only the first sheet counts: the -2 row adds nothing, and 100 - 2 x 60 leaves the third row no
  // usable length.
  EXPECT_EQ(t.rows[0].sheetArea, 6000000.0f);
  // Only the first part counts, 1000 x 1000; the -3 row adds nothing even with its glass unit
  // note.
  EXPECT_EQ(t.rows[0].partArea, 1000000.0f);
  EXPECT_FALSE(t.mayRunShort);
}

TEST_F(TotalAreasTest, FractionalSizesAreRoundedToThreeDecimalsPerRow) {
  sheet(0, "1000.0004", "1000", "1");  // usable length 1000 at 3 decimals
  part(0, "0.3333", "0.3333", "3");   // 0.33326667 -> 0.333
  const TotalAreas t = totalAreas(tables);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].sheetArea, 1000000.0f);
  // Rounding each row before summing is what lets these exact float comparisons hold.
  EXPECT_EQ(t.rows[0].partArea, 0.333f);
}

}  // namespace
}  // namespace tesselo
