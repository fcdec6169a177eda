// The saved-offcut panel over the diagrams: its menu saves the marked offcuts
// of the shown layout into the storehouse and the panel's grid, takes saved
// ones out again and closes the panel; the material column is drawn.

#include "layout/ui/saved_offcut_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../engine/job_builder.h"
#include "app/app_session.h"
#include "layout/offcuts.h"
#include "project/table_fields.h"
#include "project/ui/grid_view.h"
#include "project/ui/table_model.h"
#include "test_session.h"

using tesselo::Language;
using tesselo::SavedOffcutSort;
using tesselo::Table;
namespace SavedOffcutField = tesselo::SavedOffcutField;
namespace StoreField = tesselo::StoreField;
namespace texts = tesselo::offcut_texts;

namespace {

class SavedOffcutPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    session_ = makeSession(folder_);
    session_->tables.language = Language::English;
    // Material 0: two 1000 x 500 sheets, a 200 x 100 part at the corner of the first.
    tesselo::HistoryEntry entry = tesselo::testing::JobBuilder(2).sheet(0, 1000, 500, 2).part(0, 200, 100).build();
    tesselo::PartPiece& part = entry.parts[0][0];
    part.Placed = true;
    part.Sheet = 0;
    part.PosX = 0;
    part.PosY = 0;
    for (tesselo::SheetPiece& sheet : entry.sheets[0]) {
      sheet.InLayout = true;
      sheet.Copies = 1;
    }
    entry.sheets[0][0].PartCount = 1;
    entry.sheets[0][0].WasteArea -= part.Area;
    session_->history.entry(0) = entry;
    session_->history.shownMark = 0;
    session_->history.nextMark = 1;

    host_ = std::make_unique<QWidget>();
    host_->resize(1000, 700);
    panel_ = new SavedOffcutPanel(*session_, host_.get());
    panel_->applyLanguage(Language::English);
    panel_->setAskYesNo([this](const std::string& question) {
      questions_.push_back(question);
      if (answers_.empty()) return false;
      const bool yes = answers_.front();
      answers_.pop_front();
      return yes;
    });
    panel_->setDiagramsProvider([] { return std::vector<tesselo::SheetRef>{{0, 0}, {0, 1}}; });
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }

  tesselo::HistoryEntry& shown() { return session_->history.shown(); }
  Table& saved() { return session_->tables.savedOffcutTable; }

  // Marks the free strip right of the part on the first sheet and the whole second sheet.
  void markTwoOffcuts() {
    for (const tesselo::SheetRef ref : {tesselo::SheetRef{0, 0}, tesselo::SheetRef{0, 1}}) {
      ASSERT_TRUE(tesselo::markOffcut(shown(), session_->tables, ref, {600, 300}, 1.0f, 0).has_value());
    }
  }

  void saveTwoOffcuts() {
    markTwoOffcuts();
    answers_ = {true, true};
    panel_->saveMarkedAction()->trigger();
    ASSERT_EQ(saved().rowCount(), 2);
  }

  // The notes of every storehouse row, whatever material the storehouse page shows.
  std::vector<std::string> storeNotes() {
    Table& store = session_->tables.storehouseTable;
    const bool filtered = store.filtered();
    store.setFiltered(false);
    std::vector<std::string> notes;
    for (int i = 0; i < store.rowCount(); ++i) notes.push_back(Table::toText(store.rowAt(i).values[StoreField::N]));
    store.setFiltered(filtered);
    return notes;
  }

  std::string savedText(int row, int field) { return saved().displayText(row, field); }

  TestFolder folder_;
  std::unique_ptr<tesselo::AppSession> session_;
  std::unique_ptr<QWidget> host_;
  SavedOffcutPanel* panel_ = nullptr;
  std::deque<bool> answers_;
  std::vector<std::string> questions_;
};

