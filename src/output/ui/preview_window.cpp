/*
 * Shows a built report page by page in a modal dialog, with a toolbar for printing, saving,
 * opening, exporting, zoom and paging. A document enters through prepare (built behind a waiting
 * label), setDocument or openFile; each path goes through setDocument, which returns to page 1 and
 * reapplies the zoom mode. shownPage_ is the single page state: showPageNumber clamps it, and
 * refreshPage draws that page in the ReportView, mirrors it into the page box under a signal
 * blocker and rewrites the status line. The printer, the dialogs, the message box and the file
 * opener are std::function members. The constructor sets them to real ones, and the setters can
 * replace them.
 */
#include "output/ui/preview_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/ui/qt_text.h"
#include "base/binary_io.h"
#include "base/messages.h"
#include "base/text_table.h"
#include "output/render/paged_output.h"
#include "output/render/qt_text_measure.h"
#include "output/render/report_xlsx.h"
#include "output/report_html.h"
#include "output/report_rtf.h"
#include "output/report_file.h"
#include "output/ui/page_range_dialog.h"
#include "output/ui/printer_choice.h"
#include "output/ui/report_view.h"

using tesselo::TextId;

namespace {

// This is the upper bound of both the zoom box and setZoomPercent; 500 means five times actual
// size.
constexpr int kMaxZoomPercent = 500;

// An empty name leaves QPrinter on its default printer. The document title becomes the print job
// name, and the page list is passed on to paintPages.
void printOnPrinter(const std::string& printerName, const tesselo::ReportDocument& document,
                    const std::vector<int>& pages) {
  QPrinter printer(QPrinter::HighResolution);
  if (!printerName.empty()) printer.setPrinterName(qs(printerName));
  printer.setDocName(qs(document.title));
  tesselo::paintPages(printer, document, pages);
}

}  // namespace

