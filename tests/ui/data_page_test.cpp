/*
 * Tests the DataPage widget the way a user drives it, with key presses and mouse clicks on its
 * sheet and part grids, and checks that edits, marks and refusals reach the session's tables and
 * status line. The fixture builds an AppSession over a per-process temp folder with an in-memory
 * settings store and shows a fresh page for each test. Helpers post rows straight into the tables
 * as a load would, click or focus grid cells, and commit an open editor with Enter followed by one
 * event-loop pass. A single plain test covers image conversion.
 */
#include "project/ui/data_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/app_session.h"
#include "project/settings_store.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/image_convert.h"
#include "project/ui/spacer_choice_box.h"
#include "project/ui/table_model.h"
#include "project/ui/trim_editor.h"

using tesselo::Language;
using tesselo::Table;
namespace PartField = tesselo::PartField;
namespace SheetField = tesselo::SheetField;

namespace {

// Members are built in declaration order, so folder_ exists before session_ takes it, and page_ is
// destroyed before the session it refers to.
class DataPageTest : public testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's folders.
  DataPageTest()
      : folder_(std::filesystem::temp_directory_path() / ("tesselo_datapage_" + std::to_string(::getpid()))),
        session_(folder_, std::make_unique<tesselo::MemorySettingsStore>()) {}

  void SetUp() override {
    page_ = std::make_unique<DataPage>(session_);
    page_->resize(1200, 500);
    page_->show();
    // Waiting for exposure gives the grids real geometry, so visualRect yields on-screen points
    // that the clicks can hit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
  }

  tesselo::ProjectTables& tables() { return session_.tables; }

  // Posted sheet rows through the core, as a load would add them.
  void addSheets(std::initializer_list<double> lengths) {
    // Each length becomes one posted row with that X and a Y of 1000. An ASSERT failure here
    // returns only from this helper, not from the calling test.
    for (double x : lengths) {
      ASSERT_TRUE(tables().sheetTable.append());
      tables().sheetTable.setValue(SheetField::X, x);
      tables().sheetTable.setValue(SheetField::Y, 1000.0);
      tables().sheetTable.post();
    }
  }

  // pd defaults to "D". The keyboard test shows that such a part takes typing in X, while one with
  // "A" does not.
  void addPart(double x, std::int64_t rotation, const char* pd = "D") {
    ASSERT_TRUE(tables().partTable.append());
    tables().partTable.setValue(PartField::X, x);
    tables().partTable.setValue(PartField::Y, 300.0);
    tables().partTable.setValue(PartField::Rotation, rotation);
    tables().partTable.setValue(PartField::PD, std::string(pd));
    tables().partTable.post();
  }

  // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's centre.
  // Passing Qt::ControlModifier makes the click toggle a mark instead of just moving the cursor.
  static void clickRow(GridView* grid, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  // Puts the grid's current cell on (row, column) without marking anything.
  static void goTo(GridView* grid, int row, int column) {
    grid->setFocus();
    clickRow(grid, row, column);
  }

  // qobject_cast yields null when the cell holds no widget or a widget of another kind, which is
  // what the tests assert against.
  static QLineEdit* editorAt(GridView* grid, int row, int column) {
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
  }

  // Enter in an editor commits once the event loop runs.
  static void commit(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  // Turns row positions into row ids in the given order, so they can be compared with
  // markedRows().
  static std::vector<Table::RowId> ids(const Table& table, std::initializer_list<int> positions) {
    std::vector<Table::RowId> result;
    for (int p : positions) result.push_back(table.rowAt(p).id);
    return result;
  }

  std::filesystem::path folder_;
  tesselo::AppSession session_;
  std::unique_ptr<DataPage> page_;
};

// QImage::Format_ARGB32 is not premultiplied, so the half-alpha and zero-alpha pixels must come
// back bit for bit. A default Image converts to a null QImage.
TEST(ImageConvert, KeepsEveryPixelAndItsAlpha) {
  tesselo::Image image(2, 2);
  image.at(0, 0) = 0xFF112233u;
  image.at(1, 0) = 0x80FF0000u;
  image.at(0, 1) = 0x00000000u;
  image.at(1, 1) = 0xFFFFFFFEu;
  const QImage converted = toQImage(image);
  ASSERT_EQ(converted.size(), QSize(2, 2));
  EXPECT_EQ(converted.format(), QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(converted.pixel(x, y), image.at(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(toQImage(tesselo::Image{}).isNull());
}

TEST_F(DataPageTest, TypingIntoANewSheetRowPostsTheValueThroughTheTable) {
  GridView* grid = page_->sheetGrid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);  // a new row at the cursor of the empty table
  Table& sheets = tables().sheetTable;
  ASSERT_EQ(sheets.rowCount(), 1);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  grid->setCurrentIndex(grid->model()->index(0, DataPage::SheetX));

  // The key that opens the editor is kept as its first character. Adding "2,5" therefore gives
  // "12,5", which the comma-as-decimal rule reads as 12.5.
  QTest::keyClick(grid, Qt::Key_1);  // typing starts the editor
  QLineEdit* editor = editorAt(grid, 0, DataPage::SheetX);
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "2,5");
  commit(editor);

  EXPECT_FALSE(sheets.isEditing());
  EXPECT_DOUBLE_EQ(Table::toFloat(sheets.rowAt(0).values[SheetField::X]), 12.5);
  EXPECT_EQ(Table::toInt(sheets.rowAt(0).values[SheetField::Q]), 1);  // the new-row rule ran
  EXPECT_EQ(grid->model()->index(0, DataPage::SheetX).data().toString(), "12.5");
}

// Escape ends the edit state of the inserted row, but the row stays in both the table and the
// model.
TEST_F(DataPageTest, EscapeOnANewSheetRowKeepsTheRow) {
  GridView* grid = page_->sheetGrid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_TRUE(tables().sheetTable.isEditing());
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(tables().sheetTable.isEditing());
  EXPECT_EQ(tables().sheetTable.rowCount(), 1);
  EXPECT_EQ(grid->model()->rowCount(), 1);
}

// The three inputs are refused for different reasons: letters only, a trailing letter, and a
// second comma.
TEST_F(DataPageTest, RefusedTextChangesNothingAndSaysWhy) {
  addSheets({100.0});
  GridView* grid = page_->sheetGrid();
  Table& sheets = tables().sheetTable;
  for (const char* typed : {"abc", "12x", "1,2,3"}) {
    SCOPED_TRACE(typed);
    // Moving the cursor to Q and then opening X directly starts each round from the posted value
    // 100.
    goTo(grid, 0, DataPage::SheetQ);
    grid->edit(grid->model()->index(0, DataPage::SheetX));
    QLineEdit* editor = editorAt(grid, 0, DataPage::SheetX);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    commit(editor);

    EXPECT_DOUBLE_EQ(Table::toFloat(sheets.rowAt(0).values[SheetField::X]), 100.0);
    EXPECT_FALSE(sheets.isEditing());
    EXPECT_EQ(grid->model()->index(0, DataPage::SheetX).data().toString(), "100");
    // The status message quotes the refused text exactly as it was typed.
    EXPECT_EQ(session_.status.text(), std::string("Input Data Error \"") + typed + "\"");
    EXPECT_EQ(session_.status.kind(), tesselo::StatusKind::Error);
  }
  // Not-editable columns refuse through the model as well.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, DataPage::SheetKW), "3"));
  EXPECT_FALSE(grid->model()->index(0, DataPage::SheetName).flags().testFlag(Qt::ItemIsEditable));
}

// Ctrl-clicks toggle marks, while a plain click moves the cursor. Row 1 is clicked twice, so it
// ends up unmarked but still current.
TEST_F(DataPageTest, MarkedRowsFollowTheViewAndTakeTheClosedSelectorsMaterial) {
  addSheets({10, 20, 30, 40, 50});
  GridView* grid = page_->sheetGrid();
  Table& sheets = tables().sheetTable;
  grid->setFocus();

  clickRow(grid, 0, DataPage::SheetX);
  EXPECT_EQ(sheets.markedCount(), 0) << "moving about marks nothing";
  clickRow(grid, 2, DataPage::SheetX, Qt::ControlModifier);
  clickRow(grid, 3, DataPage::SheetX, Qt::ControlModifier);
  EXPECT_EQ(sheets.markedRows(), ids(sheets, {2, 3}));
  clickRow(grid, 0, DataPage::SheetX, Qt::ControlModifier);
  EXPECT_EQ(sheets.markedRows(), ids(sheets, {0, 2, 3}));
  EXPECT_EQ(sheets.recNo(), 0);  // the view's current row is the table's cursor
  clickRow(grid, 1, DataPage::SheetX, Qt::ControlModifier);
  EXPECT_EQ(sheets.markedRows(), ids(sheets, {0, 1, 2, 3}));
  clickRow(grid, 1, DataPage::SheetX, Qt::ControlModifier);  // a second click unmarks
  EXPECT_EQ(sheets.markedRows(), ids(sheets, {0, 2, 3}));
  ASSERT_EQ(sheets.recNo(), 1);

  ClosingComboBox* selector = page_->sheetMaterialSelector();
  ASSERT_EQ(selector->count(), session_.materials.count());
  selector->showPopup();
  // The choice is set while the popup is open and takes effect once the popup closes and events
  // run. After that, only the marked rows 0, 2 and 3 get material 5, and rows 1 and 4 keep their
  // old name and number.
  selector->setCurrentIndex(5);
  selector->hidePopup();
  QCoreApplication::processEvents();

  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const bool marked = row == 0 || row == 2 || row == 3;
    EXPECT_EQ(Table::toInt(sheets.rowAt(row).values[SheetField::Num]), marked ? 5 : 0);
    EXPECT_EQ(Table::toText(sheets.rowAt(row).values[SheetField::Name]), marked ? "Eichgepl" : "Bkwalnut");
    EXPECT_EQ(grid->selectionModel()->isSelected(grid->model()->index(row, DataPage::SheetX)), marked);
  }
  // Applying the material moves neither the table cursor nor the view's current row.
  EXPECT_EQ(sheets.recNo(), 1);
  EXPECT_EQ(grid->currentIndex().row(), 1);

  // A mark set by a command shows in the view; a plain click clears every mark.
  sheets.setMarked(sheets.rowAt(4).id, true);
  EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(4, DataPage::SheetX)));
  clickRow(grid, 4, DataPage::SheetX);
  EXPECT_EQ(sheets.markedCount(), 0);
  EXPECT_EQ(sheets.recNo(), 4);
}

