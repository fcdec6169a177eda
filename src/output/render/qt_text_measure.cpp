/*
 * Measures text with Qt font metrics taken against a 1 × 1 image set to 96 dots per inch, so
 * extents match report pixels.
 */
#include "output/render/qt_text_measure.h"

#include <QFontMetricsF>

#include "output/render/report_painter.h"

namespace tesselo {

QtTextMeasure::QtTextMeasure() : device_(1, 1, QImage::Format_RGB32) {
  device_.setDotsPerMeterX(3780);  // 96 per inch
  device_.setDotsPerMeterY(3780);
}

TextExtent QtTextMeasure::measure(const std::string& text, const ReportFont& font) const {
  const QFontMetricsF metrics(ReportPainter::qtFont(font, device_.logicalDpiY()), &device_);
  // The width is the advance of the whole string on one line, and the height is one line's height
  // for the font.
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

}  // namespace tesselo
