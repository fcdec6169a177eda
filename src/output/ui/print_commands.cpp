#include "output/ui/print_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "app/ui/qt_text.h"
#include "base/text_table.h"
#include "output/edge_band_styles.h"
#include "output/report_builder.h"
#include "output/ui/printer_choice.h"

using tesselo::TextId;

PrintCommands::PrintCommands(tesselo::AppSession& session, QWidget* parent)
    : QObject(parent), session_(session), parent_(parent) {
  menu_ = new QMenu(parent);
  menu_->setObjectName(QStringLiteral("printMenu"));
  auto* group = new QActionGroup(this);
  // Styles are 1-based: styles_[style - 1] holds the item, and the action group keeps one of them
  // checked.
  for (int style = 1; style <= 3; ++style) {
    QAction* item = menu_->addAction(QString());
    item->setCheckable(true);
    item->setObjectName(QStringLiteral("printStyle%1").arg(style));
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, style] { printDiagramsInStyle(style); });
    styles_[style - 1] = item;
  }
  menu_->addSeparator();
  printerItem_ = menu_->addAction(QString());
  printerItem_->setObjectName(QStringLiteral("printerChoice"));
  connect(printerItem_, &QAction::triggered, this, [this] { choosePrinter(); });
  pageSetupItem_ = menu_->addAction(QString());
  pageSetupItem_->setObjectName(QStringLiteral("pageSetup"));
  connect(pageSetupItem_, &QAction::triggered, this, [this] { setUpPage(); });
  fontSetupItem_ = menu_->addAction(QString());
  fontSetupItem_->setObjectName(QStringLiteral("fontSetup"));
  connect(fontSetupItem_, &QAction::triggered, this, [this] { setUpFont(); });
  // The item for the stored style is checked, so the menu matches the options from the start.
  checkStyleItem();

  labelMenu_ = new QMenu(parent);
  labelMenu_->setObjectName(QStringLiteral("labelMenu"));
  perPaneItem_ = labelMenu_->addAction(QString());
  perPaneItem_->setObjectName(QStringLiteral("labelsPerPane"));
  connect(perPaneItem_, &QAction::triggered, this, [this] { printLabelsPerPane(); });
  perUnitItem_ = labelMenu_->addAction(QString());
  perUnitItem_->setObjectName(QStringLiteral("labelsPerUnit"));
  connect(perUnitItem_, &QAction::triggered, this, [this] { printLabelsPerUnit(); });

  // The default preview is shown maximised first so that prepare sees it visible and paints its
  // waiting label; exec then keeps it modal until it is closed.
  runPreview_ = [](PreviewWindow& window, const PreviewWindow::Builder& builder) {
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    window.prepare(builder);
    window.exec();
  };
  // This returns true only when the user accepts; QPrintDialog has then written the choice into
  // the printer.
  printerDialog_ = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(qs(tesselo::text(TextId::PrinterChoice, language_)));
    return dialog.exec() == QDialog::Accepted;
  };
}

void PrintCommands::applyLanguage(tesselo::Language language) {
  // The language is kept for the windows and dialogs these commands open later.
  language_ = language;
  styles_[0]->setText(qs(tesselo::text(TextId::OneDiagramPerPage, language)));
  styles_[1]->setText(qs(tesselo::text(TextId::TwoDiagramsPerPage, language)));
  styles_[2]->setText(qs(tesselo::text(TextId::Tesselo1Style, language)));
  printerItem_->setText(qs(tesselo::text(TextId::PrinterChoice, language)));
  pageSetupItem_->setText(qs(tesselo::text(TextId::PageSetup, language)));
  fontSetupItem_->setText(qs(tesselo::text(TextId::FontSetup, language)));
  perPaneItem_->setText(qs(tesselo::text(TextId::LabelsPerGlass, language)));
  perUnitItem_->setText(qs(tesselo::text(TextId::LabelsPerGlassUnit, language)));
}

// Any style outside 1..3 gives nullptr.
QAction* PrintCommands::styleItem(int style) const { return style >= 1 && style <= 3 ? styles_[style - 1] : nullptr; }

void PrintCommands::checkStyleItem() {
  // A stored style out of range checks the nearest item: 0 checks style 1, and 7 checks style 3.
  const int style = std::clamp(session_.options.printStyle, 1, 3);
  styles_[style - 1]->setChecked(true);
}

// The stored style is passed on without clamping, together with a value-initialised Variant.
void PrintCommands::printDiagrams() { openPreview(tesselo::ReportKind::Diagrams, session_.options.printStyle, {}); }