PreviewWindow::PreviewWindow(tesselo::Language language, QWidget* parent)
    : QDialog(parent), language_(language), printerName_(chosenPrinterName().toStdString()) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setWindowTitle(qs(tesselo::text(TextId::PrintLayout, language)));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("previewToolbar"));
  layout->addWidget(bar);

  // place puts a widget on the toolbar. Buttons are made with addButton and placed in batches, so
  // the zoom and page boxes land between them in toolbar order.
  auto place = [bar](QWidget* w) { bar->addWidget(w); };
  QToolButton* print = addButton("print", TextId::Print, QStyle::SP_FileDialogDetailedView);
  connect(print, &QToolButton::clicked, this, [this] { printCommand(); });
  connect(addButton("save", TextId::Save, QStyle::SP_DialogSaveButton), &QToolButton::clicked, this,
          [this] { saveCommand(); });
  connect(addButton("open", TextId::Open, QStyle::SP_DialogOpenButton), &QToolButton::clicked, this,
          [this] { openCommand(); });
  // The export button has no clicked handler; InstantPopup opens its menu on a press.
  QToolButton* exporter = addButton("export", TextId::Export2, QStyle::SP_FileLinkIcon);
  exportMenu_ = new QMenu(exporter);
  exportMenu_->setObjectName(QStringLiteral("exportMenu"));
  // exportCommand indexes its filter and title tables by the kind's value, so those tables must
  // follow the enum order Rtf, Html, ExcelXml, ExcelOle.
  const std::pair<TextId, ExportKind> exports[] = {{TextId::RtfFile, ExportKind::Rtf},
                                                   {TextId::HtmlFile, ExportKind::Html},
                                                   {TextId::ExcelXmlFile, ExportKind::ExcelXml},
                                                   {TextId::ExcelOleFile, ExportKind::ExcelOle}};
  for (const auto& [id, kind] : exports) {
    // The lambda captures kind = kind because a structured binding cannot be captured directly
    // before C++20.
    connect(exportMenu_->addAction(qs(tesselo::text(id, language))), &QAction::triggered, this,
            [this, kind = kind] { exportCommand(kind); });
  }
  exporter->setMenu(exportMenu_);
  exporter->setPopupMode(QToolButton::InstantPopup);
  // This places the four buttons made so far: print, save, open and export.
  for (std::size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i]);

  zoomBox_ = new QSpinBox(bar);
  zoomBox_->setObjectName(QStringLiteral("zoom"));
  zoomBox_->setRange(0, kMaxZoomPercent);
  zoomBox_->setSingleStep(10);
  zoomBox_->setValue(100);
  zoomBox_->setToolTip(qs(tesselo::text(TextId::Scale, language)));
  // A value typed or stepped by the user leaves whole-page or page-width mode, because
  // setZoomPercent sets the Default mode.
  connect(zoomBox_, &QSpinBox::valueChanged, this, [this](int value) {
    if (!settingZoomBox_) setZoomPercent(value);
  });
  place(zoomBox_);
  // before marks where the second batch of buttons starts in buttons_, so only that batch is
  // placed after the zoom box.
  const std::size_t before = buttons_.size();
  connect(addButton("wholePage", TextId::WholePage, QStyle::SP_TitleBarMaxButton), &QToolButton::clicked, this,
          [this] { wholePage(); });
  connect(addButton("pageWidth", TextId::PageWidth, QStyle::SP_ToolBarHorizontalExtensionButton),
          &QToolButton::clicked, this, [this] { pageWidth(); });
  connect(addButton("firstPage", TextId::FirstPage, QStyle::SP_MediaSkipBackward), &QToolButton::clicked, this,
          [this] { firstPage(); });
  connect(addButton("previousPage", TextId::PreviousPage, QStyle::SP_MediaSeekBackward), &QToolButton::clicked, this,
          [this] { previousPage(); });
  for (std::size_t i = before; i < buttons_.size(); ++i) place(buttons_[i]);

  pageBox_ = new QSpinBox(bar);
  pageBox_->setObjectName(QStringLiteral("pageBox"));
  pageBox_->setRange(1, 1);
  pageBox_->setToolTip(qs(tesselo::text(TextId::CurrentPage, language)));
  // A value equal to the shown page does nothing. refreshPage sets the box under a signal blocker,
  // so only changes made by the user arrive here.
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) {
    if (value != shownPage_) showPageNumber(value);
  });
  place(pageBox_);
  const std::size_t after = buttons_.size();
  connect(addButton("nextPage", TextId::NextPage, QStyle::SP_MediaSeekForward), &QToolButton::clicked, this,
          [this] { nextPage(); });
  connect(addButton("lastPage", TextId::LastPage, QStyle::SP_MediaSkipForward), &QToolButton::clicked, this,
          [this] { lastPage(); });
  // Close rejects the dialog, which ends the exec loop the caller runs.
  connect(addButton("close", TextId::Close2, QStyle::SP_DialogCloseButton), &QToolButton::clicked, this,
          &QDialog::reject);
  for (std::size_t i = after; i < buttons_.size(); ++i) place(buttons_[i]);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("previewArea"));
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  view_ = new ReportView;
  scroll_->setWidget(view_);
  // The view is not resized to the viewport: it keeps the size of the zoomed page, and the scroll
  // area scrolls over it.
  scroll_->setWidgetResizable(false);
  // Wheel events on the viewport go to eventFilter, so they can turn pages at the top or bottom
  // instead of only scrolling.
  scroll_->viewport()->installEventFilter(this);
  layout->addWidget(scroll_, 1);

  // The waiting label floats over the scroll area; prepare centres it and shows it only while a
  // report is being built.
  waiting_ = new QLabel(qs(tesselo::text(TextId::PrintPreparing, language)), scroll_);
  waiting_->setObjectName(QStringLiteral("waiting"));
  QFont font = waiting_->font();
  font.setPointSize(10);
  waiting_->setFont(font);
  waiting_->setAlignment(Qt::AlignCenter);
  waiting_->setFixedSize(250, 50);
  waiting_->hide();

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("pageStatus"));
  layout->addWidget(status_);

  // One range dialog is kept for the window's lifetime; printCommand resets it before each run.
  rangeDialog_ = new PageRangeDialog(language, this);
  // The print sink prints to printerName_ as it was read when the window was constructed.
  print_ = [this](const tesselo::ReportDocument& document, const std::vector<int>& pages) {
    printOnPrinter(printerName_, document, pages);
  };
  // The runner returns the dialog's result code, which printCommand compares with Accepted.
  runDialog_ = [](QDialog& dialog) { return dialog.exec(); };
  openFile_ = openFileDialog(this);
  saveFile_ = saveFileDialog(this, true);
  message_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  openExported_ = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
  // With no document, shownPage_ is 0, so the view gets no page, the page box shows 1 and the
  // status line is empty.
  refreshPage();
}

