#pragma once
// One report page on screen at a zoom factor.

#include <QWidget>

#include "output/report_document.h"

class ReportView : public QWidget {
  Q_OBJECT

 public:
  explicit ReportView(QWidget* parent = nullptr);

  // Shows `page` (null: nothing) at `zoom` (1 = 96 page pixels per inch on a 96-dpi screen).
  void showPage(const tesselo::ReportPage* page, double zoom);
  double zoom() const { return zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const tesselo::ReportPage* page_ = nullptr;
  double zoom_ = 1.0;
};
