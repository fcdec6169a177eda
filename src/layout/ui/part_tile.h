#pragma once
// A part control (PartTile): the part's texture, frame, indent frame, drawn
// outline and captions. A left press starts dragging it; the right or middle
// button turns a part that may turn.

#include <QWidget>

#include "layout/diagram_controls.h"

class DiagramEvents;

class PartTile : public QWidget {
  Q_OBJECT

 public:
  PartTile(const tesselo::PartControlData& data, DiagramEvents& events, QWidget* parent);

  tesselo::PartControlData& data() { return data_; }
  const tesselo::PartControlData& data() const { return data_; }

  // The drag image: the longer side 64 pixels, the drag count and the part number.
  QPixmap dragImage(int count) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The right button already acts on the piece: the sheet's menu must not follow.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  tesselo::PartControlData data_;
  DiagramEvents& events_;
};
