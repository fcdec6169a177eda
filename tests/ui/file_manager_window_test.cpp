/*
 * Tests drive a FileManagerWindow over a temporary tree through real mouse and key events on its
 * list, toolbar and filter controls. The window's message, yes/no and text-input hooks are
 * replaced by lambdas that record what was said and return scripted answers. Row helpers find a
 * list item by its caption and click its centre in the viewport. The tests cover navigation, copy,
 * cut, paste and delete with companion files (.spca beside .spc, .kw3 beside .sl3), filters,
 * folder naming and both languages. A final test opens the manager from MainWindow's data page and
 * checks that each file kind opens where it belongs.
 */
#include "app/ui/file_manager_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "../engine/job_builder.h"
#include "app/ui/main_window.h"
#include "base/binary_io.h"
#include "layout/layout_file.h"
#include "layout/ui/diagrams_page.h"
#include "output/report_file.h"
#include "output/ui/print_commands.h"
#include "project/settings_store.h"
#include "project/ui/data_page.h"
#include "test_session.h"

namespace fs = std::filesystem;
using tesselo::Language;

namespace {

// Creates any missing parent folders, then writes `bytes` in binary mode. The default content is
// "x".
void writeFile(const fs::path& path, const std::string& bytes = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the column-0 text of every top-level row, in display order.
QStringList captions(const FileManagerWindow& window) {
  QStringList names;
  for (int i = 0; i < window.list()->topLevelItemCount(); ++i) names << window.list()->topLevelItem(i)->text(0);
  return names;
}

// On a missing caption the test is failed but keeps running, and a null point is returned.
QPoint rowPoint(const FileManagerWindow& window, const QString& caption) {
  const QList<QTreeWidgetItem*> found = window.list()->findItems(caption, Qt::MatchExactly, 0);
  if (found.isEmpty()) {
    ADD_FAILURE() << "no row " << caption.toStdString();
    return {};
  }
  return window.list()->visualItemRect(found.first()).center();
}

void clickRow(FileManagerWindow& window, const QString& caption, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, modifiers, rowPoint(window, caption));
}

// A single click comes before the double click, as with a real double click.
void doubleClickRow(FileManagerWindow& window, const QString& caption) {
  const QPoint at = rowPoint(window, caption);
  QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, {}, at);
}

// Clicks the toolbar button of the action rather than triggering the action. The assertion returns
// from this helper only, when the action has no button.
void clickAction(QToolBar* bar, QAction* action) {
  QWidget* button = bar->widgetForAction(action);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// A window on its own over a temporary tree, its questions and messages caught.
class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(folder.dir.path().toStdString());
    window.setMessageShower([this](const QString& text) { messages << text; });
    window.setAskYesNo([this](const std::string& question) {
      questions << QString::fromStdString(question);
      return answerYes;
    });
    // The home folder sits inside the temporary tree, so the delete test can check that it is
    // refused.
    window.setHomeFolder(root / "home");
    window.show();
    // Waits until the window is on screen, so that clicks on rows land.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  fs::path at(const std::string& relative) const { return root / relative; }

  TestFolder folder;
  fs::path root;
  FileManagerWindow window;
  QStringList messages;
  QStringList questions;
  bool answerYes = true;
};

}  // namespace

// Checks that double clicks enter and leave folders, and that the header names the parent folder
// while a row is selected.
TEST_F(FileManagerTest, FoldersAreEnteredAndLeftByDoubleClicksAndTheTitleNamesTheFolder) {
  writeFile(at("jobs/plan.spc"));
  writeFile(at("jobs/plan.spca"));
  writeFile(at("top.sl3"));
  window.start(root.string());
  EXPECT_EQ(window.currentFolder(), root.string() + "/");
  // ".." comes first, then folders, then files. A .spca companion is never listed beside its .spc.
  EXPECT_EQ(captions(window), (QStringList{"..", "jobs", "top.sl3"}));
  EXPECT_EQ(window.list()->headerItem()->text(0), "Name");

  doubleClickRow(window, "jobs");
  EXPECT_EQ(window.currentFolder(), at("jobs").string() + "/");
  EXPECT_EQ(captions(window), (QStringList{"..", "plan.spc"}));
  clickRow(window, "plan.spc");
  EXPECT_EQ(window.list()->headerItem()->text(0),
            "Name file/folder (Parent catalog: " + QString::fromStdString(at("jobs").string()) + "/)");

  doubleClickRow(window, "..");
  EXPECT_EQ(window.currentFolder(), root.string() + "/");
}

