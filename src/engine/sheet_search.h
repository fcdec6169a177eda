#pragma once
// The layout attempts on one sheet piece: for every part order, rows first
// and columns first in two inner modes, on the sheet as it lies and turned,
// each attempt kept when it leaves no more waste than the best so far.
//
// A searcher owns a copy of the material's parts, so that two searchers can
// share the attempts of one sheet piece: both replay every reorder (the part
// orders follow one another, the random ones from one generator), each runs
// the attempts of the orders that fall to it, and the engine then keeps the
// winner the attempts would have had one after another.

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/job_model.h"

namespace tesselo {

class SheetSearch {
 public:
  static constexpr int attemptSlots = 5000;  // parts in one sheet layout at most
  static constexpr float initialBestFreeArea = 1e16f;

  // A compact copy of a part as the searches read it, kept by record (the
  // part's index when the material started); the orders are lists of
  // records, and the part records follow the last order once at the end.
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
    void copyFrom(const Placement& other);
  };

  // The parts not placed before the sheet piece, largest area first, and for
  // every tail of that list the smallest short side and the smallest long
  // side in it; made once per sheet piece and read by every searcher.
  struct PartsByArea {
    std::vector<float> area;
    std::vector<std::int32_t> record;
    std::vector<float> tailShortSide;
    std::vector<float> tailLongSide;
    int count = 0;
    // Every part's Area is at most X x Y, so no part larger than a space fits it.
    bool areaBoundsFit = true;
    std::vector<const EnginePart*> scratch;
  };

  // What searchers sharing a sheet piece hand each other. The draws of a
  // shuffle depend only on the generator's state before it, so they draw
  // the shuffles between them ahead and each applies all of them (a shuffle
  // not drawn yet when a searcher needs it is drawn on the spot); the sorted
  // orders, which follow from the order before, the lead sorts alone and
  // hands over.
  struct Handover {
    static constexpr std::uint8_t notDrawn = 0;
    static constexpr std::uint8_t drawing = 1;
    static constexpr std::uint8_t drawn = 2;
    std::vector<std::uint16_t> partner;  // per shuffle, the partners of positions n - 1 down to 1
    std::unique_ptr<std::atomic<std::uint8_t>[]> state;  // per shuffle
    int shuffles = 0;  // this piece's shuffles; 0: nothing drawn ahead
    int length = 0;  // draws per shuffle
    std::uint64_t start = 0;  // the generator's state before the piece's first shuffle

    static constexpr int sortsPerPass = 7;
    static constexpr int abandoned = 1 << 20;  // the lead stopped
    std::vector<std::int32_t> sorted;  // the order after each sort of the piece
    std::atomic<int> sortsDone{0};  // sorted orders handed over so far
    std::atomic<int> signal{0};  // moves on whenever there is something for the others

    // A sort in hand: after the first partition the lead offers the right
    // part to a searcher that waits for the sorted order anyway.
    static constexpr int noPart = 0;
    static constexpr int offered = 1;
    static constexpr int takenByHelper = 2;
    static constexpr int sortedByHelper = 3;
    static constexpr int takenBack = 4;
    std::atomic<int> rightPart{noPart};
    void* sortItems = nullptr;  // the lead's (key, record) pairs, a std::vector<Keyed>
    int rightLo = 0;
    int rightHi = 0;
  };

  SheetSearch();

  // Sizes the working arrays for a material's parts; the only allocations.
  void beginMaterial(const std::vector<PartPiece>& parts, float kerf, float minOffcut, int firstCut,
                     std::uint64_t randomState);
  // Takes over the parts, their order, the generator and the joint state of
  // the searcher that leads the sheet piece.
  void follow(const SheetSearch& lead);

  // Runs the orders of the sheet piece (turned and turned back here). When
  // searchers share the piece, each replays every reorder but tries only
  // the orders it takes from `nextOrder` (the orders are numbered through
  // both passes; a searcher takes an order when it reaches it first), and a
  // following searcher ends once every order is taken. Returns false when a
  // stop request ended it in the first pass.
  bool searchSheet(SheetPiece& sheet, int orders, std::atomic<std::int64_t>* nextOrder, const PartsByArea& byArea,
                   const std::atomic<bool>* stop, bool leads = true, Handover* handover = nullptr, int share = 0,
                   int shares = 1);
  // Draws the shuffles share, share + shares, … not yet drawn.
  void drawAhead(Handover& handover, int share, int shares) const;
  // Readies `handover` for the piece about to be searched.
  void prepareHandover(Handover& handover, int orders) const;

  // The parts by record (their index when the material started), and the
  // order of the last reorder as records.
  std::vector<EnginePart>& parts() { return parts_; }
  const std::vector<EnginePart>& parts() const { return parts_; }
  const std::vector<std::int32_t>& order() const { return order_; }
  int jointState() const { return jointState_; }
  std::uint64_t randomState() const { return randomState_; }

