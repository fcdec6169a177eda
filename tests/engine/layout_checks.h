#pragma once
// Checks every layout must pass, whatever the job: parts inside the usable
// area, apart by the kerf, reachable by straight through cuts, and repeats
// that really repeat.

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layout_history.h"

namespace tesselo::testing {

struct Box {
  double x, y, w, h;
};

inline constexpr double kTolerance = 1e-3;

// Empty when every rectangle can be cut free by through cuts of width `k`.
inline bool guillotine(std::vector<Box> boxes, double k) {
  if (boxes.size() <= 1) return true;
  for (int axis = 0; axis < 2; ++axis) {
    std::sort(boxes.begin(), boxes.end(), [axis](const Box& a, const Box& b) { return axis == 0 ? a.x < b.x : a.y < b.y; });
    double reach = -1e300;
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
      const Box& b = boxes[i];
      reach = std::max(reach, axis == 0 ? b.x + b.w : b.y + b.h);
      const double nextStart = axis == 0 ? boxes[i + 1].x : boxes[i + 1].y;
      if (reach + k <= nextStart + kTolerance) {
        std::vector<Box> first(boxes.begin(), boxes.begin() + static_cast<long>(i) + 1);
        std::vector<Box> second(boxes.begin() + static_cast<long>(i) + 1, boxes.end());
        return guillotine(first, k) && guillotine(second, k);
      }
    }
  }
  return false;
}

// Every problem found, one per line; empty when the entry is sound.
inline std::string layoutProblems(const HistoryEntry& entry, const std::vector<float>& kerfOf) {
  std::ostringstream out;
  std::set<int> ids;
  int partCount = 0;
  for (int m = 0; m < entry.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    const auto& sheets = entry.sheets[ms];
    const auto& parts = entry.parts[ms];
    const double k = m < static_cast<int>(kerfOf.size()) ? kerfOf[ms] : 0.0;
    // Joint-turning parts laid out by the engine share one orientation (parts on
    // repeats keep the start value, their position being the original's).
    int jointOrientation = -1;
    for (const PartPiece& d : parts) {
      if (d.Rotation != 2 || !d.Placed || d.Sheet < 0 || sheets[static_cast<std::size_t>(d.Sheet)].CopyOf >= 0) continue;
      if (jointOrientation < 0) jointOrientation = d.Rotated;
      if (jointOrientation != static_cast<int>(d.Rotated)) out << "material " << m << ": joint-turning parts differ in orientation\n";
    }
    for (const PartPiece& d : parts) {
      ++partCount;
      ids.insert(d.Id);
      if (d.Placed != (d.Sheet >= 0)) out << "part " << d.Id << ": placed flag and sheet disagree\n";
    }
    for (int j = 0; j < static_cast<int>(sheets.size()); ++j) {
      const SheetPiece& s = sheets[static_cast<std::size_t>(j)];
      std::vector<Box> boxes;
      int own = 0;
      for (const PartPiece& d : parts) {
        if (!d.Placed || d.Sheet != j) continue;
        ++own;
        if (s.CopyOf >= 0) {
          if (d.PosX != -1 || d.PosY != -1) out << "part " << d.Id << " on a repeat has a position\n";
          continue;
        }
        const double w = d.Rotated ? d.Y : d.X;
        const double h = d.Rotated ? d.X : d.Y;
        if (d.Rotation == 0 && d.Rotated) out << "part " << d.Id << " turned against its rule\n";
        if (d.PosX < s.TL - kTolerance || d.PosY < s.TT - kTolerance || d.PosX + w > s.X - s.TR + kTolerance ||
            d.PosY + h > s.Y - s.TB + kTolerance)
          out << "part " << d.Id << " outside the usable area of sheet " << j << "\n";
        boxes.push_back({d.PosX, d.PosY, w, h});
      }
      if (s.CopyOf < 0 && s.InLayout && own != s.PartCount) out << "sheet " << j << ": PartCount " << s.PartCount << " but " << own << " parts\n";
      for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
          const Box& p = boxes[a];
          const Box& q = boxes[b];
          const bool apart = p.x + p.w + k <= q.x + kTolerance || q.x + q.w + k <= p.x + kTolerance ||
                             p.y + p.h + k <= q.y + kTolerance || q.y + q.h + k <= p.y + kTolerance;
          if (!apart) out << "sheet " << j << ": parts overlap or lie closer than the kerf\n";
        }
      }
      if (!guillotine(boxes, k)) out << "sheet " << j << ": not cut by straight through cuts\n";
      if (s.CopyOf >= 0) {
        // A repeat carries as many parts of every row as the piece it repeats.
        const SheetPiece& chosen = sheets[static_cast<std::size_t>(s.CopyOf)];
        if (chosen.NC != s.NC) out << "sheet " << j << " repeats a piece of another row\n";
        std::vector<int> mine(65536, 0), theirs(65536, 0);
        for (const PartPiece& d : parts) {
          if (d.Placed && d.Sheet == j) ++mine[d.NC];
          if (d.Placed && d.Sheet == s.CopyOf) ++theirs[d.NC];
        }
        if (mine != theirs) out << "sheet " << j << " does not carry the parts of sheet " << s.CopyOf << "\n";
      }
    }
  }
  if (static_cast<int>(ids.size()) != partCount || (partCount > 0 && (*ids.begin() != 0 || *ids.rbegin() != partCount - 1)))
    out << "part Ids are not unique and dense\n";
  return out.str();
}

}  // namespace tesselo::testing
