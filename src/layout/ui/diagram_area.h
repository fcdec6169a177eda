#pragma once
// The scrolling diagram area (SBR): a wheel turn moves it five steps.

#include <QScrollArea>

class DiagramArea : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kWheelSteps = 5;
  static constexpr int kStep = 8;  // pixels per step of the scroll bar

  explicit DiagramArea(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};
