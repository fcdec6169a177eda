#pragma once
// The main window: four pages on tabs and the information panel below them.
// The pages are filled by their own widgets; the window only gives the frame.

#include <QMainWindow>

#include "app/bitext.h"
#include "app/status_model.h"

class QTabWidget;
class StatusPanel;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Page indexes of the tab widget.
  enum Page { PageData = 0, PageDiagrams = 1, PageStorehouse = 2, PageSettings = 3, PageCount = 4 };

  // The status model must outlive the window.
  explicit TfrmMain(tesselo::StatusModel& status, QWidget* parent = nullptr);

  // Re-texts the frame (tab titles) in `language`; Unchosen counts as English.
  void applyLanguage(tesselo::Language language);
  tesselo::Language language() const { return language_; }

  QTabWidget* pages() const { return pages_; }
  QWidget* page(Page index) const;
  StatusPanel* statusPanel() const { return statusPanel_; }

 private:
  tesselo::Language language_ = tesselo::Language::English;
  QTabWidget* pages_;
  StatusPanel* statusPanel_;
};
