/*
 * Tests the dialog-box commands on the project tables: multiplying part quantities, sheet trims,
 * spacer choice, edge bands, part marks, moving storehouse stock to sheets, and placing a box near
 * the pointer. Each test builds rows with the fixture helpers, which append a row, set its fields
 * and post it on one ProjectTables object. It then runs a single command and compares whole
 * columns as display text. Rows picked with mark() are the ones a command acts on, and with no
 * marks most commands fall back to the current row. Any question a command asks goes to the
 * callback made by answer().
 */
#include "project/table_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tesselo {
namespace {

class TableBoxesTest : public ::testing::Test {
 protected:
  // The material table and its selectors are filled before every test, so store and sheet rows can
  // name a material. The Cherry name expected for material 2 later is read from this fresh table.
  TableBoxesTest() : tables(materials, options, status, std::filesystem::temp_directory_path()) {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  void addSheet(double x) {
    ASSERT_TRUE(tables.sheetTable.append());
    tables.sheetTable.setValue(SheetField::X, x);
    tables.sheetTable.post();
  }

  void addPart(std::int64_t q = 1, const std::string& note = "") {
    ASSERT_TRUE(tables.partTable.append());
    tables.partTable.setValue(PartField::Q, q);
    tables.partTable.setValue(PartField::Note, note);
    tables.partTable.post();
  }

  void addSpacer(const std::string& name) {
    ASSERT_TRUE(tables.spacerTable.append());
    tables.spacerTable.setValue(SpacerField::NDist, name);
    tables.spacerTable.post();
  }

  // The material is selected before the append because the storehouse shows only the rows of the
  // selected material, so the new row stays visible for the steps that follow.
  void addStore(int material, double x, double y, int q, int qm, const std::string& note) {
    tables.selectStoreMaterial(material);
    Table& st = tables.storehouseTable;
    ASSERT_TRUE(st.append());
    st.setValue(StoreField::X, x);
    st.setValue(StoreField::Y, y);
    st.setValue(StoreField::Q, std::int64_t{q});
    st.setValue(StoreField::QM, std::int64_t{qm});
    st.setValue(StoreField::N, note);
    st.post();
  }

  // Earlier marks are cleared first, so each call gives the whole marked set. An empty list leaves
  // the table unmarked, and the commands then act on the current row.
  static void mark(Table& table, std::initializer_list<int> positions) {
    table.clearMarks();
    for (int p : positions) table.setMarked(table.rowAt(p).id, true);
  }

  static std::vector<std::string> column(const Table& table, int field) {
    std::vector<std::string> values;
    for (int i = 0; i < table.rowCount(); ++i) values.push_back(table.displayText(i, field));
    return values;
  }

  // Builds the yes/no callback a command calls before it changes rows. The callback appends the
  // question text to questions and returns the fixed reply.
  AskYesNo answer(bool yes) {
    return [this, yes](const std::string& question) {
      questions.push_back(question);
      return yes;
    };
  }

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
  std::vector<std::string> questions;
};

TEST_F(TableBoxesTest, MultiplierMultipliesTheMarkedPartsOrTheCurrentOne) {
  // With no marks only the current row 0 is multiplied, so 3 × 4 gives 12.
  for (std::int64_t q : {3, 5, 7}) addPart(q);
  tables.partTable.moveTo(0);
  EXPECT_EQ(multiplyQuantities(tables, "4"), MultiplyResult::Done);
  EXPECT_EQ(column(tables.partTable, PartField::Q), (std::vector<std::string>{"12", "5", "7"}));

  mark(tables.partTable, {1, 2});
  // Spaces around the factor are accepted. Marked rows 1 and 2 become 5000 and 7000, and the
  // unmarked row 0 keeps its 12.
  EXPECT_EQ(multiplyQuantities(tables, " 1000 "), MultiplyResult::Done);
  EXPECT_EQ(column(tables.partTable, PartField::Q), (std::vector<std::string>{"12", "5000", "7000"}));
  EXPECT_EQ(tables.partTable.recNo(), 0) << "the cursor returns to its row";
}

TEST_F(TableBoxesTest, MultiplierRefusesBadFactorsAndOverflowWithoutChangingAnyRow) {
  addPart(3);
  addPart(2147484);  // times 1000 is beyond the 32-bit range
  mark(tables.partTable, {0, 1});
  struct Case {
    const char* factor;
    MultiplyResult expected;
  };
  // In every case both rows must stay as they were. The factor is refused when it is empty, not a
  // number, fractional, zero, negative, above 1000 or too long, and an overflow in any marked row
  // stops the whole command.
  for (const Case& c : {Case{"", MultiplyResult::BadFactor}, Case{"abc", MultiplyResult::BadFactor},
                        Case{"2.5", MultiplyResult::BadFactor}, Case{"0", MultiplyResult::BadFactor},
                        Case{"-2", MultiplyResult::BadFactor}, Case{"1001", MultiplyResult::BadFactor},
                        Case{"99999999999", MultiplyResult::BadFactor}, Case{"1000", MultiplyResult::TooLarge}}) {
    // The status is reset before each call, so the Error kind checked below comes from this call
    // alone.
    status.showStatus("", StatusKind::None, 0);
    EXPECT_EQ(multiplyQuantities(tables, c.factor), c.expected) << c.factor;
    EXPECT_EQ(column(tables.partTable, PartField::Q), (std::vector<std::string>{"3", "2147484"})) << c.factor;
    EXPECT_EQ(status.kind(), StatusKind::Error) << c.factor;
  }
  // After the last case, 1000, the message names the second row counting from 1, because 2147484 ×
  // 1000 = 2147484000 is more than 2147483647.
  EXPECT_EQ(status.text(), "The quantity of parts would exceed 2147483647. Row 2");
  // A factor of 999 fits: 2147484 × 999 = 2145336516 and 3 × 999 = 2997.
  EXPECT_EQ(multiplyQuantities(tables, "999"), MultiplyResult::Done);
  EXPECT_EQ(column(tables.partTable, PartField::Q), (std::vector<std::string>{"2997", "2145336516"}));

  tables.partTable.clear();
  // NoRows is a separate result from BadFactor and TooLarge, so the caller can tell an empty table
  // from a bad factor.
  EXPECT_EQ(multiplyQuantities(tables, "2"), MultiplyResult::NoRows);
  EXPECT_TRUE(tables.partTable.isEmpty()) << "no row is made up to be multiplied";
}

TEST_F(TableBoxesTest, TrimEditorShowsAndSetsTrims) {
  // With no sheet rows the first-sheet trims read as zero.
  EXPECT_EQ(firstSheetTrims(tables).left, 0.0);
  for (double x : {1.0, 2.0, 3.0}) addSheet(x);
  tables.sheetTable.moveTo(1);
  // No row is marked, so only the current row 1 takes the trims, and rows 0 and 2 keep an empty
  // PT.
  applyTrims(tables, {{5, 0, 0, 2}, false, 0});
  EXPECT_EQ(column(tables.sheetTable, SheetField::PT), (std::vector<std::string>{"", "9", ""}));
  const Trims current = currentSheetTrims(tables);
  EXPECT_EQ(current.left, 5.0);
  EXPECT_EQ(current.bottom, 2.0);
  EXPECT_EQ(firstSheetTrims(tables).left, 0.0) << "the toolbar button shows the first row";

  // Once rows 0 and 2 are marked they are changed instead of the current row. Row 1 keeps its PT
  // of 9 and stays the cursor row.
  mark(tables.sheetTable, {0, 2});
  applyTrims(tables, {{1, 2, 3, 4}, true, 10});  // the common value wins over the side fields
  EXPECT_EQ(column(tables.sheetTable, SheetField::PT), (std::vector<std::string>{"15", "9", "15"}));
  for (int field : {SheetField::TL, SheetField::TT, SheetField::TR, SheetField::TB}) {
    EXPECT_EQ(column(tables.sheetTable, field)[2], "10");
  }
  EXPECT_EQ(tables.sheetTable.recNo(), 1);
  const Trims first = firstSheetTrims(tables);
  EXPECT_EQ(first.top, 10.0);

  // Out of range values are kept within 0..1000.
  mark(tables.sheetTable, {});
  // Each side is limited on its own. NaN is written as 0 rather than kept, and the fraction 0.5
  // survives.
  applyTrims(tables, {{-5, 5000, 0.5, std::nan("")}, false, 0});
  const Trims limited = currentSheetTrims(tables);
  EXPECT_EQ(limited.left, 0.0);
  EXPECT_EQ(limited.top, 1000.0);
  EXPECT_EQ(limited.right, 0.5);
  EXPECT_EQ(limited.bottom, 0.0);
  EXPECT_EQ(tables.sheetTable.asInt(SheetField::PT), 6);
}

TEST_F(TableBoxesTest, SpacerChoiceOpensOnlyForTwoAndThreePaneUnits) {
  // Among the notes tried, only 4-16-4 and 4-16-4-16-4 open the choice. The ones in this loop,
  // plain text included, return nothing.
  for (const char* s : {"Al 16", "Al 12", "Steel 16"}) addSpacer(s);
  for (const char* note : {"", "4-16", "4-16-4-16", "4-16-4-16-4-16", "note"}) {
    addPart(1, note);
    EXPECT_FALSE(openSpacerChoice(tables).has_value()) << note;
  }
  addPart(1, "4-16-4");
  tables.partTable.setValue(PartField::Dist1, std::string("Steel 16"));
  tables.partTable.setValue(PartField::Dist2, std::string("Al 16"));
  tables.partTable.post();
  // A spacer is ticked when its name equals Dist1 or Dist2 of the current part, so Al 16 and Steel
  // 16 are ticked and Al 12 is not. The list keeps the order of the spacer table.
  const auto choice = openSpacerChoice(tables);
  ASSERT_TRUE(choice.has_value());
  ASSERT_EQ(choice->size(), 3u);
  EXPECT_EQ((*choice)[0].name, "Al 16");
  EXPECT_TRUE((*choice)[0].ticked);
  EXPECT_FALSE((*choice)[1].ticked);
  EXPECT_TRUE((*choice)[2].ticked);

  // A spacer without a name is not taken for "no spacer chosen".
  addSpacer("");
  // This part has empty Dist fields, and the spacer with the empty name must still come back
  // unticked.
  addPart(1, "4-16-4-16-4");
  const auto unchosen = openSpacerChoice(tables);
  ASSERT_TRUE(unchosen.has_value());
  for (const auto& item : *unchosen) EXPECT_FALSE(item.ticked) << item.name;
}

TEST_F(TableBoxesTest, SpacerChoiceOk) {
  struct Case {
    const char* note;
    std::vector<bool> ticks;
    const char* dist1;
    const char* dist2;
  };
  // Ticks fill Dist1 and then Dist2 in list order. With a 4-16-4-16-4 note a single tick goes into
  // both fields. With 4-16-4 Dist2 stays empty. Ticks after the second are dropped, and no ticks
  // empty both fields.
  const Case cases[] = {
      {"4-16-4-16-4", {false, true, false}, "B", "B"},
      {"4-16-4", {false, true, false}, "B", ""},
      {"4-16-4", {true, false, true}, "A", "C"},
      {"4-16-4-16-4", {true, true, true}, "A", "B"},
      {"4-16-4-16-4", {false, false, false}, "", ""},
  };
  for (const char* s : {"A", "B", "C"}) addSpacer(s);
  for (const auto& c : cases) {
    addPart(1, c.note);
    // Dist1 is set to old first, so the case with no ticks proves the field is overwritten rather
    // than left alone.
    tables.partTable.setValue(PartField::Dist1, std::string("old"));
    tables.partTable.post();
    SpacerChoice choice;
    for (std::size_t i = 0; i < c.ticks.size(); ++i) choice.push_back({std::string(1, static_cast<char>('A' + i)), c.ticks[i]});
    EXPECT_TRUE(applySpacerChoice(tables, choice));
    EXPECT_FALSE(tables.partTable.isEditing());
    EXPECT_EQ(tables.partTable.asText(PartField::Dist1), c.dist1) << c.note;
    EXPECT_EQ(tables.partTable.asText(PartField::Dist2), c.dist2) << c.note;
  }
  tables.partTable.clear();
  // With no part row there is nothing to write to, and the call returns false.
  EXPECT_FALSE(applySpacerChoice(tables, {{"A", true}}));
}

TEST_F(TableBoxesTest, EdgeBandsSkipImportedParts) {
  // Row 2 gets PD, which makes it an imported part. It is marked along with row 0 but must stay
  // unchanged, and so must the unmarked row 1.
  for (int i = 0; i < 3; ++i) addPart();
  tables.partTable.moveTo(2);
  tables.partTable.setValue(PartField::PD, std::string("A"));
  tables.partTable.post();
  mark(tables.partTable, {0, 2});

  EdgeBands bands;
  bands.left = "Ann";
  bands.top = "";  // a selector left without a choice
  bands.bottom = "Bob";
  applyEdgeBands(tables, bands);
  const Table& d = tables.partTable;
  // A selector left without a choice writes - with its flag False. A named band writes the name
  // with True.
  EXPECT_EQ(d.displayText(0, PartField::NameEL), "Ann");
  EXPECT_EQ(d.displayText(0, PartField::NameET), "-");
  EXPECT_EQ(d.displayText(0, PartField::NameER), "-");
  EXPECT_EQ(d.displayText(0, PartField::NameEB), "Bob");
  EXPECT_EQ(d.displayText(0, PartField::EL), "True");
  EXPECT_EQ(d.displayText(0, PartField::ET), "False");
  EXPECT_EQ(d.displayText(0, PartField::ER), "False");
  EXPECT_EQ(d.displayText(0, PartField::EB), "True");
  for (int row : {1, 2}) {
    EXPECT_EQ(d.displayText(row, PartField::NameEL), "") << row;
    EXPECT_EQ(d.displayText(row, PartField::EL), "") << row;
  }
}

TEST_F(TableBoxesTest, PartMarksInTheirOrder) {
  // Marks are built from 25 letters. Indexes 0..24 give one letter, 25..649 give two letters,
  // making 25 + 25 × 25 = 650 marks in all. Index 650 or a negative index gives an empty mark.
  const std::pair<int, const char*> marks[] = {{0, "А"},  {9, "К"},   {24, "Я"},  {25, "АА"}, {26, "АБ"},
                                               {49, "АЯ"}, {50, "БА"}, {649, "ЯЯ"}, {650, ""},  {-1, ""}};
  for (const auto& [index, mark] : marks) EXPECT_EQ(partMark(index), mark) << index;

  for (int i = 0; i < 700; ++i) addPart();
  tables.partTable.moveTo(10);
  // Of the 700 parts only the first 650 can get a mark, so the count is 650 and the rest keep an
  // empty NoteG. The cursor goes back to row 10.
  EXPECT_EQ(markParts(tables), 650);
  const auto noteG = column(tables.partTable, PartField::NoteG);
  EXPECT_EQ(std::set<std::string>(noteG.begin(), noteG.begin() + 650).size(), 650u);
  EXPECT_EQ(noteG[0], "А");
  EXPECT_EQ(noteG[649], "ЯЯ");
  for (int i = 650; i < 700; ++i) EXPECT_EQ(noteG[static_cast<std::size_t>(i)], "") << i;
  EXPECT_EQ(tables.partTable.recNo(), 10);
}

TEST_F(TableBoxesTest, StoreToSheetsMovesTheQuantityToLoad) {
  addSheet(999);
  // Kerf width 4 is set on material 2 so the moved sheet rows can be seen copying KW from the
  // material table.
  tables.materialKerfTable.moveTo(2);
  tables.materialKerfTable.setValue(MaterialField::KW, 4.0);
  tables.materialKerfTable.post();
  // With one decimal place, 1000.25 shows as 1000.2 and 500.35 shows as 500.4 in the sheet table.
  options.decimals = 1;
  addStore(2, 1000.25, 500.35, 5, 2, "offcut A");
  addStore(2, 700, 300, 5, 5, "offcut B");
  addStore(2, 50, 50, 1, 1, "untouched");
  mark(tables.storehouseTable, {0, 1});

  // Each marked row moves only its QM amount. Offcut A loads 2 of its 5 and keeps 3. Offcut B
  // loads all 5, so its store row is removed. The untouched row is not marked.
  const StoreTransferResult result = moveStoreToSheets(tables, answer(true));
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.moved, 2);
  EXPECT_TRUE(result.storeRowsRemain);
  EXPECT_EQ(questions, (std::vector<std::string>{"Move Marked Material to the Table of Sheets"}));

