/*
 * Tests drive a DiagramsPage over an AppSession kept in a temporary folder. The fixture writes a
 * HistoryEntry built with JobBuilder into history slot 0 and announces it through newLayoutShown.
 * Each test then calls page commands or sends real mouse and key events, and checks both the
 * widgets and the shown HistoryEntry. The page's yes/no hook is replaced so that every question is
 * recorded and answered from a fixture field. The two window-level tests run a real calculation
 * through MainWindow's run action and wait on RunController::finished.
 */
#include "layout/ui/diagrams_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "../engine/job_builder.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_row.h"
#include "app/ui/run_controller.h"
#include "layout/ui/offcut_tile.h"
#include "layout/ui/part_tile.h"
#include "layout/ui/roll_panel.h"
#include "layout/ui/sheet_diagram.h"
#include "project/project_file.h"
#include "test_session.h"

using tesselo::PartPiece;
using tesselo::HistoryEntry;
using tesselo::SheetPiece;

namespace {

using tesselo::testing::put;

// Sheet `copy` repeats sheet `of` and carries one piece of part `index`.
void repeat(HistoryEntry& e, int m, int copy, int of, int index) {
  // The copy sheet joins the layout and points back at sheet `of` through CopyOf.
  SheetPiece& b = e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(copy)];
  b.InLayout = true;
  b.CopyOf = of;
  // Each call adds one to the repeated sheet's Copies. After the two calls in the first test, the
  // page reports 3 copies for sheet 0.
  ++e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(of)].Copies;
  PartPiece& d = e.parts[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)];
  d.Placed = true;
  // The part piece is placed on the copy itself, not on the sheet it repeats, so every copy
  // carries its own piece.
  d.Sheet = copy;
}

// Keeps the page 1000 by 700 and shown, so that geometry checks and real mouse events have a
// laid-out widget.
class DiagramsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = makeSession(folder);
    page = std::make_unique<DiagramsPage>(*session);
    page->resize(1000, 700);
    page->show();
    // Records each question and returns `answer`, so a test can refuse a command by setting it to
    // false beforehand.
    page->setAskYesNo([this](const std::string& q) {
      questions.push_back(q);
      return answer;
    });
  }

  // Shows `entry` as a freshly made layout.
  void showEntry(HistoryEntry entry) {
    // Replaces history slot 0 and gives material 0 and every other material a kerf of zero. The
    // marks are set so that entry 0 is the shown one and the next new layout takes mark 1, as a
    // fresh run would leave them.
    session->history.entry(0) = std::move(entry);
    session->history.kerfOf.assign(static_cast<std::size_t>(session->history.entry(0).materialCount()), 0.0f);
    session->history.shownMark = 0;
    session->history.nextMark = 1;
    page->newLayoutShown(QStringLiteral("10:00:00"), true);
  }

  HistoryEntry& shown() { return session->history.shown(); }

  TestFolder folder;
  std::unique_ptr<tesselo::AppSession> session;
  std::unique_ptr<DiagramsPage> page;
  std::vector<std::string> questions;
  bool answer = true;
};

