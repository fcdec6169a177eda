/*
 * Turns one material's pieces into a search job and ranks finished solutions. fromEntry groups the
 * unplaced part pieces into kinds and keeps each piece's index, so a layout can be written back to
 * particular records. It also collects the sheets not yet in a layout; betterSolution compares two
 * solutions key by key.
 */
#include "engine/material_job.h"

#include <map>
#include <tuple>

namespace tesselo {

bool betterSolution(const MaterialSolution& a, const MaterialSolution& b) {
  if (a.unplaced != b.unplaced) return a.unplaced < b.unplaced;
  if (a.sheetsUsed() != b.sheetsUsed()) return a.sheetsUsed() < b.sheetsUsed();
  if (a.usedSheetArea != b.usedSheetArea) return a.usedSheetArea < b.usedSheetArea;
  return a.iteration < b.iteration;
}

MaterialJob MaterialJob::fromEntry(const std::vector<SheetPiece>& sheets, const std::vector<PartPiece>& parts, int m,
                                   float kerf, float minOffcut, int firstCut) {
  MaterialJob job;
  job.material = m;
  job.kerf = kerf;
  job.minOffcut = minOffcut;
  job.firstCut = firstCut;
  // Pieces with equal NC, X, Y and rotation rule share one kind whatever their other fields; kinds
  // are numbered in order of first appearance.
  std::map<std::tuple<std::uint16_t, float, float, std::uint8_t>, int> kindOf;
  for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
    const PartPiece& d = parts[static_cast<std::size_t>(i)];
    if (d.Placed) continue;
    const auto key = std::make_tuple(d.NC, d.X, d.Y, d.Rotation);
    auto found = kindOf.find(key);
    if (found == kindOf.end()) {
      found = kindOf.emplace(key, static_cast<int>(job.kinds.size())).first;
      PartKind kind;
      kind.X = d.X;
      kind.Y = d.Y;
      kind.Area = d.Area;
      // A rule above 2 counts as keep.
      kind.Rotation = d.Rotation > 2 ? 0 : d.Rotation;
      kind.NC = d.NC;
      job.kinds.push_back(kind);
    }
    PartKind& kind = job.kinds[static_cast<std::size_t>(found->second)];
    ++kind.count;
    kind.records.push_back(i);
    ++job.partCount;
  }
  for (int j = 0; j < static_cast<int>(sheets.size()); ++j) {
    const SheetPiece& s = sheets[static_cast<std::size_t>(j)];
    // Sheets whose trims leave no usable width or length are left out.
    if (s.InLayout || s.UX <= 0 || s.UY <= 0) continue;
    job.sheets.push_back(FreeSheet{j, s.NC, s.UX, s.UY, s.Area});
  }
  return job;
}

}  // namespace tesselo
