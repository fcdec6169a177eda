/*
 * Builds the storehouse list report for the selected material and sends it either to a printer or
 * to the preview window. The printer dialog, the page painting and the preview run are held as
 * replaceable functions, which the constructor sets to the Qt defaults. The report is rebuilt on
 * every call from the current tables, options and language.
 */
#include "output/ui/storehouse_print.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "app/ui/qt_text.h"
#include "base/text_table.h"
#include "output/render/paged_output.h"
#include "output/storehouse_list.h"
#include "output/ui/printer_choice.h"

using tesselo::TextId;

StorehousePrint::StorehousePrint(tesselo::AppSession& session, QWidget* parent)
    : QObject(parent), session_(session), parent_(parent) {
  // The system print dialog, titled in the language current at the time it opens.
  printerDialog_ = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(qs(tesselo::text(TextId::Print, language_)));
    return dialog.exec() == QDialog::Accepted;
  };
  print_ = [](QPrinter& printer, const tesselo::ReportDocument& document) {
    printer.setDocName(qs(document.title));
    tesselo::paintPages(printer, document);
  };
  // The preview opens maximized and runs modally until it is closed.
  runPreview_ = [](PreviewWindow& window) {
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
  };
}

tesselo::ReportDocument StorehousePrint::build() const {
  const tesselo::ProjectTables& t = session_.tables;
  tesselo::ReportTables tables;
  tables.storehouse = &t.storehouseTable;
  const int material = t.selectedStoreMaterial;
  // If the selected material index falls outside the captions, the caption is left as ReportTables
  // sets it.
  if (material >= 0 && material < static_cast<int>(t.materialCaptions.size()))
    tables.storehouseCaption = t.materialCaptions[static_cast<std::size_t>(material)];
  const tesselo::ReportSetup setup =
      tesselo::ReportSetup::fromOptions(session_.options, tesselo::ReportKind::Storehouse, language_);
  return tesselo::buildStorehouseList(tables, setup);
}

void StorehousePrint::print() {
  QPrinter printer(QPrinter::HighResolution);
  // The printer chosen in Print Setup, if any, is preselected. An empty name keeps the system
  // default.
  if (!chosenPrinterName().isEmpty()) printer.setPrinterName(chosenPrinterName());
  // A cancelled dialog prints nothing, and the list is only built after the dialog is accepted.
  if (!printerDialog_(printer)) return;
  print_(printer, build());
}

void StorehousePrint::preview() {
  PreviewWindow window(language_, parent_);
  window.setWorkFolder(session_.options.workFolder);
  window.setDocument(build());
  runPreview_(window);
}
