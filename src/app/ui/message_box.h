#pragma once
// A message with one Ok button, as the commands report their outcome. A text
// too tall for the screen (a list of every file written) goes in a box that
// scrolls, with the same text, so that its Ok button stays within reach.

#include <QMessageBox>
#include <QString>

class QWidget;

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
