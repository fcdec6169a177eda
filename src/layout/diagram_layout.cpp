/*
 * Turns a history entry into pixel rectangles and display data for the diagrams page. The page
 * scale comes from the widest shown sheet. sheetDiagrams places the shown sheets alternately in
 * two columns, each row as tall as its taller diagram, and fills each diagram with controls for
 * the parts placed on it. Offcut marks are built separately and returned with the index of their
 * diagram, for the caller to attach. The unplaced panel sorts every material's part array in the
 * entry by part number and lays unplaced pieces out as piles, one per run of equal numbers.
 */
#include "layout/diagram_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "engine/sort_parts.h"

namespace tesselo {

namespace {

constexpr int kColumnGap = 10;  // left margin, gap between columns and between rows
constexpr int kPileStep = 3;    // each further piece of a pile lies this much lower
constexpr int kPileGap = 5;     // between two piles, and the panel's margins

// An index outside the list yields a function-static empty string, so the returned reference stays
// valid after the call.
const std::string& nameOf(const std::vector<std::string>& names, int index) {
  static const std::string none;
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : none;
}

bool isActive(const HistoryEntry& entry, std::size_t m) { return m < entry.active.size() && entry.active[m]; }

// Fills a control as for a placed part; unplacedPanel overwrites sheetIndex, onSheet and rotated
// afterwards, and pileCount stays 0 here. x and y take the part's X and Y, not its position.
PartControlData partData(const PartPiece& d, float scale, const std::vector<std::string>& names) {
  PartControlData data;
  data.tag = d.Id;
  data.material = d.Num;
  data.partNumber = d.NC;
  data.sheetIndex = d.Sheet;
  data.outlineId = d.Fold;
  data.rotationRule = d.Rotation;
  data.sequenceNumber = d.LabelNo;
  data.onSheet = true;
  data.rotated = d.Rotated;
  data.useIndent = d.SetZ;
  data.kindMark = d.PD;
  data.note = d.Note;
  data.materialName = nameOf(names, d.Num);
  data.x = d.X;
  data.y = d.Y;
  data.scale = scale;
  return data;
}

// The widest a pile of this part can be drawn: parts that may turn take their longer side.
int pileWidth(const PartPiece& d, float scale) {
  // Example: X 600, Y 800 at scale 0.25 give 150 and 200; a part with Rotation 0 is 150 wide, any
  // other rule gives 200.
  const int w = truncPixels(static_cast<double>(d.X) * scale);
  return d.Rotation != 0 ? std::max(w, truncPixels(static_cast<double>(d.Y) * scale)) : w;
}

}  // namespace

// Truncates toward zero, so 12.9 gives 12 and -1.5 gives -1.
int truncPixels(double value) { return static_cast<int>(std::trunc(value)); }
int nearestPixels(double value) { return static_cast<int>(roundHalfEven(value)); }

void SheetDiagramData::takeFiguresFrom(const SheetPiece& sheet) {
  partCount = sheet.PartCount;
  waste = sheet.WasteArea;
  // Percents are of the sheet's area, so area must be set before this call. Waste 50 on area 200
  // gives 25; area 0 gives 0 instead of dividing by zero.
  wastePercent = area != 0 ? waste * 100.0f / area : 0.0f;
  marked = sheet.OffcutArea;
  markedPercent = area != 0 ? marked * 100.0f / area : 0.0f;
}

namespace {

// At zoom 1 two diagrams of the longest sheet fill the client width less 40 pixels.
float scaleForLongestSheet(float maxX, int clientWidth, float zoom) {
  // With no sheet the scale is 0, which sheetDiagrams treats as nothing to lay out. Example:
  // client width 1040, maxX 2500, zoom 1 gives 1000 / 5000 = 0.2.
  if (maxX == 0) return 0;
  const float base = static_cast<float>(clientWidth - 40) / (2.0f * maxX);
  return base * zoom;
}

}  // namespace

float DiagramLayout::pageScale(const HistoryEntry& entry, int clientWidth, float zoom) {
  float maxX = 0;
  for (const SheetRef& ref : shownSheets(entry)) maxX = std::max(maxX, sheetOf(entry, ref)->X);
  return scaleForLongestSheet(maxX, clientWidth, zoom);
}

float DiagramLayout::emptyPageScale(const HistoryEntry& entry, int clientWidth, float zoom) {
  float maxX = 0;
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry.active[ms]) continue;
    for (const SheetPiece& s : entry.sheets[ms]) maxX = std::max(maxX, s.X);
  }
  return scaleForLongestSheet(maxX, clientWidth, zoom);
}

