// The three seed levels on large generated window batches (600, 2,400 and
// 6,000 panes, stock 3210 x 2250, trims 10, kerf 4, every pane may turn).
// Each case runs once; the large Perfect case takes long, so pick cases with
// a filter, e.g.
//   build/bench/engine_scale_bench --benchmark_filter='BM_Scale/6000/0'
// The second argument is the level, the third the number of threads the
// attempts of one sheet piece share (0: every core, 1: one after another).

#include <benchmark/benchmark.h>

#include "engine/placement_engine.h"
#include "window_batch.h"

namespace {

using namespace tesselo;

void BM_Scale(benchmark::State& state) {
  const int panes = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  const HistoryEntry job = bench::windowBatch({panes, 11, false});
  const std::vector<float> kerfOf{4.0f};
  HistoryEntry entry;
  for (auto _ : state) {
    entry = job;
    EngineSettings settings{level, 0, 0, 1};
    settings.threads = threads;
    PlacementEngine engine(entry, kerfOf, settings);
    benchmark::DoNotOptimize(engine.engineRun());
  }
  // Sheets that carry parts (a piece left without parts may still be marked
  // as a repeat of an empty layout).
  std::vector<char> used(entry.sheets[0].size(), 0);
  int placed = 0;
  for (const PartPiece& d : entry.parts[0]) {
    if (!d.Placed) continue;
    ++placed;
    used[static_cast<std::size_t>(d.Sheet)] = 1;
  }
  int sheets = 0;
  for (const char u : used) sheets += u;
  state.counters["sheets"] = sheets;
  state.counters["placed"] = placed;
  state.SetLabel(std::to_string(panes) + " panes, level " + std::to_string(level) + ", threads " +
                 std::to_string(threads));
}

BENCHMARK(BM_Scale)
    ->ArgsProduct({{600, 2400, 6000}, {0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
