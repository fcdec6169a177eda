#pragma once
// A generated layout for the benchmarks: `sheets` sheets 3210 × 2250, each
// carrying 12 parts of 700 × 600 in 4 columns and 3 rows.

#include "engine/job_builder.h"

namespace tesselo::bench {

constexpr int kPartsPerSheet = 12;

inline HistoryEntry laidOutJob(int sheets) {
  testing::JobBuilder b;
  b.sheet(0, 3210, 2250, sheets).part(0, 700, 600, sheets * kPartsPerSheet);
  HistoryEntry e = b.build();
  for (int s = 0; s < sheets; ++s) {
    SheetPiece& sheet = e.sheets[0][static_cast<std::size_t>(s)];
    for (int i = 0; i < kPartsPerSheet; ++i) {
      PartPiece& d = e.parts[0][static_cast<std::size_t>(s * kPartsPerSheet + i)];
      d.Placed = true;
      d.Sheet = s;
      d.PosX = static_cast<float>(i % 4) * 704;
      d.PosY = static_cast<float>(i / 4) * 604;
      d.LabelNo = s * kPartsPerSheet + i + 1;
      ++sheet.PartCount;
      sheet.WasteArea -= d.Area;
    }
    sheet.InLayout = true;
    sheet.Copies = 1;
  }
  return e;
}

}  // namespace tesselo::bench
