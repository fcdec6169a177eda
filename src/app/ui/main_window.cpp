#include "app/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolBar>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

#include <QTime>
#include <QVBoxLayout>

#include "app/ui/file_manager_window.h"
#include "app/ui/command_lock.h"
#include "app/ui/language_panel.h"
#include "app/ui/progress_row.h"
#include "app/ui/qt_translations.h"
#include "layout/ui/diagrams_page.h"
#include "output/ui/print_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/run_controller.h"
#include "app/ui/settings_page.h"
#include "project/ui/data_page.h"
#include "project/ui/storehouse_page.h"
#include "app/ui/shell_texts.h"
#include "base/text_table.h"
#include "project/first_start.h"
#include "project/app_data_files.h"
#include "project/project_file.h"
#include "project/table_commands.h"
#include "app/ui/status_panel.h"

namespace {

// Object names of the pages, by index; later widgets find their page by them.
constexpr const char* kPageNames[MainWindow::PageCount] = {"pageData", "pageDiagrams", "pageStorehouse",
                                                          "pageSettings"};

}  // namespace

MainWindow::MainWindow(tesselo::AppSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      pages_(new QTabWidget(this)),
      statusPanel_(new StatusPanel(session.status, this)),
      menu_(new MainMenu(*this, session, [this](int index) { pages_->setCurrentIndex(index); })) {
  setObjectName("frmMain");
  setWindowTitle("Tesselo 3");
  resize(1100, 750);

  pages_->setObjectName("pages");
  dataPage_ = new DataPage(session, pages_);
  storehousePage_ = new StorehousePage(session, pages_);
  diagramsPage_ = new DiagramsPage(session, pages_);
  settingsPage_ = new SettingsPage(session, pages_);
  for (int i = 0; i < PageCount; ++i) {
    QWidget* page = nullptr;
    if (i == PageData) page = dataPage_;
    if (i == PageStorehouse) page = storehousePage_;
    if (i == PageDiagrams) page = diagramsPage_;
    if (i == PageSettings) page = settingsPage_;
    if (page == nullptr) page = new QWidget(pages_);
    page->setObjectName(kPageNames[i]);
    pages_->addTab(page, QString());
  }
  connect(settingsPage_, &SettingsPage::applied, this, [this] {
    applyLanguage(session_.tables.language);
    dataPage_->applyColumnLayout();
  });
  setCentralWidget(pages_);

  // The panel is the only item of the status bar and takes its full width.
  statusBar()->setSizeGripEnabled(true);
  // The bottom panel: the run's progress row above the status panel while a calculation runs.
  bottomPanel_ = new QWidget(this);
  bottomPanel_->setObjectName(QStringLiteral("bsSkinPanel8"));
  auto* bottom = new QVBoxLayout(bottomPanel_);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(0);
  statusBar()->addWidget(bottomPanel_, 1);

  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
  connect(menu_, &MainMenu::materialChosen, dataPage_, &DataPage::showChosenMaterial);

  // The run command: the button on the data page and F9 while it is enabled.
  run_ = new RunController(session, this);
  progressRow_ = new ProgressRow(*run_, bottomPanel_);
  bottom->addWidget(progressRow_);
  bottom->addWidget(statusPanel_);
  run_->setElapsedText([this] { return progressRow_->runEnded().toStdString(); });
  runAction_ = new QAction(this);
  runAction_->setShortcut(QKeySequence(Qt::Key_F9));
  runAction_->setShortcutContext(Qt::ApplicationShortcut);
  addAction(runAction_);
  dataPage_->commandBar()->insertAction(dataPage_->commandBar()->actions().value(0), runAction_);
  connect(runAction_, &QAction::triggered, this, [this] {
    if (run_->start()) {
      runAction_->setEnabled(false);
      runInProgress_ = true;
      dataPage_->runLock().setLocked(true);
      diagramsPage_->setRunInProgress(true);
      progressRow_->runStarted();
    } else {
      pages_->setCurrentIndex(PageData);
    }
  });
  connect(run_, &RunController::finished, this, [this](bool) {
    runInProgress_ = false;
    runAction_->setEnabled(true);
    dataPage_->runLock().setLocked(false);
    diagramsPage_->setRunInProgress(false);
    pages_->setCurrentIndex(PageDiagrams);
    diagramsPage_->newLayoutShown(QTime::currentTime().toString(QStringLiteral("H:mm:ss")), true);
  });
  buildFileManager();
  applyLanguage(language_);
}

void MainWindow::buildFileManager() {
  fileManager_ = new FileManagerWindow(this);
  fileManagerAction_ = new QAction(this);
  fileManagerAction_->setObjectName("fileManagerAction");
  dataPage_->commandBar()->addSeparator();
  dataPage_->commandBar()->addAction(fileManagerAction_);
  connect(fileManagerAction_, &QAction::triggered, this, &MainWindow::showFileManager);
  // Opening a layout from the file manager rewrites the layout history, so the
  // window and its button wait while a calculation runs, like the diagrams' own commands.
  dataPage_->runLock().add(fileManagerAction_);
  dataPage_->runLock().add(fileManager_);
  connect(fileManager_, &FileManagerWindow::projectChosen, this,
          [this](const QString& file) { tesselo::addProject(session_.tables, file.toStdString()); });
  connect(fileManager_, &FileManagerWindow::layoutChosen, this, [this](const QString& file) {
    pages_->setCurrentIndex(PageDiagrams);
    diagramsPage_->restoreLayoutFile(file);
  });
  connect(fileManager_, &FileManagerWindow::reportChosen, this, [this](const QString& file) {
    diagramsPage_->findChild<PrintCommands*>(QStringLiteral("printCommands"))->openSavedReport(file);
  });
}

void MainWindow::showFileManager() {
  // The work folder is the program folder until the settings name another.
  const std::string& work = session_.options.workFolder;
  fileManager_->start(work.empty() ? session_.programFolder.string() : work);
  fileManager_->show();
  fileManager_->raise();
  fileManager_->activateWindow();
}

void MainWindow::pageChanged(int index) {
  menu_->setEditingMenusVisible(index == PageData || index == PageStorehouse);
  if (!dataLoaded_) return;
  if (index == PageData) {
    // The notes sorted by name feed the pick list (a note added on the
    // settings page is offered at once); the part table starts at its first row.
    tesselo::showDataPage(session_.tables);
    menu_->updateProjectCommands();
  }
  if (index == PageStorehouse) storehousePage_->showPage();
  if (index == PageDiagrams) diagramsPage_->showPage();
  if (index == PageSettings) settingsPage_->loadFromOptions();
}

void MainWindow::applyLanguage(tesselo::Language language) {
  language_ = language;
  applyQtLanguage(language);
  for (int i = 0; i < PageCount; ++i)
    pages_->setTabText(i, QString::fromStdString(tesselo::shell_texts::kPageTitles[i].in(language)));
  menu_->applyLanguage(language);
  runAction_->setText(QString::fromStdString(tesselo::text(tesselo::TextId::RunCalculation, language)));
  fileManagerAction_->setText(QString::fromStdString(tesselo::text(tesselo::TextId::FileManager, language)));
  fileManager_->applyLanguage(language);
  dataPage_->applyLanguage(language);
  diagramsPage_->applyLanguage(language);
  progressRow_->applyLanguage(language);
  storehousePage_->applyLanguage(language);
  settingsPage_->applyLanguage(language);
}

QWidget* MainWindow::page(Page index) const { return pages_->widget(index); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!dataLoaded_) loadData();
}