PreviewWindow::~PreviewWindow() = default;

// icon is a QStyle::StandardPixmap passed as an int. The object name is what button() searches for
// later.
QToolButton* PreviewWindow::addButton(const char* name, TextId hint, int icon) {
  auto* b = new QToolButton(this);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoRaise(true);
  b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
  b->setToolTip(qs(tesselo::text(hint, language_)));
  buttons_.push_back(b);
  return b;
}

// This is a linear search by object name and returns nullptr for an unknown name.
QToolButton* PreviewWindow::button(const char* name) const {
  for (QToolButton* b : buttons_) {
    if (b->objectName() == QLatin1String(name)) return b;
  }
  return nullptr;
}

void PreviewWindow::prepare(const Builder& builder) {
  status_->clear();
  // The waiting label is centred in the scroll area at its current size.
  waiting_->move((scroll_->width() - waiting_->width()) / 2, (scroll_->height() - waiting_->height()) / 2);
  waiting_->show();
  waiting_->raise();
  // This lets Qt paint the label before the build blocks the event loop. It is skipped while the
  // window is hidden, since nothing would be seen.
  if (isVisible()) QApplication::processEvents();
  const tesselo::QtTextMeasure measure;
  tesselo::ReportDocument document = builder(measure);
  waiting_->hide();
  setDocument(std::move(document));
}

void PreviewWindow::setDocument(tesselo::ReportDocument document) {
  document_ = std::move(document);
  // Zeroing shownPage_ makes showPageNumber(1) refresh even if page 1 was already shown; for an
  // empty document the page goes to 0 and still refreshes.
  shownPage_ = 0;
  // The box keeps a maximum of at least 1, so its range stays valid for an empty report.
  pageBox_->setRange(1, std::max(1, pageCount()));
  showPageNumber(1);
  // Once the page is shown, the zoom is refitted if whole-page or page-width mode is active.
  applyZoomMode();
  scroll_->setFocus();
}

void PreviewWindow::showPageNumber(int page) {
  // An empty report maps every request to 0. With 5 pages, a request for 0 becomes 1 and 9 becomes
  // 5, so previousPage on page 1 stays on page 1.
  const int clamped = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
  // Page 0 always refreshes, so emptying the report clears the view.
  if (clamped == shownPage_ && clamped != 0) return;
  shownPage_ = clamped;
  refreshPage();
}

void PreviewWindow::refreshPage() {
  // pages is indexed by shownPage_ - 1, which relies on shownPage_ being either 0 or within
  // 1..pageCount.
  const tesselo::ReportPage* page =
      shownPage_ >= 1 ? &document_.pages[static_cast<std::size_t>(shownPage_ - 1)] : nullptr;
  view_->showPage(page, zoom_);
  // The page box is set only when its value differs. Its valueChanged signal is blocked so the
  // change does not loop back into showPageNumber.
  if (pageBox_->value() != std::max(1, shownPage_)) {
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(std::max(1, shownPage_));
  }
  status_->setText(statusText());
}

