#pragma once
// The open and save dialogs of the commands that read or write files, as a
// replaceable function: (title, starting folder, filter) -> the chosen path,
// empty when cancelled. Tests hand the commands their own.

#include <QString>
#include <functional>

class QWidget;

using FileDialog = std::function<QString(const QString& title, const QString& folder, const QString& filter)>;

// The system's open dialog over `parent`.
FileDialog openFileDialog(QWidget* parent);
// The system's save dialog over `parent`. Without `confirmOverwrite` the
// command asks its own question, or writes under other names than the one chosen.
FileDialog saveFileDialog(QWidget* parent, bool confirmOverwrite);
