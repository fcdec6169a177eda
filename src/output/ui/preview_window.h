#pragma once
// The preview window of every printed report: the pages built by a report
// builder (or opened from a saved report), with printing of all, the shown or
// chosen pages, saving and opening prepared reports, zoom and paging.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/dialog_folder.h"
#include "app/ui/file_dialogs.h"
#include "base/bitext.h"
#include "base/text_table.h"
#include "output/report_document.h"
#include "output/text_measure.h"

class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolButton;
class ReportView;
class PageRangeDialog;

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  using Builder = std::function<tesselo::ReportDocument(const tesselo::TextMeasure&)>;
  using PrintSink = std::function<void(const tesselo::ReportDocument&, const std::vector<int>& pages)>;
  using DialogRunner = std::function<int(QDialog&)>;
  using MessageSink = std::function<void(const QString&)>;

  PreviewWindow(tesselo::Language language, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Builds the report with real font metrics while the waiting text shows,
  // then shows its first page.
  void prepare(const Builder& builder);
  // Shows a document built or opened elsewhere.
  void setDocument(tesselo::ReportDocument document);
  const tesselo::ReportDocument& document() const { return document_; }

  // Where saved reports go first. The prints go to the printer chosen with
  // "Print Setup" when the window opened (none chosen: the default printer).
  void setWorkFolder(const std::string& folder) { workFolder_ = folder; }

  // --- commands of the toolbar ---
  void printCommand();
  void saveCommand();
  void openCommand();
  // False (with the message shown) when the file is missing or damaged; the shown report stays.
  bool openFile(const QString& file);
  enum class ExportKind { Rtf, Html, ExcelXml, ExcelOle };
  void exportCommand(ExportKind kind);
  // Writes the document in `kind`'s format; false (with the message shown) when it could not.
  bool exportTo(ExportKind kind, const QString& file);
  QMenu* exportMenu() const { return exportMenu_; }
  void showPageNumber(int page);  // 1-based; kept within the report
  void firstPage() { showPageNumber(1); }
  void previousPage() { showPageNumber(shownPage_ - 1); }
  void nextPage() { showPageNumber(shownPage_ + 1); }
  void lastPage() { showPageNumber(pageCount()); }
  void wholePage();
  void pageWidth();
  void setZoomPercent(int percent);

  int shownPage() const { return shownPage_; }
  int pageCount() const { return document_.pageCount(); }
  QString statusText() const;
  QSpinBox* pageBox() const { return pageBox_; }
  QSpinBox* zoomBox() const { return zoomBox_; }
  QToolButton* button(const char* name) const;
  ReportView* view() const { return view_; }
  QLabel* waitingLabel() const { return waiting_; }
  PageRangeDialog* pageRangeDialog() const { return rangeDialog_; }

  // Injection points (the real printer and dialogs unless replaced).
  void setPrintSink(PrintSink sink) { print_ = std::move(sink); }
  void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  void setOpenFileDialog(FileDialog dialog) { openFile_ = std::move(dialog); }
  void setSaveFileDialog(FileDialog dialog) { saveFile_ = std::move(dialog); }
  void setMessageSink(MessageSink sink) { message_ = std::move(sink); }
  // Opens an exported RTF file in its program (the desktop's choice unless replaced).
  void setFileOpener(std::function<void(const QString&)> opener) { openExported_ = std::move(opener); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class ZoomMode { Default, WholePage, PageWidth };
  QToolButton* addButton(const char* name, tesselo::TextId hint, int icon);
  void refreshPage();
  void applyZoomMode();
  bool wheel(QWheelEvent* event);

  tesselo::Language language_;
  tesselo::ReportDocument document_;
  int shownPage_ = 0;
  double zoom_ = 1.0;
  ZoomMode zoomMode_ = ZoomMode::Default;
  bool settingZoomBox_ = false;
  std::string printerName_;
  std::string workFolder_;

  QScrollArea* scroll_ = nullptr;
  ReportView* view_ = nullptr;
  QSpinBox* zoomBox_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* waiting_ = nullptr;
  PageRangeDialog* rangeDialog_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  std::vector<QToolButton*> buttons_;

  PrintSink print_;
  DialogRunner runDialog_;
  FileDialog openFile_;
  FileDialog saveFile_;
  MessageSink message_;
  std::function<void(const QString&)> openExported_;
};
