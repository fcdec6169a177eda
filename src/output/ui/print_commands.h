#pragma once
// The print commands of the diagrams page: the print button (diagrams in the
// style last chosen), the three style commands, the summary report, the
// labels per pane or per glass unit, the spacer print, and the printer, page
// and font setup. Each print refreshes the cut lines and opens the preview
// window, which builds the report from the shown layout and the tables.

#include <QObject>
#include <QPrinter>
#include <functional>
#include <memory>
#include <string>

#include "app/app_session.h"
#include "output/report_page_frame.h"
#include "output/ui/preview_window.h"
#include "output/ui/print_setup_dialogs.h"

class QAction;
class QMenu;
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
  void setUpPage();
  void setUpFont();
  // Shows a report saved earlier; a missing or damaged file is refused with a message.
  void openSavedReport(const QString& file);

  // Labels of the kind last chosen (per pane until one is chosen), per pane
  // or per glass unit; the last two remember their kind.
  void printLabels();
  void printLabelsPerPane();
  void printLabelsPerUnit();
  bool labelsPerUnit() const { return labelsPerUnit_; }
  // The glass-unit list alone with the spacer frames and their cost.
  void printSpacers();

  // The menu of the print button: the three styles, then the printer, page
  // and font setup.
  QMenu* menu() const { return menu_; }
  QAction* styleItem(int style) const;
  QAction* pageSetupItem() const { return pageSetupItem_; }
  QAction* fontSetupItem() const { return fontSetupItem_; }
  // The menu of the label button: per pane, per glass unit.
  QMenu* labelMenu() const { return labelMenu_; }

  void setPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }
  void setPrinterDialog(PrinterDialog dialog) { printerDialog_ = std::move(dialog); }
  void setPageSetupDialog(tesselo::PageSetupDialog dialog) { pageSetupDialog_ = std::move(dialog); }
  void setFontDialog(tesselo::FontSetupDialog dialog) { fontDialog_ = std::move(dialog); }

 private:
  // What a print builds besides its kind and style.
  struct Variant {
    bool labelsPerUnit = false;
    bool glassUnitListAlone = false;
  };
  void openPreview(tesselo::ReportKind kind, int style, Variant variant);
  void checkStyleItem();

  tesselo::AppSession& session_;
  QWidget* parent_;
  tesselo::Language language_ = tesselo::Language::English;
  QMenu* menu_ = nullptr;
  QAction* styles_[3] = {nullptr, nullptr, nullptr};
  QAction* printerItem_ = nullptr;
  QAction* pageSetupItem_ = nullptr;
  QAction* fontSetupItem_ = nullptr;
  QMenu* labelMenu_ = nullptr;
  QAction* perPaneItem_ = nullptr;
  QAction* perUnitItem_ = nullptr;
  bool labelsPerUnit_ = false;
  std::unique_ptr<QPrinter> pagePrinter_;  // the page setup's, made when first needed
  tesselo::PageSetupDialog pageSetupDialog_;
  tesselo::FontSetupDialog fontDialog_;
  std::function<std::string()> headline_;
  std::function<bool()> cutLinesShown_;
  std::function<void()> refreshCutLines_;
  PreviewRunner runPreview_;
  PrinterDialog printerDialog_;
};