// Checks one collapsed diagram for repeated sheets, the information panel texts, the all-sheets
// mode and the scale range.
TEST_F(DiagramsPageTest, ShowsTheLayoutAndFillsTheInformationPanel) {
  // Three identical sheets laid out as one with two repeats, one unplaced piece.
  auto b = tesselo::testing::JobBuilder();
  // Material 0 has a 2000 by 1000 sheet in quantity 3 and a 500 by 400 part in quantity 4. Pieces
  // 0, 1 and 2 go on sheet 0 and its two copies, which leaves piece 3 unplaced.
  b.sheet(0, 2000, 1000, 3).part(0, 500, 400, 4);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  repeat(e, 0, 1, 0, 1);
  repeat(e, 0, 2, 0, 2);
  showEntry(std::move(e));

  // The three identical sheets show as one diagram whose data counts 3 copies. It sits at a
  // 10-pixel margin from the page's top-left corner.
  ASSERT_EQ(page->diagrams().size(), 1u);
  SheetDiagram* sheet = page->diagrams()[0];
  EXPECT_EQ(sheet->data().copies, 3);
  EXPECT_EQ(sheet->geometry().topLeft(), QPoint(10, 10));
  ASSERT_EQ(page->partsOn(sheet).size(), 1u);
  ASSERT_EQ(page->unplacedParts().size(), 1u);
  EXPECT_TRUE(page->commandsEnabled());
  EXPECT_EQ(page->historyList()->count(), 1);
  // In this one-per-unique-sheet view the unique item is disabled and the all item is enabled.
  EXPECT_FALSE(page->uniqueItem()->isEnabled());
  EXPECT_TRUE(page->allItem()->isEnabled());

  page->applyLanguage(tesselo::Language::English);
  page->pointedAt(sheet);
  EXPECT_EQ(page->informationPanel()->caption(), "Sheet");
  EXPECT_TRUE(page->informationLabel()->text().contains("Quantity of Copies: 3"));
  // A real mouse move over a part on the sheet: the part's text, not the sheet's under it.
  PartTile* placed = page->partsOn(sheet)[0];
  // The move goes to the part tile lying over the sheet diagram. The panel must describe the part,
  // not the sheet beneath it.
  QTest::mouseMove(placed, placed->rect().center());
  EXPECT_EQ(page->informationPanel()->caption(), "Part");
  EXPECT_TRUE(page->informationLabel()->text().startsWith(" \nPart No 1"))
      << page->informationLabel()->text().toStdString();
  page->pointedAt(page->unplacedParts()[0]);
  EXPECT_EQ(page->informationPanel()->caption(), "Part");
  EXPECT_TRUE(page->informationLabel()->text().contains("Quantity of Parts: 1"));
  // Rolled up, the panel keeps its text.
  page->informationPanel()->setRolledUp(true);
  page->pointedAt(sheet);
  EXPECT_EQ(page->informationPanel()->caption(), "Sheets, Parts and Offcuts");
  EXPECT_TRUE(page->informationLabel()->text().contains("Quantity of Parts: 1"));

  // All-sheets mode: three diagrams; a larger scale makes them larger.
  page->viewAllDiagrams();
  // Showing every sheet expands the repeats into three diagrams.
  EXPECT_EQ(page->diagrams().size(), 3u);
  const int width = page->diagrams()[0]->width();
  // A scale of 200 gives a zoom of 2.0 and doubles the diagram width, within a pixel of rounding.
  page->scaleEdit()->setValue(200);
  page->applyScale();
  EXPECT_FLOAT_EQ(page->zoom(), 2.0f);
  EXPECT_NEAR(page->diagrams()[0]->width(), 2 * width, 1);
  // A scale of 10 is raised to 25 when applied.
  page->scaleEdit()->setValue(10);
  page->applyScale();
  EXPECT_EQ(page->scaleEdit()->value(), 25);
}

