#include "app/ui/main_window.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QTabWidget>

#include "app/ui/shell_texts.h"
#include "project/app_data_files.h"
#include "project/specification_file.h"
#include "app/ui/status_panel.h"

namespace {

// Object names of the pages, by index; later widgets find their page by them.
constexpr const char* kPageNames[TfrmMain::PageCount] = {"pageData", "pageDiagrams", "pageStorehouse",
                                                          "pageSettings"};

}  // namespace

TfrmMain::TfrmMain(tesselo::AppSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      pages_(new QTabWidget(this)),
      statusPanel_(new StatusPanel(session.status, this)) {
  setObjectName("frmMain");
  setWindowTitle("Tesselo 3");
  resize(1100, 750);

  pages_->setObjectName("pages");
  for (const char* name : kPageNames) {
    auto* page = new QWidget(pages_);
    page->setObjectName(name);
    pages_->addTab(page, QString());
  }
  setCentralWidget(pages_);

  // The panel is the only item of the status bar and takes its full width.
  statusBar()->setSizeGripEnabled(true);
  statusBar()->addWidget(statusPanel_, 1);

  applyLanguage(language_);
}

void TfrmMain::applyLanguage(tesselo::Language language) {
  language_ = language;
  for (int i = 0; i < PageCount; ++i)
    pages_->setTabText(i, QString::fromStdString(tesselo::shell_texts::kPageTitles[i].in(language)));
}

QWidget* TfrmMain::page(Page index) const { return pages_->widget(index); }

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!dataLoaded_) loadData();
}

void TfrmMain::loadData() {
  dataLoaded_ = true;
  tesselo::loadApplicationData(session_.tables, session_.options, *session_.settings, session_.programFolder);
  applyLanguage(session_.tables.language);
  for (const QString& path : std::as_const(projectsToAdd_)) tesselo::addProject(session_.tables, path.toStdString());
  projectsToAdd_.clear();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (runInProgress_) {
    event->ignore();
    return;
  }
  // Written once; a window that never loaded has nothing of its own to write.
  if (dataLoaded_ && !dataSaved_) {
    dataSaved_ = true;
    tesselo::saveApplicationData(session_.tables, session_.options, *session_.settings, session_.programFolder);
  }
  event->accept();
}
