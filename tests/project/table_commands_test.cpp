/*
 * Tests the table commands behind the menus: sorting, marking all rows, deleting marked rows,
 * clearing tables, removing customers, showing the data page, and which commands are enabled. The
 * fixture builds sheets, parts, imported parts that own outline segments, storehouse rows for each
 * material, and named rows in the customer, note and spacer tables, all on one ProjectTables
 * object. Sort commands keep their up/down toggles in the fixture's SortFlags, so the order of
 * sort calls inside a test decides the direction. Commands that remove rows ask through answer().
 * snapshot() records every table, selector and the outline count so a refused command can be shown
 * to change nothing.
 */
#include "project/table_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tesselo {
namespace {

class TableCommandsTest : public ::testing::Test {
 protected:
  // The material table and selectors are filled first, because storehouse rows are filtered by
  // material and sheet rows refer to one.
  TableCommandsTest() : tables(materials, options, status, std::filesystem::temp_directory_path()) {
    tables.fillFreshMaterialTable();
    tables.fillMaterialSelectors();
  }

  void addSheet(double x, int q = 1, int material = 0) {
    // The current material is set before the append so it is in place when the sheet row is
    // created.
    tables.currentMaterial = static_cast<std::uint8_t>(material);
    ASSERT_TRUE(tables.sheetTable.append());
    tables.sheetTable.setValue(SheetField::X, x);
    tables.sheetTable.setValue(SheetField::Q, std::int64_t{q});
    tables.sheetTable.post();
  }

  void addPart(double x = 100, int q = 1, const std::string& nameE = "", const std::string& zakaz = "") {
    Table& d = tables.partTable;
    ASSERT_TRUE(d.append());
    d.setValue(PartField::X, x);
    d.setValue(PartField::Q, std::int64_t{q});
    d.setValue(PartField::NameE, nameE);
    d.setValue(PartField::Zakaz, zakaz);
    d.post();
  }

  // A part taken from a drawing, owner of outline `fold`.
  void addImported(int fold, double x = 100) {
    addPart(x);
    // PD set to A makes the part count as imported, and Fold ties it to the outline segments that
    // carry the same number.
    tables.partTable.setValue(PartField::PD, std::string("A"));
    tables.partTable.setValue(PartField::Fold, std::int64_t{fold});
    tables.partTable.post();
  }

  void addStore(int material, double x, int q) {
    tables.selectStoreMaterial(material);
    ASSERT_TRUE(tables.storehouseTable.append());
    tables.storehouseTable.setValue(StoreField::X, x);
    tables.storehouseTable.setValue(StoreField::Q, std::int64_t{q});
    tables.storehouseTable.post();
  }

  void addNamed(Table& table, int field, const std::string& name) {
    ASSERT_TRUE(table.append());
    table.setValue(field, name);
    table.post();
  }

  // Each outline is a run of segments that share one number, so deleting its owner removes the
  // whole run.
  void addOutline(std::int32_t number, int segments) {
    for (int i = 0; i < segments; ++i) {
      OutlineSegment s;
      s.outline = number;
      tables.outlineList.push_back(s);
    }
  }

  std::vector<std::int32_t> outlineNumbers() const {
    std::vector<std::int32_t> numbers;
    for (const auto& s : tables.outlineList) numbers.push_back(s.outline);
    return numbers;
  }

  static void mark(Table& table, std::initializer_list<int> positions) {
    for (int p : positions) table.setMarked(table.rowAt(p).id, true);
  }

  static std::vector<std::string> column(const Table& table, int field) {
    std::vector<std::string> values;
    for (int i = 0; i < table.rowCount(); ++i) values.push_back(table.displayText(i, field));
    return values;
  }

  // NC is looked up by name because each table has its own field layout. It holds the row number
  // that sorts and deletes rewrite.
  static std::vector<std::string> numbers(const Table& table) { return column(table, table.fieldIndex("NC")); }

