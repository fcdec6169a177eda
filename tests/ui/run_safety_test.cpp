// The window while a calculation runs: whatever the user's hands do on the
// diagrams page and the data page, the run's result comes back as the worker
// made it, the shown layout stays as it was, and the commands come back at
// the hand-back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <vector>

#include "app/ui/command_lock.h"
#include "app/ui/language_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_row.h"
#include "app/ui/run_controller.h"
#include "drag_delivery.h"
#include "layout/layout_file.h"
#include "layout/ui/diagrams_page.h"
#include "layout/ui/part_tile.h"
#include "layout/ui/sheet_diagram.h"
#include "project/project_file.h"
#include "project/settings_store.h"
#include "project/ui/data_page.h"
#include "test_session.h"

namespace {

using tesselo::HistoryEntry;

// Closes every box and menu a command opens, so that commands which wait for
// a hand do not hold the test.
class BoxCloser {
 public:
  BoxCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// What a run decides: where every piece went and which sheets it used.
void expectSameLayout(const HistoryEntry& a, const HistoryEntry& b) {
  ASSERT_EQ(a.sheets.size(), b.sheets.size());
  for (std::size_t m = 0; m < a.sheets.size(); ++m) {
    ASSERT_EQ(a.sheets[m].size(), b.sheets[m].size()) << m;
    for (std::size_t i = 0; i < a.sheets[m].size(); ++i) {
      const tesselo::SheetPiece& x = a.sheets[m][i];
      const tesselo::SheetPiece& y = b.sheets[m][i];
      EXPECT_EQ(x.InLayout, y.InLayout);
      EXPECT_EQ(x.PartCount, y.PartCount);
      EXPECT_EQ(x.Copies, y.Copies);
      EXPECT_FLOAT_EQ(x.WasteArea, y.WasteArea);
      EXPECT_FLOAT_EQ(x.OffcutArea, y.OffcutArea);
    }
    ASSERT_EQ(a.parts[m].size(), b.parts[m].size()) << m;
    for (std::size_t i = 0; i < a.parts[m].size(); ++i) {
      const tesselo::PartPiece& x = a.parts[m][i];
      const tesselo::PartPiece& y = b.parts[m][i];
      EXPECT_EQ(x.Id, y.Id);
      EXPECT_EQ(x.Placed, y.Placed);
      EXPECT_EQ(x.Sheet, y.Sheet);
      EXPECT_FLOAT_EQ(x.PosX, y.PosX);
      EXPECT_FLOAT_EQ(x.PosY, y.PosY);
      EXPECT_EQ(x.Rotated, y.Rotated);
      EXPECT_EQ(x.LabelNo, y.LabelNo);
    }
  }
  EXPECT_EQ(a.offcuts.size(), b.offcuts.size());
  EXPECT_EQ(a.outlines.size(), b.outlines.size());
}

class RunSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = std::make_unique<tesselo::MemorySettingsStore>();
    store->setValue(tesselo::settings_keys::languageChosen, "Yes");
    session = makeSession(folder, std::move(store));
    window = std::make_unique<MainWindow>(*session);
    window->resize(1100, 800);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page = window->diagramsPage();
    dataPage = qobject_cast<DataPage*>(window->page(MainWindow::PageData));
    finished = std::make_unique<QSignalSpy>(window->runController(), &RunController::finished);
  }

  void loadLargeProject(int level) {
    ASSERT_EQ(tesselo::addProject(session->tables, std::string(TESSELO_EXAMPLES) + "/large.spc").result,
              tesselo::AddProjectResult::Added);
    session->options.calcLevel = static_cast<std::uint8_t>(level);
  }

  // F9, as the user starts a run.
  void pressRun() {
    window->pages()->setCurrentIndex(MainWindow::PageData);
    QTest::keyClick(window.get(), Qt::Key_F9);
    ASSERT_TRUE(window->runController()->running());
  }
  void waitForHandBack() { ASSERT_TRUE(finished->wait(300000)); }

