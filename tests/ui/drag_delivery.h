#pragma once
// Drag and drop as the window system delivers it, for the offscreen tests
// (where QDrag::exec returns at once): the widget under the point, or its
// nearest ancestor that accepts drops, gets the enter and move events and,
// when it accepted the move, the drop.

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Drops `mime` at `at` (coordinates of `window`); true when the drop was taken.
inline bool dropAt(QWidget* window, QPoint at, const QMimeData* mime) {
  QWidget* target = window->childAt(at);
  if (target == nullptr) target = window;
  while (target != nullptr && !target->acceptDrops()) target = target->parentWidget();
  if (target == nullptr) return false;
  const QPoint pos = target->mapFrom(window, at);
  QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  move.setAccepted(enter.isAccepted());
  move.setDropAction(enter.dropAction());
  if (enter.isAccepted()) QCoreApplication::sendEvent(target, &move);
  if (!enter.isAccepted() || !move.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return false;
  }
  QDropEvent drop(QPointF(pos), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// The same at a point of `widget` (its own coordinates).
inline bool dropOn(QWidget* widget, QPoint at, const QMimeData* mime) {
  QWidget* window = widget->window();
  return dropAt(window, widget->mapTo(window, at), mime);
}
