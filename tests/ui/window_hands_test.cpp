// The main window under the user's hands: the material selectors after a
// restart, a long message, Qt's own dialogs in Russian, column titles that
// fit, and where the file dialogs open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "../engine/job_builder.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "base/text_table.h"
#include "layout/ui/diagrams_page.h"
#include "output/saw_program.h"
#include "project/app_data_files.h"
#include "project/settings_store.h"
#include "project/table_fields.h"
#include "project/ui/data_page.h"
#include "project/ui/grid_view.h"
#include "test_session.h"

using tesselo::Language;

namespace {

// A session whose first-start language question was answered long ago.
std::unique_ptr<tesselo::AppSession> answeredSession(const TestFolder& folder) {
  // The stored "Yes" for the language-chosen key keeps the window from asking the first-start
  // language question; makeSession ties the session to the test folder.
  auto store = std::make_unique<tesselo::MemorySettingsStore>();
  store->setValue(tesselo::settings_keys::languageChosen, "Yes");
  return makeSession(folder, std::move(store));
}

// A started program whose user chose Russian earlier: the stored options say so.
std::unique_ptr<tesselo::AppSession> russianSession(const TestFolder& folder) {
  {
    // The inner scope destroys this first session before the second one is made, so the second one
    // reads from the folder the options that saveApplicationData wrote there, including language
    // 1, which the tests below expect to come back as Russian.
    auto earlier = answeredSession(folder);
    earlier->options.language = 1;
    tesselo::saveApplicationData(earlier->tables, earlier->options, *earlier->settings, folder.path());
  }
  return answeredSession(folder);
}

// Runs `inspect` on the modal box the next step opens, then closes it when
// `inspect` has not. Gives up (and the test fails on `seen`) after ten seconds.
void whenABoxOpens(std::function<void(QWidget* box)> inspect, bool* seen) {
  *seen = false;
  // The timer has no parent and deletes itself, either once a box is found or after 1000 empty
  // ticks of 10 ms, which is the ten seconds. The counter sits behind a shared_ptr because the
  // lambda is not mutable, so a plain captured int could not be incremented.
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, inspect, seen, tries] {
    QWidget* box = QApplication::activeModalWidget();
    // Polling is needed because the step that opens the box runs its modal loop and does not
    // return until the box closes, so the check has to run as a timer tick inside that nested
    // loop.
    if (box == nullptr || !box->isVisible()) {
      if (++*tries > 1000) poll->deleteLater();
      return;
    }
    // Stopping first keeps a later tick from re-entering while inspect runs, since inspect may
    // itself spin events (mouse clicks).
    poll->stop();
    poll->deleteLater();
    *seen = true;
    inspect(box);
    // The box is closed only if inspect left it open, so the modal loop returns and the test can
    // go on.
    if (box->isVisible()) box->close();
  });
  poll->start(10);
}

