/*
 * Drives a StorehousePage over a session in a temporary folder and checks that the page, its grid
 * and its actions stay in step with the session's storehouse table. The fixture writes stock
 * straight into the table with append, setValue and post after choosing and refiltering a
 * material; fill leaves material 0 selected, showing A, C and E. Each test acts through the grid's
 * model, keys, mouse clicks or the page's actions, then reads the result back from both the grid
 * cells and the table rows, so any gap between view and data shows up. Questions and printer
 * dialogs are answered by lambdas set on the page and its print object.
 */
#include "project/ui/storehouse_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include "output/ui/preview_window.h"
#include "output/ui/storehouse_print.h"

#include "layout/offcuts.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/table_model.h"
#include "test_session.h"

namespace StoreField = tesselo::StoreField;
namespace SheetField = tesselo::SheetField;
using tesselo::Table;

namespace {

struct StorehouseFixture : ::testing::Test {
  // Members are initialised in declaration order: folder must come before session, which
  // makeSession builds inside it, and tables is then bound to the session's tables.
  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session = makeSession(folder);
  tesselo::ProjectTables& tables = session->tables;

  // The material is chosen and the table refiltered before append, and the tests rely on that
  // order for each new row to count as that material's stock. Q is written as std::int64_t, X and
  // Y as double. A failed ASSERT here only leaves this helper, not the test.
  void addStock(int material, double x, double y, int q, const std::string& note = {}) {
    tables.selectedStoreMaterial = material;
    tables.storehouseTable.refilter();
    ASSERT_TRUE(tables.storehouseTable.append());
    tables.storehouseTable.setValue(StoreField::X, x);
    tables.storehouseTable.setValue(StoreField::Y, y);
    tables.storehouseTable.setValue(StoreField::Q, std::int64_t{q});
    tables.storehouseTable.setValue(StoreField::N, note);
    tables.storehouseTable.post();
  }
  // Three rows of material 0, two of material 3; the page opens on material 0.
  void fill() {
    // Materials are interleaved, so filtered positions differ from insertion order: under material
    // 0 the grid shows A, C and E at rows 0 to 2, and under material 3 B and D at rows 0 and 1.
    addStock(0, 1200, 800, 2, "A");
    addStock(3, 500, 400, 4, "B");
    addStock(0, 900, 600, 1, "C");
    addStock(3, 700, 300, 5, "D");
    addStock(0, 300, 200, 3, "E");
    // Ends on material 0 through the tables, so a page built afterwards opens on its three rows.
    tables.selectStoreMaterial(0);
  }
  static QString cell(GridView* grid, int row, int column) {
    // Reads the display text through the grid's model, which is what the grid shows rather than
    // the stored value.
    return grid->model()->index(row, column).data().toString();
  }
  // What typing `text` into a cell and leaving it commits.
  static bool type(GridView* grid, int row, int column, const QString& text) {
    // setData returns false when the text is refused, as with "abc" below, and true once the value
    // is committed to the table.
    return grid->model()->setData(grid->model()->index(row, column), text, Qt::EditRole);
  }
  static int rows(GridView* grid) { return grid->model()->rowCount(); }
  // These read rows by position in the filtered table, which match grid rows only while grid and
  // table share the same filter and order.
  std::int64_t storeInt(int row, int field) { return Table::toInt(tables.storehouseTable.rowAt(row).values[field]); }
  double storeFloat(int row, int field) { return Table::toFloat(tables.storehouseTable.rowAt(row).values[field]); }
};

}  // namespace

TEST_F(StorehouseFixture, MaterialListShowsEveryMaterialWithItsPicture) {
  StorehousePage page(*session);
  QListWidget* list = page.materialList();
  // One list entry per material, checked against the tables' count; entry 2 must carry both a name
  // and a picture.
  ASSERT_EQ(list->count(), tables.materialCount());
  EXPECT_EQ(list->item(2)->text(), "Cherry");
  EXPECT_FALSE(list->item(2)->icon().isNull());
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(StorehouseFixture, SelectingAMaterialFiltersTheGridAndMarksTheFirstRow) {
  fill();
  StorehousePage page(*session);
  GridView* grid = page.grid();
  EXPECT_EQ(rows(grid), 3);
  // The page opens on the marks the table has.
  EXPECT_TRUE(tables.storehouseTable.isMarked(tables.storehouseTable.rowAt(0).id));
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);

  // Changing the list row writes selectedStoreMaterial and refilters, so material 3's rows B and D
  // replace A, C and E.
  page.materialList()->setCurrentRow(3);
  EXPECT_EQ(tables.selectedStoreMaterial, 3);
  ASSERT_EQ(rows(grid), 2);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColN), "B");
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColN), "D");
  // ColNC is a running number counted from 1 within the filtered view, not the row's stored
  // number.
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColNC), "1");
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColNC), "2");
  EXPECT_FALSE(qvariant_cast<QIcon>(grid->model()->index(0, StorehousePage::ColNC).data(Qt::DecorationRole)).isNull());
  // After the switch only the first shown row is marked, and the grid's selection matches that
  // single mark.
  EXPECT_TRUE(tables.storehouseTable.isMarked(tables.storehouseTable.rowAt(0).id));
  EXPECT_FALSE(tables.storehouseTable.isMarked(tables.storehouseTable.rowAt(1).id));
  const auto selected = grid->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 0);
  // The cursor is on the first row's length, not on its number.
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_EQ(grid->currentIndex().column(), StorehousePage::ColX);

  // With no stock for material 7 the grid is empty and the move command is off.
  page.materialList()->setCurrentRow(7);  // nothing in stock
  EXPECT_EQ(rows(grid), 0);
  EXPECT_FALSE(page.moveAction()->isEnabled());
}

