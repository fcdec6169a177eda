// The help menu: F1 opens the user guide of the current language in the
// desktop's browser, and "Open example project" adds the installation's
// demonstration project.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "base/text_table.h"
#include "project/settings_store.h"
#include "test_session.h"

namespace {

namespace fs = std::filesystem;
using tesselo::Language;

// Stands in for the desktop's browser: remembers what it was asked to open.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

// A program installed in one folder with its data in another, its first
// start behind it (the language was chosen), so no panel covers the window.
struct InstalledProgram {
  TestFolder data;
  TestFolder shared;
  std::unique_ptr<tesselo::AppSession> session;
  std::unique_ptr<MainWindow> window;

  InstalledProgram() {
    auto settings = std::make_unique<tesselo::MemorySettingsStore>();
    settings->setValue(tesselo::settings_keys::languageChosen, "Yes");
    tesselo::ProgramFolders folders{data.path(), shared.path(), true};
    session = std::make_unique<tesselo::AppSession>(folders, std::move(settings));
    window = std::make_unique<MainWindow>(*session);
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  fs::path guide(const char* language) const { return shared.path() / "guide" / language / "index.html"; }
  void writeGuide(const char* language) const {
    fs::create_directories(guide(language).parent_path());
    std::ofstream(guide(language)) << "<html></html>";
  }
};

class HelpMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { QDesktopServices::setUrlHandler("file", &browser_, "open"); }
  void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }
  UrlCatcher browser_;
};

TEST_F(HelpMenuTest, F1OpensTheGuideOfTheCurrentLanguage) {
  InstalledProgram program;
  program.writeGuide("en");
  program.writeGuide("ru");

  program.window->applyLanguage(Language::English);
  QTest::keyClick(program.window.get(), Qt::Key_F1);
  program.window->applyLanguage(Language::Russian);
  QTest::keyClick(program.window.get(), Qt::Key_F1);

  ASSERT_EQ(browser_.opened.size(), 2);
  EXPECT_EQ(browser_.opened[0], QUrl::fromLocalFile(QString::fromStdString(program.guide("en").string())));
  EXPECT_EQ(browser_.opened[1], QUrl::fromLocalFile(QString::fromStdString(program.guide("ru").string())));
}

TEST_F(HelpMenuTest, MissingGuideOpensNothingAndSaysNothing) {
  InstalledProgram program;
  program.writeGuide("ru");  // only the other language's guide is there
  program.window->applyLanguage(Language::English);
  const std::string before = program.session->status.text();
  QTest::keyClick(program.window.get(), Qt::Key_F1);
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_EQ(program.session->status.text(), before);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Chooses "Open example project" with the mouse: the Help menu of the menu
// bar, then the item.
void clickOpenExample(MainWindow& window) {
  QMenu* help = window.mainMenu()->helpMenu();
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  QAction* item = nullptr;
  for (QAction* a : help->actions()) {
    if (a->text().toStdString() == tesselo::inplace::OpenExampleProject.in(window.language())) item = a;
  }
  ASSERT_NE(item, nullptr);
  QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(item).center());
}

TEST_F(HelpMenuTest, OpenExampleProjectAddsTheInstalledDemonstration) {
  InstalledProgram program;
  fs::create_directories(program.shared.path() / "examples");
  fs::copy_file(fs::path(TESSELO_EXAMPLES) / "demo.spc", program.shared.path() / "examples" / "demo.spc");
  fs::copy_file(fs::path(TESSELO_EXAMPLES) / "demo.spca", program.shared.path() / "examples" / "demo.spca");
  program.window->applyLanguage(Language::English);
  program.window->pages()->setCurrentIndex(MainWindow::PageStorehouse);

  clickOpenExample(*program.window);
  const auto& tables = program.session->tables;
  EXPECT_GT(tables.sheetTable.rowCount(), 0);
  EXPECT_GT(tables.partTable.rowCount(), 0);
  EXPECT_EQ(program.window->pages()->currentIndex(), MainWindow::PageData);  // the job is in sight

  // A second click adds the job again, as "Add Project" does.
  const int parts = tables.partTable.rowCount();
  clickOpenExample(*program.window);
  EXPECT_EQ(tables.partTable.rowCount(), 2 * parts);
}

TEST_F(HelpMenuTest, MissingExampleIsReportedAndChangesNothing) {
  InstalledProgram program;
  program.window->applyLanguage(Language::Russian);
  clickOpenExample(*program.window);
  EXPECT_EQ(program.session->tables.sheetTable.rowCount(), 0);
  EXPECT_EQ(program.session->tables.partTable.rowCount(), 0);
  EXPECT_NE(program.session->status.text().find("demo.spc"), std::string::npos);
  EXPECT_EQ(program.session->status.kind(), tesselo::StatusKind::Error);
}

}  // namespace

#include "help_menu_test.moc"