// Checks that copy keeps only files from the selection, and that paste brings each file's
// companion along.
TEST_F(FileManagerTest, CopyTakesTheChosenFilesAndPasteBringsThemWithCompanions) {
  writeFile(at("from/plan.spc"), "plan");
  writeFile(at("from/plan.spca"), "outlines");
  writeFile(at("from/cut.sl3"), "layout");
  writeFile(at("from/cut.kw3"), "kerfs");
  fs::create_directories(at("from/sub"));
  fs::create_directories(at("to"));
  window.start(at("from").string());

  clickRow(window, "sub");
  clickRow(window, "plan.spc", Qt::ControlModifier);
  clickRow(window, "cut.sl3", Qt::ControlModifier);
  clickAction(window.toolBar(), window.copyAction());
  // The folder "sub" was selected too, but the clipboard holds only the two files, in selection
  // order.
  EXPECT_EQ(window.clipboard().paths(), (std::vector<fs::path>{at("from/plan.spc"), at("from/cut.sl3")}));

  // Pasting into the files' own folder keeps them and says so.
  clickAction(window.toolBar(), window.pasteAction());
  // Pasting into the source folder yields one error message per file and leaves the originals
  // unchanged.
  EXPECT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages.value(0).startsWith("Copy File Error"));
  EXPECT_EQ(tesselo::readWholeFile(at("from/plan.spc")).bytes, "plan");

  doubleClickRow(window, "..");
  doubleClickRow(window, "to");
  clickAction(window.toolBar(), window.pasteAction());
  // In "to" only the main files are listed, but the companions were copied as well and the sources
  // remain.
  EXPECT_EQ(captions(window), (QStringList{"..", "plan.spc", "cut.sl3"}));
  for (const char* name : {"plan.spc", "plan.spca", "cut.sl3", "cut.kw3"}) {
    EXPECT_TRUE(fs::exists(at(std::string("to/") + name))) << name;
    EXPECT_TRUE(fs::exists(at(std::string("from/") + name))) << name;
  }
}

// Checks that cut and paste moves a file with its companion, and that pasting again reports the
// path that is gone.
TEST_F(FileManagerTest, CutAndPasteMovesAndASecondPasteReportsEveryPath) {
  writeFile(at("from/plan.spc"));
  writeFile(at("from/plan.spca"));
  fs::create_directories(at("to"));
  window.start(at("from").string());
  clickRow(window, "plan.spc");
  clickAction(window.toolBar(), window.cutAction());
  doubleClickRow(window, "..");
  doubleClickRow(window, "to");
  clickAction(window.toolBar(), window.pasteAction());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(fs::exists(at("to/plan.spca")));
  EXPECT_FALSE(fs::exists(at("from/plan.spca")));

  doubleClickRow(window, "..");
  clickAction(window.toolBar(), window.pasteAction());
  // The second paste, in the root, finds the cut file moved and reports one error.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Copy File Error"));
}

// Checks that delete asks first, removes folders with their contents and companions, and refuses
// the home folder.
TEST_F(FileManagerTest, DeleteAsksFirstAndTakesFoldersWithTheirContents) {
  writeFile(at("old/deep/a.spc"));
  writeFile(at("plan.spc"));
  writeFile(at("plan.spca"));
  writeFile(at("home/mine.spc"));
  window.start(root.string());

  clickRow(window, "old");
  clickRow(window, "plan.spc", Qt::ControlModifier);
  answerYes = false;
  clickAction(window.toolBar(), window.deleteAction());
  // A refused question deletes nothing, not even the nested file.
  EXPECT_EQ(questions, QStringList{"Delete selected files / folders ?"});
  EXPECT_TRUE(fs::exists(at("old/deep/a.spc")));

  answerYes = true;
  clickAction(window.toolBar(), window.deleteAction());
  EXPECT_FALSE(fs::exists(at("old")));
  EXPECT_FALSE(fs::exists(at("plan.spca")));
  EXPECT_EQ(captions(window), (QStringList{"..", "home"}));

  // The home folder stays, and the user is told.
  clickRow(window, "home");
  clickAction(window.toolBar(), window.deleteAction());
  EXPECT_TRUE(fs::exists(at("home/mine.spc")));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("A file system root or the home folder is never deleted:"));
}