TEST_F(SavedOffcutPanelTest, SaveMarkedOffcutsFollowsBothAnswers) {
  struct Case {
    std::deque<bool> answers;
    int savedRows;
    std::size_t marksLeft;
    int unmarkedSignals;
  };
  const Case cases[] = {
      {{true, true}, 2, 0, 1},   // saved and unmarked
      {{true, false}, 2, 2, 0},  // saved, the marks stay on the diagrams
      {{false}, 0, 2, 0},        // nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedRows * 10 + static_cast<int>(c.marksLeft));
    // A fresh session for each case; the old panel goes before the session it shows.
    host_.reset();
    SetUp();
    markTwoOffcuts();
    std::vector<std::string> names;
    for (const tesselo::OffcutMark& r : shown().offcuts) names.push_back(r.Name);
    const float wasteBefore = shown().sheets[0][0].WasteArea + shown().sheets[0][0].OffcutArea;
    QSignalSpy unmarked(panel_, &SavedOffcutPanel::offcutsUnmarked);
    answers_ = c.answers;
    questions_.clear();
    panel_->saveMarkedAction()->trigger();

    EXPECT_EQ(saved().rowCount(), c.savedRows);
    EXPECT_EQ(shown().offcuts.size(), c.marksLeft);
    EXPECT_EQ(unmarked.count(), c.unmarkedSignals);
    EXPECT_EQ(questions_.front(), texts::kMoveAllToStore.en);
    if (c.savedRows == 0) {
      EXPECT_TRUE(storeNotes().empty());
      continue;
    }
    EXPECT_EQ(questions_.at(1), texts::kUnmarkAll.en);
    EXPECT_EQ(storeNotes(), names);
    // One saved row per mark: its size, the sheet's copies and the name that links it to the storehouse.
    EXPECT_EQ(savedText(0, SavedOffcutField::X), "800");
    EXPECT_EQ(savedText(0, SavedOffcutField::Y), "500");
    EXPECT_EQ(savedText(1, SavedOffcutField::X), "1000");
    EXPECT_EQ(savedText(0, SavedOffcutField::Q), "1");
    EXPECT_EQ(savedText(0, SavedOffcutField::Note), names[0]);
    EXPECT_EQ(savedText(1, SavedOffcutField::Note), names[1]);
    EXPECT_EQ(savedText(1, SavedOffcutField::NC), "2");
    if (c.marksLeft == 0) {
      // The offcut areas went back to the waste of the sheets on the page.
      EXPECT_FLOAT_EQ(shown().sheets[0][0].OffcutArea, 0);
      EXPECT_FLOAT_EQ(shown().sheets[0][0].WasteArea, wasteBefore);
    }
  }
}

TEST_F(SavedOffcutPanelTest, MenuEnablesWhatTheLayoutAndRowsAllow) {
  auto states = [this] {
    emit panel_->actionMenu()->aboutToShow();
    return std::vector<bool>{panel_->saveMarkedAction()->isEnabled(),
                             panel_->deleteSelectedAction()->isEnabled(),
                             panel_->deleteAllAction()->isEnabled(),
                             panel_->sortMenu()->menuAction()->isEnabled(),
                             panel_->sortAction(SavedOffcutSort::Length)->isEnabled(),
                             panel_->cancelAction()->isEnabled()};
  };
  using V = std::vector<bool>;
  EXPECT_EQ(states(), (V{false, false, false, false, false, true}));

  markTwoOffcuts();
  EXPECT_EQ(states(), (V{true, false, false, false, false, true}));

  // Marks left in an entry while no layout exists (nothing run yet) save nothing.
  session_->history.nextMark = 0;
  EXPECT_EQ(states(), (V{false, false, false, false, false, true}));
  panel_->saveMarkedOffcuts();
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(saved().rowCount(), 0);
  session_->history.nextMark = 1;
  EXPECT_EQ(states(), (V{true, false, false, false, false, true}));

  answers_ = {true, true};
  panel_->saveMarkedAction()->trigger();
  EXPECT_EQ(states(), (V{false, true, true, true, true, true}));

  // Sorting by length puts the shorter offcut first and numbers the rows again.
  const std::string first = savedText(0, SavedOffcutField::Note);
  saved().setValueAt(0, SavedOffcutField::X, 1200.0);
  panel_->sortAction(SavedOffcutSort::Length)->trigger();
  EXPECT_EQ(savedText(0, SavedOffcutField::X), "1000");
  EXPECT_EQ(savedText(1, SavedOffcutField::Note), first);
  EXPECT_EQ(savedText(0, SavedOffcutField::NC), "1");
  EXPECT_EQ(savedText(1, SavedOffcutField::NC), "2");

  // Delete All asks once and takes the storehouse rows too.
  answers_ = {true};
  questions_.clear();
  panel_->deleteAllAction()->trigger();
  EXPECT_EQ(questions_, std::vector<std::string>{tesselo::table_texts::kClearTable.en});
  EXPECT_EQ(saved().rowCount(), 0);
  EXPECT_TRUE(storeNotes().empty());
  EXPECT_EQ(states(), (V{false, false, false, false, false, true}));
}

