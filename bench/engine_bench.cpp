// The placement engine on generated glass jobs: stock sheets 3210 x 2250 with
// trims 10, panes of a few dozen distinct sizes with mixed rotation rules.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/placement_engine.h"
#include "window_batch.h"

namespace {

using namespace tesselo;

// `panes` pieces spread over `distinct` part rows, enough sheets for all of them.
HistoryEntry glassJob(int panes, int distinct, unsigned seed) {
  std::mt19937 random(seed);
  HistoryEntry entry;
  entry.reset(1);
  auto& parts = entry.parts[0];
  double area = 0;
  for (int row = 0; row < distinct; ++row) {
    const int quantity = panes / distinct + (row < panes % distinct ? 1 : 0);
    const float x = static_cast<float>(250 + random() % 1500);
    const float y = static_cast<float>(250 + random() % 1300);
    const auto rotation = static_cast<std::uint8_t>(random() % 3);
    bench::addPanes(parts, x, y, quantity, row + 1, rotation);
    area += static_cast<double>(x) * y * quantity;
  }
  const int sheets = static_cast<int>(area / (3190.0 * 2230.0) * 1.6) + 2;
  bench::addStockSheets(entry, sheets);
  entry.active[0] = true;
  return entry;
}

void BM_EngineRun(benchmark::State& state) {
  const int panes = static_cast<int>(state.range(0));
  const int distinct = static_cast<int>(state.range(1));
  const int level = static_cast<int>(state.range(2));
  const HistoryEntry job = glassJob(panes, distinct, 7);
  const std::vector<float> kerfOf{0.0f};
  for (auto _ : state) {
    HistoryEntry entry = job;
    PlacementEngine engine(entry, kerfOf, EngineSettings{level, 0, 0, 1});
    benchmark::DoNotOptimize(engine.engineRun());
  }
  state.SetLabel(std::to_string(panes) + " panes, " + std::to_string(distinct) + " sizes, level " + std::to_string(level));
}

BENCHMARK(BM_EngineRun)
    ->ArgsProduct({{50, 200}, {10, 40}, {0, 1, 2}})
    ->Args({1000, 40, 0})
    ->Args({1000, 40, 1})
    ->Args({600, 240, 0})
    ->Args({600, 240, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
