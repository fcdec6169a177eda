#pragma once
// A marked offcut control (TRest): navy with a white frame, its sizes and "R".

#include <QWidget>

#include "layout/diagram_controls.h"

class DiagramEvents;

class TRest : public QWidget {
  Q_OBJECT

 public:
  TRest(const tesselo::OffcutControlData& data, DiagramEvents& events, QWidget* parent);

  tesselo::OffcutControlData& data() { return data_; }
  const tesselo::OffcutControlData& data() const { return data_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  tesselo::OffcutControlData data_;
  DiagramEvents& events_;
};
