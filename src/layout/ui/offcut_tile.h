#pragma once
// A marked offcut control (OffcutTile): navy with a white frame, its sizes and "R".

#include <QWidget>

#include "layout/diagram_controls.h"

class DiagramEvents;

class OffcutTile : public QWidget {
  Q_OBJECT

 public:
  OffcutTile(const tesselo::OffcutControlData& data, DiagramEvents& events, QWidget* parent);

  tesselo::OffcutControlData& data() { return data_; }
  const tesselo::OffcutControlData& data() const { return data_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The right button already acts on the piece: the sheet's menu must not follow.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  tesselo::OffcutControlData data_;
  DiagramEvents& events_;
};
