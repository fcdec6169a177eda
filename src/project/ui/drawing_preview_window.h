#pragma once
// The outline preview window of the "AutoCad Parts" menu: the picture IA of
// the outline the import has read (or of the current imported part) and the
// buttons bAAdd, which turns the outline into a part row, and bAC, which
// closes. The picture's size and every line and arc come from OutlinePreview;
// this window only paints them.

#include <QDialog>

#include "base/bitext.h"

class QLabel;
class QPushButton;

namespace tesselo {
class DxfImport;
}

class DrawingPreviewWindow : public QDialog {
  Q_OBJECT

 public:
  // The import must outlive the window. bAAdd shows only when the import
  // offers it (after reading a drawing, not when showing a part).
  DrawingPreviewWindow(tesselo::DxfImport& import, tesselo::Language language, QWidget* parent = nullptr);

  QLabel* picture() const { return IA; }
  QPushButton* addButton() const { return bAAdd; }
  QPushButton* closeButton() const { return bAC; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void redraw();
  void addPart();

  tesselo::DxfImport& import_;
  tesselo::Language language_;
  QLabel* IA = nullptr;
  QPushButton* bAAdd = nullptr;
  QPushButton* bAC = nullptr;
};
