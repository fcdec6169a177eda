/*
 * Runs the export of the diagrams page: asks for a *.cex file name with a title in the session's
 * language, writes the session's tables and history there, and reports the outcome.
 */
#include "output/ui/export_command.h"

#include <filesystem>

#include "app/app_session.h"
#include "output/export_file.h"

void ExportCommand::run() {
  const tesselo::Language language = session_.tables.language;
  const QString chosen =
      askFileName(QString::fromStdString(tesselo::kExportDialogTitle.in(language)), QStringLiteral("cex (*.cex)"));
  if (chosen.isEmpty()) return;
  const tesselo::ExportReport report =
      tesselo::writeExport(session_.tables, session_.history, std::filesystem::path(chosen.toStdString()));
  // A Cancelled result shows nothing; Written and Failed show the report's own message, with the
  // information or the critical icon.
  switch (report.result) {
    case tesselo::ExportResult::Written:
      showMessage_(QMessageBox::Information, QString::fromStdString(report.message));
      break;
    case tesselo::ExportResult::Failed:
      showMessage_(QMessageBox::Critical, QString::fromStdString(report.message));
      break;
    case tesselo::ExportResult::Cancelled:
      break;
  }
}