TEST_F(SavedOffcutPanelTest, DeleteSelectedRowsTakesOnlyTheMarkedRow) {
  saveTwoOffcuts();
  const std::string kept = savedText(0, SavedOffcutField::Note);
  const std::string gone = savedText(1, SavedOffcutField::Note);
  panel_->showCentred();
  GridView* grid = panel_->grid();
  ASSERT_EQ(grid->objectName(), "GSR");

  // Insert would add a row that no offcut stands behind: the grid refuses it.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_EQ(saved().rowCount(), 2);

  const QRect cell = grid->visualRect(grid->model()->index(1, SavedOffcutPanel::ColX));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
  ASSERT_EQ(saved().markedCount(), 1);

  // No keeps both rows.
  answers_ = {false};
  panel_->deleteSelectedAction()->trigger();
  EXPECT_EQ(saved().rowCount(), 2);

  answers_ = {true};
  questions_.clear();
  panel_->deleteSelectedAction()->trigger();
  EXPECT_EQ(questions_, std::vector<std::string>{tesselo::table_texts::kDeleteSelectedRows.en});
  ASSERT_EQ(saved().rowCount(), 1);
  EXPECT_EQ(savedText(0, SavedOffcutField::Note), kept);
  EXPECT_EQ(storeNotes(), std::vector<std::string>{kept});
  EXPECT_NE(kept, gone);
}

TEST_F(SavedOffcutPanelTest, MaterialColumnDrawsThePictureOnWhite) {
  saveTwoOffcuts();
  panel_->showCentred();
  GridView* grid = panel_->grid();
  ASSERT_EQ(grid->model()->headerData(SavedOffcutPanel::ColQ, Qt::Horizontal).toString(), "Quantity");
  // A picture of the panel goes to this folder when it is given.
  const QString keep = qEnvironmentVariable("TESSELO_SCREENSHOT_DIR");
  if (!keep.isEmpty()) panel_->grab().save(keep + "/saved_offcut_panel.png");
  const QImage picture = grid->viewport()->grab().toImage();
  // Row 1: row 0 is the current row and may carry the focus frame.
  const QRect cell = grid->visualRect(grid->model()->index(1, SavedOffcutPanel::ColMaterial));
  const int mid = cell.top() + cell.height() / 2;
  const QColor inPicture = picture.pixelColor(cell.left() + cell.height() / 2, mid);
  const QColor betweenPictureAndName = picture.pixelColor(cell.left() + cell.height() + 3, mid);
  EXPECT_NE(inPicture, QColor(Qt::white));
  EXPECT_EQ(betweenPictureAndName, QColor(Qt::white));
  // The name is written from 30 pixels on: something dark there.
  int dark = 0;
  for (int x = cell.left() + 30; x < cell.right(); ++x) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 0);
}

TEST_F(SavedOffcutPanelTest, ShowsCentredCancelHidesAndTextsFollowTheLanguage) {
  EXPECT_EQ(panel_->objectName(), "GBSR");
  EXPECT_FALSE(panel_->isVisible());
  panel_->showCentred();
  ASSERT_TRUE(panel_->isVisible());
  EXPECT_EQ(panel_->geometry().center(), host_->rect().center());
  // The English title carries a Cyrillic "с".
  EXPECT_EQ(panel_->title(), QString::fromUtf8("Saved Off\xD1\x81uts of this Layout"));

  panel_->applyLanguage(Language::Russian);
  EXPECT_EQ(panel_->title(), QString::fromUtf8("Сохраненные остатки в этом раскрое"));
  EXPECT_EQ(panel_->actionButton()->text(), QString::fromUtf8("Основные функции"));
  EXPECT_EQ(panel_->deleteAllAction()->text(), QString::fromUtf8("Удалить все сохраненные остатки в этом раскрое "));
  EXPECT_EQ(panel_->sortMenu()->title(), QString::fromUtf8("Сортировка по..."));
  EXPECT_EQ(panel_->sortAction(SavedOffcutSort::Height)->text(), QString::fromUtf8("Высоте(Y)"));
  EXPECT_EQ(panel_->cancelAction()->text(), QString::fromUtf8("Отменить"));
  EXPECT_EQ(panel_->grid()->model()->headerData(SavedOffcutPanel::ColQ, Qt::Horizontal).toString(),
            QString::fromUtf8("Кол-во"));

  panel_->cancelAction()->trigger();
  EXPECT_FALSE(panel_->isVisible());
}

}  // namespace