// Checks that the name mask, the kind selector and the date range take effect only as the switches
// and the Set Filter button allow.
TEST_F(FileManagerTest, FiltersFollowTheirSwitchesAndTheSetFilterButton) {
  writeFile(at("Order 12.spc"));
  writeFile(at("other.spc"));
  writeFile(at("order 12.sl3"));
  window.start(root.string());
  EXPECT_FALSE(window.maskEdit()->isEnabled());
  EXPECT_FALSE(window.fromDate()->isEnabled());

  QTest::mouseClick(window.maskSwitch(), Qt::LeftButton);
  ASSERT_TRUE(window.maskEdit()->isEnabled());
  // "ORDER*" matches both "Order 12" files regardless of case. ".." and "other.spc" drop out, but
  // only once the button is pressed.
  QTest::keyClicks(window.maskEdit(), "ORDER*");
  EXPECT_EQ(captions(window).size(), 4);  // listed again only on the button
  QTest::mouseClick(window.setFilterButton(), Qt::LeftButton);
  EXPECT_EQ(captions(window), (QStringList{"Order 12.spc", "order 12.sl3"}));

  window.kindSelector()->setFocus();
  // Two Up presses move the selector from its current kind to "Layout Files Only". Each change
  // lists again without the button.
  QTest::keyClick(window.kindSelector(), Qt::Key_Up);  // "Print Files Only" lists again at once
  QTest::keyClick(window.kindSelector(), Qt::Key_Up);  // "Layout Files Only"
  EXPECT_EQ(captions(window), QStringList{"order 12.sl3"});

  // Dates: today's files pass a range of today alone.
  QTest::mouseClick(window.dateSwitch(), Qt::LeftButton);
  EXPECT_TRUE(window.fromDate()->isEnabled());
  EXPECT_TRUE(window.toDate()->isEnabled());
  // Files written moments ago pass the default range. A range from five to two days ago hides them
  // all.
  QTest::mouseClick(window.setFilterButton(), Qt::LeftButton);
  EXPECT_EQ(captions(window), QStringList{"order 12.sl3"});
  window.fromDate()->setDate(QDate::currentDate().addDays(-5));
  window.toDate()->setDate(QDate::currentDate().addDays(-2));
  QTest::mouseClick(window.setFilterButton(), Qt::LeftButton);
  EXPECT_TRUE(captions(window).isEmpty());
}

// Checks the messages for a new folder, for a duplicate folder name and for a rename.
TEST_F(FileManagerTest, NewAndRenamedFoldersTellWhatHappened) {
  window.start(root.string());
  QStringList answers{"Заказы", "Заказы", "Архив"};
  QStringList prompts;
  // Each prompt is recorded as "title | prompt" and the scripted answers are used in order. Once
  // they run out, an empty string is returned.
  window.setTextInput([&](const QString& title, const QString& prompt, const QString&) -> std::optional<QString> {
    prompts << title + " | " + prompt;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  });
  clickAction(window.toolBar(), window.newFolderAction());
  EXPECT_TRUE(fs::is_directory(at("Заказы")));
  EXPECT_TRUE(captions(window).contains("Заказы"));
  EXPECT_TRUE(messages.isEmpty());
  clickAction(window.toolBar(), window.newFolderAction());
  // The second "Заказы" already exists, so the folder is not created again and the user is told.
  EXPECT_EQ(messages, QStringList{"Folder with such name already exists"});

  clickRow(window, "Заказы");
  clickAction(window.toolBar(), window.renameFolderAction());
  EXPECT_EQ(messages.last(), "Catalog move");
  EXPECT_TRUE(fs::is_directory(at("Архив")));
  EXPECT_EQ(captions(window), (QStringList{"..", "Архив"}));
  // For the rename, the dialog title is the selected folder's name.
  EXPECT_EQ(prompts, (QStringList{"New Folder | Input folder name", "New Folder | Input folder name",
                                  "Заказы | Введите новое имя папки"}));
}

// Checks each caption against a table of English and Russian texts.
TEST_F(FileManagerTest, EveryTextInBothLanguages) {
  window.start(root.string());
  struct Case {
    QString english;
    QString russian;
    std::function<QString()> shown;
  };
  const std::vector<Case> cases = {
      {"File Manager", "Файловый менеджер", [&] { return window.windowTitle(); }},
      {"Copy", "Копировать", [&] { return window.copyAction()->text(); }},
      {"Cut", "Вырезать", [&] { return window.cutAction()->text(); }},
      {"Paste", "Вставить", [&] { return window.pasteAction()->text(); }},
      {"Delete", "Удалить", [&] { return window.deleteAction()->text(); }},
      {"New Folder", "Новая папка", [&] { return window.newFolderAction()->text(); }},
      {"Select device / folder", "Выбор устройства / каталога", [&] { return window.chooseFolderAction()->text(); }},
      {"All FiLes Tesselo 3", "Все файлы Tesselo 3", [&] { return window.kindSelector()->itemText(3); }},
      {"Project Files Only", "Только файлы спецификаций", [&] { return window.kindSelector()->itemText(0); }},
      {"ON / OFF", "включить / выключить", [&] { return window.maskSwitch()->text(); }},
      {"Set Filter", "Установить фильтр", [&] { return window.setFilterButton()->text(); }},
      {"Open / Execute", "Открыть / выполнить", [&] { return window.openButton()->text(); }},
      {"Date", "Дата модификации", [&] { return window.list()->headerItem()->text(2); }},
  };
  // Russian is applied first, so the English checks prove a switch back rather than a default.
  for (Language language : {Language::Russian, Language::English}) {
    window.applyLanguage(language);
    for (const Case& c : cases) EXPECT_EQ(c.shown(), language == Language::Russian ? c.russian : c.english);
  }
}