TEST_F(StorehouseFixture, EditsGoThroughTheStorehouseRules) {
  fill();
  StorehousePage page(*session);
  GridView* grid = page.grid();
  // Q is 2 in the first row: a quantity to load of 9 is lowered to it.
  EXPECT_TRUE(type(grid, 0, StorehousePage::ColQM, "9"));
  EXPECT_EQ(storeInt(0, StoreField::QM), 2);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColQM), "2");
  // Changing Q takes QM along.
  EXPECT_TRUE(type(grid, 0, StorehousePage::ColQ, "6"));
  EXPECT_EQ(storeInt(0, StoreField::QM), 6);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColQM), "6");
  // A comma is a decimal separator; text that is no number changes nothing.
  EXPECT_TRUE(type(grid, 1, StorehousePage::ColX, "12,5"));
  EXPECT_DOUBLE_EQ(storeFloat(1, StoreField::X), 12.5);
  // setData returns false and Y keeps 600.
  EXPECT_FALSE(type(grid, 1, StorehousePage::ColY, "abc"));
  EXPECT_DOUBLE_EQ(storeFloat(1, StoreField::Y), 600.0);
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColY), "600");
  // … and says why.
  EXPECT_EQ(session->status.text(), "Input Data Error \"abc\"");
  EXPECT_EQ(session->status.kind(), tesselo::StatusKind::Error);
}

TEST_F(StorehouseFixture, EnterAddsARowAndTheMinusKeyIsRefused) {
  fill();
  StorehousePage page(*session);
  page.show();
  GridView* grid = page.grid();
  grid->setFocus();
  // Return on the grid appends at the end of the filtered table: the new row gets Num 0, Q 1 and
  // running number 4.
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(tables.storehouseTable.rowCount(), 4);
  ASSERT_EQ(rows(grid), 4);
  EXPECT_EQ(storeInt(3, StoreField::Num), 0);
  EXPECT_EQ(storeInt(3, StoreField::Q), 1);
  EXPECT_EQ(cell(grid, 3, StorehousePage::ColNC), "4");

  // The length cell of the new row is being edited.
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(3, StorehousePage::ColX)));
  ASSERT_NE(editor, nullptr);
  // The minus is refused while typing, so only "450,5" reaches the field.
  QTest::keyClicks(editor, "-450,5");
  EXPECT_EQ(editor->text(), "450,5");
  QTest::keyClick(editor, Qt::Key_Return);
  // Without this the commit has not happened yet and X would still hold its old value.
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_DOUBLE_EQ(storeFloat(3, StoreField::X), 450.5);

  // Insert adds one at the end as well, the other material's rows stay hidden.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  // Five rows under material 0; unfiltered there are 7, the five of fill plus the two added here.
  // The filter is restored so later reads use filtered positions again.
  EXPECT_EQ(tables.storehouseTable.rowCount(), 5);
  tables.storehouseTable.setFiltered(false);
  EXPECT_EQ(tables.storehouseTable.rowCount(), 7);
  tables.storehouseTable.setFiltered(true);
}

TEST_F(StorehouseFixture, NoRowIsAddedWhileNoMaterialIsSelected) {
  fill();
  StorehousePage page(*session);
  // With no material selected and the page refreshed, appendRow adds nothing: the unfiltered count
  // stays at fill's five.
  tables.selectStoreMaterial(-1);
  page.refresh();
  page.appendRow();
  tables.storehouseTable.setFiltered(false);
  EXPECT_EQ(tables.storehouseTable.rowCount(), 5);
  tables.storehouseTable.setFiltered(true);
}

