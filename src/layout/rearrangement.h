#pragma once
// Moving parts on the cutting diagrams by hand: the free rectangle under the
// mouse (shared with offcut marking), what a drag may carry where, taking a
// part off a sheet, putting one on a sheet (and on the sheets that repeat
// it), turning a part and emptying a sheet. Everything works on the shown
// history entry in millimetres; where a rule starts from the mouse in pixels
// the diagram's scale comes in and the pixel arithmetic is the diagram's own
// (trunc for the diagram size). The diagram widgets call these and then
// refresh their controls from the records.

#include <optional>
#include <vector>

#include "engine/layout_history.h"

namespace tesselo {

// A sheet diagram: its material and the index of its sheet in that
// material's sheet array (the diagram's tag).
struct SheetRef {
  int material = 0;
  int sheet = 0;
  bool operator==(const SheetRef&) const = default;
};

// The sheet record behind a reference; null when the reference is out of range.
SheetPiece* sheetOf(HistoryEntry& entry, SheetRef ref);
const SheetPiece* sheetOf(const HistoryEntry& entry, SheetRef ref);

// The sheets a page rebuild shows a diagram for, in page order: active
// materials, sheets with InLayout set, parts of their own and Copies >= 1.
std::vector<SheetRef> shownSheets(const HistoryEntry& entry);

// Free rectangle on a sheet, millimetres from the sheet's top-left corner.
struct FreeRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
};

// The free rectangle around (px, py) on a sheet, with kerf `kerf` around the
// parts and marked offcuts that lie on it; nothing when the point is on or
// near the line of an obstacle edge (2 mm plus the kerf), inside an
// obstacle or outside the usable area, when overlapping obstacles leave no
// room, or when the reference is out of range.
std::optional<FreeRect> findFreeRect(const HistoryEntry& entry, SheetRef sheet, double px, double py, double kerf);

// --- the diagram in pixels ---

struct PixelPoint {
  int x = 0;
  int y = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A sheet diagram's size at `scale` pixels per millimetre: trunc(X × scale) by trunc(Y × scale).
PixelSize diagramSize(const SheetPiece& sheet, float scale);

// The point lies strictly inside the trimmed area of the diagram.
bool insideTrimmedArea(const SheetPiece& sheet, float scale, PixelPoint p);

// The drag image: the longer side 64 pixels, the other in the control's proportions.
PixelSize dragImageSize(PixelSize control);

// --- dragging ---

enum class DragSource { None, Sheet, Panel };

// Where a part control lies.
enum class ControlPlace { SheetDiagram, UnplacedPanel, Elsewhere };

// The part control that a left press starts dragging.
struct DraggedControl {
  int tag = 0;  // the part's Id
  int material = 0;
  int partNumber = 0;    // the part's NC
  bool rotated = false;  // the control's rotated flag
  ControlPlace place = ControlPlace::Elsewhere;
  int count = 1;        // on a sheet: the diagram's copies; in the panel: the pile count
  int sheetNumber = 0;  // on a sheet: the NC of the diagram's sheet
};

// One drag of the main window, from the press to the drop.
struct DragState {
  DragSource source = DragSource::None;
  int part = 0;
  int material = 0;
  int count = 1;
  bool rotated = false;  // the orientation the part gets when dropped
  // The free rectangle found by the last drag over a sheet diagram.
  float dropLeft = 0;
  float dropTop = 0;
  float dropHeight = 0;
};

DragState startDrag(const DraggedControl& control);

// Drag over a sheet diagram at pixel `cursor` of a diagram drawn at `scale`:
// stores the drop rectangle when the point is a valid drop point and says
// whether the dragged part is accepted there. `kerf` is the sheet material's
// kerf width.
bool dragOverSheet(DragState& drag, const HistoryEntry& entry, SheetRef target, float kerf, PixelPoint cursor,
                   float scale);

enum class DropTarget {
  SheetDiagram,
  PanelBackground,  // the unplaced panel's scroll box
  PanelPart,        // a part control lying in the unplaced panel
  SheetPart,        // a part control lying on a sheet
  Offcut,           // an offcut control
  Other,            // the page, its panels, labels, edits, the space between diagrams
};

// Whether a drag is accepted over a target other than a sheet diagram.
bool acceptsDrag(DropTarget target);

enum class DropOutcome {
  Nothing,          // no change
  ReturnedToPanel,  // taken off its sheet: rebuild the panel, destroy the dragged control
  PlacedFromPanel,  // put on a sheet: rebuild the panel (the dragged control goes with it)
  Moved,            // from one sheet to a sheet: destroy the dragged control
};

struct DropResult {
  DropOutcome outcome = DropOutcome::Nothing;
  int fromSheet = -1;   // the sheet the part left
  int toSheet = -1;     // the sheet the part went to
  int placedPart = -1;  // index of the placed part in its material's part array
};

// The end of a drag; `target` is where it was dropped, and `targetSheet` the
// sheet index of a target sheet diagram. A drag whose part cannot be found
// on its sheet or in the records changes nothing.
DropResult endDrag(HistoryEntry& entry, const DragState& drag, const DraggedControl& control, DropTarget target,
                   int targetSheet, bool partsBottomUp);

// Takes the part `partId` (part number `partNumber`) off the sheet with sheet
// number `sheetNumber` that carries it, and one piece of the same part number
// off each merged copy of that sheet. Returns the sheet index, or nothing
// when no such part lies there.
std::optional<int> removeFromSheet(HistoryEntry& entry, int material, int sheetNumber, int partNumber, int partId);

// Puts the part `partId` into the drop rectangle of sheet `targetSheet`
// (top-left corner, bottom-left with `partsBottomUp`) and one piece of the same
// part number onto each merged copy of that sheet. A part that may turn
// takes `rotated`. Returns the index of the part in its material's array, or
// nothing when the part or the sheet is not there or the part already lies
// on a sheet.
std::optional<int> placeOnSheet(HistoryEntry& entry, int material, int partId, bool rotated, int targetSheet,
                                const DragState& drop, bool partsBottomUp);

// Right or middle button on a part control: a part whose rotation rule is 1
// turns, on a sheet or in the panel, whatever lies around it. Returns the
// control's new rotated flag, or nothing when the part does not turn.
std::optional<bool> turnPart(HistoryEntry& entry, int material, int partId, bool controlRotated);

// Alt + right button on a sheet diagram: every part of the sheet (and of its
// merged copies) goes back to the unplaced parts and its offcut marks go.
// False when the reference is out of range.
bool emptySheet(HistoryEntry& entry, SheetRef sheet);

}  // namespace tesselo
