#pragma once
// Generated window-glass batches: stock 3210 x 2250 with trims 10, panes of
// window sizes in orders of one to a few pieces per size, every pane free to
// turn unless the batch mixes the rotation rules.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/layout_history.h"

namespace tesselo::bench {

struct WindowBatch {
  int panes = 600;
  unsigned seed = 1;
  bool mixedRotation = false;  // otherwise every pane may turn
};

// `count` stock sheets 3210 x 2250 with trims 10, all of one row, for material 0.
inline void addStockSheets(HistoryEntry& entry, int count) {
  for (int j = 0; j < count; ++j) {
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
}

// `quantity` panes of one part row, numbered on from the parts already there.
inline void addPanes(std::vector<PartPiece>& parts, float x, float y, int quantity, int row, std::uint8_t rotation) {
  for (int q = 0; q < quantity; ++q) {
    PartPiece d;
    d.X = x;
    d.Y = y;
    d.Area = x * y;
    d.Id = static_cast<std::int32_t>(parts.size());
    d.NC = static_cast<std::uint16_t>(row);
    d.Rotation = rotation;
    parts.push_back(d);
  }
}

inline HistoryEntry windowBatch(const WindowBatch& batch) {
  std::mt19937 random(batch.seed);
  HistoryEntry entry;
  entry.reset(1);
  auto& parts = entry.parts[0];
  int id = 0;
  int row = 0;
  while (id < batch.panes) {
    ++row;
    // Window panes: mostly 300 to 1400 wide and 400 to 1700 high, a few large ones.
    const bool large = random() % 20 == 0;
    const float x = static_cast<float>(large ? 1200 + random() % 1400 : 300 + random() % 1100);
    const float y = static_cast<float>(large ? 1000 + random() % 1100 : 400 + random() % 1300);
    const int quantity = std::min(batch.panes - id, static_cast<int>(1 + random() % 4));
    const auto rotation = static_cast<std::uint8_t>(batch.mixedRotation ? random() % 3 : 1);
    addPanes(parts, x, y, quantity, row, rotation);
    id += quantity;
  }
  addStockSheets(entry, batch.panes / 2 + 2);  // more than any layout needs
  entry.active[0] = true;
  return entry;
}

// Sheets no layout can do without: the part area over the usable area of one sheet.
inline int areaBound(const HistoryEntry& entry) {
  double area = 0;
  for (const PartPiece& d : entry.parts[0]) area += static_cast<double>(d.X) * d.Y;
  const SheetPiece& s = entry.sheets[0].front();
  return static_cast<int>(std::ceil(area / (static_cast<double>(s.UX) * s.UY) - 1e-9));
}

}  // namespace tesselo::bench
