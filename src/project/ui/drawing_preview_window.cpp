/*
 * Shows a modal window with a white picture of the outline the import provides and two buttons.
 * "Add" asks the import to turn the outline into a part and closes the window only if it succeeds;
 * "Close" rejects. The constructor lays the window out at the size OutlinePreview designs for an
 * empty picture. Each time the window is shown, redraw asks OutlinePreview for the real size and
 * shapes, paints every line and arc on a pixmap, and moves the label and buttons to match. When
 * OutlinePreview reports no outline, the window keeps the blank square and its first layout.
 */
#include "project/ui/drawing_preview_window.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "project/dxf_import.h"
#include "project/outline_preview.h"

using tesselo::OutlinePreview;
using tesselo::PreviewShape;

namespace {

constexpr int buttonWidth = 75;
constexpr int buttonHeight = 25;

QPoint toPoint(const tesselo::PreviewPixel& p) { return {p.x, p.y}; }

}  // namespace

// The button texts are fixed at construction in the given language. The Add button is hidden when
// the import says adding is not offered.
DrawingPreviewWindow::DrawingPreviewWindow(tesselo::DxfImport& import, tesselo::Language language, QWidget* parent)
    : QDialog(parent), import_(import), language_(language) {
  setObjectName("DrawingPreviewWindow");
  setModal(true);
  IA = new QLabel(this);
  IA->setObjectName("IA");
  bAAdd = new QPushButton(QString::fromStdString(tesselo::dxf_texts::addButton.in(language_)), this);
  bAAdd->setObjectName("bAAdd");
  bAC = new QPushButton(QString::fromStdString(tesselo::dxf_texts::closeButton.in(language_)), this);
  bAC->setObjectName("bAC");
  bAAdd->setVisible(import_.addVisible());
  connect(bAAdd, &QPushButton::clicked, this, &DrawingPreviewWindow::addPart);
  connect(bAC, &QPushButton::clicked, this, &QDialog::reject);

  // The designed size: the empty square picture with the buttons below it.
  const int width = OutlinePreview::designedClientWidth;
  // The picture is a square centred across the width. Its buttons sit side by side with a 16-pixel
  // gap around the centre: for a centre at c, Add spans c-83 to c-8 and Close c+8 to c+83.
  const int side = width - OutlinePreview::sideMargin;
  IA->setGeometry((width - side) / 2, OutlinePreview::pictureTop, side, side);
  const int buttonsTop = OutlinePreview::pictureTop + side + OutlinePreview::buttonsGap;
  bAAdd->setGeometry(width / 2 - buttonWidth - 8, buttonsTop, buttonWidth, buttonHeight);
  bAC->setGeometry(width / 2 + 8, buttonsTop, buttonWidth, buttonHeight);
  setFixedSize(width, side + OutlinePreview::heightBelow);
}

// Redrawing before the base show means the window first appears already at its final size.
void DrawingPreviewWindow::showEvent(QShowEvent* event) {
  redraw();
  QDialog::showEvent(event);
}

void DrawingPreviewWindow::redraw() {
  const int clientWidth = width();
  const OutlinePreview preview(clientWidth, import_.previewSegments());
  const int side = preview.side();
  // A blank white square is shown first, so a drawing without an outline leaves an empty picture.
  // `std::max(side, 1)` keeps the pixmap at least one pixel wide.
  QPixmap blank(std::max(side, 1), std::max(side, 1));
  blank.fill(Qt::white);
  IA->setPixmap(blank);
  IA->setGeometry((clientWidth - side) / 2, OutlinePreview::pictureTop, side, side);
  // Without an outline, the title and the designed button positions are left as they were.
  if (!preview.hasOutline()) return;

  setWindowTitle(QString::fromStdString(OutlinePreview::title(import_.drawingPath(), language_)));
  QPixmap picture(preview.pictureWidth(), preview.pictureHeight());
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    for (const PreviewShape& shape : preview.shapes()) {
      if (shape.kind == PreviewShape::Kind::Line) {
        painter.drawLine(toPoint(shape.from), toPoint(shape.to));
        continue;
      }
      const QRect box(toPoint(shape.boxTopLeft), toPoint(shape.boxBottomRight));
      // Qt measures arc angles in sixteenths of a degree; for example, a 90-degree span becomes
      // 1440.
      painter.drawArc(box, qRound(shape.startDegrees * 16), qRound(shape.spanDegrees * 16));
    }
  }
  IA->setPixmap(picture);
  IA->setGeometry(preview.pictureLeft(), OutlinePreview::pictureTop, preview.pictureWidth(), preview.pictureHeight());
  // Only the buttons' vertical position changes; they keep the horizontal places set in the
  // constructor.
  const int buttonsTop = *preview.buttonsTop();
  bAAdd->move(bAAdd->x(), buttonsTop);
  bAC->move(bAC->x(), buttonsTop);
  setFixedSize(clientWidth, *preview.clientHeight());
}

void DrawingPreviewWindow::addPart() {
  // When the import refuses the part, the window stays open so the user can close it or retry.
  if (import_.addPart()) accept();
}