std::vector<SheetDiagramItem> DiagramLayout::sheetDiagrams(const HistoryEntry& entry, float scale,
                                                           const std::vector<std::string>& materialNames) {
  std::vector<SheetDiagramItem> result;
  // A zero or negative scale, as for a page without shown sheets, yields no diagrams.
  if (scale <= 0) return result;
  float maxX = 0;
  const std::vector<SheetRef> refs = shownSheets(entry);
  for (const SheetRef& ref : refs) maxX = std::max(maxX, sheetOf(entry, ref)->X);
  // The second column starts past the widest diagram plus two gaps: scale 0.2 and maxX 2500 give
  // 500 + 20 = 520.
  const int columnX[2] = {kColumnGap, truncPixels(static_cast<double>(scale) * maxX) + 2 * kColumnGap};

  int column = 0;
  int rowY = kColumnGap;
  int heights[2] = {0, 0};
  for (const SheetRef& ref : refs) {
    const SheetPiece& s = *sheetOf(entry, ref);
    SheetDiagramItem item;
    const PixelSize size = diagramSize(s, scale);
    item.rect = {columnX[column], rowY, size.width, size.height};
    SheetDiagramData& d = item.data;
    d.tag = ref.sheet;
    d.material = s.Num;
    d.copies = s.Copies;
    d.sheetNumber = s.NC;
    d.sheetOrdinal = s.Id;
    d.area = s.Area;
    d.x = s.X;
    d.y = s.Y;
    d.cutLength = 0;  // until the cut lines are derived again: a rearranged sheet's last length is stale
    d.trimLeft = s.TL;
    d.trimTop = s.TT;
    d.trimRight = s.TR;
    d.trimBottom = s.TB;
    d.materialName = nameOf(materialNames, s.Num);
    d.note = s.Note;
    // Must follow the area assignment above, since the percents divide by it.
    d.takeFiguresFrom(s);

    // Only parts of this sheet's material lying on this sheet index; the item's offcut list stays
    // empty here.
    for (const PartPiece& p : entry.parts[static_cast<std::size_t>(ref.material)]) {
      if (p.Placed && p.Sheet == ref.sheet) item.parts.push_back(placedPart(p, scale, materialNames));
    }
    result.push_back(std::move(item));

    // A row ends after the right column: heights 300 and 400 move the next row down by 410. An odd
    // last sheet sits alone in the left column and leaves rowY unchanged.
    heights[column] = size.height;
    if (column == 1) {
      rowY += std::max(heights[0], heights[1]) + kColumnGap;
      heights[0] = heights[1] = 0;
    }
    column = 1 - column;
  }
  return result;
}

PlacedPartControl DiagramLayout::placedPart(const PartPiece& part, float scale,
                                            const std::vector<std::string>& materialNames) {
  PlacedPartControl control;
  int w = truncPixels(static_cast<double>(part.X) * scale);
  int h = truncPixels(static_cast<double>(part.Y) * scale);
  if (part.Rotated) std::swap(w, h);
  // Position and size are truncated separately, so a part's right edge can land a pixel short of
  // its scaled right edge.
  control.rect = {truncPixels(static_cast<double>(part.PosX) * scale),
                  truncPixels(static_cast<double>(part.PosY) * scale), w, h};
  control.data = partData(part, scale, materialNames);
  return control;
}

OffcutControl DiagramLayout::offcutControl(const OffcutMark& r, float scale) {
  OffcutControl mark;
  // Offcuts round to nearest, halves to even, while parts truncate: 1002.5 at scale 0.2 is 200.5
  // and rounds to 200.
  mark.rect = {nearestPixels(static_cast<double>(r.PosX) * scale), nearestPixels(static_cast<double>(r.PosY) * scale),
               nearestPixels(static_cast<double>(r.Length) * scale),
               nearestPixels(static_cast<double>(r.Height) * scale)};
  OffcutControlData& d = mark.data;
  d.tag = r.Sheet;
  d.material = r.Num;
  d.copies = r.Copies;
  d.id = r.Id;
  d.length = r.Length;
  d.height = r.Height;
  d.posX = r.PosX;
  d.posY = r.PosY;
  d.name = r.Name;
  return mark;
}

