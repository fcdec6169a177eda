// The diagrams page under the user's hands: mouse clicks and key presses go
// through the window as the window system delivers them (so that a right
// click also brings its context menu), drags as Qt delivers them to the
// widget under the point.

#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "../engine/job_builder.h"
#include "layout/offcuts.h"
#include "layout/ui/diagrams_page.h"
#include "layout/ui/offcut_tile.h"
#include "layout/ui/part_tile.h"
#include "layout/ui/roll_panel.h"
#include "layout/ui/saved_offcut_panel.h"
#include "layout/ui/sheet_diagram.h"
#include "drag_delivery.h"
#include "project/table_fields.h"
#include "test_session.h"

using tesselo::HistoryEntry;
using tesselo::PartPiece;
using tesselo::testing::JobBuilder;
using tesselo::testing::put;

namespace {

class DiagramHandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = makeSession(folder);
    page = std::make_unique<DiagramsPage>(*session);
    page->resize(1000, 700);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  }

  // Entry `index` as a freshly made layout, shown.
  void showEntry(int index, HistoryEntry entry) {
    session->history.entry(index) = std::move(entry);
    session->history.kerfOf.assign(static_cast<std::size_t>(session->history.entry(index).materialCount()), 0.0f);
    session->history.shownMark = index;
    session->history.nextMark = index + 1;
    page->newLayoutShown(QStringLiteral("10:00:0%1").arg(index), true);
  }

  // Two parts on one sheet, nothing left over.
  HistoryEntry twoPartsPlaced() {
    auto b = JobBuilder();
    b.sheet(0, 2000, 1000).part(0, 500, 400, 1, 1).part(0, 300, 200);
    auto e = b.build();
    put(e, 0, 0, 0, 0, 0);
    put(e, 0, 1, 0, 600, 0);
    return e;
  }

  HistoryEntry& shown() { return session->history.shown(); }
  SheetDiagram* sheet() { return page->diagrams().at(0); }
  // Where a point of `widget` lies in the page (the window).
  QPoint inPage(QWidget* widget, QPoint at) { return widget->mapTo(page.get(), at); }
  void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session;
  std::unique_ptr<DiagramsPage> page;
};

// --- a part taken off its sheet onto the unplaced panel ---

enum class PanelSpot { EmptyPanelMiddle, Caption, BesideThePiles };

class DropOnPanelTest : public DiagramHandsTest, public ::testing::WithParamInterface<PanelSpot> {};

