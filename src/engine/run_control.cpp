/*
 * Runs a layout on a worker thread and turns its result into a shown, numbered layout afterwards.
 * start copies the kerf widths, then either the optimal search or the placement engine fills
 * history entry nextMark while callers read progress from atomics. handBack runs on the caller's
 * thread once the worker has ended: it makes that entry the shown one, mirrors bottom-up
 * positions, numbers the labels and advances nextMark.
 */
#include "engine/run_control.h"

#include <cstdio>

#include "base/text_table.h"
#include "engine/optimal_search.h"

namespace tesselo {

RunWorker::~RunWorker() {
  // Stopping before joining means the join waits only until the engine notices the stop, not for
  // the whole run.
  requestStop();
  wait();
}

void RunWorker::start(LayoutHistory& history, EngineSettings settings, std::function<void()> finished) {
  // A previous run must end before its thread object is replaced, since assigning to a joinable
  // std::thread terminates the program.
  wait();
  stop_ = false;
  progress_ = 0;
  bestSheets_ = -1;
  active_ = true;
  // The engine keeps a reference to this member, so it must not change while the thread runs.
  kerfOf_ = history.kerfOf;
  // history is captured by reference and must outlive the run.
  thread_ = std::thread([this, &history, settings, finished = std::move(finished)] {
    if (settings.calcLevel == optimalLevel) {
      OptimalSearch search(history.next(), kerfOf_, settings, &stop_, [this](int done, int sheets) {
        progress_.store(done, std::memory_order_relaxed);
        bestSheets_.store(sheets, std::memory_order_relaxed);
      });
      search.run();
    } else {
      PlacementEngine engine(history.next(), kerfOf_, settings, &stop_,
                             [this](int done) { progress_.store(done, std::memory_order_relaxed); });
      engine.engineRun();
    }
    // active_ drops before finished runs, so a hand-back triggered from there sees the worker as
    // idle.
    active_ = false;
    if (finished) finished();
  });
}

void RunWorker::requestStop() { stop_ = true; }

void RunWorker::wait() {
  if (thread_.joinable()) thread_.join();
}

std::string formatElapsed(std::chrono::steady_clock::duration elapsed) {
  const auto total = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  char buffer[32];
  // Example: 3725 seconds gives "1:02:05". Hours are not capped at 24.
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return buffer;
}

HandBackInputs handBackInputs(ProjectTables& tables) {
  return HandBackInputs{tables.outlineList, tables.options().partsBottomUp};
}

HandBackResult handBack(ProjectTables& tables, LayoutHistory& history, bool completed, std::string elapsedText) {
  return handBack(tables, history, completed, std::move(elapsedText), handBackInputs(tables));
}

HandBackResult handBack(ProjectTables& tables, LayoutHistory& history, bool completed, std::string elapsedText,
                        const HandBackInputs& inputs) {
  HandBackResult result;
  result.completed = completed;
  if (elapsedText.empty()) elapsedText = "0:00";
  result.message = text(completed ? TextId::CalculationCompleted : TextId::CalculationInterrupted, tables.language) +
                   elapsedText;
  tables.status().showStatus(result.message, StatusKind::Confirmation, 20);

  // The entry just computed becomes the shown one before nextMark moves on.
  history.shownMark = history.nextMark;
  HistoryEntry& entry = history.shown();
  entry.outlines.insert(entry.outlines.end(), inputs.outlines.begin(), inputs.outlines.end());

  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry.active[ms]) continue;
    const auto& sheets = entry.sheets[ms];
    auto& parts = entry.parts[ms];
    if (inputs.partsBottomUp) {
      for (PartPiece& d : parts) {
        if (!d.Placed || d.Sheet < 0 || d.Sheet >= static_cast<int>(sheets.size())) continue;
        const SheetPiece& s = sheets[static_cast<std::size_t>(d.Sheet)];
        const float extent = d.Rotated ? d.X : d.Y;
        // Flips PosY within the height between the TT and TB offsets. Example: with Y 1000, TT 10
        // and TB 10, a part 200 tall at PosY 10 moves to 990 - 0 - 200 = 790.
        d.PosY = (s.Y - s.TB) - (d.PosY - s.TT) - extent;
      }
    }
  }
  // Label numbers start at 1 and run on across materials, sheet by sheet.
  int n = 0;
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry.active[ms]) continue;
    auto& parts = entry.parts[ms];
    const int sheetCount = static_cast<int>(entry.sheets[ms].size());
    // Parts grouped by sheet, each group in array order.
    std::vector<std::vector<PartPiece*>> bySheet(static_cast<std::size_t>(sheetCount));
    for (PartPiece& d : parts) {
      if (d.Placed && d.Sheet >= 0 && d.Sheet < sheetCount) bySheet[static_cast<std::size_t>(d.Sheet)].push_back(&d);
    }
    for (const auto& group : bySheet) {
      for (PartPiece* d : group) d->LabelNo = ++n;
    }
  }
  result.placedParts = n;
  // nextMark stops at lastEntry, so later runs write that entry again.
  if (history.nextMark < LayoutHistory::lastEntry) ++history.nextMark;
  return result;
}

}  // namespace tesselo
