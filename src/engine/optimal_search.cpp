/*
 * For every active material, runs a randomised search beside a perfect-level PlacementEngine run
 * and keeps whichever layout is better. run builds a MaterialJob per material and an area-based
 * lower bound on its sheets. It then starts the engine on a copy of the entry, together with
 * threads_ search threads. Each search thread packs iteration after iteration, keeping the best
 * solution per material in best_ under mutex_. After all threads join, a material takes the
 * search's layout through writeSolution only when it strictly beats the perfect one; otherwise it
 * takes the copy's arrays.
 */
#include "engine/optimal_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/guillotine_packer.h"

namespace tesselo {

namespace {

// Steady-clock seconds, used only for differences against started_.
double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Mixes the seed with the material number by multiplications, shifts and xors, so each material
// gets its own stream, and the same seed gives the same value every time.
std::uint64_t materialSeed(std::uint64_t seed, int material) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(material + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  return z ^ (z >> 31);
}

}  // namespace

OptimalSearch::OptimalSearch(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                             const std::atomic<bool>* stopRequested, std::function<void(int, int)> progress)
    : entry_(entry), kerfOf_(kerfOf), settings_(settings), stop_(stopRequested), progress_(std::move(progress)) {}

// Rebuilds a score from the placed records alone. Parts not placed, or pointing outside the sheet
// array, count as unplaced. Each sheet holding a part adds an empty layout and its area, since
// only the count matters.
MaterialSolution OptimalSearch::scoreOf(const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts) {
  MaterialSolution score;
  score.complete = true;
  std::vector<char> used(sheets.size(), 0);
  for (const PartPiece& d : parts) {
    if (!d.Placed || d.Sheet < 0 || d.Sheet >= static_cast<int>(sheets.size())) {
      ++score.unplaced;
      continue;
    }
    used[static_cast<std::size_t>(d.Sheet)] = 1;
  }
  for (std::size_t j = 0; j < sheets.size(); ++j) {
    if (!used[j]) continue;
    score.layouts.emplace_back();
    score.usedSheetArea += sheets[j].Area;
  }
  return score;
}

void OptimalSearch::report(double budgetUsed) {
  if (!progress_) return;
  int sheets = 0;
  bool any = true;
  for (std::size_t j = 0; j < jobs_.size(); ++j) {
    // Each material counts the fewer sheets of the search's best and the perfect run. A material
    // with neither makes the reported total −1.
    int here = best_[j].complete ? best_[j].sheetsUsed() : -1;
    if (perfectSheets_[j] >= 0 && (here < 0 || perfectSheets_[j] < here)) here = perfectSheets_[j];
    if (here < 0) any = false;
    sheets += std::max(here, 0);
  }
  // With a gauge maximum of 40, a quarter of the budget gives 10.
  const int done = static_cast<int>(std::clamp(budgetUsed, 0.0, 1.0) * gaugeMaximum_);
  progress_(done, any ? sheets : -1);
}

// No layout can use fewer sheets than the parts' area needs on the largest
// free sheet: once every material has one, searching on is pointless.
bool OptimalSearch::everyMaterialAtItsBound() {
  // best_ is written by the search threads under the same mutex.
  const std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t j = 0; j < jobs_.size(); ++j) {
    const MaterialSolution& best = best_[j];
    if (!best.complete || best.unplaced > 0 || best.sheetsUsed() > sheetBound_[j]) return false;
  }
  return true;
}