// Checks that the data page's button opens the manager in the work folder, and that .spc, .sl3 and
// .fr3 files each open their own page or preview.
TEST(FileManagerInMainWindow, TheDataPageButtonOpensItAndFilesOpenByKind) {
  TestFolder folder;
  auto session = makeSession(folder);
  // Marks the language as chosen, so no first-start question blocks the window.
  session->settings->setValue(tesselo::settings_keys::languageChosen, "Yes");  // no first-start question
  const fs::path work = fs::path(folder.dir.path().toStdString()) / "work";
  fs::create_directories(work);
  fs::copy_file(fs::path(TESSELO_EXAMPLES) / "demo.spc", work / "demo.spc");
  fs::copy_file(fs::path(TESSELO_EXAMPLES) / "demo.spca", work / "demo.spca");
  MainWindow window(*session);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Set after the window is built but before the manager opens, which then starts in this folder.
  session->options.workFolder = work.string();

  auto b = tesselo::testing::JobBuilder(session->tables.materialCount());
  b.sheet(0, 2000, 1000).part(0, 500, 400);
  auto entry = b.build();
  tesselo::testing::put(entry, 0, 0, 0, 0, 0);
  // Writes a one-part layout built for the session's material count.
  ASSERT_TRUE(tesselo::writeFileAtomically(work / "job.sl3",
                                           tesselo::encodeLayout(entry, session->tables.materialCount(), 4, "")));
  tesselo::ReportDocument saved;
  saved.title = "Summary Report";
  saved.pages.resize(2);
  for (tesselo::ReportPage& p : saved.pages) {
    p.width = 794;
    p.height = 1123;
  }
  ASSERT_EQ(tesselo::saveReportFile(saved, work / "summary.fr3"), tesselo::ReportFileResult::Done);
  std::vector<tesselo::ReportDocument> previewed;
  // The preview runner is replaced to prepare the preview and keep its document instead of showing
  // it.
  window.diagramsPage()->findChild<PrintCommands*>(QStringLiteral("printCommands"))
      ->setPreviewRunner([&](PreviewWindow& preview, const PreviewWindow::Builder& builder) {
        preview.prepare(builder);
        previewed.push_back(preview.document());
      });

  auto* dataPage = static_cast<DataPage*>(window.page(MainWindow::PageData));
  QTest::mouseClick(dataPage->commandBar()->widgetForAction(window.fileManagerAction()), Qt::LeftButton);
  FileManagerWindow& manager = *window.fileManager();
  ASSERT_TRUE(manager.isVisible());
  EXPECT_EQ(manager.currentFolder(), work.string() + "/");
  EXPECT_EQ(captions(manager), (QStringList{"..", "demo.spc", "job.sl3", "summary.fr3"}));

  // Opening a project hides the manager and fills the part table.
  doubleClickRow(manager, "demo.spc");
  EXPECT_FALSE(manager.isVisible());
  EXPECT_GT(session->tables.partTable.rowCount(), 0);

  QTest::mouseClick(dataPage->commandBar()->widgetForAction(window.fileManagerAction()), Qt::LeftButton);
  ASSERT_TRUE(manager.isVisible());
  // Opening a layout hides the manager, switches to the diagrams page and shows its one sheet.
  doubleClickRow(manager, "job.sl3");
  EXPECT_FALSE(manager.isVisible());
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::PageDiagrams);
  EXPECT_EQ(window.diagramsPage()->diagrams().size(), 1u);

  // A prepared report opens in the preview as it was saved.
  window.pages()->setCurrentIndex(MainWindow::PageData);
  QTest::mouseClick(dataPage->commandBar()->widgetForAction(window.fileManagerAction()), Qt::LeftButton);
  ASSERT_TRUE(manager.isVisible());
  doubleClickRow(manager, "summary.fr3");
  EXPECT_FALSE(manager.isVisible());
  ASSERT_EQ(previewed.size(), 1u);
  // The previewed document must equal the report as saved.
  EXPECT_EQ(previewed[0], saved);
}
