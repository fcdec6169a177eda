/*
 * Paints a part control: its material texture tiled over the whole control, a frame in black or
 * white to suit a light or dark texture, an optional inner indent frame, outline lines and arcs
 * from the shown entry's outlines, and the captions. It also builds the small drag image. Pointing
 * and presses go to DiagramEvents, which acts on them.
 */
#include "layout/ui/part_tile.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "base/numbers.h"
#include "layout/diagram_layout.h"
#include "layout/part_outline.h"
#include "layout/rearrangement.h"
#include "layout/ui/caption_painter.h"
#include "layout/ui/diagram_events.h"
#include "project/app_options.h"

PartTile::PartTile(const tesselo::PartControlData& data, DiagramEvents& events, QWidget* parent)
    : QWidget(parent), data_(data), events_(events) {
  setObjectName(QStringLiteral("PartTile"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PartTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), events_.texture(data_.material));
  const bool light = isLightTexture(data_.material);
  const QColor frame = light ? Qt::black : Qt::white;
  const QColor inner = light ? QColor(128, 128, 128) : QColor(192, 192, 192);
  painter.setPen(frame);
  painter.drawRect(0, 0, width() - 1, height() - 1);

  const tesselo::AppOptions& options = events_.options();
  const double indent = tesselo::roundTo(options.indent, 2);
  // The indent frame is drawn only when the indent rounded to two places is not zero, the part
  // uses it and its kind mark is not 'A'. The inset is the indent times the control's scale in
  // pixels: an indent of 5 at scale 0.4 gives 2, so a 100 x 50 tile gets a frame at (2, 2) that is
  // 95 x 45.
  if (data_.kindMark != 'A' && indent != 0 && data_.useIndent) {
    const int inset = tesselo::nearestPixels(options.indent * static_cast<double>(data_.scale));
    painter.setPen(inner);
    painter.drawRect(inset, inset, width() - 1 - 2 * inset, height() - 1 - 2 * inset);
  }
  const auto shapes = tesselo::partOutlineShapes(events_.shownEntry().outlines, data_, height(), options.indent);
  if (!shapes.empty()) {
    painter.setPen(QPen(inner, 1));
    for (const tesselo::PreviewShape& s : shapes) {
      if (s.kind == tesselo::PreviewShape::Kind::Line) {
        painter.drawLine(s.from.x, s.from.y, s.to.x, s.to.y);
      } else {
        const QRect box(QPoint(s.boxTopLeft.x, s.boxTopLeft.y), QPoint(s.boxBottomRight.x, s.boxBottomRight.y));
        // Qt takes arc angles in sixteenths of a degree, so a 90 degree span becomes 1440.
        painter.drawArc(box, qRound(s.startDegrees * 16), qRound(s.spanDegrees * 16));
      }
    }
  }

  const QFont font = captionFont();
  // The outline pass left the inner pen set; the captions go back to the frame colour.
  painter.setPen(frame);
  paintCaption(painter, font, tesselo::planPartCaption(data_, width(), height(), options, captionMeasure(font)));
}

QPixmap PartTile::dragImage(int count) const {
  const tesselo::PixelSize size = tesselo::dragImageSize({width(), height()});
  // The size is kept at least 1 x 1 so the pixmap is never empty.
  QPixmap image(std::max(1, size.width), std::max(1, size.height));
  image.fill(QColor(166, 202, 240));
  QPainter painter(&image);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  painter.setPen(Qt::black);
  // The drag count sits at the top right, 7 pixels in from the right edge, its top at the image's
  // top row.
  painter.drawText(QPoint(image.width() - 7, 1 + metrics.ascent()), QString::number(count));
  painter.setPen(Qt::blue);
  const QString number = QString::number(data_.partNumber);
  const int w = metrics.horizontalAdvance(number);
  if (data_.rotated) {
    // After this translate and the -90 degree turn, the number reads upward and its box is
    // centred: its width spans from half the width below the centre to half above it, and its line
    // height spans half a line either side of the centre across.
    painter.translate(image.width() / 2 - metrics.height() / 2, image.height() / 2 + w / 2);
    painter.rotate(-90);
    painter.drawText(QPoint(0, metrics.ascent()), number);
  } else {
    // Unturned, the number is centred by half its advance across and half its line height down
    // from the centre.
    painter.drawText(QPoint(image.width() / 2 - w / 2, image.height() / 2 - metrics.height() / 2 + metrics.ascent()),
                     number);
  }
  return image;
}

void PartTile::mouseMoveEvent(QMouseEvent* event) {
  events_.pointedAt(this);
  event->accept();  // the diagram under it must not take the panel over
}

void PartTile::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void PartTile::mousePressEvent(QMouseEvent* event) { events_.partPressed(this, event); }