  static std::vector<std::string> oneTo(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i));
    return v;
  }

  // Everything a command could change, as text.
  std::vector<std::string> snapshot() {
    std::vector<std::string> all;
    for (Table* t : {&tables.sheetTable, &tables.partTable, &tables.customerTable, &tables.noteTable, &tables.spacerTable, &tables.storehouseTable}) {
      // Filtering is turned off so the hidden storehouse rows of other materials are captured as
      // well.
      t->setFiltered(false);
      all.push_back(t->name() + " cursor " + std::to_string(t->recNo()) + " marks " + std::to_string(t->markedCount()));
      for (int i = 0; i < t->rowCount(); ++i) {
        std::string row;
        for (int f = 0; f < t->fieldCount(); ++f) row += t->displayText(i, f) + "|";
        all.push_back(row);
      }
    }
    // Only the storehouse filter is turned back on, so the commands run afterwards see their usual
    // material view.
    tables.storehouseTable.setFiltered(true);
    all.push_back("outlines " + std::to_string(tables.outlineList.size()));
    for (const auto* list : {&tables.customerSelector, &tables.sideSelector, &tables.notePickList}) {
      for (const auto& item : *list) all.push_back(item);
    }
    return all;
  }

  // Each command asks through this callback before it changes anything. The callback logs the
  // question and returns the fixed reply.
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
  // Holds the direction toggle of each sort command from one call to the next within a test.
  SortFlags flags;
  std::vector<std::string> questions;
};

TEST_F(TableCommandsTest, SheetLengthSortAlternatesAndRenumbers) {
  // The sheets are appended as 200, 100, 300, so the cursor row ends in the middle after sorting.
  for (double x : {200.0, 100.0, 300.0}) addSheet(x);
  tables.sheetTable.moveTo(0);  // the 200 sheet
  const auto current = tables.sheetTable.currentId();

  // The first call sorts ascending, and the cursor follows its row by id, not by position. The
  // second call reverses the order, and NC is renumbered 1..3 each time.
  sortSheets(tables, flags, SheetSort::Length);
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::string>{"100", "200", "300"}));
  EXPECT_EQ(numbers(tables.sheetTable), oneTo(3));
  EXPECT_EQ(tables.sheetTable.currentId(), current);

  sortSheets(tables, flags, SheetSort::Length);
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::string>{"300", "200", "100"}));
  EXPECT_EQ(numbers(tables.sheetTable), oneTo(3));

  // Another command has its own flag: it starts ascending.
  sortSheets(tables, flags, SheetSort::Height);
  sortSheets(tables, flags, SheetSort::Length);
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::string>{"100", "200", "300"}));
}

