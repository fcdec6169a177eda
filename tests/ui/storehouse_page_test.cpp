#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "project/table_fields.h"
#include "project/ui/storehouse_page.h"
#include "test_session.h"

namespace StoreField = tesselo::StoreField;
namespace SheetField = tesselo::SheetField;
using tesselo::Table;

namespace {

struct StorehouseFixture : ::testing::Test {
  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session = makeSession(folder);
  tesselo::ProjectTables& tables = session->tables;

  void addStock(int material, double x, double y, int q, const std::string& note = {}) {
    tables.selectedStoreMaterial = material;
    tables.rxMat.refilter();
    ASSERT_TRUE(tables.rxMat.append());
    tables.rxMat.setValue(StoreField::X, x);
    tables.rxMat.setValue(StoreField::Y, y);
    tables.rxMat.setValue(StoreField::Q, std::int64_t{q});
    tables.rxMat.setValue(StoreField::N, note);
    tables.rxMat.post();
  }
  // Three rows of material 0, two of material 3; the page opens on material 0.
  void fill() {
    addStock(0, 1200, 800, 2, "A");
    addStock(3, 500, 400, 4, "B");
    addStock(0, 900, 600, 1, "C");
    addStock(3, 700, 300, 5, "D");
    addStock(0, 300, 200, 3, "E");
    tables.selectStoreMaterial(0);
  }
  static QString cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }
  std::int64_t storeInt(int row, int field) { return Table::toInt(tables.rxMat.rowAt(row).values[field]); }
  double storeFloat(int row, int field) { return Table::toFloat(tables.rxMat.rowAt(row).values[field]); }
};

}  // namespace

TEST_F(StorehouseFixture, MaterialListShowsEveryMaterialWithItsPicture) {
  StorehousePage page(*session);
  QListWidget* list = page.materialList();
  ASSERT_EQ(list->count(), tables.materialCount());
  EXPECT_EQ(list->item(2)->text(), "Cherry");
  EXPECT_FALSE(list->item(2)->icon().isNull());
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(StorehouseFixture, SelectingAMaterialFiltersTheGridAndMarksTheFirstRow) {
  fill();
  StorehousePage page(*session);
  QTableWidget* grid = page.grid();
  EXPECT_EQ(grid->rowCount(), 3);

  page.materialList()->setCurrentRow(3);
  EXPECT_EQ(tables.selectedStoreMaterial, 3);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColN), "B");
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColN), "D");
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColNC), "1");
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColNC), "2");
  EXPECT_FALSE(grid->item(0, StorehousePage::ColNC)->icon().isNull());
  EXPECT_TRUE(tables.rxMat.isMarked(tables.rxMat.rowAt(0).id));
  EXPECT_FALSE(tables.rxMat.isMarked(tables.rxMat.rowAt(1).id));
  const auto selected = grid->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 0);

  page.materialList()->setCurrentRow(7);  // nothing in stock
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_FALSE(page.moveAction()->isEnabled());
}

TEST_F(StorehouseFixture, EditsGoThroughTheStorehouseRules) {
  fill();
  StorehousePage page(*session);
  QTableWidget* grid = page.grid();
  // Q is 2 in the first row: a quantity to load of 9 is lowered to it.
  grid->item(0, StorehousePage::ColQM)->setText("9");
  EXPECT_EQ(storeInt(0, StoreField::QM), 2);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColQM), "2");
  // Changing Q takes QM along.
  grid->item(0, StorehousePage::ColQ)->setText("6");
  EXPECT_EQ(storeInt(0, StoreField::QM), 6);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColQM), "6");
  // A comma is a decimal separator; text that is no number changes nothing.
  grid->item(1, StorehousePage::ColX)->setText("12,5");
  EXPECT_DOUBLE_EQ(storeFloat(1, StoreField::X), 12.5);
  grid->item(1, StorehousePage::ColY)->setText("abc");
  EXPECT_DOUBLE_EQ(storeFloat(1, StoreField::Y), 600.0);
  EXPECT_EQ(cell(grid, 1, StorehousePage::ColY), "600");
}

