#pragma once
// The main window: four pages on tabs and the information panel below them.
// It loads the application data the first time it is shown and writes it
// back when it closes; the pages are filled by their own widgets.

#include <QMainWindow>
#include <QStringList>

#include "app/app_session.h"
#include "base/bitext.h"

class DataPage;
class FileManagerWindow;
class QAction;
class RunController;
class LanguagePanel;
class MainMenu;
class SettingsPage;
class StorehousePage;
class QTabWidget;
class StatusPanel;
class DiagramsPage;
class ProgressRow;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Page indexes of the tab widget.
  enum Page { PageData = 0, PageDiagrams = 1, PageStorehouse = 2, PageSettings = 3, PageCount = 4 };

  // The session must outlive the window.
  explicit MainWindow(tesselo::AppSession& session, QWidget* parent = nullptr);

  // Re-texts the frame (tab titles) in `language`; Unchosen counts as English.
  void applyLanguage(tesselo::Language language);
  tesselo::Language language() const { return language_; }

  // Project files named on the command line, added once the data is loaded.
  void setProjectsToAdd(QStringList paths) { projectsToAdd_ = std::move(paths); }

  // While a calculation runs the window refuses to close.
  void setRunInProgress(bool running) { runInProgress_ = running; }

  QTabWidget* pages() const { return pages_; }
  QWidget* page(Page index) const;
  StatusPanel* statusPanel() const { return statusPanel_; }
  MainMenu* mainMenu() const { return menu_; }
  LanguagePanel* languagePanel() const { return languagePanel_; }
  RunController* runController() const { return run_; }
  DiagramsPage* diagramsPage() const { return diagramsPage_; }
  ProgressRow* progressRow() const { return progressRow_; }
  QAction* runAction() const { return runAction_; }
  QAction* fileManagerAction() const { return fileManagerAction_; }
  FileManagerWindow* fileManager() const { return fileManager_; }
  bool dataLoaded() const { return dataLoaded_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void loadData();
  void pageChanged(int index);
  void askLanguageAtFirstStart();
  void buildFileManager();
  void showFileManager();

  tesselo::AppSession& session_;
  tesselo::Language language_ = tesselo::Language::English;
  QTabWidget* pages_;
  StatusPanel* statusPanel_;
  MainMenu* menu_;
  DataPage* dataPage_ = nullptr;
  StorehousePage* storehousePage_ = nullptr;
  DiagramsPage* diagramsPage_ = nullptr;
  QWidget* bottomPanel_ = nullptr;
  ProgressRow* progressRow_ = nullptr;
  SettingsPage* settingsPage_ = nullptr;
  LanguagePanel* languagePanel_ = nullptr;
  RunController* run_ = nullptr;
  QAction* runAction_ = nullptr;
  QAction* fileManagerAction_ = nullptr;
  FileManagerWindow* fileManager_ = nullptr;
  QStringList projectsToAdd_;
  bool dataLoaded_ = false;
  bool dataSaved_ = false;
  bool runInProgress_ = false;
};
