/*
 * Moves the stored page and font options into Qt's page setup and font dialogs and back again.
 * runPageSetup loads the page the options describe into the printer, shows either the injected
 * dialog or the system's one, and writes the printer's resulting layout back into the options only
 * when the dialog is accepted. runFontSetup does the same for the print font's family and point
 * size. A refused or cancelled dialog leaves the options as they were.
 */
#include "output/ui/print_setup_dialogs.h"

#include <algorithm>

#include <QFont>
#include <QFontDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <cmath>

#include "app/ui/qt_text.h"
#include "base/text_table.h"

namespace tesselo {

bool runPageSetup(AppOptions& o, QPrinter& p, QWidget* parent, Language language, const PageSetupDialog& dialog) {
  // The options hold hundredths of a millimetre, so 21000 x 29700 becomes a 210 x 297 mm page.
  const QPageSize size(QSizeF(o.pageWidth / 100.0, o.pageHeight / 100.0), QPageSize::Millimeter);
  const QMarginsF margins(o.marginLeft / 100.0, o.marginTop / 100.0, o.marginRight / 100.0, o.marginBottom / 100.0);
  p.setPageLayout(QPageLayout(size,
                              o.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                              margins, QPageLayout::Millimeter));
  bool accepted = false;
  if (dialog) {
    accepted = dialog(p);
  } else {
    QPageSetupDialog box(&p, parent);
    box.setWindowTitle(qs(text(TextId::PageSetup, language)));
    accepted = box.exec() == QDialog::Accepted;
  }
  // On cancel the options are left alone. The printer, however, keeps the layout that was set
  // above.
  if (!accepted) return false;
  const QPageLayout layout = p.pageLayout();
  if (!layout.isValid()) return false;
  const QSizeF page = layout.pageSize().size(QPageSize::Millimeter);  // as if upright
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  // Rounds to the nearest hundredth of a millimetre, so 210.004 mm is stored as 21000.
  auto hundredths = [](double mm) { return static_cast<float>(std::round(mm * 100.0)); };
  o.pageWidth = hundredths(page.width());
  o.pageHeight = hundredths(page.height());
  o.marginLeft = hundredths(m.left());
  o.marginTop = hundredths(m.top());
  o.marginRight = hundredths(m.right());
  o.marginBottom = hundredths(m.bottom());
  // Only Landscape maps to Landscape. Every other orientation is stored as Portrait.
  o.orientation = layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                 : PageOrientation::Portrait;
  return true;
}

bool runFontSetup(AppOptions& options, QWidget* parent, Language language, const FontSetupDialog& dialog) {
  QFont font(qs(options.printFont), options.printFontSize);
  bool accepted = false;
  if (dialog) {
    accepted = dialog(font);
  } else {
    font = QFontDialog::getFont(&accepted, font, parent, qs(text(TextId::FontSetup, language)));
  }
  // An accepted font without a family name is refused, and the options keep the old font.
  if (!accepted || font.family().isEmpty()) return false;
  options.printFont = font.family().toStdString();
  // A size given in pixels has no point size: the points stay as they were.
  if (font.pointSize() > 0)
    options.printFontSize = std::clamp(font.pointSize(), AppOptions::printFontSizeMin, AppOptions::printFontSizeMax);
  return true;
}

}  // namespace tesselo