// Each thread has its own packer per material, so packing needs no lock; only the comparison with
// best_ does.
void OptimalSearch::searchThread(int worker) {
  std::vector<GuillotinePacker> packers;
  packers.reserve(jobs_.size());
  for (const MaterialJob& job : jobs_) packers.emplace_back(job);
  bool first = true;
  std::int64_t round = 0;
  for (;;) {
    if (stopping()) return;
    const double elapsed = secondsNow() - started_;
    // Every thread builds at least one layout, however short the time limit.
    if (settings_.iterations <= 0 && !first && elapsed >= settings_.timeLimitSeconds) return;
    // Thread w builds iterations w, w + threads, …: with an iteration budget
    // each thread's sequence, and so the result, is fixed for a thread count.
    const std::int64_t iteration = worker + round * threads_;
    ++round;
    // With a budget of 10 and 4 threads, worker 1 builds 1, 5 and 9, and worker 3 builds 3 and 7.
    if (settings_.iterations > 0 && iteration >= settings_.iterations) return;
    first = false;
    for (std::size_t j = 0; j < jobs_.size(); ++j) {
      if (stopping()) return;
      MaterialSolution solution = packers[j].construct(materialSeed(settings_.seed, jobs_[j].material), iteration);
      const std::lock_guard<std::mutex> lock(mutex_);
      // The lock covers only the comparison, not the packing above it.
      if (!best_[j].complete || betterSolution(solution, best_[j])) best_[j] = std::move(solution);
    }
    // With an iteration budget every iteration runs, so the result does not depend on timing.
    if (settings_.iterations <= 0 && everyMaterialAtItsBound()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    // Rounds finished by all threads; the gauge fraction is rounds over the budget, or elapsed
    // time over the limit with a floor against a zero limit.
    ++finishedIterations_;
    const double used = settings_.iterations > 0
                            ? static_cast<double>(finishedIterations_) / static_cast<double>(settings_.iterations)
                            : (secondsNow() - started_) / std::max(settings_.timeLimitSeconds, 1e-3);
    // Called under mutex_, which also guards perfectSheets_ that report reads.
    report(used);
  }
}

void OptimalSearch::writeSolution(const MaterialJob& job, const MaterialSolution& solution) {
  auto& sheets = entry_.sheets[static_cast<std::size_t>(job.material)];
  auto& parts = entry_.parts[static_cast<std::size_t>(job.material)];
  std::vector<std::size_t> taken(job.kinds.size(), 0);
  // Each kind hands out its records in order through the taken counters, so no record is given
  // twice.
  const auto nextRecord = [&](int kind) -> PartPiece& {
    const PartKind& k = job.kinds[static_cast<std::size_t>(kind)];
    const int record = k.records[taken[static_cast<std::size_t>(kind)]++];
    return parts[static_cast<std::size_t>(record)];
  };
  const char firstCut = job.firstCut == 1 ? 'X' : job.firstCut == 2 ? 'Y' : '\0';
  // Own layouts so far: the layout and the sheet index it was written to.
  std::vector<std::pair<const SheetLayout*, int>> own;
  for (const SheetLayout& layout : solution.layouts) {
    const FreeSheet& free = job.sheets[static_cast<std::size_t>(layout.sheetRow)];
    const int index = free.index;
    SheetPiece& s = sheets[static_cast<std::size_t>(index)];
    int original = -1;
    // A sheet repeats an earlier one of this solution when both share NC and an identical item
    // list: same kinds, positions and turns in the same order.
    for (const auto& [other, otherIndex] : own) {
      if (sheets[static_cast<std::size_t>(otherIndex)].NC == s.NC && other->items == layout.items) {
        original = otherIndex;
        break;
      }
    }
    s.InLayout = true;
    if (original >= 0) {
      // A repeat: the same parts as the original, which gives their positions.
      s.CopyOf = original;
      ++sheets[static_cast<std::size_t>(original)].Copies;
      for (const KindPlacement& item : layout.items) {
        PartPiece& d = nextRecord(item.kind);
        d.Placed = true;
        d.Sheet = index;
        if (d.Rotation != 0) d.Rotated = item.turned;
      }
      continue;
    }
    own.emplace_back(&layout, index);
    s.Copies = 1;
    s.CopyOf = -1;
    s.FirstCut = firstCut;
    s.PartCount = static_cast<std::uint16_t>(layout.items.size());
    float waste = s.Area;
    for (const KindPlacement& item : layout.items) {
      PartPiece& d = nextRecord(item.kind);
      d.Placed = true;
      d.Sheet = index;
      d.Rotated = d.Rotation != 0 && item.turned;
      // Usable-area coordinates are shifted by the trims: x 100 with TL 10 gives 110.
      d.PosX = item.x + s.TL;
      d.PosY = item.y + s.TT;
      // Subtracts the bare part areas, without the indent.
      waste -= d.Area;
    }
    s.WasteArea = waste;
  }
}

bool OptimalSearch::run() {
  started_ = secondsNow();
  // The configured count, or the hardware's, at least 1.
  threads_ = settings_.threads > 0 ? settings_.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  gaugeMaximum_ = 0;
  for (int m = 0; m < entry_.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry_.active[ms] || entry_.sheets[ms].empty() || entry_.parts[ms].empty()) continue;
    gaugeMaximum_ += static_cast<int>(entry_.sheets[ms].size());
    const float kerf = m < static_cast<int>(kerfOf_.size()) ? kerfOf_[ms] : 0.0f;
    jobs_.push_back(MaterialJob::fromEntry(entry_.sheets[ms], entry_.parts[ms], m, kerf, settings_.minOffcut,
                                           settings_.firstCut));
  }
  best_.assign(jobs_.size(), MaterialSolution{});
  for (const MaterialJob& job : jobs_) {
    double partArea = 0;
    float largest = 0;
    for (const PartKind& kind : job.kinds) partArea += static_cast<double>(kind.X) * kind.Y * kind.count;
    for (const FreeSheet& sheet : job.sheets) largest = std::max(largest, sheet.UX * sheet.UY);
    // Whole sheets needed by area alone, with a small tolerance so an exact multiple does not
    // round up: 5.0 of parts on a 2.5 sheet gives 2, not 3.
    sheetBound_.push_back(largest > 0 ? static_cast<int>(std::ceil(partArea / largest - 1e-9)) : 0);
  }
  perfectSheets_.assign(jobs_.size(), -1);

  // The perfect level on a copy, beside the search.
  HistoryEntry perfect = entry_;
  bool perfectCompleted = false;
  std::thread perfectThread([&] {
    EngineSettings level = settings_;
    level.calcLevel = 2;
    level.threads = 1;  // the search threads have the cores
    PlacementEngine engine(perfect, kerfOf_, level, stop_);
    perfectCompleted = engine.engineRun();
    const std::lock_guard<std::mutex> lock(mutex_);
    // A stopped perfect run is cut short: its count says nothing.
    for (std::size_t j = 0; j < jobs_.size() && perfectCompleted; ++j) {
      const auto ms = static_cast<std::size_t>(jobs_[j].material);
      perfectSheets_[j] = scoreOf(perfect.sheets[ms], perfect.parts[ms]).sheetsUsed();
    }
    perfectDone_ = true;
  });
  std::vector<std::thread> searchers;
  // Without jobs no search thread starts.
  for (int w = 0; w < threads_ && !jobs_.empty(); ++w) searchers.emplace_back([this, w] { searchThread(w); });
  for (std::thread& t : searchers) t.join();
  perfectThread.join();
  iterationsDone_ = finishedIterations_;

  for (std::size_t j = 0; j < jobs_.size(); ++j) {
    const auto ms = static_cast<std::size_t>(jobs_[j].material);
    MaterialSolution perfectScore = scoreOf(perfect.sheets[ms], perfect.parts[ms]);
    const MaterialSolution& found = best_[j];
    // The search's layout must really save something; ties keep the perfect one.
    perfectScore.iteration = found.iteration + 1;
    if (found.complete && betterSolution(found, perfectScore) &&
        !(found.unplaced == perfectScore.unplaced && found.sheetsUsed() == perfectScore.sheetsUsed() &&
          found.usedSheetArea == perfectScore.usedSheetArea)) {
      writeSolution(jobs_[j], found);
    } else {
      // Also taken when the search found no complete solution for the material.
      entry_.sheets[ms] = std::move(perfect.sheets[ms]);
      entry_.parts[ms] = std::move(perfect.parts[ms]);
    }
  }
  report(1.0);
  // True only when no stop was asked for and the perfect run completed.
  return !stopping() && perfectCompleted;
}

}  // namespace tesselo