TEST_F(DataPageTest, KeyboardRulesOfTheSheetAndPartGrids) {
  addSheets({100});
  addPart(500, 1);
  addPart(700, 0, "A");
  GridView* sheetGrid = page_->sheetGrid();
  GridView* partGrid = page_->partGrid();

  // The minus key neither opens the editor in X nor gets into it.
  goTo(sheetGrid, 0, DataPage::SheetX);
  QTest::keyClick(sheetGrid, Qt::Key_Minus);
  EXPECT_FALSE(sheetGrid->isEditingCell());
  QTest::keyClick(sheetGrid, Qt::Key_F2);
  QLineEdit* editor = editorAt(sheetGrid, 0, DataPage::SheetX);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "-25");
  commit(editor);
  EXPECT_DOUBLE_EQ(Table::toFloat(tables().sheetTable.rowAt(0).values[SheetField::X]), 25.0);
  // The note takes a minus.
  goTo(sheetGrid, 0, DataPage::SheetNote);
  QTest::keyClick(sheetGrid, Qt::Key_Minus);
  editor = editorAt(sheetGrid, 0, DataPage::SheetNote);
  ASSERT_NE(editor, nullptr);
  commit(editor);
  EXPECT_EQ(Table::toText(tables().sheetTable.rowAt(0).values[SheetField::Note]), "-");

  // Rotation takes only 0, 1 and 2; Backspace is ignored as well.
  const QModelIndex rotation = partGrid->model()->index(0, DataPage::PartRotation);
  goTo(partGrid, 0, DataPage::PartRotation);
  // Neither 7 nor Backspace opens the rotation editor. Inside the editor, "7" is dropped and
  // Backspace does nothing, so the value stays 1.
  QTest::keyClick(partGrid, Qt::Key_7);
  QTest::keyClick(partGrid, Qt::Key_Backspace);
  EXPECT_FALSE(partGrid->isEditingCell());
  QTest::keyClick(partGrid, Qt::Key_F2);
  editor = editorAt(partGrid, 0, DataPage::PartRotation);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "7");
  QTest::keyClick(editor, Qt::Key_Backspace);
  commit(editor);
  EXPECT_EQ(Table::toInt(tables().partTable.rowAt(0).values[PartField::Rotation]), 1);
  goTo(partGrid, 0, DataPage::PartRotation);
  QTest::keyClick(partGrid, Qt::Key_F2);
  editor = editorAt(partGrid, 0, DataPage::PartRotation);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  // Of "72", the 7 is dropped and the 2 is kept, so the rotation becomes 2.
  QTest::keyClicks(editor, "72");
  commit(editor);
  EXPECT_EQ(Table::toInt(tables().partTable.rowAt(0).values[PartField::Rotation]), 2);
  EXPECT_EQ(rotation.data().toString(), "2");

  // A part from a drawing keeps its size; an ordinary part takes typing.
  goTo(partGrid, 1, DataPage::PartX);
  QTest::keyClick(partGrid, Qt::Key_5);
  EXPECT_FALSE(partGrid->isEditingCell());
  goTo(partGrid, 0, DataPage::PartX);
  QTest::keyClick(partGrid, Qt::Key_5);
  EXPECT_TRUE(partGrid->isEditingCell());
  // Escape closes the editor so the test leaves no edit open.
  QTest::keyClick(editorAt(partGrid, 0, DataPage::PartX), Qt::Key_Escape);
}

