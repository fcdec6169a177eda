/*
 * Wraps Qt's static open and save dialogs as FileDialog functions that keep the parent widget and,
 * for saving, the overwrite option.
 */
#include "app/ui/file_dialogs.h"

#include <QFileDialog>

FileDialog openFileDialog(QWidget* parent) {
  return [parent](const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
  };
}

FileDialog saveFileDialog(QWidget* parent, bool confirmOverwrite) {
  // Qt confirms overwriting by default, so only the off case needs DontConfirmOverwrite.
  const QFileDialog::Options options = confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  return [parent, options](const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, options);
  };
}