  // The best attempt of the last searchSheet, and its number among all the
  // sheet's attempts taken one after another (-1: none ran).
  const Placement& best() const { return best_; }
  float bestFreeArea() const { return bestFreeArea_; }
  bool bestTurned() const { return bestTurned_; }
  std::int64_t bestAttempt() const { return bestAttempt_; }
  // Attempts the last searchSheet ran.
  int attemptsRun() const { return attemptsRun_; }

  // Fills `byArea` with the parts of `parts` (by record) that are not
  // placed, in the order of `areaOrder`, which loses the placed ones.
  static void sortByArea(const std::vector<EnginePart>& parts, std::vector<std::int32_t>& areaOrder, PartsByArea& byArea);
  // The record numbers of `parts` ordered by area, largest first, once per material.
  static void areaOrderOf(const std::vector<EnginePart>& parts, std::vector<std::int32_t>& areaOrder);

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
  // A part that is not placed yet, as the searches of one order read it.
  struct LivePart {
    float X;
    float Y;
    float Area;
    std::int32_t Id;
    std::uint32_t mark;  // == stamp_: the part is in the attempt placement
    std::uint8_t Rotation;
  };

  struct Keyed {
    float key;
    std::int32_t record;
  };
  template <typename KeyOf>
  void sortOrder(const KeyOf& keyOf);
  static void sortPairs(std::vector<Keyed>& items, int lo, int hi);
  // Sorts the part the lead offers, if any.
  static void helpSort(Handover& handover);
  bool leads_ = true;
  void reorder(int t, int shuffle);
  void takeOrder(const std::int32_t* order);
  void collectLive();
  static std::uint64_t mix(std::uint64_t z);
  bool isFree(int i) const { return live_[static_cast<std::size_t>(i)].mark != stamp_; }
  bool offcutOk(float d) const;
  std::uint64_t nextRandom();
  void exchangeUnrotatableParts();
  void takeFreeParts();
  void turnSheet(SheetPiece& sheet);
  void unturnSheet(SheetPiece& sheet);
  void attemptsOfOrder(SheetPiece& sheet, std::int64_t firstAttempt);

  // While a joint-turning part may still decide the material's common
  // orientation, the searches must meet the parts in index order.
  bool inIndexOrder() const { return jointState_ == 0 && liveJoint_ > 0; }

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

  // How part p lies in availW x availH once no joint part can change the
  // joint state; false when it does not fit.
  bool orientation(const LivePart& p, float availW, float availH, bool& turned) const {
    const bool unturnedFits = p.X <= availW && p.Y <= availH;
    switch (p.Rotation) {
      case 0:
        turned = false;
        return unturnedFits;
      case 1:
        turned = !unturnedFits;
        return unturnedFits || (p.Y <= availW && p.X <= availH);
      default:
        turned = (jointState_ == 1) == sheetTurned_;
        return turned ? p.Y <= availW && p.X <= availH : unturnedFits;
    }
  }

  // findBestFit over all parts.
  Fit findLargest(float availW, float availH);
  // Whether some free part other than `exclude` fits availW x availH.
  bool anyFits(int exclude, float availW, float availH);

  float bandSize(int exclude, bool acrossY, float w, float h, float W, float H);
  void addPlacement(int index, bool turned, float x, float y);
  void clearAttempt(const SheetPiece& sheet);
  void keepIfBetter(bool turned);
  int fillColumns(float W, float H, float x0, float y0);
  int fillRows(float W, float H, float x0, float y0);
  void fillPockets(int count, bool alongX);
  void rowsFirst(const SheetPiece& sheet, int mode);
  void columnsFirst(const SheetPiece& sheet, int mode);

  // The material in hand.
  float k_ = 0;
  float minOffcut_ = 0;
  int firstCut_ = 0;
  int n_ = 0;
  int jointState_ = 0;
  bool sheetTurned_ = false;
  std::uint64_t randomState_ = 0;
  std::vector<EnginePart> parts_;  // the material's parts by record
  std::vector<std::int32_t> order_;  // their current order
  std::vector<Keyed> keyed_;
  std::vector<LivePart> live_;  // those not placed, in the same order; the searches index these
  std::vector<LivePart> freeParts_;  // by record, as they lie during the pass
  std::vector<std::uint8_t> placed_;  // by record
  std::vector<std::int32_t> livePos_;  // per record: its index in live_
  int liveN_ = 0;
  int liveJoint_ = 0;  // joint-turning parts among them
  float minSide_ = 0;  // the smallest side of the parts in live_
  std::uint32_t stamp_ = 0;
  const PartsByArea* byArea_ = nullptr;
  Handover* handover_ = nullptr;

  Placement attempt_;
  float freeArea_ = 0;
  std::int64_t attemptNumber_ = 0;
  Placement best_;
  float bestFreeArea_ = initialBestFreeArea;
  bool bestTurned_ = false;
  std::int64_t bestAttempt_ = -1;
  int attemptsRun_ = 0;

  // Free rectangles of one band stage; as many as the stage can start.
  std::vector<Rect> pockets_;
};

}  // namespace tesselo
