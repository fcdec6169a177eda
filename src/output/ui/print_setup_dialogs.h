#pragma once
// The page setup and print font dialogs, shared by the settings page and the
// print menu of the diagrams page: both feed the same stored report options.

#include <functional>

#include "base/bitext.h"
#include "project/app_options.h"

class QFont;
class QPrinter;
class QWidget;

namespace tesselo {

using PageSetupDialog = std::function<bool(QPrinter&)>;
using FontSetupDialog = std::function<bool(QFont&)>;

// Shows the page setup on `printer`, starting from the page the options
// describe; an accepted setup goes into the options at once: page size,
// margins (hundredths of a millimetre) and orientation. An empty `dialog`
// means the system's dialog. True when accepted.
bool runPageSetup(AppOptions& options, QPrinter& printer, QWidget* parent, Language language,
                  const PageSetupDialog& dialog);

// Shows the font dialog; an accepted font's family and point size become the print font.
bool runFontSetup(AppOptions& options, QWidget* parent, Language language, const FontSetupDialog& dialog);

}  // namespace tesselo