void PrintCommands::printDiagramsInStyle(int style) {
  // The chosen style is saved in the options, so a plain printDiagrams uses it next time.
  session_.options.printStyle = std::clamp(style, 1, 3);
  checkStyleItem();
  openPreview(tesselo::ReportKind::Diagrams, session_.options.printStyle, {});
}

// The summary is always built in style 1, whatever style is stored.
void PrintCommands::printSummary() { openPreview(tesselo::ReportKind::Summary, 1, {}); }

void PrintCommands::choosePrinter() {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog opens on the printer chosen before, if there is one.
  if (!chosenPrinterName().isEmpty()) printer.setPrinterName(chosenPrinterName());
  // Only an accepted dialog changes the shared name, which each PreviewWindow reads when it is
  // constructed.
  if (printerDialog_(printer)) chosenPrinterName() = printer.printerName();
}

void PrintCommands::setUpPage() {
  // One QPrinter is created on first use and then kept, so page settings carry over between calls.
  if (!pagePrinter_) pagePrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  tesselo::runPageSetup(session_.options, *pagePrinter_, parent_, language_, pageSetupDialog_);
}

void PrintCommands::setUpFont() { tesselo::runFontSetup(session_.options, parent_, language_, fontDialog_); }

void PrintCommands::printLabels() {
  // This repeats whichever label command ran last.
  if (labelsPerUnit_) printLabelsPerUnit();
  else printLabelsPerPane();
}

// The label commands print in style 1 from now on, as the diagrams do after them.
void PrintCommands::printLabelsPerPane() {
  labelsPerUnit_ = false;
  session_.options.printStyle = 1;
  checkStyleItem();
  openPreview(tesselo::ReportKind::Labels, 1, {false, false});
}

void PrintCommands::printLabelsPerUnit() {
  labelsPerUnit_ = true;
  session_.options.printStyle = 1;
  checkStyleItem();
  openPreview(tesselo::ReportKind::Labels, 1, {true, false});
}

// Uses the stored style, unlike the label prints, and leaves it unchanged.
void PrintCommands::printSpacers() {
  openPreview(tesselo::ReportKind::Diagrams, session_.options.printStyle, {false, true});
}

void PrintCommands::openSavedReport(const QString& file) {
  // The window is local: it lives only for this call, and the exec inside runPreview_ keeps it on
  // screen until it is closed.
  PreviewWindow window(language_, parent_);
  window.setWorkFolder(session_.options.workFolder);
  // openFile shows its own message when it fails, so nothing more is done here.
  if (!window.openFile(file)) return;
  // The report is already built: the preview shows it as it was saved.
  const tesselo::ReportDocument saved = window.document();
  // The builder ignores the measure and returns a copy of the opened document. saved only has to
  // outlive runPreview_, which returns after the window closes.
  runPreview_(window, [&saved](const tesselo::TextMeasure&) { return saved; });
}

void PrintCommands::openPreview(tesselo::ReportKind kind, int style, Variant variant) {
  // This optional hook lets the owner recompute cut lines before the report reads them.
  if (refreshCutLines_) refreshCutLines_();
  // A print starts with no part marked as printed.
  tesselo::EdgeBandStyles::scan(session_.history.shown());
  PreviewWindow window(language_, parent_);
  window.setWorkFolder(session_.options.workFolder);
  // The headline and the cut-line flag are read now, before the window opens, and copied into the
  // builder.
  const std::string headline = headline_ ? headline_() : std::string();
  const bool cutLines = cutLinesShown_ && cutLinesShown_();
  const tesselo::Language language = language_;
  // The session is captured by reference and used only while runPreview_ runs, within this call.
  tesselo::AppSession& session = session_;
  const PreviewWindow::Builder builder = [&session, kind, style, headline, cutLines, language,
                                          variant](const tesselo::TextMeasure& measure) {
    const tesselo::ProjectTables& t = session.tables;
    // The table pointers point into session.tables and are used only during this build; the last
    // member is left value-initialised.
    const tesselo::ReportTables tables{&t.partTable, &t.spacerTable, &t.materialKerfTable, &t.storehouseTable, {}};
    const tesselo::ReportInput input{session.history.shown(), session.options, t.materialSelector,
                                     session.history.kerfOf, cutLines, &tables};
    // The setup starts from the options; the style, headline and variant flags chosen here then
    // override them.
    tesselo::ReportSetup setup = tesselo::ReportSetup::fromOptions(session.options, kind, language);
    setup.printStyle = style;
    setup.headline = headline;
    setup.labelsPerUnit = variant.labelsPerUnit;
    setup.glassUnitListAlone = variant.glassUnitListAlone;
    return tesselo::buildReport(input, setup, measure);
  };
  runPreview_(window, builder);
}