// Any ASCII letter counts, so Cyrillic-only text returns false; the test uses this to find
// untranslated English.
bool hasLatinLetters(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

QToolButton* toolButtonOf(QToolBar* bar, QAction* action) {
  // qobject_cast gives null when the toolbar has no QToolButton for the action, which the caller
  // asserts against.
  return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

// The second session sees material 3 only if closing the first window stored both the current
// material and the posted sheet row in the folder.
TEST(WindowHands, AfterARestartBothMaterialSelectorsShowTheMaterialOfNewRows) {
  TestFolder folder;
  {
    auto session = answeredSession(folder);
    MainWindow window(*session);
    window.show();
    session->tables.currentMaterial = 3;
    session->tables.sheetTable.append();
    session->tables.sheetTable.setText(tesselo::SheetField::X, "3210");
    session->tables.sheetTable.setText(tesselo::SheetField::Y, "2250");
    session->tables.sheetTable.post();
    // close() returns whether the window accepted closing; the scope then destroys the window and
    // session before the restart.
    ASSERT_TRUE(window.close());
  }
  auto session = answeredSession(folder);
  MainWindow window(*session);
  window.show();
  auto* data = qobject_cast<DataPage*>(window.page(MainWindow::PageData));
  ASSERT_EQ(session->tables.currentMaterial, 3);
  // The selector index is expected to equal the material number, here 3 for both selectors.
  EXPECT_EQ(data->sheetMaterialSelector()->currentIndex(), 3);
  EXPECT_EQ(data->partMaterialSelector()->currentIndex(), 3);
  // A new row, as the user adds it with Insert, takes the material the selectors show.
  GridView* grid = data->sheetGrid();
  grid->setFocus();
  // Insert adds a row to the one restored from the folder, giving the two rows asserted; recNo
  // then gives the position of the new row.
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(session->tables.sheetTable.rowCount(), 2);
  const int row = session->tables.sheetTable.recNo();
  EXPECT_EQ(session->tables.sheetTable.displayText(row, tesselo::SheetField::Name),
            data->sheetMaterialSelector()->currentText().toStdString());
}

TEST(WindowHands, TheListOfEverySawProgramScrollsWithItsOkOnTheScreen) {
  TestFolder folder;
  auto session = answeredSession(folder);
  session->options.workFolder = folder.path().string();
  // 144 sheet layouts: 144 programs to list.
  tesselo::testing::JobBuilder b;
  // Each iteration adds one sheet of material 0 and one part, with sizes growing by i (1000 to
  // 1143 and 100 to 243) so the entries differ.
  for (int i = 0; i < 144; ++i) b.sheet(0, 1000.0f + static_cast<float>(i), 500).part(0, 100.0f + static_cast<float>(i), 100);
  tesselo::HistoryEntry entry = b.build();
  for (int i = 0; i < 144; ++i) tesselo::testing::put(entry, 0, i, i, 0, 0);
  session->history.entry(0) = std::move(entry);
  // One zero kerf for each material in the tables.
  session->history.kerfOf.assign(static_cast<std::size_t>(session->tables.materialCount()), 0.0f);
  session->history.nextMark = 1;
  DiagramsPage page(*session);
  page.resize(1000, 700);
  page.show();
  page.newLayoutShown(QStringLiteral("10:00:00"), true);
  const QString name = QDir(folder.dir.path()).filePath("glass");
  // The save dialog is replaced by a lambda that always returns the base name "glass", so no real
  // dialog opens and the programs are named from it, as the glass100.iso check below shows.
  page.setSaveFileDialog([&](const QString&, const QString&, const QString&) { return name; });

  const QRect screen = page.screen()->availableGeometry();
  QString shown;
  bool seen = false;
  whenABoxOpens(
      [&](QWidget* box) {
        // The box frame, and the bottom of its first button taken as OK, must both fit within the
        // available screen height.
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        auto* ok = box->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_LE(ok->mapTo(box, ok->rect().bottomLeft()).y(), screen.height());
        // The list is read before OK is clicked, while the box still exists.
        if (auto* lines = box->findChild<QPlainTextEdit*>()) shown = lines->toPlainText();
        QTest::mouseClick(ok, Qt::LeftButton);
      },
      &seen);
  // The click opens the list box in a modal loop; the polling timer inspects the box and clicks
  // OK, and only then does this call return.
  QTest::mouseClick(page.button("bFFA"), Qt::LeftButton);
  ASSERT_TRUE(seen);
  // The same text as ever: the first 101 names, then "...".
  EXPECT_EQ(shown.count(QStringLiteral(".iso")), 101);
  EXPECT_TRUE(shown.contains(QStringLiteral("glass100.iso\n...\n")));
}

TEST(WindowHands, QtsOwnButtonsAndDialogsSpeakTheProgramsLanguage) {
  TestFolder folder;
  auto session = russianSession(folder);
  MainWindow window(*session);
  window.show();
  ASSERT_EQ(window.language(), Language::Russian);
  auto* data = qobject_cast<DataPage*>(window.page(MainWindow::PageData));
  session->tables.sheetTable.append();
  session->tables.sheetTable.setText(tesselo::SheetField::X, "1000");
  session->tables.sheetTable.post();

  // The question before marked rows go: Delete on a marked row of the sheet grid.
  auto askedWith = [&]() {
    QStringList buttons;
    bool seen = false;
    whenABoxOpens(
        [&](QWidget* box) {
          // '&' is removed so mnemonic markers do not change the comparison; answering No keeps
          // the marked row, so the second call can reuse it.
          for (QPushButton* b : box->findChildren<QPushButton*>()) buttons << b->text().remove('&');
          if (auto* message = qobject_cast<QMessageBox*>(box)) message->button(QMessageBox::No)->click();
        },
        &seen);
    GridView* grid = data->sheetGrid();
    grid->setFocus();
    // Ctrl-click on row 0, column 2 marks the row only on the first call, because the row is still
    // marked after No.
    if (session->tables.sheetTable.markedCount() == 0) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        grid->visualRect(grid->model()->index(0, 2)).center());
    }
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(seen);
    buttons.sort();
    return buttons;
  };
  // The list is sorted, so button order does not matter; "Да" sorts before "Нет".
  EXPECT_EQ(askedWith(), (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));

  // The file dialog of the text import: its title, labels and buttons in Russian.
  bool seen = false;
  QStringList english;
  whenABoxOpens(
      [&](QWidget* box) {
        // Only the title and the visible buttons are checked; hidden buttons of the dialog are
        // skipped.
        EXPECT_FALSE(hasLatinLetters(box->windowTitle())) << box->windowTitle().toStdString();
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
          if (b->isVisible() && hasLatinLetters(b->text())) english << b->text();
        }
      },
      &seen);
  // This inspect leaves the file dialog open, so the helper closes it after recording.
  window.mainMenu()->action(tesselo::TextId::FromTextFile)->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(english.isEmpty()) << english.join(", ").toStdString();

  // The same question, asked after switching language, must now offer the sorted English pair.
  window.applyLanguage(Language::English);
  EXPECT_EQ(askedWith(), (QStringList{"No", "Yes"}));
}