QString PreviewWindow::statusText() const {
  // The status is empty when there are no pages. Otherwise the PageOf text goes directly between
  // the shown page and the page count, with no space added.
  if (pageCount() == 0) return {};
  return qs(tesselo::text(TextId::Page, language_)) + QLatin1Char(' ') + QString::number(shownPage_) +
         qs(tesselo::text(TextId::PageOf, language_)) + QString::number(pageCount());
}

void PreviewWindow::setZoomPercent(int percent) {
  // Any explicit percent ends automatic fitting, so later resizes keep this zoom.
  zoomMode_ = ZoomMode::Default;
  // The percent is clamped to 0..500 and stored as a factor; for example, 150 becomes 1.5.
  zoom_ = std::clamp(percent, 0, kMaxZoomPercent) / 100.0;
  refreshPage();
}

void PreviewWindow::wholePage() {
  zoomMode_ = ZoomMode::WholePage;
  applyZoomMode();
}

void PreviewWindow::pageWidth() {
  zoomMode_ = ZoomMode::PageWidth;
  applyZoomMode();
}

void PreviewWindow::applyZoomMode() {
  // Nothing is fitted when the zoom is fixed or no page is shown.
  if (zoomMode_ == ZoomMode::Default || shownPage_ < 1) return;
  const tesselo::ReportPage& page = document_.pages[static_cast<std::size_t>(shownPage_ - 1)];
  // The page fits into the viewport less 20 pixels in each direction.
  const QSize room = scroll_->viewport()->size() - QSize(20, 20);
  // Example: a 780x1100 room and a 390x1100 page give byWidth 2 and byHeight 1, so whole page
  // picks 1 (box 100) and page width picks 2 (box 200).
  const double byWidth = room.width() / page.width;
  const double byHeight = room.height() / page.height;
  // The 0.01 floor keeps the zoom above zero when the viewport is no larger than the margin.
  zoom_ = std::max(0.01, zoomMode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight));
  {
    // The box shows the fitted percent with its signal blocked. Otherwise the signal would call
    // setZoomPercent and switch back to Default mode.
    const QSignalBlocker block(zoomBox_);
    zoomBox_->setValue(static_cast<int>(std::lround(zoom_ * 100)));
  }
  refreshPage();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Whole-page and page-width modes follow the window size; a fixed zoom is left unchanged.
  applyZoomMode();
}

bool PreviewWindow::wheel(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // Wheel motion that is purely horizontal is left to the caller's default handling.
  if (delta == 0) return false;
  QScrollBar* bar = scroll_->verticalScrollBar();
  // The page scrolls first; at its end the wheel turns the page.
  if (delta < 0 && bar->value() >= bar->maximum() && shownPage_ < pageCount()) {
    nextPage();
    // The next page starts at its top, and the previous page at its bottom, so the wheel reads on
    // continuously across pages.
    bar->setValue(bar->minimum());
    return true;
  }
  if (delta > 0 && bar->value() <= bar->minimum() && shownPage_ > 1) {
    previousPage();
    bar->setValue(bar->maximum());
    return true;
  }
  // Otherwise the view scrolls by the raw vertical angle delta, in scroll bar units; wheel down
  // (negative delta) moves down the page.
  bar->setValue(bar->value() - delta);
  // Returning true marks the event as handled, so the viewport does not scroll again on its own.
  return true;
}

