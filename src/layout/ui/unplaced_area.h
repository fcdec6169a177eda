#pragma once
// The scroll box of the unplaced-parts panel (SBU): it holds the piles of
// unplaced parts and takes back any part dropped on it or on its parts.

#include <QWidget>

class DiagramEvents;

class UnplacedArea : public QWidget {
  Q_OBJECT

 public:
  UnplacedArea(DiagramEvents& events, QWidget* parent);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  DiagramEvents& events_;
};