TEST_F(DataPageTest, DeleteWithMarkedRowsAsksAndDeletes) {
  addSheets({10, 20, 30});
  GridView* grid = page_->sheetGrid();
  int asked = 0;
  // The injected callback stands in for the yes/no dialog, counts the questions and always answers
  // yes.
  page_->setAskYesNo([&](const std::string&) {
    ++asked;
    return true;
  });
  goTo(grid, 0, DataPage::SheetX);
  // With nothing marked, Delete removes no row either. Only the later Ctrl-marked row 1 (X 20)
  // goes, which leaves X 30 at position 1.
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked, 0) << "nothing marked, nothing asked";
  clickRow(grid, 1, DataPage::SheetX, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(tables().sheetTable.rowCount(), 2);
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_DOUBLE_EQ(Table::toFloat(tables().sheetTable.rowAt(1).values[SheetField::X]), 30.0);
}

TEST_F(DataPageTest, RotationMenuAndCustomerSelectorChangeTheCurrentPart) {
  addPart(500, 0);
  // The customer table is cleared so the selector holds exactly these two names.
  // fillCustomerSelectors must run before the combo box sees them.
  tables().customerTable.clear();
  for (const char* name : {"Иванов", "Petrov"}) {
    ASSERT_TRUE(tables().customerTable.append());
    tables().customerTable.setValue(tesselo::CustomerField::NameE, std::string(name));
    tables().customerTable.post();
  }
  tables().fillCustomerSelectors();
  ClosingComboBox* customers = page_->customerSelector();
  ASSERT_EQ(customers->count(), 2);
  customers->showPopup();
  customers->setCurrentIndex(0);
  customers->hidePopup();
  QCoreApplication::processEvents();
  // The Cyrillic name must come through the selector into the part row unchanged.
  EXPECT_EQ(Table::toText(tables().partTable.rowAt(0).values[PartField::NameE]), "Иванов");

  // The action at position 2 sets the current part's rotation to 2.
  page_->rotationMenu()->actions().at(2)->trigger();
  EXPECT_EQ(Table::toInt(tables().partTable.rowAt(0).values[PartField::Rotation]), 2);
}