std::vector<std::pair<std::size_t, OffcutControl>> DiagramLayout::offcutControls(const HistoryEntry& entry,
                                                                           const std::vector<SheetRef>& diagrams,
                                                                           float scale) {
  std::vector<std::pair<std::size_t, OffcutControl>> result;
  for (const OffcutMark& r : entry.offcuts) {
    for (std::size_t i = 0; i < diagrams.size(); ++i) {
      // Only the first diagram with the offcut's sheet and material gets it, even if a later
      // diagram matches too.
      if (diagrams[i].sheet == r.Sheet && diagrams[i].material == r.Num) {
        result.emplace_back(i, offcutControl(r, scale));
        break;
      }
    }
  }
  return result;
}

std::vector<UnplacedPartControl> DiagramLayout::unplacedPanel(HistoryEntry& entry, float scale,
                                                              const std::vector<std::string>& materialNames) {
  std::vector<UnplacedPartControl> result;
  bool anyUnplaced = false;
  // Stops scanning at the first active material holding an unplaced part.
  for (std::size_t m = 0; m < entry.parts.size() && !anyUnplaced; ++m) {
    if (!isActive(entry, m)) continue;
    for (const PartPiece& d : entry.parts[m]) {
      if (!d.Placed) {
        anyUnplaced = true;
        break;
      }
    }
  }
  if (!anyUnplaced) return result;

  int x = kPileGap;
  // Starts at 2 because the first unplaced piece matches the primed number and takes the pile
  // step: it lands at y = 2 + 3 = 5 and x stays 5.
  int y = 2;
  int width = kPileGap;
  int current = -1;
  // Priming: the first unplaced part after sorting gives the first pile's
  // number and width, so the first pile starts at x = 5.
  bool primed = false;
  // Visits materials in the same order as the main loop below, so the primed part is the first
  // unplaced part that loop meets.
  for (auto& parts : entry.parts) {
    if (primed) break;
    if (parts.empty()) continue;
    // The sort changes the entry's own part order, which is kept after the panel is built.
    sortParts(parts, PartKey::NC);
    for (const PartPiece& d : parts) {
      if (!d.Placed) {
        current = d.NC;
        width = pileWidth(d, scale);
        primed = true;
        break;
      }
    }
  }
  // Every material with parts takes part, active or not: parts of a
  // material without sheets are unplaced parts too.
  std::vector<int> counters;
  for (std::size_t m = 0; m < entry.parts.size(); ++m) {
    auto& parts = entry.parts[m];
    if (parts.empty()) continue;
    sortParts(parts, PartKey::NC);
    // The rotated flag of the first placed Rotation-2 part after sorting decides how every
    // unplaced Rotation-2 part of this material is drawn; false when none is placed.
    bool joint = false;
    for (const PartPiece& d : parts) {
      if (d.Placed && d.Rotation == 2) {
        joint = d.Rotated;
        break;
      }
    }
    for (const PartPiece& d : parts) {
      if (d.Placed) continue;
      // current carries over between materials, so a material whose first unplaced number equals
      // the previous material's last continues that pile instead of starting a new one.
      if (d.NC == current) {
        y += kPileStep;
      } else {
        current = d.NC;
        // A new pile moves right by the previous pile's width plus the gap: width 150 at x 5 gives
        // x 160, and y returns to 5.
        x += width + kPileGap;
        y = kPileGap;
        width = pileWidth(d, scale);
      }
      // Counters are indexed by part number alone, grown on demand, so pieces with one number in
      // different materials add to one count.
      if (counters.size() <= d.NC) counters.resize(static_cast<std::size_t>(d.NC) + 1, 0);
      ++counters[d.NC];
      int w = truncPixels(static_cast<double>(d.X) * scale);
      int h = truncPixels(static_cast<double>(d.Y) * scale);
      if (d.Rotation == 2 && joint) std::swap(w, h);
      UnplacedPartControl control;
      control.rect = {x, y, w, h};
      control.data = partData(d, scale, materialNames);
      control.data.sheetIndex = -1;
      control.data.onSheet = false;
      control.data.rotated = d.Rotation == 2 ? joint : false;
      result.push_back(std::move(control));
    }
  }
  // Filled only after all pieces are counted, so every control of a pile shows the pile's full
  // count.
  for (UnplacedPartControl& c : result) c.data.pileCount = counters[static_cast<std::size_t>(c.data.partNumber)];
  return result;
}

}  // namespace tesselo
