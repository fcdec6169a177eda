/*
 * Edits the parts and sheets of one history entry when parts are moved on the cutting diagrams by
 * hand. findFreeRect derives the free rectangle under a point from the sheet's trims and from the
 * parts and offcut marks lying on it. dragOverSheet converts the cursor to millimetres, calls
 * findFreeRect and stores the rectangle in the DragState, which endDrag later hands to
 * placeOnSheet. removeFromSheet and placeOnSheet keep each sheet's PartCount, InLayout and
 * WasteArea in step with the parts' Placed flags, and repeat the change on the sheet's merged
 * copies. A drag runs startDrag, then dragOverSheet on each move, then endDrag.
 */
#include "layout/rearrangement.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace tesselo {
namespace {

// How close (mm) a point may come to the line of an obstacle edge, besides the kerf.
constexpr double kEdgeTolerance = 2.0;

// Rounds to 3 decimals, so tiny differences left by floating-point arithmetic count as zero in the
// tests below.
double r3(double v) { return roundTo(v, 3); }

struct Box {
  double x, y, w, h;
};

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Null when the material index lies outside the entry's part arrays; sheetsOf does the same for
// the sheet arrays.
std::vector<PartPiece>* partsOf(HistoryEntry& entry, int material) {
  if (material < 0 || material >= static_cast<int>(entry.parts.size())) return nullptr;
  return &entry.parts[static_cast<std::size_t>(material)];
}

std::vector<SheetPiece>* sheetsOf(HistoryEntry& entry, int material) {
  if (material < 0 || material >= static_cast<int>(entry.sheets.size())) return nullptr;
  return &entry.sheets[static_cast<std::size_t>(material)];
}

// A merged copy of sheet `source` (same row): it stands on the page only
// through the diagram of its source.
bool isMergedCopyOf(const SheetPiece& s, std::uint16_t sheetNumber, int source) {
  // A copy has no parts or copies of its own, and the functions below change its pieces along with
  // those of the source sheet.
  return s.NC == sheetNumber && s.CopyOf == source && s.InLayout && s.PartCount == 0 && s.Copies == 0;
}

// The parts and the marked offcuts lying on a sheet, in that order, rounded to 3 decimals.
std::vector<Box> obstaclesOn(const HistoryEntry& entry, SheetRef ref) {
  std::vector<Box> boxes;
  // A rotated part covers Y by X on the sheet, so its width and height swap.
  for (const PartPiece& d : entry.parts[static_cast<std::size_t>(ref.material)]) {
    if (!d.Placed || d.Sheet != ref.sheet) continue;
    const double w = d.Rotated ? d.Y : d.X;
    const double h = d.Rotated ? d.X : d.Y;
    boxes.push_back({r3(d.PosX), r3(d.PosY), r3(w), r3(h)});
  }
  for (const OffcutMark& r : entry.offcuts) {
    // Offcut marks are matched by their sheet index and by Num as the material index.
    if (r.Sheet != ref.sheet || r.Num != ref.material) continue;
    boxes.push_back({r3(r.PosX), r3(r.PosY), r3(r.Length), r3(r.Height)});
  }
  return boxes;
}

}  // namespace

namespace {

// One body serves both sheetOf overloads; Result takes the constness of the entry, so the const
// overload yields a const pointer.
template <typename Entry>
auto* sheetIn(Entry& entry, SheetRef ref) {
  using Result = decltype(&entry.sheets[0][0]);
  if (ref.material < 0 || ref.material >= static_cast<int>(entry.sheets.size())) return Result{nullptr};
  auto& sheets = entry.sheets[static_cast<std::size_t>(ref.material)];
  if (ref.sheet < 0 || ref.sheet >= static_cast<int>(sheets.size())) return Result{nullptr};
  return &sheets[static_cast<std::size_t>(ref.sheet)];
}

}  // namespace

SheetPiece* sheetOf(HistoryEntry& entry, SheetRef ref) { return sheetIn(entry, ref); }

const SheetPiece* sheetOf(const HistoryEntry& entry, SheetRef ref) { return sheetIn(entry, ref); }

std::vector<SheetRef> shownSheets(const HistoryEntry& entry) {
  std::vector<SheetRef> result;
  // Stops at the shorter of the material count and the sheet arrays, and skips inactive materials.
  for (int m = 0; m < entry.materialCount() && m < static_cast<int>(entry.sheets.size()); ++m) {
    if (!entry.active[static_cast<std::size_t>(m)]) continue;
    const auto& sheets = entry.sheets[static_cast<std::size_t>(m)];
    for (int j = 0; j < static_cast<int>(sheets.size()); ++j) {
      if (sheets[static_cast<std::size_t>(j)].hasOwnLayout()) result.push_back({m, j});
    }
  }
  return result;
}

