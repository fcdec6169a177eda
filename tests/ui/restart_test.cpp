// What a user typed or chose comes back after the window is closed and the
// program started again in the same folder: settings not yet confirmed, the
// language, column widths; and the page change, menus and grids that keep
// the lists in step.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/ui/language_panel.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_page.h"
#include "project/table_fields.h"
#include "project/ui/data_page.h"
#include "project/ui/grid_view.h"
#include "test_session.h"

using tesselo::Language;
using tesselo::TextId;

namespace {

// One program run in `folder`: its session and its main window, shown. The
// settings store lives in the test, so it outlives every run like the user's.
struct ProgramRun {
  // A new ForwardingStore for each run, all writing to the one store the test holds, so what one
  // run writes the next one reads.
  ProgramRun(const TestFolder& folder, tesselo::MemorySettingsStore& store)
      : session(makeSession(folder, std::make_unique<ForwardingStore>(store))), window(*session) {
    window.resize(1100, 750);
    window.show();
    // When the window offers a language panel, English is chosen there, so captions match the
    // English strings the tests compare.
    if (window.languagePanel() != nullptr) window.languagePanel()->choose(Language::English);
  }

  // Passes everything to the store the test keeps.
  struct ForwardingStore : tesselo::SettingsStore {
    explicit ForwardingStore(tesselo::MemorySettingsStore& s) : store(s) {}
    std::optional<std::string> value(std::string_view key) const override { return store.value(key); }
    void setValue(std::string_view key, std::string_view v) override { store.setValue(key, v); }
    void remove(std::string_view key) override { store.remove(key); }
    tesselo::MemorySettingsStore& store;
  };

  // qobject_cast gives null if the page at that index is not a SettingsPage.
  SettingsPage* settingsPage() const { return qobject_cast<SettingsPage*>(window.page(MainWindow::PageSettings)); }
  DataPage* dataPage() const { return qobject_cast<DataPage*>(window.page(MainWindow::PageData)); }

  // session is declared first, so the window is destroyed before the session it refers to.
  std::unique_ptr<tesselo::AppSession> session;
  MainWindow window;
};

// Typed characters as key events with their text, Latin-1 and beyond
// (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text) {
  // Each character goes out as a press and a release with key code 0 and the character as text,
  // sent straight to widget with no need for focus.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// A missing child records a failure but still returns null; EXPECT does not stop the test.
template <class T>
T* child(QWidget* parent, const char* name) {
  T* widget = parent->findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

}  // namespace

TEST(Restart, ClosingKeepsWhatTheSettingsPageShowsWithoutOk) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  {
    // Confined to a block so the first run is destroyed before the second starts, as at a real
    // restart.
    ProgramRun run(folder, store);
    run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
    auto* units = child<QLineEdit>(run.settingsPage(), "unitsName");
    // selectAll so the typed text replaces the stored units name.
    units->selectAll();
    QTest::keyClicks(units, "cm.");
    auto* organisation = child<QLineEdit>(run.settingsPage(), "organisation");
    QTest::keyClicks(organisation, "Glass Ltd.");
    typeText(organisation, QString::fromUtf8("ü"));  // no Windows-1251 letter: refused, the text stays
    EXPECT_EQ(organisation->text(), "Glass Ltd.");
    // The status line quotes the whole refused text, the letter included.
    EXPECT_EQ(run.session->status.text(), "A character outside Windows-1251 cannot be stored: \"Glass Ltd.ü\"");
    EXPECT_TRUE(run.window.close());  // no "Ok" pressed
  }
  // Same folder and same store: the new session reads only what the closed run left behind.
  ProgramRun again(folder, store);
  EXPECT_EQ(again.session->options.unitsName, "cm.");
  EXPECT_EQ(again.session->options.organisationName, "Glass Ltd.");
}