TEST_F(StorehouseFixture, DeleteKeyAsksAndDeletesTheMarkedRows) {
  fill();
  StorehousePage page(*session);
  GridView* grid = page.grid();
  std::vector<std::string> asked;
  bool answer = false;
  // The lambda stands in for the confirmation dialog: it records each question and returns the
  // current answer.
  page.setAsk([&](const std::string& q) {
    asked.push_back(q);
    return answer;
  });
  // Row 0 is already marked on opening; this adds row 2, so A and E are marked.
  grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Delete Selected Rows");
  // With the answer false the question is asked once and no row goes.
  EXPECT_EQ(rows(grid), 3);

  answer = true;
  QTest::keyClick(grid, Qt::Key_Delete);  // rows 0 and 2 are marked
  // Only C is left, and its running number is renumbered to 1.
  ASSERT_EQ(rows(grid), 1);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColN), "C");
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColNC), "1");
}

TEST_F(StorehouseFixture, ToolbarCommands) {
  fill();
  StorehousePage page(*session);
  GridView* grid = page.grid();
  page.setAsk([](const std::string&) { return true; });

  // Ascending by length: 300, 900, 1200; the running number follows the new order, so the 1200 row
  // is now 3.
  page.sortBy(tesselo::StoreSort::Length);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColX), "300");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColX), "1200");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColNC), "3");

  // selectAll both selects the grid rows and marks the three table rows.
  page.selectAll();
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3);
  EXPECT_EQ(tables.storehouseTable.markedCount(), 3);

  // Move the row of 1200 x 800 (Q 2, QM set to 1) to the sheets.
  type(grid, 2, StorehousePage::ColQM, "1");
  // Clearing the marks and moving to position 2 before refreshGrid leaves the page on the 1200 row
  // alone for the move.
  tables.storehouseTable.clearMarks();
  tables.storehouseTable.moveTo(2);
  page.refreshGrid();
  QSignalSpy sheets(&page, &StorehousePage::sheetsChanged);
  // The move emits sheetsChanged once and writes one sheet with Q 1 (the QM typed above) and Pr
  // "R"; the store row keeps 2 − 1 = 1.
  page.moveAction()->trigger();
  EXPECT_EQ(sheets.count(), 1);
  ASSERT_EQ(tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(Table::toInt(tables.sheetTable.rowAt(0).values[SheetField::Q]), 1);
  EXPECT_EQ(Table::toText(tables.sheetTable.rowAt(0).values[SheetField::Pr]), "R");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColQ), "1");

  // clearMaterial empties only the shown material; material 3 still has its two rows.
  page.clearMaterial();
  EXPECT_EQ(rows(grid), 0);
  page.materialList()->setCurrentRow(3);
  EXPECT_EQ(rows(grid), 2);  // the other material keeps its stock
}

TEST_F(StorehouseFixture, RowsAddedElsewhereShowAtTheNextTurnOfTheEventLoop) {
  fill();
  StorehousePage page(*session);
  ASSERT_EQ(rows(page.grid()), 3);
  addStock(0, 640, 480, 1, "from the diagrams");
  // A row written straight into the table reaches the grid only after the event loop runs, so the
  // count is read after processEvents.
  QCoreApplication::processEvents();
  ASSERT_EQ(rows(page.grid()), 4);
  EXPECT_EQ(cell(page.grid(), 3, StorehousePage::ColN), "from the diagrams");
}

TEST_F(StorehouseFixture, RowsMovedFromTheSheetTableShowAtOnceAndEnableTheCommands) {
  fill();
  StorehousePage page(*session);
  page.materialList()->setCurrentRow(7);
  ASSERT_EQ(rows(page.grid()), 0);
  ASSERT_FALSE(page.moveAction()->isEnabled());

  // The data page's Move to Storehouse with a sheet of the shown material.
  tables.chooseMaterial(7);
  ASSERT_TRUE(tables.sheetTable.append());
  tables.sheetTable.setValue(SheetField::X, 2000.0);
  tables.sheetTable.setValue(SheetField::Y, 1000.0);
  tables.sheetTable.setValue(SheetField::Q, std::int64_t{3});
  tables.sheetTable.post();
  ASSERT_EQ(tesselo::moveToStorehouse(tables), 1);

  // Unlike a direct table write, the move shows in the grid without processEvents; the page stays
  // on material 7 and the move command is turned on.
  ASSERT_EQ(rows(page.grid()), 1);
  EXPECT_EQ(cell(page.grid(), 0, StorehousePage::ColX), "2000");
  EXPECT_EQ(cell(page.grid(), 0, StorehousePage::ColQ), "3");
  EXPECT_EQ(cell(page.grid(), 0, StorehousePage::ColNC), "1");
  EXPECT_EQ(tables.selectedStoreMaterial, 7);
  EXPECT_TRUE(page.moveAction()->isEnabled());
}

