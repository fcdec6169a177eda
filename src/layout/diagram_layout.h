#pragma once
// Where every control of the diagrams page goes: the scale of a page, the
// sheet diagrams in two columns with their part controls, the marked
// offcuts, and the piles of unplaced parts. The page widgets create one
// control per item and place it where this says; nothing here draws.

#include <string>
#include <vector>

#include "engine/layout_history.h"
#include "layout/diagram_controls.h"
#include "layout/rearrangement.h"

namespace tesselo {

struct PlacedPartControl {
  PixelRect rect;  // inside its sheet diagram
  PartControlData data;
};

struct OffcutControl {
  PixelRect rect;  // inside its sheet diagram
  OffcutControlData data;
};

struct SheetDiagramItem {
  PixelRect rect;  // in the diagram area
  SheetDiagramData data;
  std::vector<PlacedPartControl> parts;
  std::vector<OffcutControl> offcuts;
};

struct UnplacedPartControl {
  PixelRect rect;  // in the unplaced panel
  PartControlData data;
};

// Builders of the page's controls. `materialNames` is the material name list.
class DiagramLayout {
 public:
  // Scale of a page: two diagrams of the longest shown sheet fill the client
  // width less 40 pixels at zoom 1. 0 when no sheet is shown (maxX is 0).
  static float pageScale(const HistoryEntry& entry, int clientWidth, float zoom);
  // The scale of the unplaced parts of a layout that placed nothing: the page
  // scale the longest sheet of its active materials would give. 0 without one.
  static float emptyPageScale(const HistoryEntry& entry, int clientWidth, float zoom);

  // The sheet diagrams and their part controls at `scale`, in page order
  // (active materials in index order, their shown sheets in list order),
  // alternating between the two columns.
  static std::vector<SheetDiagramItem> sheetDiagrams(const HistoryEntry& entry, float scale,
                                                     const std::vector<std::string>& materialNames);

  // One offcut mark per record of the entry's offcut list that lies on a
  // diagram of `diagrams` (the first with its sheet and material), in list
  // order. Returns for each mark the index of its diagram.
  static std::vector<std::pair<std::size_t, OffcutControl>> offcutControls(const HistoryEntry& entry,
                                                                     const std::vector<SheetRef>& diagrams,
                                                                     float scale);
  static OffcutControl offcutControl(const OffcutMark& offcut, float scale);

  // The part control of a placed part on a sheet diagram (sequence number as
  // given: a drop shows 0 until the next rebuild).
  static PlacedPartControl placedPart(const PartPiece& part, float scale, const std::vector<std::string>& materialNames);

  // The unplaced panel: piles of pieces with one part number, each further
  // piece 3 pixels lower. Sorts every material's part array by part number
  // (the entry keeps that order). Empty when no active material has an
  // unplaced part.
  static std::vector<UnplacedPartControl> unplacedPanel(HistoryEntry& entry, float scale,
                                                        const std::vector<std::string>& materialNames);
};

// trunc and nearest (halves to even) of the page's pixel arithmetic.
int truncPixels(double value);
int nearestPixels(double value);

}  // namespace tesselo