TEST_F(DataPageTest, HiddenColumnsFollowTheOptionsAndTitlesTheLanguage) {
  GridView* parts = page_->partGrid();
  GridView* sheets = page_->sheetGrid();
  EXPECT_TRUE(sheets->isColumnHidden(DataPage::SheetKW));
  EXPECT_TRUE(parts->isColumnHidden(DataPage::PartDist1));

  // Each case pairs two options with the expected visibility of the customer and indent columns.
  struct Case {
    bool showEdgeColumn;
    float indent;
    bool customerShown;
    bool indentShown;
  };
  // The indent cases 0.004 and 0.02 show that a very small indent still hides PartSetZ, while 0.02
  // shows it. The customer column follows showEdgeColumn.
  for (const Case& c : {Case{true, 0.0f, true, false}, Case{false, 5.0f, false, true}, Case{true, 0.004f, true, false},
                        Case{true, 0.02f, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.showEdgeColumn << " " << c.indent);
    session_.options.showEdgeColumn = c.showEdgeColumn;
    session_.options.indent = c.indent;
    // Changing the options alone does nothing to the grids; applyColumnLayout has to be called for
    // them to take effect.
    page_->applyColumnLayout();
    EXPECT_EQ(!parts->isColumnHidden(DataPage::PartNameE), c.customerShown);
    EXPECT_EQ(!parts->isColumnHidden(DataPage::PartSetZ), c.indentShown);
    EXPECT_TRUE(parts->isColumnHidden(DataPage::PartDist1));
  }

  // A language switch retitles the group boxes, the column headers and the rotation menu.
  // Switching back to English restores the English texts.
  page_->applyLanguage(Language::Russian);
  EXPECT_EQ(page_->sheetBox()->title(), "Таблица листов");
  EXPECT_EQ(page_->partBox()->title(), "Таблица деталей");
  EXPECT_EQ(sheets->model()->headerData(DataPage::SheetPRT, Qt::Horizontal).toString(), "Приоритет");
  EXPECT_EQ(page_->rotationMenu()->actions().at(0)->text(), "Не вращать");
  page_->applyLanguage(Language::English);
  EXPECT_EQ(page_->sheetBox()->title(), "Table of Sheets");
  EXPECT_EQ(page_->partBox()->title(), "Table of Parts");
  EXPECT_EQ(sheets->model()->headerData(DataPage::SheetPRT, Qt::Horizontal).toString(), "Priority");
}

}  // namespace

// Each grid gets one row that carries a cell button: the trim cell on the sheet, and the note on a
// part whose table has a spacer entry.
TEST_F(DataPageTest, TheTrimAndFormulaCellsOpenTheirBoxesFromTheirButtons) {
  page_->resize(1200, 600);
  page_->show();
  ASSERT_TRUE(tables().sheetTable.append());
  tables().sheetTable.setValue(SheetField::X, 3210.0);
  tables().sheetTable.post();
  ASSERT_TRUE(tables().spacerTable.append());
  tables().spacerTable.setValue(tesselo::SpacerField::NDist, std::string("Al 16"));
  tables().spacerTable.post();
  addPart(500, 1);
  tables().partTable.setValue(PartField::Note, std::string("4-16-4"));
  tables().partTable.post();
  // Processing events lets both views pick up the rows posted directly into the tables.
  QCoreApplication::processEvents();

  GridView* sheets = page_->sheetGrid();
  const QModelIndex trimCell = sheets->model()->index(0, DataPage::SheetPT);
  sheets->setCurrentIndex(sheets->model()->index(0, DataPage::SheetX));
  const QRect trimButton = sheets->cellButtonRect(trimCell);
  ASSERT_FALSE(trimButton.isEmpty());
  // Only cells with a box behind them have a button. X has none, so its rect is empty.
  EXPECT_TRUE(sheets->cellButtonRect(sheets->model()->index(0, DataPage::SheetX)).isEmpty());
  // A click on the cell beside the button opens nothing; on the button, the trim editor.
  QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, sheets->visualRect(trimCell).topLeft() + QPoint(2, 2));
  EXPECT_FALSE(page_->trimEditor()->isVisible());
  QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, trimButton.center());
  EXPECT_TRUE(page_->trimEditor()->isVisible());

  GridView* parts = page_->partGrid();
  const QModelIndex noteCell = parts->model()->index(0, DataPage::PartNote);
  parts->setCurrentIndex(noteCell);
  // Clicking the note cell's button opens the spacer choice box rather than the trim editor.
  QTest::mouseClick(parts->viewport(), Qt::LeftButton, {}, parts->cellButtonRect(noteCell).center());
  EXPECT_TRUE(page_->spacerChoiceBox()->isVisible());
}