TEST(WindowHands, ColumnTitlesFitUntilTheUserSizesAColumn) {
  TestFolder folder;
  auto session = russianSession(folder);
  MainWindow window(*session);
  window.show();
  auto* data = qobject_cast<DataPage*>(window.page(MainWindow::PageData));
  ASSERT_EQ(window.language(), Language::Russian);
  for (GridView* grid : {data->sheetGrid(), data->partGrid()}) {
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      if (grid->isColumnHidden(c)) continue;
      // Every visible column must be at least as wide as its header's size hint in Russian titles.
      EXPECT_GE(grid->columnWidth(c), header->sectionSizeHint(c))
          << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
  }

  // The user narrows the part grid's rotation column by dragging its right edge.
  GridView* grid = data->partGrid();
  QHeaderView* header = grid->horizontalHeader();
  const int column = DataPage::PartRotation;
  // Edge is the last pixel of the section in viewport coordinates; for a 120-pixel section at 300,
  // the edge is 419, the drag ends at 379 and the width becomes 80.
  const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
  const int y = header->height() / 2;
  const int narrowed = header->sectionSize(column) - 40;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(header->viewport(), QPoint(edge - 40, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 40, y));
  ASSERT_EQ(grid->columnWidth(column), narrowed);
  window.applyLanguage(Language::English);
  // Two language switches retitle the columns; the width the user set by dragging must survive
  // both.
  window.applyLanguage(Language::Russian);
  EXPECT_EQ(grid->columnWidth(column), narrowed);
}

TEST(WindowHands, FileDialogsOpenInTheWorkFolderOrTheHomeFolder) {
  TestFolder folder;
  auto session = answeredSession(folder);
  const QString first = QDir(folder.dir.path()).filePath("first");
  const QString second = QDir(folder.dir.path()).filePath("second");
  QDir().mkpath(first);
  QDir().mkpath(second);
  MainWindow window(*session);
  window.show();
  session->options.workFolder = first.toStdString();
  auto* data = qobject_cast<DataPage*>(window.page(MainWindow::PageData));
  QStringList folders;
  // The hook records the start folder of each open dialog and returns demo.spc from the examples
  // folder, a file outside the work folder.
  data->setOpenFileDialog([&](const QString&, const QString& start, const QString&) {
    folders << start;
    return QString::fromLatin1(TESSELO_EXAMPLES) + "/demo.spc";
  });
  QToolButton* add = toolButtonOf(data->commandBar(), data->addProjectAction());
  ASSERT_NE(add, nullptr);
  // The first click starts in "first"; the second must also start there, even though the last file
  // picked came from the examples folder.
  QTest::mouseClick(add, Qt::LeftButton);
  // A file from elsewhere does not move the dialogs away from the work folder.
  QTest::mouseClick(add, Qt::LeftButton);

  // The settings page takes another work folder.
  window.pages()->setCurrentIndex(MainWindow::PageSettings);
  auto* edit = window.findChild<QLineEdit*>("workFolder");
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  // keyClicks types the path over the selected text, and settingsOk applies it to the session
  // options.
  QTest::keyClicks(edit, second);
  QTest::mouseClick(window.findChild<QPushButton*>("settingsOk"), Qt::LeftButton);
  ASSERT_EQ(session->options.workFolder, second.toStdString());
  window.pages()->setCurrentIndex(MainWindow::PageData);
  QTest::mouseClick(add, Qt::LeftButton);
  // The text import's own dialog starts there too.
  QString importStart;
  bool seen = false;
  whenABoxOpens(
      [&](QWidget* box) {
        if (auto* dialog = qobject_cast<QFileDialog*>(box)) importStart = dialog->directory().absolutePath();
      },
      &seen);
  // The import's dialog is a real QFileDialog that does not go through the hook, so its folder is
  // read from the dialog itself.
  window.mainMenu()->action(tesselo::TextId::FromTesselo2Project)->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(importStart, QDir(second).absolutePath());

  // No work folder: the home folder, not the folder the program was started from.
  session->options.workFolder.clear();
  QTest::mouseClick(add, Qt::LeftButton);
  // Four hook calls: first, first, second, then the home folder once the work folder is empty.
  ASSERT_EQ(folders.size(), 4);
  EXPECT_EQ(folders[0], first);
  EXPECT_EQ(folders[1], first);
  EXPECT_EQ(folders[2], second);
  EXPECT_EQ(folders[3], QDir::homePath());
}

}  // namespace