TEST_F(StorehouseFixture, EnterAddsARowAndTheMinusKeyIsRefused) {
  fill();
  StorehousePage page(*session);
  page.show();
  QTableWidget* grid = page.grid();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(tables.rxMat.rowCount(), 4);
  ASSERT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(storeInt(3, StoreField::Num), 0);
  EXPECT_EQ(storeInt(3, StoreField::Q), 1);
  EXPECT_EQ(cell(grid, 3, StorehousePage::ColNC), "4");

  // The length cell of the new row is being edited.
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(3, StorehousePage::ColX)));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "-450,5");
  EXPECT_EQ(editor->text(), "450,5");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_DOUBLE_EQ(storeFloat(3, StoreField::X), 450.5);

  // Insert adds one at the end as well, the other material's rows stay hidden.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_EQ(tables.rxMat.rowCount(), 5);
  tables.rxMat.setFiltered(false);
  EXPECT_EQ(tables.rxMat.rowCount(), 7);
  tables.rxMat.setFiltered(true);
}

TEST_F(StorehouseFixture, NoRowIsAddedWhileNoMaterialIsSelected) {
  fill();
  StorehousePage page(*session);
  tables.selectStoreMaterial(-1);
  page.refresh();
  page.appendRow();
  tables.rxMat.setFiltered(false);
  EXPECT_EQ(tables.rxMat.rowCount(), 5);
  tables.rxMat.setFiltered(true);
}

TEST_F(StorehouseFixture, DeleteKeyAsksAndDeletesTheMarkedRows) {
  fill();
  StorehousePage page(*session);
  QTableWidget* grid = page.grid();
  std::vector<std::string> asked;
  bool answer = false;
  page.setAsk([&](const std::string& q) {
    asked.push_back(q);
    return answer;
  });
  grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Delete Selected Rows");
  EXPECT_EQ(grid->rowCount(), 3);

  answer = true;
  QTest::keyClick(grid, Qt::Key_Delete);  // rows 0 and 2 are marked
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColN), "C");
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColNC), "1");
}

TEST_F(StorehouseFixture, ToolbarCommands) {
  fill();
  StorehousePage page(*session);
  QTableWidget* grid = page.grid();
  page.setAsk([](const std::string&) { return true; });

  page.sortBy(tesselo::StoreSort::Length);
  EXPECT_EQ(cell(grid, 0, StorehousePage::ColX), "300");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColX), "1200");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColNC), "3");

  page.selectAll();
  EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 3);
  EXPECT_EQ(tables.rxMat.markedCount(), 3);

  // Move the row of 1200 x 800 (Q 2, QM set to 1) to the sheets.
  grid->item(2, StorehousePage::ColQM)->setText("1");
  tables.rxMat.clearMarks();
  tables.rxMat.moveTo(2);
  page.refreshGrid();
  QSignalSpy sheets(&page, &StorehousePage::sheetsChanged);
  page.moveAction()->trigger();
  EXPECT_EQ(sheets.count(), 1);
  ASSERT_EQ(tables.rxM.rowCount(), 1);
  EXPECT_EQ(Table::toInt(tables.rxM.rowAt(0).values[SheetField::Q]), 1);
  EXPECT_EQ(Table::toText(tables.rxM.rowAt(0).values[SheetField::Pr]), "R");
  EXPECT_EQ(cell(grid, 2, StorehousePage::ColQ), "1");

  page.clearMaterial();
  EXPECT_EQ(grid->rowCount(), 0);
  page.materialList()->setCurrentRow(3);
  EXPECT_EQ(grid->rowCount(), 2);  // the other material keeps its stock
}

TEST_F(StorehouseFixture, RowsAddedElsewhereShowAtTheNextTurnOfTheEventLoop) {
  fill();
  StorehousePage page(*session);
  ASSERT_EQ(page.grid()->rowCount(), 3);
  addStock(0, 640, 480, 1, "from the diagrams");
  QCoreApplication::processEvents();
  ASSERT_EQ(page.grid()->rowCount(), 4);
  EXPECT_EQ(page.grid()->item(3, StorehousePage::ColN)->text(), "from the diagrams");
}
