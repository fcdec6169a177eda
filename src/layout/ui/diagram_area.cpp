/*
 * Scroll area for the sheet diagrams whose vertical bar moves in fixed pixel steps; a wheel turn
 * moves a fixed number of steps, using only the sign of the turn and not its size.
 */
#include "layout/ui/diagram_area.h"

#include <QScrollBar>
#include <QWheelEvent>

DiagramArea::DiagramArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("SBR"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(kStep);
  setFocusPolicy(Qt::StrongFocus);
}

void DiagramArea::wheelEvent(QWheelEvent* event) {
  // Turned towards the user (delta 0 or less): down; otherwise up.
  const int direction = event->angleDelta().y() <= 0 ? 1 : -1;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + direction * kWheelSteps * bar->singleStep());
  event->accept();
}
