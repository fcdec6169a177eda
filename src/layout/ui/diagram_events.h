#pragma once
// What the controls of the diagrams page tell the page: the mouse over them,
// their buttons, drags over a sheet and drops. The page owns the rules and
// the layout; the controls only paint and forward.

#include <QMimeData>
#include <QPixmap>
#include <QPoint>

#include "layout/rearrangement.h"

class SheetDiagram;
class PartTile;
class OffcutTile;
class QContextMenuEvent;
class QMouseEvent;

namespace tesselo {
struct AppOptions;
struct SheetPiece;
struct HistoryEntry;
}  // namespace tesselo

class DiagramEvents {
 public:
  virtual ~DiagramEvents() = default;

  virtual void pointedAt(SheetDiagram* sheet) = 0;
  virtual void pointedAt(PartTile* part) = 0;
  virtual void pointedAt(OffcutTile* offcut) = 0;

  virtual void sheetPressed(SheetDiagram* sheet, QMouseEvent* event) = 0;
  // A right click on a sheet (or the menu key) asks for the sheet's menu.
  virtual void sheetMenuRequested(SheetDiagram* sheet, QContextMenuEvent* event) = 0;
  virtual void partPressed(PartTile* part, QMouseEvent* event) = 0;
  virtual void offcutPressed(OffcutTile* offcut, QMouseEvent* event) = 0;

  // A drag over a sheet diagram at `pos` (diagram pixels): accepted or not.
  virtual bool dragOverSheet(SheetDiagram* sheet, QPoint pos) = 0;
  // The drag was dropped here (a sheet diagram: `sheet` set; the unplaced panel: null).
  virtual void droppedOn(tesselo::DropTarget target, SheetDiagram* sheet) = 0;

  // What the controls paint with.
  virtual const QPixmap& texture(int material) const = 0;
  virtual bool cutLinesVisible() const = 0;
  virtual const tesselo::AppOptions& options() const = 0;
  virtual const tesselo::HistoryEntry& shownEntry() const = 0;
  virtual float kerfOf(int material) const = 0;
};

// A dragged part carries its identifier under this type; other drags are refused.
inline constexpr char kPartMimeType[] = "application/x-tesselo-part";
inline bool carriesPart(const QMimeData* mime) {
  return mime != nullptr && mime->hasFormat(QString::fromLatin1(kPartMimeType));
}

// Textures 7 and 23 are light: frames and texts on them are black, elsewhere white.
inline bool isLightTexture(int material) { return material == 7 || material == 23; }
