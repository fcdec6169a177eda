#pragma once
// A diagrams page command that asks for a file name, writes files for the
// shown layout and reports the outcome in a message box. The dialog and the
// message box can be replaced (tests).

#include <QMessageBox>
#include <QString>
#include <functional>

#include "app/ui/dialog_folder.h"
#include "app/ui/file_dialogs.h"

class QWidget;

namespace tesselo {
struct AppSession;
}

class FileWritingCommand {
 public:
  using SaveFileDialog = FileDialog;
  // Shows a message with one Ok button.
  using MessageShower = std::function<void(QMessageBox::Icon icon, const QString& text)>;

  virtual ~FileWritingCommand() = default;

  virtual void run() = 0;

  void setSaveFileDialog(SaveFileDialog dialog) { saveFile_ = std::move(dialog); }
  void setMessageShower(MessageShower shower) { showMessage_ = std::move(shower); }

 protected:
  // The session must outlive the command; the dialogs open over `parent`.
  // `confirmOverwrite`: the real dialog asks before the chosen file is replaced.
  FileWritingCommand(tesselo::AppSession& session, QWidget* parent, bool confirmOverwrite);

  // The save dialog, in the work folder; empty when cancelled.
  QString askFileName(const QString& title, const QString& filter);

  tesselo::AppSession& session_;
  QWidget* parent_;
  SaveFileDialog saveFile_;
  MessageShower showMessage_;
};
