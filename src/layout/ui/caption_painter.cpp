#include "layout/ui/caption_painter.h"

#include <QFontMetrics>

// One font for every control of every page: made once, after the application is.
QFont captionFont() {
  static const QFont font = [] {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(7);
    return f;
  }();
  return font;
}

tesselo::MeasureText captionMeasure(const QFont& font) {
  return [metrics = QFontMetrics(font)](const std::string& text) {
    return tesselo::TextExtent{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
  };
}

namespace {

// Text whose top-left corner is at `at`, turned to read upward when `turned`.
void writeAt(QPainter& painter, const QFontMetrics& metrics, tesselo::PixelPoint at, const std::string& text,
             bool turned) {
  const QString t = QString::fromStdString(text);
  if (!turned) {
    painter.drawText(QPoint(at.x, at.y + metrics.ascent()), t);
    return;
  }
  painter.save();
  painter.translate(at.x, at.y);
  painter.rotate(-90);
  painter.drawText(QPoint(0, metrics.ascent()), t);
  painter.restore();
}

}  // namespace

void paintCaption(QPainter& painter, const QFont& font, const tesselo::CaptionPlan& plan) {
  painter.setFont(font);
  const QFontMetrics metrics(font);
  if (plan.showSizes) {
    writeAt(painter, metrics, plan.topAt, plan.topText, false);
    writeAt(painter, metrics, plan.sideAt, plan.sideText, true);
  }
  if (plan.showCentre) writeAt(painter, metrics, plan.centreAt, plan.centreText, plan.centreTurned);
}