void MainWindow::loadData() {
  dataLoaded_ = true;
  // The grids' design widths stay where nothing is stored.
  tesselo::GridColumnWidths widths;
  dataPage_->readColumnWidths(widths);
  tesselo::loadApplicationData(session_.tables, session_.options, *session_.settings, session_.programFolder, &widths);
  dataPage_->applyColumnWidths(widths);
  menu_->refreshMaterials();
  askLanguageAtFirstStart();
  dataPage_->refillSelectors();
  // New rows take the material loaded last: both selectors must say which.
  dataPage_->showChosenMaterial();
  dataPage_->applyColumnLayout();
  storehousePage_->refresh();
  settingsPage_->loadFromOptions();
  applyLanguage(session_.tables.language);
  for (const QString& path : std::as_const(projectsToAdd_)) tesselo::addProject(session_.tables, path.toStdString());
  projectsToAdd_.clear();
  menu_->updateProjectCommands();
}

void MainWindow::askLanguageAtFirstStart() {
  if (!tesselo::languageChoiceNeeded(*session_.settings)) return;
  // Nothing else happens until a language is chosen.
  languagePanel_ = new LanguagePanel(session_, this);
  centralWidget()->setEnabled(false);
  menuBar()->setEnabled(false);
  connect(languagePanel_, &LanguagePanel::languageChosen, this, [this](tesselo::Language chosen) {
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    dataPage_->refillSelectors();
    settingsPage_->loadFromOptions();
    applyLanguage(chosen);
    languagePanel_->deleteLater();
    languagePanel_ = nullptr;
  });
  languagePanel_->open(this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runInProgress_) {
    event->ignore();
    return;
  }
  // Written once; a window that never loaded has nothing of its own to write.
  if (dataLoaded_ && !dataSaved_) {
    dataSaved_ = true;
    // What the settings page shows is what is stored, as its "Ok" would take it.
    settingsPage_->apply();
    tesselo::GridColumnWidths widths;
    dataPage_->readColumnWidths(widths);
    tesselo::saveApplicationData(session_.tables, session_.options, *session_.settings, session_.programFolder, &widths);
  }
  event->accept();
}