// Checks that one drop onto a repeated sheet takes a piece for the sheet and another for its copy,
// and that a pile too small for every copy is refused.
TEST_F(DiagramsPageTest, ADragFromThePanelOntoASheetWithCopiesPlacesOnePiecePerCopy) {
  auto b = tesselo::testing::JobBuilder();
  // The sheet has 2 copies. Part 0 is one 500 by 400 piece, and part 1 is three 300 by 200 pieces,
  // all left unplaced.
  b.sheet(0, 2000, 1000, 2).part(0, 500, 400).part(0, 300, 200, 3);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  repeat(e, 0, 1, 0, 0);
  // repeat moved piece 0 onto the copy, so it is put back on sheet 0 here and the copy is given
  // its own piece 99 instead.
  e.parts[0][0].Sheet = 0;  // the first part stays on the shown sheet
  e.parts[0][0].Placed = true;
  e.sheets[0][0].PartCount = 1;
  PartPiece extra = e.parts[0][0];
  extra.Id = 99;
  extra.Sheet = 1;
  e.parts[0].push_back(extra);  // the copy's own piece of part 1
  showEntry(std::move(e));

  SheetDiagram* sheet = page->diagrams()[0];
  ASSERT_EQ(sheet->data().copies, 2);
  std::vector<PartTile*> pile = page->unplacedParts();
  ASSERT_EQ(pile.size(), 3u);
  // The pile count shown on the first tile is 3.
  EXPECT_EQ(pile[0]->data().pileCount, 3);

  // The drag image: 64 pixels along the longer side, the control's proportions, light blue.
  const QImage image = pile[0]->dragImage(3).toImage();
  // The drag image's longer side is 64 pixels and its shape matches the tile within 0.05. The
  // bottom-left pixel has the colour checked.
  EXPECT_EQ(std::max(image.width(), image.height()), 64);
  EXPECT_NEAR(double(image.width()) / image.height(), double(pile[0]->width()) / pile[0]->height(), 0.05);
  EXPECT_EQ(image.pixelColor(0, image.height() - 1), QColor(166, 202, 240));

  page->beginDrag(pile[0]);
  // On the placed part: refused by the rules; in the free space to its right: accepted.
  const float s = sheet->scale();
  EXPECT_FALSE(page->dragOverSheet(sheet, QPoint(int(200 * s), int(200 * s))));
  ASSERT_TRUE(page->dragOverSheet(sheet, QPoint(int(1200 * s), int(500 * s))));
  page->droppedOn(tesselo::DropTarget::SheetDiagram, sheet);
  page->finishDrag();
  // Flushes deferred deletes, so that tiles removed by the drop are gone before the counts below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Two of the three pile pieces leave the pile, one for the sheet and one for its copy, which
  // leaves one piece.
  EXPECT_EQ(page->partsOn(sheet).size(), 2u);
  EXPECT_EQ(page->unplacedParts().size(), 1u);  // one piece on the sheet, one on its copy
  EXPECT_EQ(shown().sheets[0][0].PartCount, 2);
  int onCopy = 0;
  // Counts the pieces placed on copy 1 whose NC is 2. Exactly one is expected, beside piece 99.
  for (const PartPiece& d : shown().parts[0]) onCopy += d.Placed && d.Sheet == 1 && d.NC == 2;
  EXPECT_EQ(onCopy, 1);
  EXPECT_EQ(sheet->data().partCount, 2);

  // The last piece (a pile of one) is refused by the two-copy sheet.
  page->beginDrag(page->unplacedParts()[0]);
  // A pile of one cannot supply both copies, so even a free spot is refused and the piece stays in
  // the pile.
  EXPECT_FALSE(page->dragOverSheet(sheet, QPoint(int(1200 * s), int(800 * s))));
  page->finishDrag();
  EXPECT_EQ(page->unplacedParts().size(), 1u);
}

