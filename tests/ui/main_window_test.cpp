/*
 * Tests the main window and its status panel against a session built in a temporary folder. They
 * cover tab order and titles per language, the status panel following the session's StatusModel,
 * loading data on first show and saving it on close, refusing to close while a run goes on, the
 * menu, the first-start language panel and a full layout run on the worker. Most status-panel
 * tests use FakeClockModel: time moves only when a test adds to now, and each expiry is checked by
 * calling tick by hand. One test instead lets the panel's own timer fire.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "base/status_model.h"
#include "app/ui/language_panel.h"
#include "app/ui/main_menu.h"
#include "app/ui/run_controller.h"
#include "project/project_file.h"
#include "project/ui/data_page.h"
#include "app/ui/main_window.h"
#include "app/ui/status_panel.h"
#include "project/table_fields.h"
#include "test_session.h"

using namespace std::chrono_literals;
using tesselo::Language;
using tesselo::StatusKind;
using tesselo::StatusModel;

namespace {

// A status model whose clock only moves when the test moves it.
struct FakeClockModel {
  // Starts at a fixed point 1000 s after the clock's epoch; the tests only ever add to it.
  std::chrono::steady_clock::time_point now{std::chrono::steady_clock::time_point{} + 1000s};
  // The model reads the time through a lambda that captures this, so a FakeClockModel must stay
  // where it was built; a copy would still read the original's clock.
  StatusModel model{[this] { return now; }};
};

// Compares pixel content, so two separately built pixmaps of the same picture count as equal.
bool sameImage(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

}  // namespace

TEST(MainWindow, PagesInOrderAndRetextedByLanguage) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  EXPECT_EQ(window.windowTitle(), "Tesselo 3");

  struct PageCase {
    MainWindow::Page index;
    const char* objectName;
    const char* english;
    const char* russian;
  };
  const PageCase cases[] = {
      {MainWindow::PageData, "pageData", "Data Preparing", "Подготовка данных"},
      {MainWindow::PageDiagrams, "pageDiagrams", "Layout Diagrams", "Диаграммы раскроя"},
      {MainWindow::PageStorehouse, "pageStorehouse", "Material Storehouse", "Склад материалов"},
      {MainWindow::PageSettings, "pageSettings", "Options", "Настройки"},
  };
  ASSERT_EQ(window.pages()->count(), 4);

  // The pointer to member picks which title column to check, so one loop serves both languages.
  auto titles = [&](const char* PageCase::*column) {
    for (const PageCase& c : cases) {
      SCOPED_TRACE(c.objectName);
      EXPECT_EQ(window.page(c.index)->objectName(), c.objectName);
      EXPECT_EQ(window.pages()->indexOf(window.page(c.index)), c.index);
      EXPECT_EQ(window.pages()->tabText(c.index), QString::fromUtf8(c.*column));
    }
  };

  titles(&PageCase::english);  // a new window speaks English
  window.applyLanguage(Language::Russian);
  EXPECT_EQ(window.language(), Language::Russian);
  titles(&PageCase::russian);
  // Unchosen falls back to the English titles.
  window.applyLanguage(Language::Unchosen);
  titles(&PageCase::english);
}

TEST(MainWindow, StatusPanelShowsTheModelItWasGiven) {
  TestFolder folder;
  auto session = makeSession(folder);
  StatusModel& status = session->status;
  MainWindow window(*session);
  ASSERT_NE(window.statusPanel(), nullptr);
  EXPECT_TRUE(window.isAncestorOf(window.statusPanel()));

  // A message shown with 0 seconds starts no clock and stays, as the later StatusPanel tests show.
  status.showStatus("Параметры сохранены", StatusKind::Confirmation, 0);
  EXPECT_EQ(window.statusPanel()->text(), QString::fromUtf8("Параметры сохранены"));
  EXPECT_EQ(window.statusPanel()->iconKind(), StatusKind::Confirmation);
}

TEST(StatusPanel, ShowsTheIconOfEachKind) {
  FakeClockModel f;
  StatusPanel panel(f.model);
  const QPixmap error = panel.iconFor(StatusKind::Error);
  const QPixmap confirmation = panel.iconFor(StatusKind::Confirmation);
  ASSERT_FALSE(error.isNull());
  ASSERT_FALSE(confirmation.isNull());
  EXPECT_FALSE(sameImage(error, confirmation));
  EXPECT_EQ(error.size(), QSize(16, 16));

  // Cycle through the kinds so every change of icon is exercised, including
  // back to no icon and between the two icons directly.
  const StatusKind sequence[] = {StatusKind::Error, StatusKind::Confirmation, StatusKind::None,
                                 StatusKind::Confirmation, StatusKind::Error, StatusKind::None};
  // Numbering the messages makes each text differ, so every step really changes the panel's text.
  int n = 0;
  for (StatusKind kind : sequence) {
    const QString text = QString("message %1").arg(++n);
    SCOPED_TRACE(text.toStdString());
    f.model.showStatus(text.toStdString(), kind, 0);
    EXPECT_EQ(panel.text(), text);
    EXPECT_EQ(panel.iconKind(), kind);
    // None must leave no pixmap; each other kind must show exactly the picture iconFor gave for
    // it.
    const QPixmap shown = panel.iconLabel()->pixmap();
    if (kind == StatusKind::None)
      EXPECT_TRUE(shown.isNull());
    else
      EXPECT_TRUE(sameImage(shown, kind == StatusKind::Error ? error : confirmation));
  }
}

TEST(StatusPanel, ClearsAtTheFirstTickAfterTheWholeSecondsHavePassed) {
  FakeClockModel f;
  StatusPanel panel(f.model);
  EXPECT_FALSE(panel.clockRunning());

  f.model.showStatus("Attention! Initial material can not suffice", StatusKind::Error, 20);
  EXPECT_TRUE(panel.clockRunning());

  // 20.999 s is 20 whole seconds, not more than the 20 asked for, so the message stays.
  f.now += 20s + 999ms;  // 20 whole seconds: not yet more than 20
  panel.tick();
  EXPECT_EQ(panel.text(), "Attention! Initial material can not suffice");
  EXPECT_EQ(panel.iconKind(), StatusKind::Error);
  EXPECT_TRUE(panel.clockRunning());

  // One more millisecond makes 21 whole seconds, more than 20, so this tick clears both text and
  // icon and stops the clock.
  f.now += 1ms;
  panel.tick();
  EXPECT_TRUE(panel.text().isEmpty());
  EXPECT_EQ(panel.iconKind(), StatusKind::None);
  EXPECT_TRUE(panel.iconLabel()->pixmap().isNull());
  EXPECT_FALSE(panel.clockRunning());
}

TEST(StatusPanel, MessageWithoutSecondsStopsTheClockAndStays) {
  FakeClockModel f;
  StatusPanel panel(f.model);
  f.model.showStatus("first", StatusKind::Error, 20);
  f.now += 5s;
  // A 0-second message replaces the timed one and stops its clock, so the first message's 20
  // seconds no longer matter.
  f.model.showStatus("second", StatusKind::None, 0);
  EXPECT_FALSE(panel.clockRunning());

  f.now += 60s;
  panel.tick();
  EXPECT_EQ(panel.text(), "second");

  // A timed message after it starts the clock again, counted from its own moment.
  f.model.showStatus("third", StatusKind::Confirmation, 3);
  EXPECT_TRUE(panel.clockRunning());
  // Three seconds after "third" it is still shown; one second later, four whole seconds, it
  // clears.
  f.now += 3s;
  panel.tick();
  EXPECT_EQ(panel.text(), "third");
  f.now += 1s;
  panel.tick();
  EXPECT_TRUE(panel.text().isEmpty());
}

TEST(StatusPanel, TimerDrivesTheModelClock) {
  FakeClockModel f;
  StatusPanel panel(f.model);
  f.model.showStatus("Welcome", StatusKind::None, 10);
  f.now += 11s;  // due: the panel's own one-second timer must clear it
  // Waits in real time for up to 3 s while the panel's one-second timer calls tick itself.
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel.text().isEmpty(); }, 3000));
  EXPECT_FALSE(panel.clockRunning());
}

TEST(MainWindow, DataLoadedOnFirstShowAndWrittenOnClose) {
  TestFolder folder;
  {
    auto session = makeSession(folder);
    MainWindow window(*session);
    window.show();
    ASSERT_TRUE(window.dataLoaded());
    EXPECT_EQ(session->tables.customerTable.rowCount(), 3);  // a first start: three customers
    EXPECT_EQ(window.language(), Language::English);  // a fresh installation's language until one is chosen
    // Material 2 becomes current before the sheet is added, and the second start expects the name
    // "Cherry" on that sheet.
    session->tables.currentMaterial = 2;
    session->tables.sheetTable.append();
    session->tables.sheetTable.setText(tesselo::SheetField::X, "3210");
    session->tables.sheetTable.setText(tesselo::SheetField::Y, "2250");
    session->tables.sheetTable.post();
    EXPECT_TRUE(window.close());
  }
  // Closing writes Tesselo3.dat into the data folder.
  EXPECT_TRUE(QFile::exists(QDir(folder.dir.path()).filePath("Tesselo3.dat")));
  // The next start finds the sheet again.
  auto again = makeSession(folder);
  MainWindow window(*again);
  window.show();
  ASSERT_EQ(again->tables.sheetTable.rowCount(), 1);
  EXPECT_EQ(again->tables.sheetTable.displayText(0, tesselo::SheetField::X), "3210");
  EXPECT_EQ(again->tables.sheetTable.displayText(0, tesselo::SheetField::Name), "Cherry");
}

TEST(MainWindow, ClosingIsRefusedWhileACalculationRuns) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  window.setRunInProgress(true);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  window.setRunInProgress(false);
  EXPECT_TRUE(window.close());
}

TEST(MainWindow, MenuFollowsTheLanguageAndThePage) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  MainMenu* menu = window.mainMenu();
  ASSERT_NE(menu, nullptr);
  QAction* selectAll = menu->action(tesselo::TextId::SelectAll);
  ASSERT_NE(selectAll, nullptr);
  window.applyLanguage(Language::Russian);
  EXPECT_EQ(selectAll->text(), QString::fromUtf8("Выделить все"));
  // The shortcut stays Ctrl+A after a change of language; only the text changes.
  EXPECT_EQ(selectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
  window.applyLanguage(Language::English);
  EXPECT_EQ(selectAll->text(), "Select All");
  // The material menu has one action per material in the session.
  EXPECT_EQ(menu->materialMenu()->actions().size(), session->materials.count());

  // Select All marks every row of both project tables.
  for (int i = 0; i < 3; ++i) {
    session->tables.sheetTable.append();
    session->tables.sheetTable.setText(tesselo::SheetField::X, "1000");
    session->tables.sheetTable.post();
  }
  session->tables.partTable.append();
  session->tables.partTable.post();
  selectAll->trigger();
  EXPECT_EQ(session->tables.sheetTable.markedCount(), 3);
  EXPECT_EQ(session->tables.partTable.markedCount(), 1);

  // The editing menus go away on the settings page and come back.
  window.pages()->setCurrentIndex(MainWindow::PageSettings);
  EXPECT_FALSE(menu->materialMenu()->menuAction()->isVisible());
  window.pages()->setCurrentIndex(MainWindow::PageData);
  EXPECT_TRUE(menu->materialMenu()->menuAction()->isVisible());

  // The material menu chooses the material of new rows.
  menu->materialMenu()->actions().at(5)->trigger();
  EXPECT_EQ(session->tables.currentMaterial, 5);
  auto* dataPage = qobject_cast<DataPage*>(window.page(MainWindow::PageData));
  ASSERT_NE(dataPage, nullptr);
  EXPECT_EQ(dataPage->sheetMaterialSelector()->currentIndex(), 5);  // both selectors show it
  EXPECT_EQ(dataPage->partMaterialSelector()->currentIndex(), 5);
}

TEST(MainWindow, FirstStartAsksForTheLanguageOnce) {
  TestFolder folder;
  auto store = std::make_unique<tesselo::MemorySettingsStore>();
  // The reference is taken before the store is moved into the session, so the test can still
  // inspect the settings afterwards.
  tesselo::MemorySettingsStore& settings = *store;
  auto session = makeSession(folder, std::move(store));
  MainWindow window(*session);
  window.show();
  ASSERT_NE(window.languagePanel(), nullptr);
  EXPECT_FALSE(window.centralWidget()->isEnabled());  // nothing else until a language is chosen
  window.languagePanel()->choose(Language::English);
  EXPECT_TRUE(window.centralWidget()->isEnabled());
  EXPECT_EQ(window.language(), Language::English);
  EXPECT_EQ(window.pages()->tabText(MainWindow::PageData), "Data Preparing");
  // Choosing a language fills the five demonstration notes.
  EXPECT_EQ(session->tables.noteTable.rowCount(), 5);  // the demonstration notes
  EXPECT_TRUE(settings.contains(tesselo::settings_keys::languageChosen));

  // The marker is there: the next window does not ask.
  MainWindow second(*session);
  second.show();
  EXPECT_EQ(second.languagePanel(), nullptr);
  EXPECT_TRUE(second.centralWidget()->isEnabled());
}

TEST(MainWindow, TheRunCommandLaysOutTheProjectOnTheWorker) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  window.setProjectsToAdd({});
  ASSERT_EQ(tesselo::addProject(session->tables, std::string(TESSELO_EXAMPLES) + "/demo.spc").result,
            tesselo::AddProjectResult::Added);
  session->options.calcLevel = 0;
  // The spy is set up before the trigger, so a quick finish cannot be missed.
  QSignalSpy finished(window.runController(), &RunController::finished);
  window.runAction()->trigger();
  // While the run goes on, the run action is disabled and closing is refused.
  EXPECT_FALSE(window.runAction()->isEnabled());
  EXPECT_FALSE(window.close());  // refused while the run goes on
  ASSERT_TRUE(finished.wait(60000));
  // The first argument of finished must be true for a successful run.
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_TRUE(window.runAction()->isEnabled());
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::PageDiagrams);
  int placed = 0;
  for (const auto& parts : session->history.shown().parts)
    for (const tesselo::PartPiece& d : parts) placed += d.Placed;
  // With calcLevel 0, the demonstration project places 193 pieces in all.
  EXPECT_EQ(placed, 193);
  EXPECT_EQ(session->history.nextMark, 1);
  EXPECT_EQ(session->status.kind(), StatusKind::Confirmation);
}

TEST(MainWindow, ARefusedRunStaysOnTheDataPage) {
  TestFolder folder;
  auto session = makeSession(folder);
  MainWindow window(*session);
  window.show();
  window.pages()->setCurrentIndex(MainWindow::PageStorehouse);
  // With no sheets the run is refused: the window moves to the data page, shows an error and
  // leaves the run action enabled.
  window.runAction()->trigger();  // no sheets
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::PageData);
  EXPECT_EQ(session->status.kind(), StatusKind::Error);
  EXPECT_TRUE(window.runAction()->isEnabled());
}
