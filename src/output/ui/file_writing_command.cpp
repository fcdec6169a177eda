#include "output/ui/file_writing_command.h"

#include "app/app_session.h"

FileWritingCommand::FileWritingCommand(tesselo::AppSession& session, QWidget* parent, bool confirmOverwrite)
    : session_(session), parent_(parent) {
  saveFile_ = saveFileDialog(parent, confirmOverwrite);
  showMessage_ = [this](QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("Tesselo 3"), text, QMessageBox::Ok, parent_);
    box.exec();
  };
}

QString FileWritingCommand::askFileName(const QString& title, const QString& filter) {
  const QString chosen = saveFile_(title, folder_.startIn(session_.options.workFolder), filter);
  if (!chosen.isEmpty()) folder_.remember(chosen);
  return chosen;
}