// Checks marking an offcut in free space, renaming it, unmarking it by command and by middle
// click, and unmarking all after a confirmation.
TEST_F(DiagramsPageTest, OffcutsAreMarkedNamedAndUnmarked) {
  auto b = tesselo::testing::JobBuilder();
  b.sheet(0, 2000, 1000).part(0, 500, 400);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  showEntry(std::move(e));
  SheetDiagram* sheet = page->diagrams()[0];
  const float s = sheet->scale();
  const float wasteBefore = sheet->data().waste;

  // Right of the 500 by 400 part lies a strip from x 500 to 2000 over the full height 1000. That
  // gives a length of 1500 and an area of 1,500,000, which moves from waste to marked.
  page->markOffcutAt(sheet, QPoint(int(1200 * s), int(500 * s)));
  ASSERT_EQ(page->offcutsOn(sheet).size(), 1u);
  ASSERT_EQ(shown().offcuts.size(), 1u);
  OffcutTile* mark = page->offcutsOn(sheet)[0];
  EXPECT_FLOAT_EQ(shown().offcuts[0].Length, 1500);  // the full-height strip right of the part
  EXPECT_FLOAT_EQ(sheet->data().marked, 1500.0f * 1000.0f);
  EXPECT_FLOAT_EQ(sheet->data().waste, wasteBefore - 1500.0f * 1000.0f);

  page->openNameEditor(mark);
  EXPECT_TRUE(page->nameEditor()->isVisible());
  page->nameEditor()->setText("Left over");
  // Return commits the new name to both the offcut record and its tile and hides the editor.
  // Escape, below, drops the edit.
  QTest::keyClick(page->nameEditor(), Qt::Key_Return);
  EXPECT_FALSE(page->nameEditor()->isVisible());
  EXPECT_EQ(shown().offcuts[0].Name, "Left over");
  EXPECT_EQ(mark->data().name, "Left over");
  page->openNameEditor(mark);
  page->nameEditor()->setText("Other");
  QTest::keyClick(page->nameEditor(), Qt::Key_Escape);
  EXPECT_EQ(shown().offcuts[0].Name, "Left over");

  // A click on the trims or on a part edge marks nothing.
  page->markOffcutAt(sheet, QPoint(int(500 * s), int(200 * s)));
  EXPECT_EQ(shown().offcuts.size(), 1u);

  // The mouse itself: a left click on the free space below the part marks,
  // a middle press on the mark unmarks it.
  QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(int(200 * s), int(800 * s)));
  ASSERT_EQ(shown().offcuts.size(), 2u);
  OffcutTile* clicked = page->offcutsOn(sheet).back();
  QTest::mouseClick(clicked, Qt::MiddleButton, {}, QPoint(1, 1));
  // The middle-clicked tile is deleted later, so deferred deletes are flushed before counting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shown().offcuts.size(), 1u);

  page->unmarkOffcut(mark);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown().offcuts.empty());
  EXPECT_TRUE(page->offcutsOn(sheet).empty());
  // With both offcuts unmarked, waste returns to its value before any marking.
  EXPECT_FLOAT_EQ(sheet->data().waste, wasteBefore);

  // Unmark all asks first.
  page->markOffcutAt(sheet, QPoint(int(1200 * s), int(500 * s)));
  // A refused confirmation leaves the offcut. The confirmed call clears it, and each call asks
  // once, which makes two questions.
  answer = false;
  page->unmarkAllOffcuts();
  EXPECT_EQ(shown().offcuts.size(), 1u);
  answer = true;
  page->unmarkAllOffcuts();
  EXPECT_TRUE(shown().offcuts.empty());
  EXPECT_TRUE(page->offcutsOn(sheet).empty());
  EXPECT_EQ(questions.size(), 2u);
}

// Checks turning a part, drawing cut lines, and emptying a sheet with Alt and a right click.
TEST_F(DiagramsPageTest, TurnEmptyAndCutLines) {
  auto b = tesselo::testing::JobBuilder();
  // The 1000 by 500 sheet holds a 300 by 200 part at the origin and a 100 by 100 part at x 600.
  // Only the tile whose rotationRule is 1 is turned.
  b.sheet(0, 1000, 500).part(0, 300, 200, 1, 1).part(0, 100, 100);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  put(e, 0, 1, 0, 600, 0);
  showEntry(std::move(e));
  SheetDiagram* sheet = page->diagrams()[0];
  PartTile* turning =
      page->partsOn(sheet)[0]->data().rotationRule == 1 ? page->partsOn(sheet)[0] : page->partsOn(sheet)[1];
  const QSize before = turning->size();
  page->turnPart(turning);
  // Turning swaps the tile's width and height and sets the rotated flag.
  EXPECT_EQ(turning->size(), before.transposed());
  EXPECT_TRUE(turning->data().rotated);

  page->toggleCutLines();
  EXPECT_TRUE(page->cutLinesVisible());
  // Cut lines give a positive cut length and are stored on the sheet piece in the history entry.
  EXPECT_GT(sheet->data().cutLength, 0.0f);
  EXPECT_FALSE(shown().sheets[0][0].CutLines.empty());

  // A right click without Alt empties nothing; Alt + right click does.
  QTest::mouseClick(sheet, Qt::RightButton, {}, QPoint(sheet->width() - 3, sheet->height() - 3));
  EXPECT_EQ(page->partsOn(sheet).size(), 2u);
  QTest::mouseClick(sheet, Qt::RightButton, Qt::AltModifier, QPoint(sheet->width() - 3, sheet->height() - 3));
  EXPECT_TRUE(page->partsOn(sheet).empty());
  EXPECT_EQ(shown().sheets[0][0].PartCount, 0);
  EXPECT_FLOAT_EQ(sheet->data().wastePercent, 100.0f);
  // Emptied pieces join the unplaced pile only after refresh, which brings back both.
  EXPECT_TRUE(page->unplacedParts().empty());  // until the refresh
  page->refresh();
  EXPECT_EQ(page->unplacedParts().size(), 2u);
}

