// The data page's project, clipboard, drawing and total-area commands, run
// through their buttons and menus with the file dialogs and modal windows
// replaced, so that the tests run headless without blocking.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <set>

#include "app/app_session.h"
#include "base/text_table.h"
#include "layout/offcuts.h"
#include "output/total_areas.h"
#include "output/ui/total_areas_window.h"
#include "project/clipboard_text.h"
#include "project/settings_store.h"
#include "project/table_fields.h"
#include "project/ui/drawing_preview_window.h"
#include "project/ui/data_page.h"
#include "project/ui/grid_view.h"
#include "project/ui/multiplier_box.h"
#include "project/ui/trim_editor.h"
#include "project/ui/table_model.h"
#include "test_session.h"

using tesselo::ClipboardLayout;
using tesselo::Table;
namespace fs = std::filesystem;
namespace PartField = tesselo::PartField;
namespace SheetField = tesselo::SheetField;

namespace {

// TESSELO_EXAMPLES is a compile-time macro giving the folder of the demonstration files.
fs::path examplesFolder() { return fs::path(TESSELO_EXAMPLES); }

// Pictures of the windows go to this folder when it is given.
void keepPicture(QWidget& widget, const char* name) {
  // When the variable is unset nothing is saved, so an ordinary run writes no pictures.
  const QString folder = qEnvironmentVariable("TESSELO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) widget.grab().save(folder + "/" + name);
}

// Counts pixels whose Qt gray level is below 128; the tests use a count above 300 as the sign that
// a drawing was painted.
int countDarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return dark;
}

// One recorded call to a replaced file dialog, kept so a test can check its title, start folder
// and filter.
struct DialogCall {
  QString title;
  QString folder;
  QString filter;
};

class DataCommandsTest : public testing::Test {
 protected:
  // Every blocking step of the page is replaced before the page is shown: questions are logged and
  // get answer_, open and save dialogs log their arguments and return preset paths, and modal
  // windows are shown without blocking and passed to onDialog_. Each test therefore sets these
  // answers before it triggers an action.
  void SetUp() override {
    session_ = makeSession(folder_);
    // The work folder is the temporary folder, so dialog start folders can be compared with it.
    session_->options.workFolder = folder_.path().string();
    page_ = std::make_unique<DataPage>(*session_);
    page_->setAskYesNo([this](const std::string& question) {
      questions_.push_back(question);
      return answer_;
    });
    page_->setOpenFileDialog([this](const QString& title, const QString& folder, const QString& filter) {
      openCalls_.push_back({title, folder, filter});
      return openAnswer_;
    });
    page_->setSaveFileDialog([this](const QString& title, const QString& folder, const QString& filter) {
      saveCalls_.push_back({title, folder, filter});
      return saveAnswer_;
    });
    // The ASSERT_TRUE leaves only this lambda when the window is not exposed; otherwise the test's
    // onDialog_ drives the window's buttons and reads its result itself.
    page_->setDialogRunner([this](QDialog& dialog) {
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      if (onDialog_) onDialog_(dialog);
    });
    // The page is shown at a fixed size before any test clicks grid cells through clickRow.
    page_->resize(1200, 500);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
  }

  tesselo::ProjectTables& tables() { return session_->tables; }

  // Rows go straight into the session's tables, not through the grids; the tests then expect the
  // page's models to report the same row counts.
  void addSheet(double x, double y, std::int64_t q, const std::string& note) {
    ASSERT_TRUE(tables().sheetTable.append());
    tables().sheetTable.setValue(SheetField::X, x);
    tables().sheetTable.setValue(SheetField::Y, y);
    tables().sheetTable.setValue(SheetField::Q, q);
    tables().sheetTable.setValue(SheetField::Note, note);
    tables().sheetTable.post();
  }

  void addPart(double x, double y) {
    ASSERT_TRUE(tables().partTable.append());
    tables().partTable.setValue(PartField::X, x);
    tables().partTable.setValue(PartField::Y, y);
    // Every part gets quantity 3, which the copy, total-area and cut-out checks expect.
    tables().partTable.setValue(PartField::Q, std::int64_t{3});
    tables().partTable.post();
  }

