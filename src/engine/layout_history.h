#pragma once
// The results of successive runs: 101 entries, the one the next run writes
// (`nextMark`) and the one the diagrams show (`shownMark`).

#include <array>
#include <vector>

#include "engine/job_model.h"
#include "project/outline_segment.h"

namespace tesselo {

struct HistoryEntry {
  std::vector<std::vector<SheetPiece>> sheets;  // per material, sheet-table row order expanded by quantity
  std::vector<std::vector<PartPiece>> parts;  // per material; the engine reorders them
  std::vector<bool> active;                // the material has sheets and parts
  std::vector<OffcutMark> offcuts;
  OutlineList outlines;

  int materialCount() const { return static_cast<int>(active.size()); }
  // Empty per-material arrays for `materialCount` materials, no offcuts, no outlines.
  void reset(int materialCount);
};

class LayoutHistory {
 public:
  static constexpr int entryCount = 101;
  static constexpr int lastEntry = entryCount - 1;

  HistoryEntry& entry(int index) { return entries_.at(static_cast<std::size_t>(index)); }
  const HistoryEntry& entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  HistoryEntry& next() { return entry(nextMark); }
  HistoryEntry& shown() { return entry(shownMark); }
  const HistoryEntry& shown() const { return entry(shownMark); }

  // After a run or a restored layout: the written entry is shown and the next
  // one is written next, up to the last entry, which is then rewritten.
  void advance();

  int nextMark = 0;
  int shownMark = 0;

  // Kerf width per material row and the common kerf width of the shown
  // layout's run; stored with saved layouts.
  std::vector<float> kerfOf;
  float commonKerf = 0;

  float kerf(int material) const {
    return material >= 0 && material < static_cast<int>(kerfOf.size()) ? kerfOf[static_cast<std::size_t>(material)] : 0.0f;
  }

 private:
  std::array<HistoryEntry, entryCount> entries_;
};

}  // namespace tesselo
