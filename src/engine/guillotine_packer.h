#pragma once
// Builds whole layouts of one material, sheet after sheet in sheet order.
// A sheet is filled with strips running across it (rows or columns), every
// strip with parts side by side, and the room a part leaves in its strip with
// a smaller layout of the same kind, so every layout is cut by straight
// through cuts. Each sheet gets many randomised fills and keeps the fullest;
// identical sheets of the same row then repeat it while enough parts remain.
// Afterwards the least-filled sheets are emptied into the waste rectangles of
// the others where their parts fit.
//
// Everything a construction needs is allocated with the packer; a
// construction only reuses those buffers.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/material_job.h"

namespace tesselo {

class GuillotinePacker {
 public:
  explicit GuillotinePacker(const MaterialJob& job);

  // One complete layout of the material. A packer learns from the layouts it
  // built: parts that ended on poorly filled sheets weigh more in the next
  // ones, so they go early onto sheets where they fit well. The same sequence
  // of seeds and iterations therefore gives the same layouts. Odd iterations
  // turn every joint-turning part, even ones keep them as they lie.
  MaterialSolution construct(std::uint64_t seed, std::int64_t iteration);

 private:
  struct Choice {
    int kind = -1;
    bool turned = false;
    float along = 0;   // extent along the strip
    float across = 0;  // extent across it
  };
  static constexpr int maxLeaders = 6;
  struct Style {
    float noise = 0;          // how far a random draw may lift a worse candidate
    bool areaFirst = false;   // leaders by area instead of by thickness
    int itemRule = 0;  // the rest of a strip: 0 thickest, 1 largest, 2 filling the length left best
    std::uint32_t skipMask = 0;  // kinds whose bit (kind % 32) is set are left out of this fill
    bool subSameDirection = true;  // room above a part: strips in the same direction
    int leaders = 1;  // leaders tried per strip of the sheet
  };

  std::uint64_t nextRandom();
  double uniform() { return static_cast<double>(nextRandom() >> 11) * 0x1.0p-53; }
  bool offcutOk(float d) const;
  bool allowed(const PartKind& kind, bool turned) const;
  // Calls visit(kind, turned, along, across) for every kind and orientation the
  // trial still has that fits the space and leaves no offcut below the minimum,
  // in kind order, unturned first.
  template <typename Visit>
  void forEachFit(float maxAlong, float maxAcross, bool rows, const Style& style, Visit&& visit) const {
    for (const int k : liveKinds_) {
      if (trial_[static_cast<std::size_t>(k)] <= 0 || ((style.skipMask >> (k % 32)) & 1u) != 0) continue;
      const PartKind& kind = job_.kinds[static_cast<std::size_t>(k)];
      for (int t = 0; t < 2; ++t) {
        const bool turned = t == 1;
        if (!allowed(kind, turned)) continue;
        const float w = turned ? kind.Y : kind.X;
        const float h = turned ? kind.X : kind.Y;
        const float along = rows ? w : h;
        const float across = rows ? h : w;
        if (along > maxAlong || across > maxAcross) continue;
        if (!offcutOk(maxAlong - along) || !offcutOk(maxAcross - across)) continue;
        visit(k, turned, along, across);
      }
    }
  }
  Choice pick(float maxAlong, float maxAcross, bool rows, bool leader, const Style& style);
  void packRegion(float x, float y, float W, float H, bool rows, int depth, const Style& style);
  int pickLeaders(float maxAlong, float maxAcross, bool rows, const Style& style);
  void fillStrip(float x, float y, float L, float used, Choice item, bool rows, int depth, const Style& style);
  void addRegionWaste(float x, float y, bool rows, float along, float across, float length, float thickness);
  void place(const Choice& c, float along, float across, float x0, float y0, bool rows);
  void addWaste(float x, float y, float w, float h);
  void fillSheet(const FreeSheet& sheet, bool rows, const Style& style);
  void buildLayouts(std::vector<SheetLayout>& layouts, std::vector<char>& taken, int attempts, float maxNoise);
  void repackLeastFilledSheets(MaterialSolution& solution, float maxNoise);
  bool insertInto(std::vector<SheetRect>& waste, int kind, std::vector<KindPlacement>& items);
  void fillWasteWithRest(MaterialSolution& solution);
  void emptyLeastFilledSheets(MaterialSolution& solution);
  void finish(MaterialSolution& solution) const;
  void learnFrom(const MaterialSolution& solution);

  const MaterialJob& job_;
  std::uint64_t random_ = 0;
  bool jointTurned_ = false;
  float minSide_ = 0;
  std::vector<double> weight_;  // per kind: how hard its parts were to place so far
  std::vector<int> left_;       // pieces of each kind not yet on a sheet
  std::vector<int> trial_;      // the same during one fill of a sheet
  std::vector<int> liveKinds_;  // kinds with pieces left, rebuilt per fill
  std::array<Choice, maxLeaders> leaders_{};
  std::vector<KindPlacement> items_;
  std::vector<SheetRect> waste_;
  double area_ = 0;
  double value_ = 0;  // the fill's part areas, each times its kind's weight
  SheetLayout best_;
};

}  // namespace tesselo