void PreviewWindow::wheelEvent(QWheelEvent* event) {
  if (wheel(event)) event->accept();
  else QDialog::wheelEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // A viewport wheel event is consumed only when wheel returns true; otherwise it passes on to the
  // base filter.
  if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) return wheel(static_cast<QWheelEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

void PreviewWindow::printCommand() {
  // An empty report cannot be printed, so the range dialog is not offered.
  if (pageCount() == 0) return;
  rangeDialog_->reset();
  if (runDialog_(*rangeDialog_) != QDialog::Accepted) return;
  // chosenPages receives the shown page for the current-page choice.
  print_(document_, rangeDialog_->chosenPages(pageCount(), shownPage_));
}

void PreviewWindow::saveCommand() {
  // Saved reports use the fr3 filter, and the dialog starts in the work folder set by the caller.
  const QString file = saveFile_(qs(tesselo::text(TextId::SaveReport, language_)), dialogStartFolder(workFolder_),
                                 QStringLiteral("fr3 (*.fr3)"));
  if (file.isEmpty()) return;
  // Any result other than Done shows the not-saved message with the file name in quotes.
  if (tesselo::saveReportFile(document_, file.toStdString()) != tesselo::ReportFileResult::Done) {
    message_(qs(tesselo::inplace::ReportNotSaved, language_) + QStringLiteral(" \"") + file + QLatin1Char('"'));
  }
}

void PreviewWindow::openCommand() {
  const QString file = openFile_(qs(tesselo::text(TextId::OpenReport, language_)), dialogStartFolder(workFolder_),
                                 QStringLiteral("fr3 (*.fr3)"));
  if (file.isEmpty()) return;
  openFile(file);
}

bool PreviewWindow::openFile(const QString& file) {
  tesselo::ReportDocument document;
  // Only Done lets setDocument replace the shown report; every other result leaves it as it is.
  switch (tesselo::openReportFile(file.toStdString(), document)) {
    case tesselo::ReportFileResult::Done: setDocument(std::move(document)); return true;
    case tesselo::ReportFileResult::Missing:
      message_(qs(tesselo::messages::fileProblem(tesselo::messages::fileNotFound, file.toStdString(), language_)));
      return false;
    case tesselo::ReportFileResult::Destroyed:
    case tesselo::ReportFileResult::Failed:
      message_(qs(tesselo::messages::fileProblem(tesselo::messages::fileDestroyed, file.toStdString(), language_)));
      return false;
  }
  // This return covers a result value outside the listed cases.
  return false;
}

void PreviewWindow::exportCommand(ExportKind kind) {
  if (pageCount() == 0) return;
  // Both tables are indexed by the ExportKind value, so they follow the enum order; the two Excel
  // kinds share the xlsx filter.
  static const char* const filters[] = {"rtf (*.rtf)", "html (*.html)", "xlsx (*.xlsx)", "xlsx (*.xlsx)"};
  static const TextId titles[] = {TextId::RtfFile, TextId::HtmlFile, TextId::ExcelXmlFile, TextId::ExcelOleFile};
  const auto index = static_cast<std::size_t>(kind);
  const QString file = saveFile_(qs(tesselo::text(titles[index], language_)), dialogStartFolder(workFolder_),
                                 QString::fromLatin1(filters[index]));
  if (file.isEmpty()) return;
  // An export is opened afterwards only when it is RTF and was written.
  if (exportTo(kind, file) && kind == ExportKind::Rtf) openExported_(file);
}

bool PreviewWindow::exportTo(ExportKind kind, const QString& file) {
  const std::filesystem::path path = file.toStdString();
  bool ok = false;
  switch (kind) {
    // RTF and HTML texts go to writeFileAtomically, while both Excel kinds go through the same
    // xlsx writer, whose ok flag is the result.
    case ExportKind::Rtf: ok = tesselo::writeFileAtomically(path, tesselo::reportRtf(document_)); break;
    case ExportKind::Html: ok = tesselo::writeFileAtomically(path, tesselo::reportHtml(document_)); break;
    case ExportKind::ExcelXml:
    case ExportKind::ExcelOle: ok = tesselo::writeReportXlsx(document_, path).ok; break;
  }
  if (!ok) message_(qs(tesselo::inplace::ReportNotSaved, language_) + QStringLiteral(" \"") + file + QLatin1Char('"'));
  return ok;
}