  // Every sheet diagram gets the mouse: clicks on its free space, a right
  // click, Alt with a right click, and its first part dragged to the unplaced panel.
  void handsOnTheDiagrams() {
    page->setDragRunner([this](QDrag& drag) {
      QWidget* box = page->unplacedScrollBox();
      dropOn(box, box->rect().center(), drag.mimeData());
    });
    const std::vector<SheetDiagram*> sheets = page->diagrams();
    for (std::size_t i = 0; i < sheets.size() && i < 6; ++i) {
      SheetDiagram* sheet = sheets[i];
      for (QPoint p : {QPoint(3, 3), sheet->rect().center(), QPoint(sheet->width() - 3, sheet->height() - 3)})
        QTest::mouseClick(sheet, Qt::LeftButton, {}, p);
      QTest::mouseClick(sheet, Qt::RightButton, {}, sheet->rect().center());
      QTest::mouseClick(sheet, Qt::RightButton, Qt::AltModifier, sheet->rect().center());
      if (const std::vector<PartTile*> parts = page->partsOn(sheet); !parts.empty()) {
        QTest::mousePress(parts[0], Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(window.get(), Qt::LeftButton);
      }
    }
  }

  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session;
  std::unique_ptr<MainWindow> window;
  DiagramsPage* page = nullptr;
  DataPage* dataPage = nullptr;
  std::unique_ptr<QSignalSpy> finished;
};

TEST_F(RunSafetyTest, EveryCommandDuringARunLeavesTheRunAndTheShownLayoutAlone) {
  loadLargeProject(2);  // Perfect: a run of several seconds
  // The layout made undisturbed, as the reference the second run must give again.
  window->runController()->setRandomSeed(17);
  pressRun();
  waitForHandBack();
  const HistoryEntry reference = session->history.entry(0);
  ASSERT_FALSE(page->diagrams().empty());
  const QString layoutFile = QDir(folder.dir.path()).filePath("earlier.sl3");
  page->setSaveFileDialog([&](const QString&, const QString&, const QString&) { return layoutFile; });
  page->button("bSL")->click();
  ASSERT_TRUE(QFile::exists(layoutFile));

  // Every dialog answers at once: a layout file to open, names to save under, Yes.
  const QString spare = QDir(folder.dir.path()).filePath("spare");
  page->setOpenFileDialog([&](const QString&, const QString&, const QString&) { return layoutFile; });
  page->setSaveFileDialog([&](const QString&, const QString&, const QString&) { return spare; });
  page->setAskYesNo([](const std::string&) { return true; });
  page->setDialogRunner([](QDialog&) {});
  const QString demo = QString::fromLatin1(TESSELO_EXAMPLES) + "/demo.spc";
  dataPage->setOpenFileDialog([&](const QString&, const QString&, const QString&) { return demo; });
  dataPage->setSaveFileDialog([&](const QString&, const QString&, const QString&) { return spare + ".spc"; });
  dataPage->setAskYesNo([](const std::string&) { return true; });
  dataPage->setDialogRunner([](QDialog&) {});

  window->runController()->setRandomSeed(17);
  pressRun();
  EXPECT_TRUE(page->runLock().locked());
  EXPECT_TRUE(dataPage->runLock().locked());
  EXPECT_FALSE(dataPage->removeCutMaterialAction()->isEnabled());
  EXPECT_FALSE(dataPage->removeCutPartsAction()->isEnabled());

  {
    BoxCloser closer;
    window->pages()->setCurrentIndex(MainWindow::PageDiagrams);
    handsOnTheDiagrams();
    for (QToolButton* b : page->findChildren<QToolButton*>()) {
      if (b->isEnabled() && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
    }
    for (QAction* a : page->findChildren<QAction*>()) {
      if (a->isEnabled()) a->trigger();
    }
    window->pages()->setCurrentIndex(MainWindow::PageData);
    for (QAction* a : dataPage->findChildren<QAction*>()) {
      if (a->isEnabled() && a != window->runAction()) a->trigger();
    }
    // The run must still be going: otherwise nothing above was tried during it.
    EXPECT_TRUE(window->runController()->running());
  }
  waitForHandBack();

  EXPECT_EQ(session->history.shownMark, 1);
  expectSameLayout(session->history.entry(1), reference);
  expectSameLayout(session->history.entry(0), reference);
  // Everything is back.
  EXPECT_FALSE(page->runLock().locked());
  EXPECT_FALSE(dataPage->runLock().locked());
  EXPECT_TRUE(page->commandsEnabled());
  for (const char* name : {"bSApply", "bVL", "bSDET", "bRS", "bRdelete", "bVR", "bRefresh", "bSL", "bOL", "bFFA", "bEx"}) {
    QToolButton* b = page->button(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->isEnabled()) << name;
  }
  EXPECT_TRUE(page->scaleEdit()->isEnabled());
  EXPECT_TRUE(page->historyList()->isEnabled());
  EXPECT_TRUE(dataPage->removeCutMaterialAction()->isEnabled());
  EXPECT_TRUE(dataPage->removeCutPartsAction()->isEnabled());
  EXPECT_TRUE(window->runAction()->isEnabled());
}

TEST_F(RunSafetyTest, FromThe101stLayoutTheRebuiltEntryLeavesThePageUntilTheHandBack) {
  ASSERT_EQ(tesselo::addProject(session->tables, std::string(TESSELO_EXAMPLES) + "/demo.spc").result,
            tesselo::AddProjectResult::Added);
  session->options.calcLevel = 0;
  pressRun();
  waitForHandBack();
  loadLargeProject(2);
  // A hundred layouts later the history is full: the next run rebuilds entry 100, the shown one.
  session->history.entry(100) = session->history.entry(0);
  session->history.shownMark = 100;
  session->history.nextMark = 100;
  page->showLayout(page->zoom());
  ASSERT_FALSE(page->diagrams().empty());
  SheetDiagram* sheet = page->diagrams()[0];
  // The sheet's free corner, in the window: where the user's hand goes during the run.
  const QPoint corner = sheet->mapTo(window.get(), QPoint(sheet->width() - 3, sheet->height() - 3));

  pressRun();
  EXPECT_TRUE(page->diagrams().empty());
  EXPECT_TRUE(page->unplacedParts().empty());
  window->pages()->setCurrentIndex(MainWindow::PageDiagrams);
  QWidget* under = window->childAt(corner);
  ASSERT_NE(under, nullptr);
  QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window.get(), corner));
  EXPECT_TRUE(session->history.entry(100).offcuts.empty());
  window->progressRow()->stopButton()->click();
  waitForHandBack();
  EXPECT_EQ(session->history.shownMark, 100);
  EXPECT_TRUE(session->history.entry(100).offcuts.empty());
}

}  // namespace
