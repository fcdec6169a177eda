#pragma once
// Where every open and save dialog of the program starts: the work folder of
// the options, read each time a dialog opens, so that a folder chosen on the
// settings page counts from the next dialog on. While no work folder is set,
// or it no longer exists, the dialogs start in the user's home folder, never
// in the folder the program happened to be started from.

#include <QString>
#include <string>

QString dialogStartFolder(const std::string& workFolder);