TEST(Restart, TheChosenLanguageStaysUntilTheUserChangesIt) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  {
    ProgramRun run(folder, store);  // the first start chooses English
    EXPECT_TRUE(run.window.close());
  }
  {
    ProgramRun run(folder, store);
    EXPECT_EQ(run.window.language(), Language::English);
    // The English tab caption shows that the stored choice was read.
    EXPECT_EQ(run.window.pages()->tabText(MainWindow::PageData), "Data Preparing");
    // Russian on the settings page, with "Ok".
    run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
    run.settingsPage()->showEntry(SettingsPage::LookEntry);
    auto* group = child<QButtonGroup>(run.settingsPage(), "languageGroup");
    EXPECT_TRUE(child<QGroupBox>(run.settingsPage(), "languageBox")->isEnabled());
    // The button with id 1 in the group is the one that, per the checks below, gives Russian.
    QTest::keyClick(group->button(1), Qt::Key_Space);  // the space bar chooses a radio button
    // Only Ok applies the choice; until then the window stays English.
    QTest::mouseClick(child<QPushButton>(run.settingsPage(), "settingsOk"), Qt::LeftButton);
    EXPECT_EQ(run.window.language(), Language::Russian);
    EXPECT_TRUE(run.window.close());
  }
  ProgramRun run(folder, store);
  // Russian returns even though the run's constructor chooses English whenever a language panel
  // exists.
  EXPECT_EQ(run.window.language(), Language::Russian);
  EXPECT_EQ(run.window.pages()->tabText(MainWindow::PageData), QString::fromUtf8("Подготовка данных"));
  EXPECT_TRUE(child<QGroupBox>(run.settingsPage(), "languageBox")->isEnabled());
}

TEST(Restart, ColumnWidthsOfTheProjectGridsComeBack) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  {
    ProgramRun run(folder, store);
    run.dataPage()->sheetGrid()->horizontalHeader()->resizeSection(3, 141);
    run.dataPage()->partGrid()->horizontalHeader()->resizeSection(11, 157);
    EXPECT_TRUE(run.window.close());
  }
  // The widths are written as decimal text when the window closes, one key per grid and column.
  EXPECT_EQ(store.value("GMW3"), "141");
  EXPECT_EQ(store.value("GDW11"), "157");
  ProgramRun run(folder, store);
  EXPECT_EQ(run.dataPage()->sheetGrid()->columnWidth(3), 141);
  EXPECT_EQ(run.dataPage()->partGrid()->columnWidth(11), 157);
}

TEST(Restart, ShowingTheDataPageSortsTheNotesIntoThePickList) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  ProgramRun run(folder, store);
  tesselo::ProjectTables& tables = run.session->tables;
  // Two parts, so the part table has rows and a current position to check at the end.
  for (const char* x : {"100", "200"}) {
    tables.partTable.append();
    tables.partTable.setText(tesselo::PartField::X, x);
    tables.partTable.post();
  }
  // A note typed on the settings page.
  run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
  run.settingsPage()->showEntry(SettingsPage::NotesEntry);
  auto* notes = child<GridView>(run.settingsPage(), "notesGrid");
  notes->setFocus();
  QTest::keyClick(notes, Qt::Key_Return);  // a new row, its name open for typing
  auto* editor = notes->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "Aaa first");
  // Return ends editing; processEvents lets any queued handling of the edit run before the table
  // is read.
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(tables.noteTable.displayText(tables.noteTable.rowCount() - 1, tesselo::NoteField::NameN), "Aaa first");
  // The new note is in the note table but not yet in the pick list.
  EXPECT_EQ(std::count(tables.notePickList.begin(), tables.notePickList.end(), "Aaa first"), 0);

  run.window.pages()->setCurrentIndex(MainWindow::PageData);
  ASSERT_FALSE(tables.notePickList.empty());
  // Showing the data page rebuilds the pick list sorted, so "Aaa first" comes first.
  EXPECT_EQ(tables.notePickList.front(), "Aaa first");
  EXPECT_TRUE(std::is_sorted(tables.notePickList.begin(), tables.notePickList.end()));
  // The part table's current row is back on the first one.
  EXPECT_EQ(tables.partTable.recNo(), 0);
}

