/*
 * Accepts part drags over the unplaced-parts area and reports each drop to DiagramEvents with no
 * sheet attached.
 */
#include "layout/ui/unplaced_area.h"

#include <QDropEvent>

#include "layout/ui/diagram_events.h"
#include "layout/ui/part_tile.h"

UnplacedArea::UnplacedArea(DiagramEvents& events, QWidget* parent) : QWidget(parent), events_(events) {
  setObjectName(QStringLiteral("SBU"));
  setAcceptDrops(true);
}

void UnplacedArea::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void UnplacedArea::dragMoveEvent(QDragMoveEvent* event) {
  if (carriesPart(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void UnplacedArea::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  // A part tile under the drop point makes it a PanelPart drop; anything else counts as the
  // background.
  const bool onPart = qobject_cast<PartTile*>(childAt(event->position().toPoint())) != nullptr;
  events_.droppedOn(onPart ? tesselo::DropTarget::PanelPart : tesselo::DropTarget::PanelBackground, nullptr);
}