// Checks switching between history entries and a save-and-open cycle that adds a third entry.
TEST_F(DiagramsPageTest, HistorySwitchAndLayoutSavedAndOpenedAgain) {
  auto b = tesselo::testing::JobBuilder();
  b.sheet(0, 2000, 1000).part(0, 500, 400);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  // Passed by copy: e stays untouched, though it is not read again.
  showEntry(e);
  // A second layout with two parts on the sheet.
  auto b2 = tesselo::testing::JobBuilder();
  b2.sheet(0, 2000, 1000).part(0, 500, 400, 2);
  auto e2 = b2.build();
  put(e2, 0, 0, 0, 0, 0);
  put(e2, 0, 1, 0, 600, 0);
  // Entry 1 is written directly and marked as shown, with mark 2 next, before the page is told
  // about it.
  session->history.entry(1) = e2;
  session->history.shownMark = 1;
  session->history.nextMark = 2;
  page->newLayoutShown(QStringLiteral("10:01:00"), true);
  EXPECT_EQ(page->historyList()->count(), 2);
  EXPECT_EQ(page->partsOn(page->diagrams()[0]).size(), 2u);

  // Choosing item 0 makes entry 0 the shown one, with its single part.
  page->pickHistoryItem(0);
  EXPECT_EQ(session->history.shownMark, 0);
  EXPECT_EQ(page->partsOn(page->diagrams()[0]).size(), 1u);

  const QString file = QDir(folder.dir.path()).filePath("job");
  // The injected dialog returns a path without an extension. Saving writes a .sl3 file and a .kw3
  // file beside it.
  page->setSaveFileDialog([&](const QString&, const QString&, const QString&) { return file; });
  page->reportHeader()->setText("Order 17");
  page->saveLayoutCommand();
  ASSERT_TRUE(QFile::exists(file + ".sl3"));
  EXPECT_TRUE(QFile::exists(file + ".kw3"));

  // The header is cleared so that the check after opening shows it came back from the file.
  page->reportHeader()->clear();
  page->setOpenFileDialog([&](const QString&, const QString&, const QString&) { return file + ".sl3"; });
  // An opened layout becomes a new history entry with mark 2, which advances the next mark to 3.
  // Its list label ends in " R". It has the single part of the entry that was saved.
  page->openLayoutCommand();
  EXPECT_EQ(session->history.shownMark, 2);
  EXPECT_EQ(session->history.nextMark, 3);
  EXPECT_EQ(page->historyList()->count(), 3);
  EXPECT_TRUE(page->historyList()->currentText().endsWith(" R"));
  EXPECT_EQ(page->reportHeader()->text(), "Order 17");
  ASSERT_EQ(page->diagrams().size(), 1u);
  EXPECT_EQ(page->partsOn(page->diagrams()[0]).size(), 1u);
}

