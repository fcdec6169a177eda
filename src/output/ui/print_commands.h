#pragma once
// The print commands of the diagrams page: the print button (diagrams in the
// style last chosen), the three style commands, the summary report and the
// printer choice. Each refreshes the cut lines and opens the preview window,
// which builds the report from the shown layout.

#include <QObject>
#include <functional>
#include <string>

#include "app/app_session.h"
#include "output/report_page_frame.h"
#include "output/ui/preview_window.h"

class QAction;
class QMenu;
class QPrinter;
class QWidget;

class PrintCommands : public QObject {
  Q_OBJECT

 public:
  // Opens the preview for a report: shows it, lets it build, runs it.
  using PreviewRunner = std::function<void(PreviewWindow& window, const PreviewWindow::Builder& builder)>;
  using PrinterDialog = std::function<bool(QPrinter& printer)>;

  PrintCommands(tesselo::AppSession& session, QWidget* parent);

  void applyLanguage(tesselo::Language language);

  // What the page adds to the report: the typed headline, whether cut lines
  // show, and the refresh of the cut lines the page also shows.
  void setHeadline(std::function<std::string()> headline) { headline_ = std::move(headline); }
  void setCutLinesShown(std::function<bool()> shown) { cutLinesShown_ = std::move(shown); }
  void setRefreshCutLines(std::function<void()> refresh) { refreshCutLines_ = std::move(refresh); }

  void printDiagrams();               // the style last chosen
  void printDiagramsInStyle(int style);  // 1, 2 or 3; checks its menu item
  void printSummary();
  void choosePrinter();

  // The menu of the print button: the three styles, then the printer choice.
  QMenu* menu() const { return menu_; }
  QAction* styleItem(int style) const;

  void setPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }
  void setPrinterDialog(PrinterDialog dialog) { printerDialog_ = std::move(dialog); }

 private:
  void openPreview(tesselo::ReportKind kind, int style);
  void checkStyleItem();

  tesselo::AppSession& session_;
  QWidget* parent_;
  tesselo::Language language_ = tesselo::Language::English;
  QMenu* menu_ = nullptr;
  QAction* styles_[3] = {nullptr, nullptr, nullptr};
  QAction* printerItem_ = nullptr;
  std::function<std::string()> headline_;
  std::function<bool()> cutLinesShown_;
  std::function<void()> refreshCutLines_;
  PreviewRunner runPreview_;
  PrinterDialog printerDialog_;
};