std::optional<FreeRect> findFreeRect(const HistoryEntry& entry, SheetRef ref, double px, double py, double kerf) {
  const SheetPiece* sheet = sheetOf(entry, ref);
  if (sheet == nullptr || ref.material >= static_cast<int>(entry.parts.size())) return std::nullopt;
  px = r3(px);
  py = r3(py);
  const double k = r3(kerf);
  const double T = kEdgeTolerance;

  // The usable area is the sheet's size less its left, top, right and bottom trims.
  const double startLeft = r3(sheet->TL);
  const double startTop = r3(sheet->TT);
  const double startRight = r3(static_cast<double>(sheet->X) - sheet->TR);
  const double startBottom = r3(static_cast<double>(sheet->Y) - sheet->TB);
  // A point in the trims has no free rectangle around it.
  if (px < startLeft || px > startRight || py < startTop || py > startBottom) return std::nullopt;

  double left = startLeft;
  double top = startTop;
  double right = startRight;
  double bottom = startBottom;
  const std::vector<Box> obstacles = obstaclesOn(entry, ref);
  // Offcut marks count as obstacles even on a sheet whose last part has just
  // left it, so a mark is never laid over another one.
  if (obstacles.empty())
    return FreeRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                    static_cast<float>(bottom)};

  // For each obstacle straight above or below the point, top and bottom close in to its
  // kerf-widened edge; for each one straight to the left or right, left and right do.
  for (const Box& o : obstacles) {
    // The lines of an obstacle's edges, with the kerf, refuse the point along their whole length.
    if (within(py, o.y - k - T, o.y + T) || within(py, o.y + o.h - T, o.y + o.h + k + T) ||
        within(px, o.x - k - T, o.x + T) || within(px, o.x + o.w - T, o.x + o.w + k + T))
      return std::nullopt;
    // Nothing is free inside an obstacle.
    if (o.x < px && px < o.x + o.w && o.y < py && py < o.y + o.h) return std::nullopt;
    if (o.x < px && px < o.x + o.w) {
      if (o.y + o.h + k < py) top = std::max(top, o.y + o.h + k);
      if (o.y - k > py) bottom = std::min(bottom, o.y - k);
    }
    if (o.y < py && py < o.y + o.h) {
      if (o.x + o.w + k < px) left = std::max(left, o.x + o.w + k);
      if (o.x - k > px) right = std::min(right, o.x - k);
    }
  }

  // Example with no trims on a 1000 by 500 sheet, kerf 3 and one part at x 100..200, y 50..100:
  // the point (300, 300) passes the edge tests and nothing lies above or below it, so this branch
  // sets left to 203 and gives 203..1000 by 0..500.
  if (r3(top - startTop) == 0 && r3(bottom - startBottom) == 0) {
    // Nothing above or below the point: the strip from trim to trim in y.
    left = startLeft;
    right = startRight;
    for (const Box& o : obstacles) {
      // Unlike the first pass, any obstacle counts here whatever its y, so the strip stays clear
      // over its full height.
      if (px > o.x + o.w + k) left = std::max(left, o.x + o.w + k);
      if (px < o.x - k) right = std::min(right, o.x - k);
    }
  } else if (r3(left - startLeft) == 0 && r3(right - startRight) == 0) {
    // Nothing to the left or right: the strip from trim to trim in x.
    top = startTop;
    bottom = startBottom;
    // Reached only when top or bottom moved but left and right did not; every obstacle above or
    // below counts here whatever its x.
    for (const Box& o : obstacles) {
      if (py > o.y + o.h + k) top = std::max(top, o.y + o.h + k);
      if (py < o.y - k) bottom = std::min(bottom, o.y - k);
    }
  } else {
    // Cut away the obstacle corners that reach into the rectangle, keeping the larger part.
    auto inside = [&](double cx, double cy) { return top < cy && cy < bottom && left < cx && cx < right; };
    for (const Box& o : obstacles) {
      double cx = o.x - k;
      double cy = o.y - k;
      if (inside(cx, cy)) {
        // For the top-left corner of the kerf-widened obstacle, (right - left) × (cy - top) is the
        // area kept by moving the bottom up to it, and (cx - left) × (bottom - top) is the area
        // kept by moving the right side left to it; the larger wins, and the other three corners
        // compare the same way.
        if ((right - left) * (cy - top) > (cx - left) * (bottom - top))
          bottom = cy;
        else
          right = cx;
      }
      cx = o.x + o.w + k;
      cy = o.y - k;
      if (inside(cx, cy)) {
        if ((right - left) * (cy - top) > (right - cx) * (bottom - top))
          bottom = cy;
        else
          left = cx;
      }
      cx = o.x - k;
      cy = o.y + o.h + k;
      if (inside(cx, cy)) {
        if ((right - left) * (bottom - cy) > (cx - left) * (bottom - top))
          top = cy;
        else
          right = cx;
      }
      cx = o.x + o.w + k;
      cy = o.y + o.h + k;
      if (inside(cx, cy)) {
        if ((right - left) * (bottom - cy) > (right - cx) * (bottom - top))
          top = cy;
        else
          left = cx;
      }
    }
  }
  const FreeRect rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                      static_cast<float>(bottom)};
  // Obstacles that overlap each other can squeeze the rectangle to nothing.
  if (!(rect.right > rect.left) || !(rect.bottom > rect.top)) return std::nullopt;
  return rect;
}