// Going to a row picks it for the commands: a click or an arrow key marks the
// row reached alone, Ctrl adds rows, and Delete takes the marked ones.
TEST_F(StorehouseFixture, GoingToARowMarksItForTheCommands) {
  fill();  // material 0: A, C, E
  StorehousePage page(*session);
  page.show();
  GridView* grid = page.grid();
  grid->setFocus();
  // Clicks the centre of a row's Y cell in the viewport, where mouse events arrive.
  auto click = [grid](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect rect = grid->visualRect(grid->model()->index(row, StorehousePage::ColY));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, rect.center());
  };
  // Collects the notes of the marked rows in the order markedRows returns their ids, turned back
  // into positions.
  auto markedNotes = [this] {
    std::vector<std::string> notes;
    for (Table::RowId id : tables.storehouseTable.markedRows())
      notes.push_back(tables.storehouseTable.displayText(tables.storehouseTable.positionOf(id), StoreField::N));
    return notes;
  };

  // A plain click marks only the clicked row and moves the table's current record to it.
  click(1);
  EXPECT_EQ(markedNotes(), std::vector<std::string>{"C"});
  EXPECT_EQ(tables.storehouseTable.recNo(), 1);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(markedNotes(), std::vector<std::string>{"E"});
  EXPECT_EQ(tables.storehouseTable.recNo(), 2);
  // Ctrl keeps E marked and adds A.
  click(0, Qt::ControlModifier);
  EXPECT_EQ(markedNotes(), (std::vector<std::string>{"A", "E"}));

  page.setAsk([](const std::string&) { return true; });
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(rows(grid), 1);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColN), "C");
}

// The cursor rests on the length: typing a number on the grid edits it.
TEST_F(StorehouseFixture, TypingOnTheGridEditsTheLengthOfTheCurrentRow) {
  fill();
  StorehousePage page(*session);
  page.show();
  GridView* grid = page.grid();
  grid->setFocus();
  // The first key typed on the grid opens the length editor of row 0 with the "7" already in it;
  // "50" follows to make 750.
  QTest::keyClicks(grid, "7");
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, StorehousePage::ColX)));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "50");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(storeFloat(0, StoreField::X), 750.0);
  EXPECT_EQ(tables.storehouseTable.rowCount(), 3);  // Enter in the editor commits; it adds no row
}

TEST_F(StorehouseFixture, PrintGoesToTheChosenPrinterAndThePreviewShowsTheSameList) {
  StorehousePage page(*session);
  page.show();
  // With an empty storehouse printing is off; refresh after fill turns it on.
  EXPECT_FALSE(page.printAction()->isEnabled());  // nothing stored yet
  fill();
  page.refresh();
  ASSERT_TRUE(page.printAction()->isEnabled());

  StorehousePrint* print = page.storehousePrint();
  int dialogs = 0;
  bool answer = false;
  std::vector<tesselo::ReportDocument> printed;
  // Returning the answer stands for the printer dialog: false is a cancel, so nothing reaches the
  // sink.
  print->setPrinterDialog([&](QPrinter&) {
    ++dialogs;
    return answer;
  });
  print->setPrintSink([&](QPrinter&, const tesselo::ReportDocument& doc) { printed.push_back(doc); });
  // The toolbar is found by object name and the print button clicked as a user would.
  QToolBar* toolbar = page.findChild<QToolBar*>("storehouseToolbar");
  ASSERT_NE(toolbar, nullptr);
  QWidget* printButton = toolbar->widgetForAction(page.printAction());
  ASSERT_NE(printButton, nullptr);
  QTest::mouseClick(printButton, Qt::LeftButton);  // the dialog is cancelled: nothing prints
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(printed.empty());
  answer = true;
  QTest::mouseClick(printButton, Qt::LeftButton);
  ASSERT_EQ(printed.size(), 1u);
  const tesselo::ReportDocument& doc = printed[0];
  ASSERT_EQ(doc.pages.size(), 1u);
  // The three rows of material 0 in the grid's order, under the material's caption.
  EXPECT_EQ(doc.pages[0].objects[2].text, page.materialList()->item(0)->text().toStdString());
  std::vector<std::string> notes;
  for (const tesselo::ReportObject& o : doc.pages[0].objects) {
    // The note cells sit at x 475; the "Notes" header at the same x is skipped, leaving A, C and E
    // in grid order.
    if (o.x == 475 && o.text != "Notes") notes.push_back(o.text);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"A", "C", "E"}));

  std::vector<tesselo::ReportDocument> previewed;
  // The preview runner receives the window instead of showing it; its document must hold as many
  // objects as the printed one.
  print->setPreviewRunner([&](PreviewWindow& window) { previewed.push_back(window.document()); });
  QTest::mouseClick(toolbar->widgetForAction(page.previewAction()), Qt::LeftButton);
  ASSERT_EQ(previewed.size(), 1u);
  EXPECT_EQ(previewed[0].pages[0].objects.size(), doc.pages[0].objects.size());
}
