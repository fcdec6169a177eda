/*
 * Draws one report page as a white sheet with a grey border, scaled by the zoom and the screen's
 * dpi.
 */
#include "output/ui/report_view.h"

#include <QPainter>

#include "output/render/report_painter.h"

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reportView"));
  setAutoFillBackground(false);
}

void ReportView::showPage(const tesselo::ReportPage* page, double zoom) {
  page_ = page;
  // The zoom is floored at 0.01, so zero or negative values still draw.
  zoom_ = std::max(0.01, zoom);
  // The extra pixel on each side leaves room for the border rectangle.
  if (page_) resize(static_cast<int>(page_->width * zoom_) + 1, static_cast<int>(page_->height * zoom_) + 1);
  update();
}

void ReportView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!page_) return;
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const double dpi = logicalDpiX();
  // Scales relative to 96 dpi: zoom 1 on a 192-dpi screen draws at twice the page pixels.
  painter.scale(zoom_ * dpi / 96.0, zoom_ * dpi / 96.0);
  tesselo::ReportPainter::paintPage(painter, *page_, dpi);
}
