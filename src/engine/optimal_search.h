#pragma once
// The optimal level: a search for layouts with fewer sheets. The perfect
// level runs on a copy of the job beside it, so the result is never worse:
// per material the search's layout replaces the perfect one only when it
// leaves fewer parts unplaced, or uses fewer sheets, or less sheet area.
//
// The search builds whole layouts of every material again and again (each
// from its own iteration number and the seed) on every core until the time
// limit or the iteration budget is used up, and keeps the best. Stopping it
// keeps the best layout found so far.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/layout_history.h"
#include "engine/material_job.h"
#include "engine/placement_engine.h"

namespace tesselo {

class OptimalSearch {
 public:
  // `progress` gets the gauge value (out of the job's sheet pieces) and the
  // fewest sheets found so far (-1 before the first layout); it is called
  // from the search threads, one call at a time.
  OptimalSearch(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                const std::atomic<bool>* stopRequested = nullptr, std::function<void(int, int)> progress = {});

  // Returns false when a stop request ended the search early.
  bool run();

  // After run(): layouts built per material.
  std::int64_t iterationsDone() const { return iterationsDone_; }

 private:
  bool stopping() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  void searchThread(int worker);
  bool everyMaterialAtItsBound();
  void report(double budgetUsed);
  static MaterialSolution scoreOf(const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts);
  void writeSolution(const MaterialJob& job, const MaterialSolution& solution);

  HistoryEntry& entry_;
  const std::vector<float>& kerfOf_;
  EngineSettings settings_;
  const std::atomic<bool>* stop_;
  std::function<void(int, int)> progress_;

  std::vector<MaterialJob> jobs_;
  std::vector<int> sheetBound_;  // per job: sheets its part area needs at least
  int threads_ = 1;
  int gaugeMaximum_ = 0;
  double started_ = 0;
  std::atomic<bool> perfectDone_{false};
  std::int64_t iterationsDone_ = 0;

  std::mutex mutex_;  // guards what follows
  std::vector<MaterialSolution> best_;    // per job
  std::vector<int> perfectSheets_;        // per job, once the perfect level has ended
  std::int64_t finishedIterations_ = 0;
};

}  // namespace tesselo