// Runs the demo project at calcLevel 0 through the main window, then starts a calcLevel 2 run and
// stops it at once.
TEST(DiagramsWindow, ARunShowsItsProgressAndAStoppedRunStillBecomesALayout) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  ASSERT_EQ(tesselo::addProject(session->tables, std::string(TESSELO_EXAMPLES) + "/demo.spc").result,
            tesselo::AddProjectResult::Added);
  session->options.calcLevel = 0;
  QSignalSpy finished(window.runController(), &RunController::finished);

  window.runAction()->trigger();
  // The progress row shows during the run with an empty elapsed label. It hides at the end with
  // the gauge at its maximum, and the diagrams page becomes current.
  EXPECT_TRUE(window.progressRow()->isVisible());
  EXPECT_TRUE(window.progressRow()->elapsedLabel()->text().isEmpty());
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_FALSE(window.progressRow()->isVisible());
  EXPECT_EQ(window.progressRow()->gauge()->value(), window.progressRow()->gauge()->maximum());
  DiagramsPage* page = window.diagramsPage();
  EXPECT_EQ(window.pages()->currentWidget(), page);
  EXPECT_FALSE(page->diagrams().empty());
  EXPECT_EQ(page->historyList()->count(), 1);
  EXPECT_TRUE(page->commandsEnabled());

  // A stop at once: the hand-back still comes, with the interrupted message.
  session->options.calcLevel = 2;
  window.runAction()->trigger();
  window.progressRow()->stopButton()->click();
  ASSERT_TRUE(finished.wait(60000));
  // The finished signal's first argument is false for a stopped run. Even so, a second history
  // entry appears and the status text contains "0:00".
  EXPECT_FALSE(finished.last().at(0).toBool());
  EXPECT_EQ(page->historyList()->count(), 2);
  EXPECT_EQ(session->history.nextMark, 2);
  const std::string message = session->status.text();
  EXPECT_TRUE(message.find("0:00") != std::string::npos) << message;
}

// Runs the large example at calcLevel 3. The 600-second limit stays out of reach, so the stop ends
// the run.
TEST(DiagramsWindow, TheOptimalLevelShowsItsBestSheetsAndAStopKeepsTheBestLayout) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  ASSERT_EQ(tesselo::addProject(session->tables, std::string(TESSELO_EXAMPLES) + "/large.spc").result,
            tesselo::AddProjectResult::Added);
  session->options.calcLevel = 3;
  session->options.optimalSeconds = 600;  // only the stop ends this run
  QSignalSpy finished(window.runController(), &RunController::finished);

  window.runAction()->trigger();
  QProgressBar* gauge = window.progressRow()->gauge();
  // Waits up to 120 seconds for a gauge text such as "Best so far, sheets: 7", then reads its last
  // space-separated word as that count.
  QTRY_VERIFY_WITH_TIMEOUT(gauge->text().startsWith(QStringLiteral("Best so far, sheets: ")), 120000);
  bool counted = false;
  const int shownSheets = gauge->text().section(QLatin1Char(' '), -1).toInt(&counted);
  ASSERT_TRUE(counted) << gauge->text().toStdString();
  EXPECT_GT(shownSheets, 0);

  window.progressRow()->stopButton()->click();
  ASSERT_TRUE(finished.wait(120000));
  DiagramsPage* page = window.diagramsPage();
  ASSERT_FALSE(page->diagrams().empty());
  int laidSheets = 0;
  // Counts the sheets in the shown layout that carry at least one part. Their number may not
  // exceed the best count the gauge showed before the stop.
  for (const std::vector<tesselo::SheetPiece>& material : session->history.shown().sheets)
    for (const tesselo::SheetPiece& sheet : material) laidSheets += sheet.InLayout && sheet.PartCount > 0 ? 1 : 0;
  EXPECT_GT(laidSheets, 0);
  EXPECT_LE(laidSheets, shownSheets);
}

}  // namespace