  static void clickRow(GridView* grid, int row, Qt::KeyboardModifiers modifiers) {
    // Clicks the centre of column 2 of the given row; the tests first click plainly to make the
    // row current, then with Ctrl to mark rows.
    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  QString path(const char* name) const { return QString::fromStdString((folder_.path() / name).string()); }

  TestFolder folder_;
  std::unique_ptr<tesselo::AppSession> session_;
  std::unique_ptr<DataPage> page_;
  std::vector<std::string> questions_;
  // A question is answered Yes unless a test sets answer_ to false.
  bool answer_ = true;
  std::vector<DialogCall> openCalls_;
  std::vector<DialogCall> saveCalls_;
  QString openAnswer_;
  QString saveAnswer_;
  std::function<void(QDialog&)> onDialog_;
};

TEST_F(DataCommandsTest, SavedProjectAddedBackGivesEveryRowTwice) {
  // Nothing to save: no dialog.
  page_->saveProjectAction()->trigger();
  EXPECT_TRUE(saveCalls_.empty());

  addSheet(2800, 2070, 2, "first");
  addPart(1000, 500);
  // The answer has no extension, and the file check shows the save writes plan.spc.
  saveAnswer_ = path("plan");
  page_->saveProjectAction()->trigger();
  ASSERT_EQ(saveCalls_.size(), 1u);
  // The title is compared with the English text for SaveProjectAs, and the start folder with the
  // work folder.
  EXPECT_EQ(saveCalls_[0].title.toStdString(), tesselo::text(tesselo::TextId::SaveProjectAs).en);
  EXPECT_EQ(saveCalls_[0].folder.toStdString(), folder_.path().string());
  EXPECT_EQ(saveCalls_[0].filter, "spc (*.spc)");
  ASSERT_TRUE(fs::exists(folder_.path() / "plan.spc"));
  EXPECT_EQ(session_->status.kind(), tesselo::StatusKind::Confirmation);

  // Adding the saved project appends its rows to the ones still in the tables, giving two of each,
  // and the page's models follow.
  openAnswer_ = path("plan.spc");
  page_->addProjectAction()->trigger();
  ASSERT_EQ(openCalls_.size(), 1u);
  EXPECT_EQ(openCalls_[0].title.toStdString(), tesselo::text(tesselo::TextId::AddProject2).en);
  EXPECT_EQ(openCalls_[0].filter, "spc (*.spc)");
  ASSERT_EQ(tables().sheetTable.rowCount(), 2);
  ASSERT_EQ(tables().partTable.rowCount(), 2);
  EXPECT_EQ(page_->sheetModel()->rowCount(), 2);
  EXPECT_EQ(page_->partModel()->rowCount(), 2);
  const Table& m = tables().sheetTable;
  // Row 1 is the re-added copy, so its values must equal those given to addSheet and addPart.
  EXPECT_EQ(Table::toFloat(m.rowAt(1).values[SheetField::X]), 2800.0);
  EXPECT_EQ(Table::toInt(m.rowAt(1).values[SheetField::Q]), 2);
  EXPECT_EQ(Table::toText(m.rowAt(1).values[SheetField::Note]), "first");
  EXPECT_EQ(Table::toFloat(tables().partTable.rowAt(1).values[PartField::Y]), 500.0);

  // Saving again over the same name asks first; No leaves the file alone.
  const auto size = fs::file_size(folder_.path() / "plan.spc");
  // Answering No to the overwrite question leaves the file size unchanged, and exactly one
  // question was asked.
  answer_ = false;
  saveAnswer_ = path("plan.spc");
  page_->saveProjectAction()->trigger();
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(fs::file_size(folder_.path() / "plan.spc"), size);
}

TEST_F(DataCommandsTest, DialogsOpenInTheWorkFolderWhereverTheLastFileWent) {
  const fs::path sub = folder_.path() / "orders";
  fs::create_directories(sub);
  addSheet(1000, 1000, 1, "");
  // Both saves and both adds use a subfolder, yet each later dialog must still open in the work
  // folder.
  saveAnswer_ = QString::fromStdString((sub / "a.spc").string());
  page_->saveProjectAction()->trigger();
  page_->saveProjectAction()->trigger();
  openAnswer_ = QString::fromStdString((sub / "a.spc").string());
  page_->addProjectAction()->trigger();
  page_->addProjectAction()->trigger();
  ASSERT_EQ(saveCalls_.size(), 2u);
  ASSERT_EQ(openCalls_.size(), 2u);
  for (const auto* calls : {&saveCalls_, &openCalls_}) {
    for (const auto& call : *calls) EXPECT_EQ(call.folder.toStdString(), folder_.path().string());
  }
  // One typed sheet plus two adds of a one-sheet project gives 3 rows.
  EXPECT_EQ(tables().sheetTable.rowCount(), 3);
}

TEST_F(DataCommandsTest, MarkedSheetRowsTravelThroughTheClipboard) {
  addSheet(2800, 2070, 2, "left");
  addSheet(3210, 2250, 5, "right");
  addSheet(1000, 1000, 1, "not copied");
  page_->sheetGrid()->setFocus();
  // A plain click makes row 0 current, then Ctrl clicks mark rows 0 and 1, leaving the third row
  // unmarked.
  clickRow(page_->sheetGrid(), 0, Qt::NoModifier);
  clickRow(page_->sheetGrid(), 0, Qt::ControlModifier);
  clickRow(page_->sheetGrid(), 1, Qt::ControlModifier);
  ASSERT_EQ(tables().sheetTable.markedCount(), 2);

  page_->copyAction(ClipboardLayout::Sheets)->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  // Two CR LF line ends mean one line per marked row.
  EXPECT_EQ(copied.count("\r\n"), 2);
  page_->pasteAction(ClipboardLayout::Sheets)->trigger();
  // Pasting appends the two copies after the three existing rows, at positions 3 and 4, which the
  // loop compares field by field with rows 0 and 1.
  ASSERT_EQ(tables().sheetTable.rowCount(), 5);
  EXPECT_EQ(page_->sheetModel()->rowCount(), 5);
  for (int i = 0; i < 2; ++i) {
    const auto& original = tables().sheetTable.rowAt(i).values;
    const auto& pasted = tables().sheetTable.rowAt(3 + i).values;
    for (int field : {SheetField::Name, SheetField::X, SheetField::Y, SheetField::Q, SheetField::Note,
                      SheetField::TL, SheetField::TB}) {
      EXPECT_EQ(Table::toText(pasted[field]), Table::toText(original[field])) << "row " << i << " field " << field;
    }
  }
}

TEST_F(DataCommandsTest, PartRowsTravelInTheLiteLayoutAndBadTextIsRefused) {
  addPart(700, 300);
  page_->partGrid()->setFocus();
  clickRow(page_->partGrid(), 0, Qt::NoModifier);
  clickRow(page_->partGrid(), 0, Qt::ControlModifier);
  page_->copyAction(ClipboardLayout::PartsLite)->trigger();
  // The Lite layout round trip keeps at least X and quantity.
  page_->pasteAction(ClipboardLayout::PartsLite)->trigger();
  ASSERT_EQ(tables().partTable.rowCount(), 2);
  EXPECT_EQ(Table::toFloat(tables().partTable.rowAt(1).values[PartField::X]), 700.0);
  EXPECT_EQ(Table::toInt(tables().partTable.rowAt(1).values[PartField::Q]), 3);

  // Text with a comma in a size is refused as a whole: no row is added, and the status turns to
  // the corrupted-clipboard error.
  QGuiApplication::clipboard()->setText("0\t12,5\t300\r\n");
  page_->pasteAction(ClipboardLayout::Parts)->trigger();
  EXPECT_EQ(tables().partTable.rowCount(), 2);
  EXPECT_EQ(session_->status.kind(), tesselo::StatusKind::Error);
  EXPECT_EQ(session_->status.text(), tesselo::kClipboardCorrupted.en);

  // An empty clipboard adds nothing and says nothing new.
  QGuiApplication::clipboard()->clear();
  page_->pasteAction(ClipboardLayout::Sheets)->trigger();
  // No sheet was ever added in this test, so a count of 0 shows the empty paste added none.
  EXPECT_EQ(tables().sheetTable.rowCount(), 0);
}

TEST_F(DataCommandsTest, DrawingBecomesAPartAndIsShownAgain) {
  openAnswer_ = QString::fromStdString((examplesFolder() / "demo.dxf").string());
  bool added = false;
  onDialog_ = [&](QDialog& dialog) {
    auto* window = qobject_cast<DrawingPreviewWindow*>(&dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->addButton()->isVisible());
    EXPECT_TRUE(window->windowTitle().contains("\"demo.dxf\""));
    // 600 x 400 in a 241-pixel window: a picture 221 x 147, 55 pixels less than the window.
    const QPixmap picture = window->picture()->pixmap();
    EXPECT_EQ(picture.width(), 221);
    EXPECT_EQ(picture.height(), 147);
    EXPECT_EQ(window->height(), 147 + 55);
    EXPECT_EQ(window->addButton()->y(), 12 + 147 + 10);
    EXPECT_GT(countDarkPixels(picture.toImage()), 300);
    keepPicture(*window, "acad_window.png");
    QTest::mouseClick(window->addButton(), Qt::LeftButton);
    // Only the Add button accepts the window, and only an accepted window adds the part.
    added = dialog.result() == QDialog::Accepted;
  };
  page_->importAutoCadAction()->trigger();
  ASSERT_EQ(openCalls_.size(), 1u);
  EXPECT_EQ(openCalls_[0].filter, "dxf (*.dxf)");
  EXPECT_TRUE(added);
  ASSERT_EQ(tables().partTable.rowCount(), 1);
  const auto& row = tables().partTable.rowAt(0).values;
  // A part made from a drawing shows A in PD, while parts from a text import show D; its X and Y
  // equal the drawing's 600 x 400.
  EXPECT_EQ(Table::toText(row[PartField::PD]), "A");
  EXPECT_EQ(Table::toFloat(row[PartField::X]), 600.0);
  EXPECT_EQ(Table::toFloat(row[PartField::Y]), 400.0);
  // The drawing's outline is kept in outlineList together with the new row.
  EXPECT_FALSE(tables().outlineList.empty());
  keepPicture(*page_, "data_page.png");

  // Show the part again: no Add button, the same picture.
  tables().partTable.moveTo(0);
  // The menu is never opened here, so the test emits aboutToShow itself before it checks whether
  // the action is enabled.
  emit page_->autoCadMenu()->aboutToShow();
  ASSERT_TRUE(page_->showAutoCadAction()->isEnabled());
  bool shown = false;
  onDialog_ = [&](QDialog& dialog) {
    auto* window = qobject_cast<DrawingPreviewWindow*>(&dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->addButton()->isVisible());
    EXPECT_EQ(window->picture()->pixmap().height(), 147);
    EXPECT_GT(countDarkPixels(window->picture()->pixmap().toImage()), 300);
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    // The close button rejects the window, and the row count stays 1.
    shown = dialog.result() == QDialog::Rejected;
  };
  page_->showAutoCadAction()->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(tables().partTable.rowCount(), 1);

  // A typed part has no outline to show.
  addPart(100, 100);
  emit page_->autoCadMenu()->aboutToShow();
  EXPECT_FALSE(page_->showAutoCadAction()->isEnabled());
}

TEST_F(DataCommandsTest, ClosingThePreviewAddsNothing) {
  openAnswer_ = QString::fromStdString((examplesFolder() / "demo.dxf").string());
  onDialog_ = [](QDialog& dialog) {
    QTest::mouseClick(static_cast<DrawingPreviewWindow&>(dialog).closeButton(), Qt::LeftButton);
  };
  page_->importAutoCadAction()->trigger();
  // Closing the preview keeps neither the row nor the outline.
  EXPECT_EQ(tables().partTable.rowCount(), 0);
  EXPECT_TRUE(tables().outlineList.empty());

  // A file that is no drawing opens no window.
  int windows = 0;
  onDialog_ = [&](QDialog&) { ++windows; };
  // nothing.dxf is never created in the folder, so the import shows an error status and onDialog_
  // is never called.
  openAnswer_ = path("nothing.dxf");
  page_->importAutoCadAction()->trigger();
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(session_->status.kind(), tesselo::StatusKind::Error);
}

TEST_F(DataCommandsTest, TotalAreasListTheDemoMaterials) {
  openAnswer_ = QString::fromStdString((examplesFolder() / "demo.spc").string());
  page_->addProjectAction()->trigger();
  ASSERT_GT(tables().sheetTable.rowCount(), 0);
  ASSERT_GT(tables().partTable.rowCount(), 0);
  // Collects each distinct material name from both tables; the window must list exactly this set.
  std::set<QString> materials;
  for (const Table* table : {&tables().sheetTable, &tables().partTable}) {
    const int nameField = table == &tables().sheetTable ? int{SheetField::Name} : int{PartField::Name};
    for (int i = 0; i < table->rowCount(); ++i) {
      materials.insert(QString::fromStdString(Table::toText(table->rowAt(i).values[nameField])));
    }
  }

  bool seen = false;
  onDialog_ = [&](QDialog& dialog) {
    auto* window = qobject_cast<TotalAreasWindow*>(&dialog);
    ASSERT_NE(window, nullptr);
    QTreeWidget* list = window->list();
    std::set<QString> listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      listed.insert(item->text(TotalAreasWindow::MaterialColumn));
      EXPECT_FALSE(item->text(TotalAreasWindow::SheetAreaColumn).isEmpty());
      EXPECT_FALSE(item->icon(TotalAreasWindow::MaterialColumn).isNull());
    }
    EXPECT_EQ(listed, materials);
    // The first entry is current, and the sheet area column is 200 pixels wide.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(list->columnWidth(TotalAreasWindow::SheetAreaColumn), 200);
    keepPicture(*window, "sum_window.png");
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    seen = dialog.result() == QDialog::Accepted;
  };
  page_->totalAreasAction()->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(DataCommandsTest, TotalAreasShowTheFactoredSumsAndWarn) {
  addSheet(1000, 1000, 1, "");
  addPart(1000, 1000);  // three parts on one sheet: may run short
  QString sheetText;
  QString partText;
  onDialog_ = [&](QDialog& dialog) {
    const QTreeWidget* list = static_cast<TotalAreasWindow&>(dialog).list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    sheetText = list->topLevelItem(0)->text(TotalAreasWindow::SheetAreaColumn);
    partText = list->topLevelItem(0)->text(TotalAreasWindow::PartAreaColumn);
  };
  page_->totalAreasAction()->trigger();
  // Each 1000 x 1000 area shows as 1, so one sheet gives 1 and three parts give 3; the part sum
  // above the sheet sum sets the may-run-short error status.
  EXPECT_EQ(sheetText, "1");
  EXPECT_EQ(partText, "3");
  EXPECT_EQ(session_->status.kind(), tesselo::StatusKind::Error);
  EXPECT_EQ(session_->status.text(), tesselo::total_area_texts::mayRunShort.en);
}

TEST_F(DataCommandsTest, CommandTextsFollowTheLanguage) {
  // Switching to Russian renames actions and the AutoCad button, including its tooltip; switching
  // back restores the English texts.
  page_->applyLanguage(tesselo::Language::Russian);
  EXPECT_EQ(page_->addProjectAction()->text(), QString::fromUtf8("Добавить спецификацию"));
  EXPECT_EQ(page_->saveProjectAction()->text(), QString::fromUtf8("Сохранить спецификацию"));
  EXPECT_EQ(page_->totalAreasAction()->text(), QString::fromUtf8("Суммарные площади"));
  EXPECT_EQ(page_->autoCadButton()->text(), QString::fromUtf8("Детали AutoCad"));
  EXPECT_EQ(page_->autoCadButton()->toolTip(), QString::fromUtf8("Детали AutoCad"));
  EXPECT_EQ(page_->copyAction(ClipboardLayout::PartsLite)->text(),
            QString::fromUtf8("Копировать в буфер обмена (Lite)"));
  page_->applyLanguage(tesselo::Language::English);
  EXPECT_EQ(page_->pasteAction(ClipboardLayout::Sheets)->text(), "Add from Clipboard");
}

}  // namespace

// The grids' own menus and boxes, opened as a user opens them.
TEST(DataPageMenus, SortMenusToggleAndBoxesOpenOverTheGrids) {
  // This test builds its own page without the fixture, so no dialog is replaced; the trim editor
  // and multiplier box are closed through their own calls.
  TestFolder folder;
  auto session = makeSession(folder);
  DataPage page(*session);
  page.resize(1200, 600);
  page.show();
  page.applyLanguage(tesselo::Language::English);
  tesselo::Table& sheets = session->tables.sheetTable;
  // X is typed in the order 2000, 1000, 3000, so each sort direction brings a different row to the
  // top.
  for (const char* x : {"2000", "1000", "3000"}) {
    sheets.append();
    sheets.setText(SheetField::X, x);
    sheets.setText(SheetField::Y, "500");
    sheets.post();
  }
  QAction* byLength = page.sheetSortMenu()->actions().at(0);
  EXPECT_EQ(byLength->text(), "Length(X)");
  // The first trigger sorts ascending, putting 1000 on top.
  byLength->trigger();
  EXPECT_EQ(sheets.displayText(0, SheetField::X), "1000");
  byLength->trigger();  // the second time descending
  EXPECT_EQ(sheets.displayText(0, SheetField::X), "3000");
  // The top row shows NC 1 although its X of 3000 was typed third.
  EXPECT_EQ(sheets.displayText(0, SheetField::NC), "1");

  // The trim cell opens the trim editor for its row.
  const QModelIndex trimCell = page.sheetGrid()->model()->index(1, DataPage::SheetPT);
  // Opening the editor at row 1's trim cell also moves the table's cursor to row 1.
  page.openTrimEditorAtCell(trimCell);
  EXPECT_TRUE(page.trimEditor()->isVisible());
  EXPECT_EQ(sheets.recNo(), 1);
  page.trimEditor()->cancel();
  EXPECT_FALSE(page.trimEditor()->isVisible());

  // The multiplier from the part action menu.
  session->tables.partTable.append();
  session->tables.partTable.setText(PartField::Q, "3");
  session->tables.partTable.post();
  QAction* multiply = nullptr;
  // The action is found by its English text, which applyLanguage set above.
  for (QAction* a : page.partActionMenu()->actions())
    if (a->text() == "Parts Multiplier") multiply = a;
  ASSERT_NE(multiply, nullptr);
  multiply->trigger();
  EXPECT_TRUE(page.multiplierBox()->isVisible());
  page.multiplierBox()->factorField()->setText("4");
  // Quantity 3 times factor 4 gives 12 once the box is accepted.
  page.multiplierBox()->accept();
  EXPECT_EQ(session->tables.partTable.displayText(0, PartField::Q), "12");
}

// The entries that finish a job against the shown layout: nothing to do before
// a run, then the cut sheets and parts come off their rows and the sheet row
// goes to the storehouse.
TEST_F(DataCommandsTest, CutOutEntriesFollowTheShownLayout) {
  QAction* removeMaterial = page_->removeCutMaterialAction();
  QAction* moveToStore = page_->moveToStorehouseAction();
  QAction* removeParts = page_->removeCutPartsAction();
  ASSERT_TRUE(removeMaterial && moveToStore && removeParts);
  EXPECT_TRUE(page_->sheetActionMenu()->actions().contains(removeMaterial));
  EXPECT_TRUE(page_->sheetActionMenu()->actions().contains(moveToStore));
  EXPECT_TRUE(page_->partActionMenu()->actions().contains(removeParts));
  EXPECT_EQ(removeMaterial->text(), "Remove Cut Out Material");
  EXPECT_EQ(moveToStore->text(), "Move to Storehouse");
  EXPECT_EQ(removeParts->text(), "Remove Cut Out Parts");

  // Move to Storehouse with no sheet row moves nothing and asks nothing.
  moveToStore->trigger();
  // The filter is turned off to count every stored row and turned back on so the page's view is
  // left as it was.
  tables().storehouseTable.setFiltered(false);
  EXPECT_TRUE(tables().storehouseTable.isEmpty());
  tables().storehouseTable.setFiltered(true);

  addSheet(1000, 500, 3, "stock");
  addPart(200, 100);
  // Before any layout is shown, only Move to Storehouse is enabled.
  emit page_->sheetActionMenu()->aboutToShow();
  emit page_->partActionMenu()->aboutToShow();
  EXPECT_FALSE(removeMaterial->isEnabled());
  EXPECT_FALSE(removeParts->isEnabled());
  EXPECT_TRUE(moveToStore->isEnabled());

  // The layout: one sheet of row 1 with one part of row 1, and a sheet whose row (5) is gone.
  tesselo::HistoryEntry& entry = session_->history.entry(0);
  entry.reset(1);
  entry.active[0] = true;
  tesselo::SheetPiece sheet;
  sheet.X = 1000;
  sheet.Y = 500;
  sheet.NC = 1;
  sheet.InLayout = true;
  sheet.PartCount = 1;
  sheet.Copies = 1;
  entry.sheets[0] = {sheet, sheet};
  entry.sheets[0][1].NC = 5;
  tesselo::PartPiece part;
  part.X = 200;
  part.Y = 100;
  part.Area = 200 * 100;
  part.NC = 1;
  part.Placed = true;
  entry.parts[0] = {part};
  // After advance the menus enable both removal entries, as the asserts below check.
  session_->history.advance();

  emit page_->sheetActionMenu()->aboutToShow();
  emit page_->partActionMenu()->aboutToShow();
  ASSERT_TRUE(removeMaterial->isEnabled());
  ASSERT_TRUE(removeParts->isEnabled());
  // The piece for row 1 takes one off that sheet's quantity, 3 to 2; the piece for row 5 matches
  // no row, and the count of such pieces, 1, is appended to the error message.
  removeMaterial->trigger();
  EXPECT_EQ(tables().sheetTable.displayText(0, SheetField::Q), "2");
  EXPECT_EQ(session_->status.text(), std::string(tesselo::offcut_texts::kRowsNotMatched.en) + "1");
  EXPECT_EQ(session_->status.kind(), tesselo::StatusKind::Error);
  // The one placed part takes one off the part quantity, 3 to 2.
  removeParts->trigger();
  EXPECT_EQ(tables().partTable.displayText(0, PartField::Q), "2");

  // Moving to the storehouse asks nothing, empties the sheet table and stores the row with X 1000,
  // quantity 2 and the text stock.
  moveToStore->trigger();
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(tables().sheetTable.isEmpty());
  tables().storehouseTable.setFiltered(false);
  ASSERT_EQ(tables().storehouseTable.rowCount(), 1);
  EXPECT_EQ(tables().storehouseTable.displayText(0, tesselo::StoreField::X), "1000");
  EXPECT_EQ(tables().storehouseTable.displayText(0, tesselo::StoreField::Q), "2");
  EXPECT_EQ(tables().storehouseTable.displayText(0, tesselo::StoreField::N), "stock");
  tables().storehouseTable.setFiltered(true);

  // The three cut-out entries are renamed with the language like the other commands.
  page_->applyLanguage(tesselo::Language::Russian);
  EXPECT_EQ(removeMaterial->text(), QString::fromUtf8("Удалить раскроенный материал"));
  EXPECT_EQ(moveToStore->text(), QString::fromUtf8("Перенести на склад"));
  EXPECT_EQ(removeParts->text(), QString::fromUtf8("Удалить раскроенные детали"));
}