TEST(Restart, MainMenuClearsAlwaysAndSortsOnlyRows) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  ProgramRun run(folder, store);
  MainMenu* menu = run.window.mainMenu();
  run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
  // Moving away and back makes the data page refresh its menu state.
  run.window.pages()->setCurrentIndex(MainWindow::PageData);
  EXPECT_TRUE(menu->action(TextId::ClearTables)->isEnabled());
  EXPECT_FALSE(menu->action(TextId::DeleteSelectedRows)->isEnabled());
  // With empty tables, clearing stays allowed while deleting rows and sorting are not.
  EXPECT_FALSE(menu->action(TextId::SortByLength)->isEnabled());

  run.session->tables.sheetTable.append();
  run.session->tables.sheetTable.post();
  run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
  // One posted sheet row, then the same page change, enables the row commands.
  run.window.pages()->setCurrentIndex(MainWindow::PageData);
  EXPECT_TRUE(menu->action(TextId::ClearTables)->isEnabled());
  EXPECT_TRUE(menu->action(TextId::DeleteSelectedRows)->isEnabled());
  EXPECT_TRUE(menu->action(TextId::SortByLength)->isEnabled());
}

TEST(Restart, ListMenusOfTheSettingsPageClearAndDelete) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  ProgramRun run(folder, store);
  tesselo::ProjectTables& tables = run.session->tables;
  SettingsPage* page = run.settingsPage();
  // Every confirmation is answered yes, so clearing and deleting go ahead without a box.
  page->setAsk([](const std::string&) { return true; });
  run.window.pages()->setCurrentIndex(MainWindow::PageSettings);

  struct Case {
    SettingsPage::Entry entry;
    tesselo::Table* table;
  } cases[] = {{SettingsPage::CustomerEntry, &tables.customerTable},
               {SettingsPage::NotesEntry, &tables.noteTable},
               {SettingsPage::MaterialEntry, &tables.spacerTable}};
  for (const Case& c : cases) {
    c.table->clear();
    // Three rows with "Row 0" to "Row 2" in column 1 of each table.
    for (int i = 0; i < 3; ++i) {
      c.table->append();
      c.table->setText(1, "Row " + std::to_string(i));
      c.table->post();
    }
    page->showEntry(c.entry);
    QMenu* menu = page->listMenu(c.entry);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), "Clear Table");
    EXPECT_EQ(menu->actions().at(1)->text(), "Delete Selected Rows");
    c.table->clearMarks();
    // Only the middle row is marked, found by its id.
    c.table->setMarked(c.table->rowAt(1).id, true);
    menu->actions().at(1)->trigger();
    ASSERT_EQ(c.table->rowCount(), 2) << c.table->name();
    // After the delete, the row at index 1 is the former third one.
    EXPECT_EQ(c.table->displayText(1, 1), "Row 2");
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(c.table->isEmpty()) << c.table->name();
  }
  // Clearing the tables also emptied the customer selector and the note pick list built from them.
  EXPECT_TRUE(tables.customerSelector.empty());
  EXPECT_TRUE(tables.notePickList.empty());
}

TEST(Restart, ListCellsKeepTheirLimitAndRefuseForeignLetters) {
  TestFolder folder;
  tesselo::MemorySettingsStore store;
  ProgramRun run(folder, store);
  tesselo::ProjectTables& tables = run.session->tables;
  run.window.pages()->setCurrentIndex(MainWindow::PageSettings);
  run.settingsPage()->showEntry(SettingsPage::CustomerEntry);
  auto* grid = child<GridView>(run.settingsPage(), "customerGrid");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "Characters at most: 20");
  const QModelIndex cell = grid->model()->index(0, 1);
  // F2 opens the cell editor on the current cell, found as the cell's index widget.
  const auto type = [&](const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    EXPECT_NE(editor, nullptr);
    if (editor == nullptr) return;
    EXPECT_EQ(editor->maxLength(), 20);
    editor->selectAll();
    // typeText rather than keyClicks, so that letters beyond ASCII reach the editor.
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  type("A customer name longer than twenty");
  // The editor's 20-character limit cuts the text to its first 20 characters.
  EXPECT_EQ(tables.customerTable.displayText(0, tesselo::CustomerField::NameE), "A customer name long");
  type(QString::fromUtf8("Müller"));
  // The text with the refused letter is not stored; the cell keeps its earlier value.
  EXPECT_EQ(tables.customerTable.displayText(0, tesselo::CustomerField::NameE), "A customer name long");
  EXPECT_EQ(run.session->status.text(), "A character outside Windows-1251 cannot be stored: \"Müller\"");
}
