/*
 * Clears an entry to empty per-material arrays and moves the marks, with the next mark stopping at
 * the last entry.
 */
#include "engine/layout_history.h"

namespace tesselo {

void HistoryEntry::reset(int materialCount) {
  const auto n = static_cast<std::size_t>(materialCount < 0 ? 0 : materialCount);
  sheets.assign(n, {});
  parts.assign(n, {});
  active.assign(n, false);
  offcuts.clear();
  outlines.clear();
}

void LayoutHistory::advance() {
  shownMark = nextMark;
  if (nextMark < lastEntry) ++nextMark;
}

}  // namespace tesselo