PixelSize diagramSize(const SheetPiece& sheet, float scale) {
  // Truncates, so a 1000 mm side at 0.5555 pixels per millimetre is 555 pixels.
  return {static_cast<int>(std::trunc(static_cast<double>(sheet.X) * scale)),
          static_cast<int>(std::trunc(static_cast<double>(sheet.Y) * scale))};
}

bool insideTrimmedArea(const SheetPiece& sheet, float scale, PixelPoint p) {
  const PixelSize size = diagramSize(sheet, scale);
  const double s = scale;
  // The comparisons are strict, so a point exactly on a trim line in pixels counts as outside.
  return p.x > sheet.TL * s && p.x < size.width - sheet.TR * s && p.y > sheet.TT * s &&
         p.y < size.height - sheet.TB * s;
}

PixelSize dragImageSize(PixelSize control) {
  // Empty sides count as 1 pixel. A 200 by 100 control gives 64 by 32; a 100 by 300 one gives 21
  // by 64, since 64 × 100 / 300 is 21.33.
  const double w = std::max(control.width, 1);
  const double h = std::max(control.height, 1);
  if (w >= h) return {64, static_cast<int>(std::max<std::int64_t>(1, roundHalfEven(64.0 * h / w)))};
  return {static_cast<int>(std::max<std::int64_t>(1, roundHalfEven(64.0 * w / h))), 64};
}

DragState startDrag(const DraggedControl& control) {
  DragState drag;
  drag.part = control.tag;
  drag.material = control.material;
  drag.rotated = control.rotated;
  drag.count = 1;
  // A control lying elsewhere leaves the source None, which both dragOverSheet and endDrag treat
  // as no drag.
  if (control.place == ControlPlace::SheetDiagram) {
    drag.count = control.count;
    drag.source = DragSource::Sheet;
  } else if (control.place == ControlPlace::UnplacedPanel) {
    drag.count = control.count;
    drag.source = DragSource::Panel;
  }
  return drag;
}

bool dragOverSheet(DragState& drag, const HistoryEntry& entry, SheetRef target, float kerf, PixelPoint cursor,
                   float scale) {
  if (drag.source == DragSource::None || target.material != drag.material) return false;
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const SheetPiece* sheet = sheetOf(entry, target);
  if (sheet == nullptr || !insideTrimmedArea(*sheet, scale, cursor)) return false;
  // Pixels go back to millimetres, rounded to 5 decimals: at scale 2 the pixel 301 is 150.5 mm.
  const double px = roundTo(cursor.x / static_cast<double>(scale), 5);
  const double py = roundTo(cursor.y / static_cast<double>(scale), 5);
  const auto rect = findFreeRect(entry, target, px, py, kerf);
  if (!rect) return false;
  drag.dropLeft = rect->left;
  drag.dropTop = rect->top;
  // Only the left, top and height are kept; the width is checked below and not stored.
  drag.dropHeight = rect->bottom - rect->top;

  const auto& parts = entry.parts[static_cast<std::size_t>(drag.material)];
  const auto it = std::find_if(parts.begin(), parts.end(), [&](const PartPiece& d) { return d.Id == drag.part; });
  if (it == parts.end()) return false;
  // The size the part will have when it lands: a part that may turn lands as
  // its control shows it, whatever orientation it had on its last sheet.
  const bool rotated = it->Rotation == 1 ? drag.rotated : it->Rotated;
  const float w = rotated ? it->Y : it->X;
  const float h = rotated ? it->X : it->Y;
  // From a sheet, the target must repeat exactly as many times as the source diagram; from the
  // panel, the pile count must be at least the target's Copies.
  const bool copiesFit = drag.source == DragSource::Sheet ? sheet->Copies == drag.count : sheet->Copies <= drag.count;
  return copiesFit && rect->width() >= w && drag.dropHeight >= h;
}

