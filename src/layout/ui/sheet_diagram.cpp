/*
 * Paints one sheet of a layout and hands its mouse, menu and drag events to the shared
 * DiagramEvents, which supplies the shown entry, textures, kerf and options. Painting tiles the
 * material texture. While cut lines are visible, it draws the matching sheet record's cut lines
 * offset by half a kerf. It gives the sheet a red right edge when it stands for several copies. A
 * drag is accepted only if it carries a part and points at free sheet space that the events object
 * approves.
 */
#include "layout/ui/sheet_diagram.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QMouseEvent>
#include <QPainter>

#include "base/numbers.h"
#include "layout/diagram_layout.h"
#include "layout/ui/diagram_events.h"
#include "layout/ui/offcut_tile.h"
#include "layout/ui/part_tile.h"
#include "project/app_options.h"

using tesselo::DropTarget;

SheetDiagram::SheetDiagram(const tesselo::SheetDiagramData& data, float scale, DiagramEvents& events, QWidget* parent)
    : QWidget(parent), data_(data), scale_(scale), events_(events) {
  setObjectName(QStringLiteral("SheetDiagram"));
  // Without tracking, mouseMoveEvent would arrive only while a button is held, so hover reports
  // through pointedAt would stop.
  setMouseTracking(true);
  setAcceptDrops(true);
  // The tiled texture covers the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetDiagram::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawTiledPixmap(rect(), events_.texture(data_.material));

  if (events_.cutLinesVisible()) {
    const tesselo::HistoryEntry& entry = events_.shownEntry();
    if (const tesselo::SheetPiece* sheet = tesselo::sheetOf(entry, ref())) {
      const double scale = scale_;
      const double k = events_.kerfOf(data_.material);
      const bool bottomUp = events_.options().partsBottomUp;
      const auto p = [scale](double v) { return tesselo::nearestPixels(v * scale); };
      QPen pen(QColor(166, 202, 240), 1, Qt::DotLine);
      painter.setPen(pen);
      // Opaque mode fills the gaps of the dotted pen with the navy background; it is switched back
      // off after the loop.
      painter.setBackgroundMode(Qt::OpaqueMode);
      painter.setBackground(QColor(0, 0, 128));
      for (const tesselo::CutLine& c : sheet->CutLines) {
        // Horizontal cuts sit half a kerf off c.Y, on the side chosen by partsBottomUp: with scale
        // 0.5, Y 100 and kerf 4, bottom-up gives nearestPixels(51), otherwise nearestPixels(49).
        const int horizontalY = bottomUp ? p(c.Y + k / 2) : p(c.Y - k / 2);
        if (c.LeftCut) painter.drawLine(p(c.X - k / 2), p(c.Y), p(c.X - k / 2), p(c.Y + c.H));
        if (c.TopCut) painter.drawLine(p(c.X), horizontalY, p(c.X + c.W), horizontalY);
        if (c.RightCut) painter.drawLine(p(c.X + c.W - k / 2), p(c.Y), p(c.X + c.W - k / 2), p(c.Y + c.H));
        if (c.BottomCut) painter.drawLine(p(c.X), horizontalY, p(c.X + c.W), horizontalY);
      }
      painter.setBackgroundMode(Qt::TransparentMode);
    }
  }

  if (data_.copies > 1) {
    painter.setPen(QPen(Qt::red, 2));
    // width() - 1 is the last pixel column inside the widget.
    painter.drawLine(width() - 1, 0, width() - 1, height());
  }
}

void SheetDiagram::mouseMoveEvent(QMouseEvent* event) {
  events_.pointedAt(this);
  event->accept();
}

void SheetDiagram::mousePressEvent(QMouseEvent* event) { events_.sheetPressed(this, event); }

void SheetDiagram::contextMenuEvent(QContextMenuEvent* event) { events_.sheetMenuRequested(this, event); }

bool SheetDiagram::overChildControl(QPoint pos) const {
  const QWidget* child = childAt(pos);
  return qobject_cast<const PartTile*>(child) != nullptr || qobject_cast<const OffcutTile*>(child) != nullptr;
}

void SheetDiagram::dragEnterEvent(QDragEnterEvent* event) {
  if (carriesPart(event->mimeData())) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Parts and offcuts on the sheet refuse a drop; the free space asks the rules.
void SheetDiagram::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!overChildControl(pos) && events_.dragOverSheet(this, pos)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void SheetDiagram::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  events_.droppedOn(DropTarget::SheetDiagram, this);
}
