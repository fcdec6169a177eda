#pragma once
// The Yes/No question of the commands that delete, clear or overwrite, as a
// message box over `parent`.

#include <QMessageBox>
#include <QString>

#include "project/questions.h"

inline tesselo::AskYesNo askBox(QWidget* parent) {
  return [parent](const std::string& question) {
    return QMessageBox::question(parent, QStringLiteral("Tesselo 3"), QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  };
}
