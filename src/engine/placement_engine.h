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
#include <memory>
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
  // layout for the same seed); `threads` 0 uses every core. The other levels
  // share the attempts of each sheet piece among `threads` threads.
  double timeLimitSeconds = 10;
  std::int64_t iterations = 0;
  int threads = 0;
};

inline constexpr int optimalLevel = 3;

class PlacementEngine {
 public:
  // `progress` is called after every committed or repeated sheet piece with
  // the number of pieces dealt with so far. `settings.threads` searchers
  // share the attempts of each sheet piece (0: one per core, 1: all on the
  // calling thread); the layouts are the same for any number.
  PlacementEngine(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                  const std::atomic<bool>* stopRequested = nullptr, std::function<void(int)> progress = {});
  ~PlacementEngine();
  PlacementEngine(const PlacementEngine&) = delete;
  PlacementEngine& operator=(const PlacementEngine&) = delete;

  // The whole run. Returns false when a stop request ended it early.
  bool engineRun();

  static int ordersPerPass(int calcLevel);

  // Sheet pieces whose attempts were shared among threads in the last run.
  int piecesShared() const { return piecesShared_; }

 private:
  struct Search;  // the searchers, their helper threads and the sheet piece in hand

  bool stopping() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  void beginMaterial(int m, std::uint64_t randomState);
  bool layOutMaterial(int orders);  // false: stopped
  bool searchSheet(SheetPiece& sheet, int orders);  // false: stopped
  bool sharedBy(const SheetPiece& sheet) const;
  void endMaterial();
  void commit(int sheet);
  void repeatLayout(int chosen);
  void reportProgress();
  void startHelpers();
  void stopHelpers();
  void helperLoop(int share, std::int64_t seen);

  HistoryEntry& entry_;
  const std::vector<float>& kerfOf_;
  EngineSettings settings_;
  const std::atomic<bool>* stop_;
  std::function<void(int)> progressCallback_;
  int progress_ = 0;
  int piecesShared_ = 0;

  // The material in hand.
  float k_ = 0;
  std::vector<PartPiece>* parts_ = nullptr;
  std::vector<SheetPiece>* sheets_ = nullptr;
  std::unique_ptr<Search> search_;

  std::vector<std::int32_t> bestPosById_;  // position of a part Id in the best placement
  std::vector<std::uint32_t> bestPosStamp_;
  std::uint32_t commitStamp_ = 0;
  std::vector<int> need_;
  std::vector<int> left_;
  std::vector<int> take_;
  std::vector<std::uint16_t> neededRows_;
  std::vector<PartPiece> reordered_;
};

}  // namespace tesselo
