// Sheets, utilisation and time per level on generated window-glass batches of
// 50 to 2,000 panes (kerf 4, every pane may turn), beside the area bound.
// Each case runs once; the counters carry the results:
//   build/bench/optimal_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include "engine/optimal_search.h"
#include "engine/placement_engine.h"
#include "window_batch.h"

namespace {

using namespace tesselo;

// The entry is copied from the job in every iteration, so the counters below describe only the
// last run. The level that equals optimalLevel runs OptimalSearch; every other level runs
// PlacementEngine. Both get the 10-second time limit.
void BM_Level(benchmark::State& state) {
  const int panes = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  const bool mixed = state.range(2) != 0;
  const HistoryEntry job = bench::windowBatch({panes, 11, mixed});
  const std::vector<float> kerfOf{4.0f};
  HistoryEntry entry;
  std::int64_t iterations = 0;
  for (auto _ : state) {
    entry = job;
    EngineSettings settings{level, 0, 0, 1};
    settings.timeLimitSeconds = 10;
    if (level == optimalLevel) {
      OptimalSearch search(entry, kerfOf, settings);
      benchmark::DoNotOptimize(search.run());
      iterations = search.iterationsDone();
    } else {
      PlacementEngine engine(entry, kerfOf, settings);
      benchmark::DoNotOptimize(engine.engineRun());
    }
  }
  // A sheet counts once however many parts it carries; unplaced parts add nothing to the part
  // area.
  std::vector<char> used(entry.sheets[0].size(), 0);
  double partArea = 0;
  int unplaced = 0;
  for (const PartPiece& d : entry.parts[0]) {
    if (!d.Placed) {
      ++unplaced;
      continue;
    }
    used[static_cast<std::size_t>(d.Sheet)] = 1;
    partArea += static_cast<double>(d.X) * d.Y;
  }
  int sheets = 0;
  for (const char u : used) sheets += u;
  const SheetPiece& s = entry.sheets[0].front();
  state.counters["sheets"] = sheets;
  if (level == optimalLevel) state.counters["layouts"] = static_cast<double>(iterations);
  // The bound comes from the untouched job and divides by the usable area, UX × UY.
  state.counters["bound"] = bench::areaBound(job);
  state.counters["unplaced"] = unplaced;
  // Utilisation divides by the full sheet area X × Y, not the trimmed area. For example, 10 sheets
  // of 3210 × 2250 (72,225,000) carrying 50,000,000 of parts gives about 69.2%. With no sheets the
  // value is 0.
  state.counters["util%"] = sheets > 0 ? 100.0 * partArea / (sheets * static_cast<double>(s.X) * s.Y) : 0.0;
  state.SetLabel(std::to_string(panes) + " panes, level " + std::to_string(level) + (mixed ? ", mixed rotation" : ""));
}

// Five sizes times four levels, all with free rotation, plus two mixed-rotation cases at 600
// panes; each case runs once.
BENCHMARK(BM_Level)
    ->ArgsProduct({{50, 200, 600, 1000, 2000}, {0, 1, 2, 3}, {0}})
    ->Args({600, 2, 1})
    ->Args({600, 3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
