#pragma once
// Builds cutting jobs directly as history entries, the way the run command
// fills them from the tables.

#include <vector>

#include "engine/layout_history.h"

namespace tesselo::testing {

class JobBuilder {
 public:
  explicit JobBuilder(int materials = 1) { entry.reset(materials); }

  JobBuilder& sheet(int material, float x, float y, int quantity = 1, float tl = 0, float tt = 0, float tr = 0,
                    float tb = 0) {
    ++sheetRow;
    for (int i = 0; i < quantity; ++i) {
      SheetPiece s;
      s.X = x;
      s.Y = y;
      s.TL = tl;
      s.TT = tt;
      s.TR = tr;
      s.TB = tb;
      s.UX = x - tl - tr;
      s.UY = y - tt - tb;
      s.Id = sheetId++;
      s.NC = static_cast<std::uint16_t>(sheetRow);
      s.Num = static_cast<std::uint8_t>(material);
      s.Area = x * y;
      s.WasteArea = s.Area;
      entry.sheets[static_cast<std::size_t>(material)].push_back(s);
    }
    return *this;
  }

  JobBuilder& part(int material, float x, float y, int quantity = 1, int rotation = 0, bool jointStart = false) {
    ++partRow;
    for (int i = 0; i < quantity; ++i) {
      PartPiece d;
      d.X = x;
      d.Y = y;
      d.Area = x * y;
      d.Id = partId++;
      d.NC = static_cast<std::uint16_t>(partRow);
      d.Num = static_cast<std::uint8_t>(material);
      d.Rotation = static_cast<std::uint8_t>(rotation);
      d.Rotated = rotation == 2 && jointStart;
      entry.parts[static_cast<std::size_t>(material)].push_back(d);
    }
    return *this;
  }

  HistoryEntry build() {
    for (int m = 0; m < entry.materialCount(); ++m) {
      const auto s = static_cast<std::size_t>(m);
      entry.active[s] = !entry.sheets[s].empty() && !entry.parts[s].empty();
    }
    return entry;
  }

  HistoryEntry entry;
  int sheetRow = 0;
  int partRow = 0;
  int sheetId = 0;
  int partId = 0;
};

// Puts part `index` of material `m` on `sheet` at (x, y) as a finished layout
// would: the sheet counts it, is in the layout and loses its area from the waste.
inline void put(HistoryEntry& e, int m, int index, int sheet, float x, float y, bool rotated = false) {
  PartPiece& d = e.parts[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)];
  d.Placed = true;
  d.Sheet = sheet;
  d.PosX = x;
  d.PosY = y;
  d.Rotated = rotated;
  SheetPiece& s = e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(sheet)];
  ++s.PartCount;
  s.InLayout = true;
  if (s.Copies == 0) s.Copies = 1;
  s.WasteArea -= d.Area;
}

}  // namespace tesselo::testing
