/*
 * Paints a report document's chosen pages onto a printer or PDF device. Each page first sets the
 * device's page layout from its own pixel size, then is painted at 96-dpi report coordinates
 * scaled to the device's resolution.
 */
#include "output/render/paged_output.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "output/render/report_painter.h"

namespace tesselo {

namespace {

QPageLayout layoutOf(const ReportPage& page) {
  // Report pixels are turned into millimetres with kPixelsPerMillimetre.
  const QSizeF millimetres(page.width / kPixelsPerMillimetre, page.height / kPixelsPerMillimetre);
  // The size is given as the paper lies, so the layout itself stays upright.
  return QPageLayout(QPageSize(millimetres, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

}  // namespace

bool paintPages(QPagedPaintDevice& device, const ReportDocument& document, const std::vector<int>& pages) {
  std::vector<int> chosen = pages;
  if (chosen.empty()) {
    for (int i = 1; i <= document.pageCount(); ++i) chosen.push_back(i);
  }
  // Out-of-range page numbers are dropped. If none remain, nothing is painted and it still
  // succeeds.
  std::erase_if(chosen, [&](int p) { return p < 1 || p > document.pageCount(); });
  if (chosen.empty()) return true;
  // The first page's layout must be set before begin(). Later pages change the layout before
  // newPage().
  device.setPageLayout(layoutOf(document.pages[static_cast<std::size_t>(chosen.front() - 1)]));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dpi = device.logicalDpiX();
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const ReportPage& page = document.pages[static_cast<std::size_t>(chosen[i] - 1)];
    if (i > 0) {
      device.setPageLayout(layoutOf(page));
      device.newPage();
    }
    painter.save();
    // Scales report pixels to the device. For example, at 600 dpi the scale is 6.25.
    painter.scale(dpi / 96.0, dpi / 96.0);
    ReportPainter::paintPage(painter, page, dpi);
    painter.restore();
  }
  // The result reflects whether the painter could finish on the device.
  return painter.end();
}

}  // namespace tesselo
