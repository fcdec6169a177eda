#pragma once
// A sheet diagram (SheetDiagram): the sheet's material texture, its cut lines while
// they are shown, and a red right edge when it stands for several sheets.
// Its part and offcut controls are its children.

#include <QWidget>

#include "layout/diagram_controls.h"
#include "layout/rearrangement.h"

class DiagramEvents;

class SheetDiagram : public QWidget {
  Q_OBJECT

 public:
  // `scale`: pixels per millimetre of the page that built it.
  SheetDiagram(const tesselo::SheetDiagramData& data, float scale, DiagramEvents& events, QWidget* parent);

  tesselo::SheetDiagramData& data() { return data_; }
  const tesselo::SheetDiagramData& data() const { return data_; }
  tesselo::SheetRef ref() const { return {data_.material, data_.tag}; }
  float scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool overChildControl(QPoint pos) const;

  tesselo::SheetDiagramData data_;
  float scale_;
  DiagramEvents& events_;
};
