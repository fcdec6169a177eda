#pragma once
// Lays out the parts of every active material of a history entry onto that
// material's sheet pieces, one sheet piece at a time. For each piece many
// guillotine layouts are tried — part orders, rows first and columns first,
// two inner modes, the sheet as it lies and turned — and the one covering the
// most part area is committed; identical pieces then repeat it while enough
// identical parts remain.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/layout_history.h"

namespace tesselo {

struct EngineSettings {
  // 0 fast (7 orders), 1 normal (50), 2 perfect (150), 3 optimal (a search
  // that keeps the perfect layout unless it finds one with fewer sheets)
  int calcLevel = 1;
  int firstCut = 0;   // 0 any, 1 along X, 2 along Y
  float minOffcut = 0;
  std::uint64_t seed = 1;  // the random part orders (8 and above)
  // The optimal level only: how long it searches, or, when `iterations` is
  // above 0, exactly how many layouts of every material it builds (the same
  // layout for the same seed); `threads` 0 uses every core.
  double timeLimitSeconds = 10;
  std::int64_t iterations = 0;
  int threads = 0;
};

inline constexpr int optimalLevel = 3;

class PlacementEngine {
 public:
  static constexpr int attemptSlots = 5000;  // parts in one sheet layout at most
  static constexpr float initialBestFreeArea = 1e16f;

  // `progress` is called after every committed or repeated sheet piece with
  // the number of pieces dealt with so far.
  PlacementEngine(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                  const std::atomic<bool>* stopRequested = nullptr, std::function<void(int)> progress = {});

  // The whole run. Returns false when a stop request ended it early.
  bool engineRun();

  static int ordersPerPass(int calcLevel);

 private:
  struct Fit {
    float w = 0;
    float h = 0;
    bool found = false;
    bool turned = false;
    int index = -1;
  };
  struct Rect {
    float x, y, width, height;
  };
  struct Placement {
    std::vector<std::int32_t> id;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<char> turned;
    int count = 0;
    void resize(std::size_t n) {
      id.resize(n);
      x.resize(n);
      y.resize(n);
      turned.resize(n);
    }
  };

  // A compact copy of a part as the searches read it; the material's parts
  // are reordered and scanned as these, and the records follow once at the end.
  struct EnginePart {
    float X;
    float Y;
    float Area;
    std::int32_t Id;
    std::int32_t record;  // index in the material's part array when the material started
    std::uint16_t NC;
    std::uint8_t Rotation;
    bool Placed;
  };

  // A part that is not placed yet, as the searches of one order read it.
  struct LivePart {
    float X;
    float Y;
    float Area;
    std::int32_t Id;
    std::uint32_t mark;  // == stamp_: the part is in the attempt placement
    std::uint8_t Rotation;
  };

  bool stopping() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  void beginMaterial(int m);
  bool layOutMaterial(int orders);  // false: stopped
  void endMaterial();
  void reorder(int t);
  bool isFree(int i) const { return live_[static_cast<std::size_t>(i)].mark != stamp_; }
  bool offcutOk(float d) const;
  PartPiece& record(const EnginePart& p) { return (*parts_)[static_cast<std::size_t>(p.record)]; }

  // Among the free parts first..last, in index order, the one of the largest
  // area that fits availW x availH under its rotation rule; the first of
  // equal candidates wins. Joint-turning parts fix the material's joint
  // state the first time one wins, and that ends the search at once.
  Fit findBestFit(int first, int last, float availW, float availH) {
    Fit fit;
    // No part fits a space narrower than the smallest side of them all.
    if (availW < minSide_ || availH < minSide_) return fit;
    const float avail = availW * availH;
    float best = avail;
    for (int i = first; i <= last; ++i) {
      const LivePart& p = live_[static_cast<std::size_t>(i)];
      if (p.mark == stamp_) continue;
      const float rest = avail - p.Area;
      if (!(rest < best)) continue;  // it cannot win, whatever its orientation
      const float X = p.X;
      const float Y = p.Y;
      const bool unturnedFits = X <= availW && Y <= availH;
      const bool turnedFits = Y <= availW && X <= availH;
      bool turned = false;
      switch (p.Rotation) {
        case 0:
          if (!unturnedFits) continue;
          break;
        case 1:
          if (!unturnedFits) {
            if (!turnedFits) continue;
            turned = true;
          }
          break;
        default:
          if (jointState_ == 0) {
            // The state is kept relative to the real sheet: a part taken as it
            // lies on the turned sheet lies turned on the real one, so that
            // every joint part of the material ends in one orientation.
            if (unturnedFits) {
              jointState_ = sheetTurned_ ? 2 : 1;
              return Fit{X, Y, true, false, i};
            }
            if (turnedFits) {
              jointState_ = sheetTurned_ ? 1 : 2;
              return Fit{Y, X, true, true, i};
            }
            continue;
          }
          turned = (jointState_ == 1) == sheetTurned_;
          if (turned ? !turnedFits : !unturnedFits) continue;
          break;
      }
      best = rest;
      fit = turned ? Fit{Y, X, true, true, i} : Fit{X, Y, true, false, i};
    }
    return fit;
  }

  // findBestFit(i, i, …): one part alone.
  Fit findOne(int i, float availW, float availH) { return findBestFit(i, i, availW, availH); }

  float bandSize(int exclude, bool acrossY, float w, float h, float W, float H);
  void addPlacement(int index, bool turned, float x, float y);
  void clearAttempt(const SheetPiece& sheet);
  void keepIfBetter(int sheet, bool turned);
  int fillColumns(float W, float H, float x0, float y0);
  int fillRows(float W, float H, float x0, float y0);
  void fillPockets(int count, bool alongX);
  void rowsFirst(const SheetPiece& sheet, int j, int mode);
  void columnsFirst(const SheetPiece& sheet, int j, int mode);
  void turnSheet(SheetPiece& sheet);
  void unturnSheet(SheetPiece& sheet);
  void exchangeUnrotatableParts();
  void commit();
  void repeatLayout(int chosen);
  void reportProgress();
  std::uint64_t nextRandom();

  HistoryEntry& entry_;
  const std::vector<float>& kerfOf_;
  EngineSettings settings_;
  const std::atomic<bool>* stop_;
  std::function<void(int)> progressCallback_;
  int progress_ = 0;
  std::uint64_t randomState_;

  // The material in hand.
  float k_ = 0;
  std::vector<PartPiece>* parts_ = nullptr;
  std::vector<SheetPiece>* sheets_ = nullptr;
  int n_ = 0;
  int jointState_ = 0;
  bool sheetTurned_ = false;
  std::vector<EnginePart> ep_;  // the material's parts in their current order
  std::vector<LivePart> live_;  // those not placed, in the same order; the searches index these
  int liveN_ = 0;
  float minSide_ = 0;  // the smallest side of the parts in live_
  std::uint32_t stamp_ = 0;

  Placement attempt_;
  float freeArea_ = 0;
  Placement best_;
  float bestFreeArea_ = initialBestFreeArea;
  int bestSheet_ = -1;
  bool bestTurned_ = false;

  // Free rectangles of one band stage; as many as the stage can start.
  std::vector<Rect> pockets_;

  std::vector<std::int32_t> bestPosById_;  // position of a part Id in the best placement
  std::vector<std::uint32_t> bestPosStamp_;
  std::uint32_t commitStamp_ = 0;
  std::vector<int> need_;
  std::vector<int> left_;
  std::vector<PartPiece> reordered_;
};

}  // namespace tesselo