TEST_P(DropOnPanelTest, APartDroppedAnywhereOnTheUnplacedPanelLeavesItsSheet) {
  HistoryEntry e = twoPartsPlaced();
  if (GetParam() == PanelSpot::BesideThePiles) {
    // A third part that did not fit: the panel has one small pile at its left.
    auto b = JobBuilder();
    b.sheet(0, 2000, 1000).part(0, 500, 400, 1, 1).part(0, 300, 200).part(0, 100, 100);
    e = b.build();
    put(e, 0, 0, 0, 0, 0);
    put(e, 0, 1, 0, 600, 0);
  }
  showEntry(0, std::move(e));
  const std::size_t unplacedBefore = page->unplacedParts().size();
  QWidget* box = page->unplacedScrollBox();
  QPoint target;
  switch (GetParam()) {
    case PanelSpot::EmptyPanelMiddle:
      ASSERT_EQ(unplacedBefore, 0u);
      target = inPage(box, box->rect().center());
      break;
    case PanelSpot::Caption:
      target = inPage(page->unplacedPanel()->captionButton(), page->unplacedPanel()->captionButton()->rect().center());
      break;
    case PanelSpot::BesideThePiles:
      ASSERT_EQ(unplacedBefore, 1u);
      target = inPage(box, QPoint(box->width() - 30, box->height() / 2));
      break;
  }
  bool taken = false;
  page->setDragRunner([&](QDrag& drag) { taken = dropAt(page.get(), target, drag.mimeData()); });

  PartTile* dragged = page->partsOn(sheet())[0];
  const int id = dragged->data().tag;
  QTest::mousePress(dragged, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(page.get(), Qt::LeftButton, {}, target);
  settle();

  EXPECT_TRUE(taken);
  EXPECT_EQ(shown().sheets[0][0].PartCount, 1);
  for (const PartPiece& d : shown().parts[0]) {
    if (d.Id == id) {
      EXPECT_FALSE(d.Placed);
    }
  }
  EXPECT_EQ(page->partsOn(sheet()).size(), 1u);
  EXPECT_EQ(page->unplacedParts().size(), unplacedBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Spots, DropOnPanelTest,
                         ::testing::Values(PanelSpot::EmptyPanelMiddle, PanelSpot::Caption, PanelSpot::BesideThePiles));

TEST_F(DiagramHandsTest, ADropOutsideThePanelAndTheSheetsTakesNothingOff) {
  showEntry(0, twoPartsPlaced());
  bool taken = true;
  const QPoint onToolbar = inPage(page->reportHeader(), QPoint(3, 3));
  page->setDragRunner([&](QDrag& drag) { taken = dropAt(page.get(), onToolbar, drag.mimeData()); });
  QTest::mousePress(page->partsOn(sheet())[0], Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(page.get(), Qt::LeftButton, {}, onToolbar);
  settle();
  EXPECT_FALSE(taken);
  EXPECT_EQ(shown().sheets[0][0].PartCount, 2);
  EXPECT_EQ(page->partsOn(sheet()).size(), 2u);
}

// --- emptying a sheet without Alt ---

TEST_F(DiagramHandsTest, TheSheetMenuEmptiesTheSheetInBothLanguages) {
  showEntry(0, twoPartsPlaced());
  const QPoint free(sheet()->width() - 5, sheet()->height() - 5);
  page->applyLanguage(tesselo::Language::Russian);
  QTest::mouseClick(sheet(), Qt::RightButton, {}, free);
  QMenu* menu = page->sheetMenu();
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(page->emptySheetAction()->text(), QString::fromUtf8("Очистить лист"));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(page->emptySheetAction()).center());
  settle();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(page->partsOn(sheet()).empty());
  EXPECT_EQ(shown().sheets[0][0].PartCount, 0);

  page->applyLanguage(tesselo::Language::English);
  EXPECT_EQ(page->emptySheetAction()->text(), "Empty Sheet");
}

TEST_F(DiagramHandsTest, TheRightButtonOnAPieceOrWithAltOpensNoSheetMenu) {
  showEntry(0, twoPartsPlaced());
  PartTile* turning = page->partsOn(sheet())[0]->data().rotationRule == 1 ? page->partsOn(sheet())[0]
                                                                          : page->partsOn(sheet())[1];
  QTest::mouseClick(turning, Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_FALSE(page->sheetMenu()->isVisible());
  EXPECT_TRUE(turning->data().rotated);
  // Alt with the right button (where the window manager lets it through) empties at once.
  QTest::mouseClick(sheet(), Qt::RightButton, Qt::AltModifier, QPoint(sheet()->width() - 5, sheet()->height() - 5));
  EXPECT_FALSE(page->sheetMenu()->isVisible());
  EXPECT_EQ(shown().sheets[0][0].PartCount, 0);
}

// --- the unplaced panel of a layout that places nothing ---

TEST_F(DiagramHandsTest, ALayoutThatPlacesNothingShowsItsOwnUnplacedParts) {
  auto b = JobBuilder();
  b.sheet(0, 2000, 1000).part(0, 500, 400).part(0, 300, 200, 2);
  auto first = b.build();
  put(first, 0, 0, 0, 0, 0);
  showEntry(0, std::move(first));
  ASSERT_EQ(page->unplacedParts().size(), 2u);
  // The next layout: three pieces of another size, none placed.
  auto b2 = JobBuilder();
  b2.sheet(0, 2000, 1000).part(0, 700, 600, 3);
  showEntry(1, b2.build());
  ASSERT_TRUE(page->diagrams().empty());
  ASSERT_EQ(page->unplacedParts().size(), 3u);
  for (PartTile* p : page->unplacedParts()) EXPECT_EQ(p->data().pileCount, 3);

  // Picking the first layout in the history list and back again with the keys.
  QComboBox* list = page->historyList();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(session->history.shownMark, 0);
  EXPECT_EQ(page->unplacedParts().size(), 2u);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(session->history.shownMark, 1);
  EXPECT_EQ(page->unplacedParts().size(), 3u);
  EXPECT_GT(page->unplacedParts()[0]->width(), 0);
}

// --- the saved-offcut panel ---

TEST_F(DiagramHandsTest, TheSavedOffcutPanelClosesAndGoesWithANewLayout) {
  showEntry(0, twoPartsPlaced());
  session->tables.savedOffcutTable.append();
  session->tables.savedOffcutTable.setText(tesselo::SavedOffcutField::Note, "R17");
  session->tables.savedOffcutTable.post();
  page->showPage();
  QTest::mouseClick(page->button("bRS"), Qt::LeftButton);
  SavedOffcutPanel* panel = page->savedOffcutPanel();
  ASSERT_TRUE(panel->isVisible());
  QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());

  QTest::mouseClick(page->button("bRS"), Qt::LeftButton);
  ASSERT_TRUE(panel->isVisible());
  page->setRunInProgress(true);  // a run starts, as the window tells the page
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(session->tables.savedOffcutTable.isEmpty());
  page->setRunInProgress(false);
  showEntry(1, twoPartsPlaced());
  EXPECT_FALSE(panel->isVisible());
}

// --- naming an offcut ---

TEST_F(DiagramHandsTest, TheNameEditorAndTheRecordKeepOneName) {
  showEntry(0, twoPartsPlaced());
  // A left click right of the parts marks the strip there.
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(sheet()->width() - 10, sheet()->height() / 2));
  ASSERT_EQ(shown().offcuts.size(), 1u);
  OffcutTile* mark = page->offcutsOn(sheet()).at(0);
  const std::string before = shown().offcuts[0].Name;
  QLineEdit* editor = page->nameEditor();

  auto nameWith = [&](const QString& typed) {
    QTest::mouseClick(mark, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_TRUE(editor->isVisible());
    editor->selectAll();
    // Typed letter by letter, each key carrying its letter (Cyrillic ones too).
    for (QChar letter : typed) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
  };

  nameWith(QStringLiteral("   "));  // blank: refused on both
  EXPECT_EQ(shown().offcuts[0].Name, before);
  EXPECT_EQ(mark->data().name, before);

  const QString longName = QString::fromUtf8("Остаток для стеклопакета заказчика Иванова, 4 мм, левый край");
  ASSERT_GT(longName.size(), 50);
  nameWith(longName);
  const std::string expected = longName.left(50).toStdString();
  EXPECT_EQ(shown().offcuts[0].Name, expected);
  EXPECT_EQ(mark->data().name, expected);
  QTest::mouseMove(mark, QPoint(4, 4));
  const QString info = page->informationLabel()->text();
  EXPECT_TRUE(info.contains(longName.left(50))) << info.toStdString();
  EXPECT_FALSE(info.contains(QChar::ReplacementCharacter));
}

// --- cut length of a rebuilt diagram ---

TEST_F(DiagramHandsTest, ARebuiltDiagramShowsNoCutLengthUntilTheLinesAreDerivedAgain) {
  showEntry(0, twoPartsPlaced());
  page->showPage();
  QTest::mouseClick(page->button("bVR"), Qt::LeftButton);
  const float derived = sheet()->data().cutLength;
  ASSERT_GT(derived, 0.0f);

  // A new scale rebuilds the diagrams.
  QSpinBox* scale = page->scaleEdit();
  scale->setFocus();
  scale->selectAll();
  QTest::keyClicks(scale, QStringLiteral("150"));
  QTest::keyClick(scale, Qt::Key_Return);
  ASSERT_FLOAT_EQ(page->zoom(), 1.5f);
  EXPECT_EQ(sheet()->data().cutLength, 0.0f);
  QTest::mouseMove(sheet(), QPoint(sheet()->width() - 3, sheet()->height() - 3));
  EXPECT_TRUE(page->informationLabel()->text().contains("Cut Length: 0"));

  QTest::mouseClick(page->button("bRefresh"), Qt::LeftButton);
  EXPECT_FLOAT_EQ(sheet()->data().cutLength, derived);
}

}  // namespace
