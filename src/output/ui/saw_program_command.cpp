#include "output/ui/saw_program_command.h"

#include "app/app_session.h"
#include "output/saw_program.h"

void SawProgramCommand::run() {
  const tesselo::Language language = session_.tables.language;
  const QString chosen =
      askFileName(QString::fromStdString(tesselo::sawtexts::dialogTitle.in(language)), QStringLiteral("iso (*.iso)"));
  if (chosen.isEmpty()) return;

  const tesselo::SawProgramResult result =
      tesselo::writeSawPrograms(session_.history, session_.options, chosen.toStdString());
  if (!result.ok) {
    // The programs written before the failing one stay where they are.
    showMessage_(QMessageBox::Critical, QString::fromStdString(result.error + ": " + result.failedFile));
    return;
  }
  // A layout without a sheet of its own gives no program; "successfully
  // created" over an empty list would claim files that do not exist.
  if (result.files.empty()) return;
  showMessage_(QMessageBox::Information, QString::fromStdString(tesselo::sawProgramsMessage(result.files, language)));
}
