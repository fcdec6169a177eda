#pragma once
// The storehouse page's print commands: the list of the chosen material's
// rows goes straight to a printer chosen in the printer dialog, or into the
// preview window (a desktop without a printer can still look at it, save it
// or write it to a file).

#include <QObject>
#include <functional>

#include "app/app_session.h"
#include "output/report_document.h"
#include "output/ui/preview_window.h"

class QPrinter;
class QWidget;

class StorehousePrint : public QObject {
  Q_OBJECT

 public:
  using PrinterDialog = std::function<bool(QPrinter& printer)>;
  using PrintSink = std::function<void(QPrinter& printer, const tesselo::ReportDocument& document)>;
  using PreviewRunner = std::function<void(PreviewWindow& window)>;

  StorehousePrint(tesselo::AppSession& session, QWidget* parent);

  void applyLanguage(tesselo::Language language) { language_ = language; }

  // The list as it would print now.
  tesselo::ReportDocument build() const;
  // The printer dialog, then every page on the chosen printer.
  void print();
  // The list in the preview window.
  void preview();

  // Injection points: the system's printer dialog, the printer and the modal
  // preview unless replaced.
  void setPrinterDialog(PrinterDialog dialog) { printerDialog_ = std::move(dialog); }
  void setPrintSink(PrintSink sink) { print_ = std::move(sink); }
  void setPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }

 private:
  tesselo::AppSession& session_;
  QWidget* parent_;
  tesselo::Language language_ = tesselo::Language::English;
  PrinterDialog printerDialog_;
  PrintSink print_;
  PreviewRunner runPreview_;
};
