#pragma once
// Paints report pages with QPainter, for the preview, the printer and PDF
// alike. The painter works in page pixels at 96 per inch; the device's own
// resolution only scales the result.

#include <QFont>

#include "output/report_document.h"

class QPainter;

namespace tesselo {

class ReportPainter {
 public:
  // The font of `font` for a device of `deviceDpi` on which the painter is
  // scaled to 96 pixels per inch.
  static QFont qtFont(const ReportFont& font, double deviceDpi);

  // Paints `page` with the paper's top left corner at the painter's origin;
  // the painter is scaled from 96 per inch to the device by the caller.
  static void paintPage(QPainter& painter, const ReportPage& page, double deviceDpi);

  // Paints one object relative to the printable area's corner.
  static void paintObject(QPainter& painter, const ReportObject& object, double deviceDpi);
};

}  // namespace tesselo
