#pragma once
// What the controls of the diagrams page tell the page: the mouse over them,
// their buttons, drags over a sheet and drops. The page owns the rules and
// the layout; the controls only paint and forward.

#include <QPixmap>
#include <QPoint>

#include "layout/rearrangement.h"

class MList;
class TDetail;
class TRest;
class QMouseEvent;

namespace tesselo {
struct AppOptions;
struct List;
struct HistoryEntry;
}  // namespace tesselo

class DiagramEvents {
 public:
  virtual ~DiagramEvents() = default;

  virtual void pointedAt(MList* sheet) = 0;
  virtual void pointedAt(TDetail* part) = 0;
  virtual void pointedAt(TRest* offcut) = 0;

  virtual void sheetPressed(MList* sheet, QMouseEvent* event) = 0;
  virtual void partPressed(TDetail* part, QMouseEvent* event) = 0;
  virtual void offcutPressed(TRest* offcut, QMouseEvent* event) = 0;

  // A drag over a sheet diagram at `pos` (diagram pixels): accepted or not.
  virtual bool dragOverSheet(MList* sheet, QPoint pos) = 0;
  // The drag was dropped here (a sheet diagram: `sheet` set; the unplaced panel: null).
  virtual void droppedOn(tesselo::DropTarget target, MList* sheet) = 0;

  // What the controls paint with.
  virtual const QPixmap& texture(int material) const = 0;
  virtual bool cutLinesVisible() const = 0;
  virtual const tesselo::AppOptions& options() const = 0;
  virtual const tesselo::HistoryEntry& shownEntry() const = 0;
  virtual float kerfOf(int material) const = 0;
};

// Textures 7 and 23 are light: frames and texts on them are black, elsewhere white.
inline bool isLightTexture(int material) { return material == 7 || material == 23; }
