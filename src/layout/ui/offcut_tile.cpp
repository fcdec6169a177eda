/*
 * Paints a marked offcut as a navy rectangle inside a one-pixel white frame, with a caption
 * planned from its data, its size and the session options. Pointing and presses go straight to the
 * DiagramEvents receiver, which decides what they do.
 */
#include "layout/ui/offcut_tile.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "layout/ui/caption_painter.h"
#include "layout/ui/diagram_events.h"

OffcutTile::OffcutTile(const tesselo::OffcutControlData& data, DiagramEvents& events, QWidget* parent)
    : QWidget(parent), data_(data), events_(events) {
  setObjectName(QStringLiteral("OffcutTile"));
  setMouseTracking(true);
  // paintEvent covers every pixel with the frame and the fill, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void OffcutTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(Qt::white);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  // The fill starts one pixel in so the frame stays visible: a 40 x 20 tile gets its frame on
  // columns 0 and 39 and navy on columns 1 to 38.
  painter.fillRect(1, 1, width() - 2, height() - 2, QColor(0, 0, 128));
  const QFont font = captionFont();
  paintCaption(painter, font,
               tesselo::planOffcutCaption(data_, width(), height(), events_.options(), captionMeasure(font)));
}

void OffcutTile::mouseMoveEvent(QMouseEvent* event) {
  events_.pointedAt(this);
  event->accept();  // the diagram under it must not take the panel over
}

void OffcutTile::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void OffcutTile::mousePressEvent(QMouseEvent* event) { events_.offcutPressed(this, event); }