// Besides sheet diagrams, only the unplaced panel and its part controls accept a drag.
bool acceptsDrag(DropTarget target) { return target == DropTarget::PanelBackground || target == DropTarget::PanelPart; }

DropResult endDrag(HistoryEntry& entry, const DragState& drag, const DraggedControl& control, DropTarget target,
                   int targetSheet, bool partsBottomUp) {
  DropResult result;
  // A part dragged from a sheet onto the panel just leaves its sheet.
  if (drag.source == DragSource::Sheet && (target == DropTarget::PanelBackground || target == DropTarget::PanelPart) &&
      control.place == ControlPlace::SheetDiagram) {
    const auto from = removeFromSheet(entry, control.material, control.sheetNumber, control.partNumber, control.tag);
    if (!from) return result;
    result.outcome = DropOutcome::ReturnedToPanel;
    result.fromSheet = *from;
    return result;
  }
  // Any target other than an existing sheet diagram changes nothing.
  if (target != DropTarget::SheetDiagram || sheetOf(entry, {control.material, targetSheet}) == nullptr) return result;
  if (drag.source == DragSource::Panel) {
    const auto placed =
        placeOnSheet(entry, control.material, control.tag, drag.rotated, targetSheet, drag, partsBottomUp);
    if (!placed) return result;
    result.outcome = DropOutcome::PlacedFromPanel;
    result.toSheet = targetSheet;
    result.placedPart = *placed;
    return result;
  }
  if (drag.source == DragSource::Sheet) {
    // A part that is not found on its sheet is not put anywhere else either,
    // or it would be counted on two sheets.
    const auto from = removeFromSheet(entry, control.material, control.sheetNumber, control.partNumber, control.tag);
    if (!from) return result;
    result.fromSheet = *from;
    const auto placed =
        placeOnSheet(entry, control.material, control.tag, drag.rotated, targetSheet, drag, partsBottomUp);
    // The part has already left its old sheet, so when placing fails it stays unplaced and the
    // result reports it as returned to the panel.
    result.outcome = placed ? DropOutcome::Moved : DropOutcome::ReturnedToPanel;
    if (placed) {
      result.toSheet = targetSheet;
      result.placedPart = *placed;
    }
  }
  return result;
}

std::optional<int> removeFromSheet(HistoryEntry& entry, int material, int sheetNumber, int partNumber, int partId) {
  auto* sheets = sheetsOf(entry, material);
  auto* parts = partsOf(entry, material);
  if (sheets == nullptr || parts == nullptr) return std::nullopt;
  int matched = -1;
  bool rotated = false;
  int copies = 0;
  // The search ends at the first sheet with this NC that is in the layout, has parts and copies,
  // and holds the part.
  for (int j = 0; j < static_cast<int>(sheets->size()) && matched < 0; ++j) {
    SheetPiece& s = (*sheets)[static_cast<std::size_t>(j)];
    if (s.NC != sheetNumber || !s.InLayout || s.PartCount == 0 || s.Copies == 0) continue;
    for (PartPiece& d : *parts) {
      if (!d.Placed || d.NC != partNumber || d.Sheet != j || d.Id != partId) continue;
      // The freed area goes back to the sheet's waste, and a sheet left with no parts drops out of
      // the layout.
      --s.PartCount;
      s.InLayout = s.PartCount != 0;
      s.WasteArea += d.Area;
      d.Placed = false;
      rotated = d.Rotated;
      copies = s.Copies;
      matched = j;
      break;
    }
  }
  if (matched < 0) return std::nullopt;
  // Each merged copy loses one placed piece with the same part number, and that piece takes the
  // orientation the removed part had.
  if (copies > 1) {
    for (int b = 0; b < static_cast<int>(sheets->size()); ++b) {
      if (b == matched ||
          !isMergedCopyOf((*sheets)[static_cast<std::size_t>(b)], static_cast<std::uint16_t>(sheetNumber), matched))
        continue;
      for (PartPiece& d : *parts) {
        if (d.Placed && d.Sheet == b && d.NC == partNumber) {
          d.Placed = false;
          d.Rotated = rotated;
          break;
        }
      }
    }
  }
  return matched;
}

