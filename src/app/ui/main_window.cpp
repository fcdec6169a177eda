#include "app/ui/main_window.h"

#include <QStatusBar>
#include <QTabWidget>

#include "app/ui/shell_texts.h"
#include "app/ui/status_panel.h"

namespace {

// Object names of the pages, by index; later widgets find their page by them.
constexpr const char* kPageNames[TfrmMain::PageCount] = {"pageData", "pageDiagrams", "pageStorehouse",
                                                          "pageSettings"};

}  // namespace

TfrmMain::TfrmMain(tesselo::StatusModel& status, QWidget* parent)
    : QMainWindow(parent), pages_(new QTabWidget(this)), statusPanel_(new StatusPanel(status, this)) {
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
