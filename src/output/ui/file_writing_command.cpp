#include "output/ui/file_writing_command.h"

#include <QFileInfo>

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
  const QString folder = lastFolder_.isEmpty() ? QString::fromStdString(session_.options.workFolder) : lastFolder_;
  const QString chosen = saveFile_(title, folder, filter);
  if (!chosen.isEmpty()) lastFolder_ = QFileInfo(chosen).absolutePath();
  return chosen;
}