  const Table& m = tables.sheetTable;
  EXPECT_EQ(column(m, SheetField::X), (std::vector<std::string>{"700", "1000.2", "999"})) << "reverse order at the top";
  EXPECT_EQ(column(m, SheetField::Y)[1], "500.4");
  EXPECT_EQ(column(m, SheetField::Q), (std::vector<std::string>{"5", "2", "1"}));
  EXPECT_EQ(column(m, SheetField::Pr), (std::vector<std::string>{"R", "R", "L"}));
  EXPECT_EQ(column(m, SheetField::Num)[1], "2");
  EXPECT_EQ(column(m, SheetField::Name)[1], "Cherry");
  EXPECT_EQ(column(m, SheetField::KW)[1], "4");
  EXPECT_EQ(column(m, SheetField::Note)[1], "offcut A");
  // The NC numbers of both the sheet and the store tables are renumbered from 1 after the move.
  EXPECT_EQ(column(m, SheetField::NC), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(m.recNo(), 0);

  const Table& st = tables.storehouseTable;
  EXPECT_EQ(column(st, StoreField::N), (std::vector<std::string>{"offcut A", "untouched"}));
  EXPECT_EQ(column(st, StoreField::Q), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(column(st, StoreField::QM), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(column(st, StoreField::NC), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TableBoxesTest, StoreToSheetsSkipsRowsThatCannotMoveAndAsksFirst) {
  // The last helper call selects material 0, so the three material 0 rows are shown and the
  // material 1 row is hidden and never marked.
  addStore(1, 100, 100, 2, 1, "other material");
  addStore(0, 200, 200, 4, 4, "good");
  addStore(0, 400, 400, 3, 3, "loaded above stock");
  addStore(0, 500, 500, 3, 0, "nothing to load");
  Table& st = tables.storehouseTable;
  // A row as a damaged file could bring it: a raw write, no post rule.
  st.setValueAt(1, StoreField::QM, std::int64_t{7});
  mark(st, {0, 1, 2});

  // A no reply leaves both tables as they were.
  EXPECT_FALSE(moveStoreToSheets(tables, answer(false)).done);
  EXPECT_TRUE(tables.sheetTable.isEmpty());
  EXPECT_EQ(st.rowCount(), 3);

  // The good row moves its 4. The damaged row moves only its stock of 3, so it reaches 0 and is
  // removed. The nothing to load row has QM 0, so it is skipped and kept. The new sheet rows
  // appear in reverse order of the marked rows.
  const StoreTransferResult result = moveStoreToSheets(tables, answer(true));
  EXPECT_EQ(result.moved, 2);
  EXPECT_EQ(result.skipped, 1);
  EXPECT_EQ(column(tables.sheetTable, SheetField::Q), (std::vector<std::string>{"3", "4"})) << "the stock never goes below 0";
  EXPECT_EQ(column(st, StoreField::N), (std::vector<std::string>{"nothing to load"}));
  EXPECT_EQ(column(st, StoreField::Q), (std::vector<std::string>{"3"}));
  EXPECT_TRUE(result.storeRowsRemain);
  // The hidden material 1 row was never marked, so it is still there.
  tables.selectStoreMaterial(1);
  EXPECT_EQ(st.rowCount(), 1);

  // A material index outside the material list names no sheet material.
  addStore(tables.materialCount(), 600, 600, 2, 2, "unknown material");
  const StoreTransferResult unknown = moveStoreToSheets(tables, answer(true));
  EXPECT_EQ(unknown.moved, 0);
  EXPECT_EQ(unknown.skipped, 1);
  EXPECT_EQ(tables.sheetTable.rowCount(), 2);
  EXPECT_EQ(column(st, StoreField::Q), (std::vector<std::string>{"2"}));

  // With no visible rows nothing is asked.
  questions.clear();
  // Material 5 has no rows, so the command returns before asking and reports that no store rows
  // are left.
  tables.selectStoreMaterial(5);
  const StoreTransferResult none = moveStoreToSheets(tables, answer(true));
  EXPECT_FALSE(none.done);
  EXPECT_FALSE(none.storeRowsRemain);
  EXPECT_TRUE(questions.empty());
}

TEST_F(TableBoxesTest, BoxOpensBelowThePointerWhenThereIsRoom) {
  // When the box opens below, its top equals the second argument, 100. When 400 is passed there
  // the box no longer fits below and its top becomes 200. Each call passes its own left-offset
  // constant, which gives the left edge.
  const BoxPosition below = boxAtPointer(300, 100, 221, 200, kTrimBoxLeftOffset);
  EXPECT_EQ(below.left, 220);
  EXPECT_EQ(below.top, 100);
  const BoxPosition above = boxAtPointer(300, 400, 220, 200, kSpacerBoxLeftOffset);
  EXPECT_EQ(above.left, 50);
  EXPECT_EQ(above.top, 200);
}

}  // namespace
}  // namespace tesselo
