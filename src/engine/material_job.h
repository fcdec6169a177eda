#pragma once
// One material of a cutting job as the optimal search sees it: the parts
// grouped into kinds (a part row: same size and rotation rule, so any piece of
// a kind can take the place of another), the sheet pieces still free, and the
// layouts that a search builds from them.

#include <cstdint>
#include <vector>

#include "engine/job_model.h"

namespace tesselo {

struct PartKind {
  float X = 0;
  float Y = 0;
  float Area = 0;            // the records' area (without the indent)
  std::uint8_t Rotation = 0;  // 0 keep, 1 may turn, 2 joint turning
  std::uint16_t NC = 0;
  int count = 0;              // pieces of this kind in the job
  std::vector<int> records;   // their indices in the material's part array
};

struct FreeSheet {
  int index = 0;  // in the material's sheet array
  std::uint16_t NC = 0;
  float UX = 0;
  float UY = 0;
  float Area = 0;
};

// A rectangle on the usable area of a sheet (origin at the trims).
struct SheetRect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

struct KindPlacement {
  int kind = 0;
  float x = 0;  // usable-area coordinates
  float y = 0;
  bool turned = false;  // the part's X runs along the sheet's y
  bool operator==(const KindPlacement&) const = default;
};

// The parts of one sheet and the waste rectangles left between them, each of
// which can still be cut out of the sheet by straight through cuts.
struct SheetLayout {
  int sheetRow = 0;  // position in MaterialJob::sheets of the piece it was built for
  std::vector<KindPlacement> items;
  std::vector<SheetRect> waste;
  double partArea = 0;
};

struct MaterialSolution {
  std::vector<SheetLayout> layouts;  // in sheet order
  int unplaced = 0;
  double usedSheetArea = 0;
  std::int64_t iteration = -1;  // the search iteration that built it
  bool complete = false;        // a whole layout of the material (not cut short by a stop)

  int sheetsUsed() const { return static_cast<int>(layouts.size()); }
};

// Fewer unplaced parts first, then fewer sheets, then less sheet area, then
// the earlier iteration: a total order, so the pick does not depend on timing.
bool betterSolution(const MaterialSolution& a, const MaterialSolution& b);

struct MaterialJob {
  int material = 0;
  float kerf = 0;
  float minOffcut = 0;
  int firstCut = 0;  // 0 any, 1 first cuts along X, 2 along Y
  std::vector<PartKind> kinds;
  std::vector<FreeSheet> sheets;  // in sheet order
  int partCount = 0;

  // The kinds and free sheets of material `m`; parts already placed and
  // sheets already in a layout are left out.
  static MaterialJob fromEntry(const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts, int m,
                               float kerf, float minOffcut, int firstCut);
};

}  // namespace tesselo
