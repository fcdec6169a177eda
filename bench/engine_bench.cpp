// The placement engine on generated glass jobs: stock sheets 3210 x 2250 with
// trims 10, panes of a few dozen distinct sizes with mixed rotation rules.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/placement_engine.h"

namespace {

using namespace tesselo;

// `panes` pieces spread over `distinct` part rows, enough sheets for all of them.
HistoryEntry glassJob(int panes, int distinct, unsigned seed) {
  std::mt19937 random(seed);
  HistoryEntry entry;
  entry.reset(1);
  auto& parts = entry.parts[0];
  int id = 0;
  double area = 0;
  for (int row = 0; row < distinct; ++row) {
    const int quantity = panes / distinct + (row < panes % distinct ? 1 : 0);
    const float x = static_cast<float>(250 + random() % 1500);
    const float y = static_cast<float>(250 + random() % 1300);
    const auto rotation = static_cast<std::uint8_t>(random() % 3);
    for (int q = 0; q < quantity; ++q) {
      PartPiece d;
      d.X = x;
      d.Y = y;
      d.Area = x * y;
      d.Id = id++;
      d.NC = static_cast<std::uint16_t>(row + 1);
      d.Rotation = rotation;
      parts.push_back(d);
      area += d.Area;
    }
  }
  const int sheets = static_cast<int>(area / (3190.0 * 2230.0) * 1.6) + 2;
  for (int j = 0; j < sheets; ++j) {
    SheetPiece s;
    s.X = 3210;
    s.Y = 2250;
    s.TL = s.TT = s.TR = s.TB = 10;
    s.UX = 3190;
    s.UY = 2230;
    s.Id = j;
    s.NC = 1;
    s.Area = s.X * s.Y;
    s.WasteArea = s.Area;
    entry.sheets[0].push_back(s);
  }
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
