#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in the program's language. The translations come with Qt (Debian package
// qt6-translations-l10n); without them Qt's texts stay English and nothing
// else changes. They belong to the application, not to a window.

#include "base/bitext.h"

// Russian installs Qt's Russian texts; English (or not chosen) takes them away.
void applyQtLanguage(tesselo::Language language);
