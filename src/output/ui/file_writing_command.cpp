/*
 * Sets up what file-writing commands share: the real save dialog and message box, both over the
 * parent and both replaceable by the setters, and a name request that starts in the session's work
 * folder.
 */
#include "output/ui/file_writing_command.h"

#include "app/app_session.h"
#include "app/ui/message_box.h"

FileWritingCommand::FileWritingCommand(tesselo::AppSession& session, QWidget* parent, bool confirmOverwrite)
    : session_(session), parent_(parent) {
  saveFile_ = saveFileDialog(parent, confirmOverwrite);
  showMessage_ = [this](QMessageBox::Icon icon, const QString& text) { showMessage(parent_, icon, text); };
}

QString FileWritingCommand::askFileName(const QString& title, const QString& filter) {
  return saveFile_(title, dialogStartFolder(session_.options.workFolder), filter);
}