TEST_F(TableCommandsTest, MainMenuSortUsesTheFlagsOfBothTables) {
  for (int q : {1, 3, 2}) {
    addSheet(100, q);
    addPart(100, q);
  }
  // This call uses up the ascending turn of the sheet Quantity toggle. The main-menu sort shares
  // that flag, so it sorts sheets descending, while the parts, on their first call, sort
  // ascending.
  sortSheets(tables, flags, SheetSort::Quantity);
  sortSheetsAndParts(tables, flags, BothSort::Quantity);
  EXPECT_EQ(column(tables.sheetTable, SheetField::Q), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(column(tables.partTable, PartField::Q), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(numbers(tables.partTable), oneTo(3));
}

TEST_F(TableCommandsTest, PartGroupSortsIgnoreCaseAndRecordTheChoice) {
  // Customer names differ in letter case and order numbers are text. This shows that the customer
  // sort ignores case and that order numbers sort as text.
  addPart(100, 1, "bravo", "2");
  addPart(100, 1, "Alpha", "10");
  addPart(100, 1, "charlie", "1");

  sortParts(tables, flags, PartSort::Customer);
  EXPECT_EQ(column(tables.partTable, PartField::NameE), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
  // The grouping chosen is stored in the options: true after the customer sort, false after the
  // order-number sort.
  EXPECT_TRUE(options.partSortByCustomer);

  // Order numbers are texts: "10" comes before "2".
  sortParts(tables, flags, PartSort::OrderNo);
  EXPECT_EQ(column(tables.partTable, PartField::Zakaz), (std::vector<std::string>{"1", "10", "2"}));
  EXPECT_FALSE(options.partSortByCustomer);
  EXPECT_EQ(numbers(tables.partTable), oneTo(3));
}

TEST_F(TableCommandsTest, StorehouseSortsAscendingOverTheShownMaterial) {
  // The material 1 row comes first. The later calls select material 0, so the sorts see only the
  // three material 0 rows.
  addStore(1, 50, 9);
  addStore(0, 300, 2);
  addStore(0, 100, 3);
  addStore(0, 200, 1);
  tables.storehouseTable.moveTo(2);  // the 200 row
  const auto current = tables.storehouseTable.currentId();
  // Both passes give the same ascending order, because the storehouse sort does not alternate the
  // way the sheet and part sorts do.
  for (int pass = 0; pass < 2; ++pass) {
    sortStorehouse(tables, StoreSort::Length);
    EXPECT_EQ(column(tables.storehouseTable, StoreField::X), (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(tables.storehouseTable.currentId(), current) << "sorting by length keeps the row";
  }
  // After the quantity sort the cursor is on row 0, whereas the length sort kept the current row.
  sortStorehouse(tables, StoreSort::Quantity);
  EXPECT_EQ(column(tables.storehouseTable, StoreField::Q), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(numbers(tables.storehouseTable), oneTo(3));
  EXPECT_EQ(tables.storehouseTable.recNo(), 0);

  tables.selectStoreMaterial(1);
  EXPECT_EQ(column(tables.storehouseTable, StoreField::X), (std::vector<std::string>{"50"}));
}

TEST_F(TableCommandsTest, MarkAllMarksEveryRowAndEndsOnTheLast) {
  for (double x : {1.0, 2.0, 3.0}) addSheet(x);
  addPart();
  addPart();
  tables.sheetTable.first();
  tables.partTable.first();
  // Every row of both tables is marked, and each cursor ends on its last row: 2 for sheets and 1
  // for parts.
  markAllSheetsAndParts(tables);
  EXPECT_EQ(tables.sheetTable.markedCount(), 3);
  EXPECT_EQ(tables.sheetTable.recNo(), 2);
  EXPECT_EQ(tables.partTable.markedCount(), 2);
  EXPECT_EQ(tables.partTable.recNo(), 1);

  // The storehouse marks its shown rows only.
  addStore(0, 10, 1);
  addStore(1, 20, 1);
  addStore(1, 30, 1);
  // Only the two shown material 1 rows are marked.
  markAll(tables.storehouseTable);
  EXPECT_EQ(tables.storehouseTable.markedCount(), 2);
  tables.selectStoreMaterial(0);
  EXPECT_EQ(tables.storehouseTable.markedCount(), 1);  // selecting a material marks its first row only
}

TEST_F(TableCommandsTest, DeleteWithoutMarksDeletesTheCurrentPartButNoSheet) {
  for (double x : {1.0, 2.0, 3.0}) {
    addSheet(x);
    addPart(x);
  }
  tables.sheetTable.moveTo(1);
  tables.partTable.moveTo(1);

  // Without marks the sheet delete removes nothing but still asks, which is the first of the two
  // questions recorded. The part delete falls back to the current row 1, the part with x 2.
  EXPECT_EQ(deleteMarkedSheets(tables, answer(true)).rows, 0);
  EXPECT_EQ(tables.sheetTable.rowCount(), 3);

  const CommandResult parts = deleteMarkedParts(tables, answer(true));
  EXPECT_TRUE(parts.done);
  EXPECT_EQ(parts.rows, 1);
  EXPECT_EQ(column(tables.partTable, PartField::X), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(numbers(tables.partTable), oneTo(2));
  EXPECT_EQ(questions, (std::vector<std::string>{"Delete Selected Rows", "Delete Selected Rows"}));
}

TEST_F(TableCommandsTest, DeleteMarkedRowsOfEachTable) {
  for (double x : {1.0, 2.0, 3.0, 4.0}) addSheet(x);
  mark(tables.sheetTable, {0, 2});
  EXPECT_EQ(deleteMarkedSheets(tables, answer(true)).rows, 2);
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(numbers(tables.sheetTable), oneTo(2));

  for (const char* n : {"n1", "n2", "n3"}) addNamed(tables.noteTable, NoteField::NameN, n);
  for (const char* n : {"s1", "s2", "s3"}) addNamed(tables.spacerTable, SpacerField::NDist, n);
  mark(tables.noteTable, {1});
  mark(tables.spacerTable, {0, 2});
  tables.noteTable.last();
  // After a delete started from the last note row, the note cursor ends on row 0.
  EXPECT_EQ(deleteMarkedNotes(tables, answer(true)).rows, 1);
  EXPECT_EQ(deleteMarkedSpacers(tables, answer(true)).rows, 2);
  EXPECT_EQ(column(tables.noteTable, NoteField::NameN), (std::vector<std::string>{"n1", "n3"}));
  EXPECT_EQ(numbers(tables.noteTable), oneTo(2));
  EXPECT_EQ(tables.noteTable.recNo(), 0);
  EXPECT_EQ(column(tables.spacerTable, SpacerField::NDist), (std::vector<std::string>{"s2"}));

  // The storehouse deletes marked rows of the shown material only; marks on
  // hidden rows do not count.
  for (double x : {10.0, 20.0, 30.0}) addStore(0, x, 1);
  addStore(1, 99, 1);  // selected and marked
  // The material is switched by setting the field and calling refilter rather than
  // selectStoreMaterial, which would mark the first shown row. This way only row 20 of material 0
  // and row 99 of material 1 end up marked, and the delete removes only the shown 20.
  tables.selectedStoreMaterial = 0;
  tables.storehouseTable.refilter();
  tables.storehouseTable.clearMarks();
  mark(tables.storehouseTable, {1});
  tables.selectedStoreMaterial = 1;
  tables.storehouseTable.refilter();
  mark(tables.storehouseTable, {0});
  tables.selectedStoreMaterial = 0;
  tables.storehouseTable.refilter();
  EXPECT_EQ(deleteMarkedStoreRows(tables, answer(true)).rows, 1);
  EXPECT_EQ(column(tables.storehouseTable, StoreField::X), (std::vector<std::string>{"10", "30"}));
  EXPECT_EQ(numbers(tables.storehouseTable), oneTo(2));
  tables.selectStoreMaterial(1);
  EXPECT_EQ(tables.storehouseTable.rowCount(), 1);

  // Empty tables are not asked about.
  questions.clear();
  // Material 5 has no rows and the part table is empty, so both deletes return not done without
  // asking.
  tables.selectStoreMaterial(5);
  EXPECT_FALSE(deleteMarkedStoreRows(tables, answer(true)).done);
  EXPECT_FALSE(deleteMarkedParts(tables, answer(true)).done);
  EXPECT_TRUE(questions.empty());
}

TEST_F(TableCommandsTest, DeletingImportedPartsThinsTheOutlineList) {
  // Parts 0 to 4 own outlines 11, 22, 33, none and 33.
  addImported(11);
  addImported(22);
  addImported(33);
  addPart(100);
  addImported(33);  // a second part with the same outline
  addOutline(11, 3);
  addOutline(22, 4);
  addOutline(33, 2);
  addOutline(0, 1);

  // Marked rows 1, 3 and 4 are deleted. The segments of outline 22 are dropped, but those of 33
  // stay because part 2 still owns it, and the segment numbered 0 is kept.
  mark(tables.partTable, {1, 3, 4});
  EXPECT_EQ(deleteMarkedParts(tables, answer(true)).rows, 3);
  EXPECT_EQ(outlineNumbers(), (std::vector<std::int32_t>{11, 11, 11, 33, 33, 0}))
      << "outline 33 is still owned by the third part";

  tables.partTable.moveTo(1);  // the remaining owner of 33, current and unmarked
  // With no marks the current part, the last owner of 33, is deleted, and its two segments go with
  // it.
  deleteMarkedParts(tables, answer(true));
  EXPECT_EQ(outlineNumbers(), (std::vector<std::int32_t>{11, 11, 11, 0}));
}

TEST_F(TableCommandsTest, MainMenuDeleteTakesMarkedRowsOfBothTablesAndTheirOutlines) {
  // With both tables empty the question is still asked and the result is done.
  EXPECT_TRUE(deleteMarkedSheetsAndParts(tables, answer(true)).done);
  EXPECT_EQ(questions.size(), 1u) << "asked with both tables empty";

  for (double x : {1.0, 2.0, 3.0}) addSheet(x);
  addImported(7, 10);
  addImported(8, 20);
  addPart(30);
  addOutline(7, 2);
  addOutline(8, 2);
  // The sheet with x 3 and the imported part with x 10 are removed, along with the two segments of
  // outline 7, and both cursors end on row 0.
  mark(tables.sheetTable, {2});
  mark(tables.partTable, {0});
  const CommandResult result = deleteMarkedSheetsAndParts(tables, answer(true));
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(column(tables.sheetTable, SheetField::X), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(column(tables.partTable, PartField::X), (std::vector<std::string>{"20", "30"}));
  EXPECT_EQ(numbers(tables.partTable), oneTo(2));
  EXPECT_EQ(outlineNumbers(), (std::vector<std::int32_t>{8, 8}));
  EXPECT_EQ(tables.sheetTable.recNo(), 0);
  EXPECT_EQ(tables.partTable.recNo(), 0);

  // Without marks nothing goes, not even the current part.
  tables.partTable.last();
  EXPECT_EQ(deleteMarkedSheetsAndParts(tables, answer(true)).rows, 0);
  EXPECT_EQ(tables.partTable.rowCount(), 2);
}

TEST_F(TableCommandsTest, DeletingCustomersReleasesTheFirstPartOfEach) {
  // selectCustomer(3) picks Dan and makes him the customer that new parts receive.
  for (const char* n : {"Ann", "Bob", "Cid", "Dan"}) addNamed(tables.customerTable, CustomerField::NameE, n);
  tables.fillCustomerSelectors();
  tables.selectCustomer(3);  // Dan
  // Bob is named twice and bob once, so the test can show that only the first exact Bob loses its
  // customer.
  addPart(1, 1, "Bob");
  addPart(2, 1, "Ann");
  addPart(3, 1, "Bob");
  addPart(4, 1, "bob");
  tables.partTable.moveTo(2);
  tables.customerTable.last();

  // Cid owns no part, and Bob's first part is emptied while the later Bob and bob keep their text.
  // The selection index moves from 3 to 1 so it still points at Dan, and the side selector keeps
  // its leading -.
  mark(tables.customerTable, {1, 2});  // Bob, Cid
  const CommandResult result = deleteMarkedCustomers(tables, answer(true));
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(column(tables.customerTable, CustomerField::NameE), (std::vector<std::string>{"Ann", "Dan"}));
  EXPECT_EQ(numbers(tables.customerTable), oneTo(2));
  EXPECT_EQ(tables.customerTable.recNo(), 0);
  EXPECT_EQ(tables.customerSelector, (std::vector<std::string>{"Ann", "Dan"}));
  EXPECT_EQ(tables.sideSelector, (std::vector<std::string>{"-", "Ann", "Dan"}));
  EXPECT_EQ(tables.customerSelection, 1) << "the selection stays on Dan";
  EXPECT_EQ(tables.partDefaults.nameE, "Dan");
  EXPECT_EQ(column(tables.partTable, PartField::NameE), (std::vector<std::string>{"", "Ann", "Bob", "bob"}));
  EXPECT_EQ(tables.partTable.recNo(), 2);

  // The selected customer goes: new parts no longer get it.
  mark(tables.customerTable, {1});
  deleteMarkedCustomers(tables, answer(true));
  EXPECT_EQ(tables.customerSelection, -1);
  EXPECT_EQ(tables.partDefaults.nameE, "");

  // No marks: nothing deleted.
  EXPECT_EQ(deleteMarkedCustomers(tables, answer(true)).rows, 0);
  EXPECT_EQ(tables.customerTable.rowCount(), 1);
}

TEST_F(TableCommandsTest, ClearingCustomersEmptiesEveryPartsCustomer) {
  for (const char* n : {"Ann", "Bob"}) addNamed(tables.customerTable, CustomerField::NameE, n);
  tables.fillCustomerSelectors();
  tables.selectCustomer(0);
  addPart(1, 1, "Ann");
  addPart(2, 1, "Bob");
  addPart(3, 1, "Ann");
  tables.partTable.moveTo(1);

  // Clearing asks once with Clear Table and counts both customers. It empties every part's
  // customer whatever the name and leaves the part cursor on row 1.
  const CommandResult result = clearCustomers(tables, answer(true));
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(questions, (std::vector<std::string>{"Clear Table"}));
  EXPECT_TRUE(tables.customerTable.isEmpty());
  EXPECT_TRUE(tables.customerSelector.empty());
  EXPECT_EQ(tables.sideSelector, (std::vector<std::string>{"-"}));
  EXPECT_EQ(column(tables.partTable, PartField::NameE), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(tables.partTable.recNo(), 1);
  EXPECT_EQ(tables.partDefaults.nameE, "");
}

TEST_F(TableCommandsTest, ClearingTables) {
  addSheet(1);
  addImported(5, 1);
  addOutline(5, 3);
  addNamed(tables.noteTable, NoteField::NameN, "note");
  tables.notePickList = {"note"};
  addNamed(tables.spacerTable, SpacerField::NDist, "spacer");

  // With the Russian language set, the question texts are asked in Russian.
  tables.language = Language::Russian;
  EXPECT_EQ(clearParts(tables, answer(true)).rows, 1);
  EXPECT_TRUE(tables.outlineList.empty());
  EXPECT_EQ(clearNotes(tables, answer(true)).rows, 1);
  EXPECT_TRUE(tables.notePickList.empty());
  EXPECT_EQ(clearSpacers(tables, answer(true)).rows, 1);
  EXPECT_TRUE(tables.spacerTable.isEmpty());
  EXPECT_EQ(questions, (std::vector<std::string>{"Очистить таблицу", "Очистить таблицу", "Очистить таблицу"}));

  // Asked even when empty.
  EXPECT_TRUE(clearParts(tables, answer(true)).done);

  // A new imported part and its outline make MainDelete enabled again before both tables are
  // cleared.
  addImported(6, 1);
  addOutline(6, 1);
  EXPECT_TRUE(commandEnabled(tables, TableCommand::MainDelete));
  questions.clear();
  // One question covers both tables. The count of 2 is the sheet plus the part, and the outlines
  // are removed with the parts.
  EXPECT_EQ(clearSheetsAndParts(tables, answer(true)).rows, 2);
  EXPECT_EQ(questions, (std::vector<std::string>{"Очистить таблицы"}));
  EXPECT_TRUE(tables.sheetTable.isEmpty());
  EXPECT_TRUE(tables.partTable.isEmpty());
  EXPECT_TRUE(tables.outlineList.empty());
  EXPECT_FALSE(commandEnabled(tables, TableCommand::MainDelete));
  EXPECT_FALSE(commandEnabled(tables, TableCommand::MainSort));
}

TEST_F(TableCommandsTest, ClearingAStoreMaterialKeepsTheOthers) {
  // Five rows of material 2, plus one row each of materials 0 and 4.
  for (int i = 0; i < 5; ++i) addStore(2, 100 + i, 1);
  addStore(0, 10, 1);
  addStore(4, 40, 1);
  tables.selectStoreMaterial(2);
  const CommandResult result = clearStoreMaterial(tables, answer(true));
  EXPECT_EQ(result.rows, 5);
  EXPECT_EQ(questions, (std::vector<std::string>{"Clear Storehouse from This Material"}));
  EXPECT_TRUE(tables.storehouseTable.isEmpty());
  // totalRowCount includes the hidden rows of materials 0 and 4, which the shown view leaves out.
  EXPECT_EQ(tables.storehouseTable.totalRowCount(), 2);
  EXPECT_FALSE(commandEnabled(tables, TableCommand::StoreToSheets));
  tables.selectStoreMaterial(4);
  EXPECT_EQ(column(tables.storehouseTable, StoreField::X), (std::vector<std::string>{"40"}));
}

TEST_F(TableCommandsTest, NoAnswerChangesNothing) {
  for (const char* n : {"Ann", "Bob"}) addNamed(tables.customerTable, CustomerField::NameE, n);
  tables.fillCustomerSelectors();
  addSheet(1);
  addSheet(2);
  addImported(3, 1);
  tables.partTable.setValue(PartField::NameE, std::string("Ann"));
  tables.partTable.post();
  addPart(2);
  addOutline(3, 2);
  addNamed(tables.noteTable, NoteField::NameN, "note");
  tables.notePickList = {"note"};
  addNamed(tables.spacerTable, SpacerField::NDist, "spacer");
  addStore(0, 10, 1);
  // Every table is fully marked, so each delete command would have rows to remove if it went
  // ahead.
  for (Table* t : {&tables.sheetTable, &tables.partTable, &tables.customerTable, &tables.noteTable, &tables.spacerTable, &tables.storehouseTable}) markAll(*t);

  using Command = CommandResult (*)(ProjectTables&, const AskYesNo&);
  const Command commands[] = {deleteMarkedSheets, deleteMarkedParts,   deleteMarkedStoreRows, deleteMarkedCustomers,
                              deleteMarkedNotes,  deleteMarkedSpacers, deleteMarkedSheetsAndParts,
                              clearSheets,        clearParts,          clearSheetsAndParts,   clearCustomers,
                              clearNotes,         clearSpacers,        clearStoreMaterial};
  const auto before = snapshot();
  for (const Command command : commands) {
    EXPECT_FALSE(command(tables, answer(false)).done);
    // A default-constructed AskYesNo counts as no and records no question, so questions grows by
    // one for each command only.
    EXPECT_FALSE(command(tables, AskYesNo{}).done) << "no one to ask: no";
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(questions.size(), std::size(commands));
}

TEST_F(TableCommandsTest, ShowingTheDataPageSortsTheNotesIntoThePickList) {
  // With no parts the data page is not shown.
  EXPECT_FALSE(showDataPage(tables));
  for (const char* n : {"zinc", "Amber", "bolt"}) addNamed(tables.noteTable, NoteField::NameN, n);
  int refills = 0;
  // The counter is set up after the notes are added. The expected count of 1 means adding parts
  // fires no refill and showing the page fires one.
  tables.onListsChanged = [&refills] { ++refills; };
  addPart(1);
  addPart(2);
  // Showing the page sorts the note names into the pick list without regard to case, renumbers the
  // notes and moves the part cursor to row 0.
  EXPECT_TRUE(showDataPage(tables));
  EXPECT_EQ(tables.notePickList, (std::vector<std::string>{"Amber", "bolt", "zinc"}));
  EXPECT_EQ(numbers(tables.noteTable), oneTo(3));
  EXPECT_EQ(tables.partTable.recNo(), 0);
  EXPECT_EQ(refills, 1);
}

TEST_F(TableCommandsTest, EnablingFollowsTheRowsOfEachTable) {
  struct Case {
    TableCommand command;
    bool whenEmpty;
  };
  // whenEmpty is the state each command should have when no table has a shown row.
  const Case cases[] = {
      {TableCommand::SheetSort, true},         {TableCommand::SheetMarkAll, false},
      {TableCommand::SheetDelete, false},      {TableCommand::SheetClear, true},
      {TableCommand::SheetTrims, true},        {TableCommand::PartSortByValue, false},
      {TableCommand::PartSortByGroup, true},   {TableCommand::PartMarkAll, false},
      {TableCommand::PartDelete, false},       {TableCommand::PartClear, true},
      {TableCommand::PartMultiplier, false},   {TableCommand::PartMarks, true},
      {TableCommand::PartEdgeBands, true},     {TableCommand::PartSpacers, true},
      {TableCommand::PartRotation, false},     {TableCommand::StoreMarkAll, true},
      {TableCommand::StoreDelete, false},      {TableCommand::StoreClearMaterial, false},
      {TableCommand::StoreSortByValue, false}, {TableCommand::StoreSortByName, true},
      {TableCommand::StoreToSheets, false},    {TableCommand::CustomerClearOrDelete, false},
      {TableCommand::NoteClearOrDelete, false}, {TableCommand::SpacerClearOrDelete, false},
      {TableCommand::MainMarkAll, true},       {TableCommand::MainClear, true},
      {TableCommand::MainDelete, false},       {TableCommand::MainSort, false},
  };
  addStore(3, 10, 1);  // another material's row: the storehouse commands see none
  tables.selectStoreMaterial(0);
  for (const auto& c : cases) EXPECT_EQ(commandEnabled(tables, c.command), c.whenEmpty) << static_cast<int>(c.command);

  addSheet(1);
  addPart();
  addStore(0, 10, 1);
  addNamed(tables.customerTable, CustomerField::NameE, "c");
  addNamed(tables.noteTable, NoteField::NameN, "n");
  addNamed(tables.spacerTable, SpacerField::NDist, "s");
  // With one shown row in every table, every command is enabled.
  for (const auto& c : cases) EXPECT_TRUE(commandEnabled(tables, c.command)) << static_cast<int>(c.command);

  // The main-menu commands need only one of the two project tables.
  tables.sheetTable.clear();
  EXPECT_TRUE(commandEnabled(tables, TableCommand::MainSort));
  EXPECT_FALSE(commandEnabled(tables, TableCommand::SheetDelete));
}

}  // namespace
}  // namespace tesselo
