/*
 * Starts open and save dialogs in the work folder, made absolute, when it is non-blank and exists;
 * otherwise in the home folder.
 */
#include "app/ui/dialog_folder.h"

#include <QDir>
#include <QFileInfo>

#include "base/numbers.h"

QString dialogStartFolder(const std::string& workFolder) {
  if (!tesselo::trim(workFolder).empty()) {
    const QFileInfo folder(QString::fromStdString(workFolder));
    if (folder.isDir()) return folder.absoluteFilePath();
  }
  return QDir::homePath();
}