std::optional<int> placeOnSheet(HistoryEntry& entry, int material, int partId, bool rotated, int targetSheet,
                                const DragState& drop, bool partsBottomUp) {
  SheetPiece* target = sheetOf(entry, {material, targetSheet});
  auto* parts = partsOf(entry, material);
  if (target == nullptr || parts == nullptr) return std::nullopt;
  const auto it = std::find_if(parts->begin(), parts->end(), [&](const PartPiece& d) { return d.Id == partId; });
  // A part already on a sheet would be counted twice.
  if (it == parts->end() || it->Placed) return std::nullopt;
  PartPiece& d = *it;
  d.Placed = true;
  // Only a part whose Rotation is 1 takes the drop orientation; the others keep their Rotated
  // flag, which then decides the height used below.
  if (d.Rotation == 1) d.Rotated = rotated;
  d.Sheet = targetSheet;
  d.PosX = drop.dropLeft;
  const float height = d.Rotated ? d.X : d.Y;
  // With partsBottomUp the part sits on the rectangle's bottom: dropTop 100, dropHeight 400 and
  // height 150 give PosY 350.
  d.PosY = partsBottomUp ? drop.dropTop + drop.dropHeight - height : drop.dropTop;

  ++target->PartCount;
  target->InLayout = target->PartCount != 0;
  target->WasteArea -= d.Area;

  const std::uint16_t sheetNumber = target->NC;
  const std::uint16_t partNumber = d.NC;
  auto& sheets = entry.sheets[static_cast<std::size_t>(material)];
  // Each merged copy takes the first unplaced piece with the same part number, with only its sheet
  // set; a copy gets nothing when no such piece is left.
  for (int b = 0; b < static_cast<int>(sheets.size()); ++b) {
    if (b == targetSheet || !isMergedCopyOf(sheets[static_cast<std::size_t>(b)], sheetNumber, targetSheet)) continue;
    for (PartPiece& other : *parts) {
      if (!other.Placed && other.NC == partNumber) {
        other.Placed = true;
        other.Sheet = b;
        break;
      }
    }
  }
  // The index of the placed part in the material's part array, as DropResult::placedPart reports
  // it.
  return static_cast<int>(it - parts->begin());
}

std::optional<bool> turnPart(HistoryEntry& entry, int material, int partId, bool controlRotated) {
  auto* parts = partsOf(entry, material);
  if (parts == nullptr) return std::nullopt;
  const auto it = std::find_if(parts->begin(), parts->end(), [&](const PartPiece& d) { return d.Id == partId; });
  if (it == parts->end() || it->Rotation != 1) return std::nullopt;
  // The new flag is the opposite of the control's flag, not of the stored one, so the record
  // follows what the control shows.
  it->Rotated = !controlRotated;
  return it->Rotated;
}

// Resets the sheet to empty: no parts, the full area as waste and no offcut area.
bool emptySheet(HistoryEntry& entry, SheetRef ref) {
  SheetPiece* sheet = sheetOf(entry, ref);
  if (sheet == nullptr || ref.material >= static_cast<int>(entry.parts.size())) return false;
  sheet->PartCount = 0;
  sheet->InLayout = false;
  sheet->WasteArea = sheet->Area;
  sheet->OffcutArea = 0;
  auto& parts = entry.parts[static_cast<std::size_t>(ref.material)];
  auto release = [&parts](int on) {
    for (PartPiece& d : parts) {
      if (d.Placed && d.Sheet == on) {
        d.Placed = false;
        // Released parts also lose their rotation.
        d.Rotated = false;
      }
    }
  };
  release(ref.sheet);
  if (sheet->Copies > 1) {
    const auto& sheets = entry.sheets[static_cast<std::size_t>(ref.material)];
    for (int b = 0; b < static_cast<int>(sheets.size()); ++b) {
      if (b != ref.sheet && isMergedCopyOf(sheets[static_cast<std::size_t>(b)], sheet->NC, ref.sheet)) release(b);
    }
  }
  auto& offcuts = entry.offcuts;
  // Every offcut mark with this sheet index and material number is removed.
  offcuts.erase(std::remove_if(offcuts.begin(), offcuts.end(),
                               [&](const OffcutMark& r) { return r.Sheet == ref.sheet && r.Num == ref.material; }),
                offcuts.end());
  return true;
}

}  // namespace tesselo
