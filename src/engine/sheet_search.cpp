/*
 * Searches guillotine layouts for one sheet piece over many part orders. searchSheet makes two
 * passes, the piece as it lies and turned. For each order it builds attempts that cut rows or
 * columns first, fill each band with a leader and the largest parts that fit, then fill the
 * pockets beside them; keepIfBetter keeps the attempt with the least free area. beginMaterial
 * builds compact part copies, takeFreeParts snapshots the unplaced ones per pass, and collectLive
 * lists them in the current order. Searchers sharing a piece meet in a Handover: the lead
 * publishes its sorted orders, helpers may sort half of one, and shuffles are claimed through one
 * counter.
 */
#include "engine/sheet_search.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "engine/sort_parts.h"

namespace tesselo {

// Copies only the first count entries. The destination arrays must be at least that long; the
// constructor sizes them to attemptSlots.
void SheetSearch::Placement::copyFrom(const Placement& other) {
  const auto n = static_cast<std::size_t>(other.count);
  std::copy_n(other.id.begin(), n, id.begin());
  std::copy_n(other.x.begin(), n, x.begin());
  std::copy_n(other.y.begin(), n, y.begin());
  std::copy_n(other.turned.begin(), n, turned.begin());
  count = other.count;
}

SheetSearch::SheetSearch() {
  attempt_.resize(attemptSlots);
  best_.resize(attemptSlots);
}

void SheetSearch::beginMaterial(const std::vector<PartPiece>& parts, float kerf, float minOffcut, int firstCut,
                                std::uint64_t randomState) {
  k_ = kerf;
  minOffcut_ = minOffcut;
  firstCut_ = firstCut;
  randomState_ = randomState;
  n_ = static_cast<int>(parts.size());
  jointState_ = 0;
  // Every per-part array is sized to this material's part count; a livePos_ value of -1 marks a
  // record that has no live slot yet.
  parts_.resize(parts.size());
  order_.resize(parts.size());
  keyed_.resize(parts.size());
  live_.resize(parts.size());
  freeParts_.resize(parts.size());
  placed_.resize(parts.size());
  livePos_.assign(parts.size(), -1);
  liveN_ = 0;
  liveJoint_ = 0;
  for (int i = 0; i < n_; ++i) {
    const PartPiece& d = parts[static_cast<std::size_t>(i)];
    // Record i ties each compact copy back to position i of the part array, which commit and
    // repeatLayout rely on.
    parts_[static_cast<std::size_t>(i)] = EnginePart{d.X, d.Y, d.Area, d.Id, i, d.NC, d.Rotation, d.Placed};
    order_[static_cast<std::size_t>(i)] = i;
  }
  stamp_ = 1;
  for (LivePart& p : live_) p.mark = 0;
  // A band stage starts at most one pocket per part it places.
  pockets_.resize(parts.size() + 1);
}

void SheetSearch::follow(const SheetSearch& lead) {
  // Assumes both searchers got beginMaterial for the same material, so the arrays have equal
  // length.
  std::copy(lead.parts_.begin(), lead.parts_.end(), parts_.begin());
  std::copy(lead.order_.begin(), lead.order_.end(), order_.begin());
  randomState_ = lead.randomState_;
  jointState_ = lead.jointState_;
}

void SheetSearch::areaOrderOf(const std::vector<EnginePart>& parts, std::vector<std::int32_t>& areaOrder) {
  areaOrder.resize(parts.size());
  for (std::size_t r = 0; r < parts.size(); ++r) areaOrder[r] = static_cast<std::int32_t>(r);
  std::sort(areaOrder.begin(), areaOrder.end(), [&parts](std::int32_t a, std::int32_t b) {
    const float x = parts[static_cast<std::size_t>(a)].Area;
    const float y = parts[static_cast<std::size_t>(b)].Area;
    // Ties in area go to the lower index, so the order is the same on every run.
    return x > y || (x == y && a < b);
  });
}

void SheetSearch::sortByArea(const std::vector<EnginePart>& parts, std::vector<std::int32_t>& areaOrder,
                             PartsByArea& byArea) {
  const std::size_t n = parts.size();
  byArea.area.resize(n);
  byArea.record.resize(n);
  byArea.tailShortSide.resize(n + 1);
  byArea.tailLongSide.resize(n + 1);
  std::size_t kept = 0;
  byArea.areaBoundsFit = true;
  for (const std::int32_t r : areaOrder) {
    const EnginePart& p = parts[static_cast<std::size_t>(r)];
    if (p.Placed) continue;
    // Placed parts drop out and areaOrder is compacted in place, so on later pieces it holds only
    // parts that are still free.
    areaOrder[kept] = r;
    byArea.area[kept] = p.Area;
    byArea.record[kept] = r;
    ++kept;
    // Area can bound the fit only if every kept part has positive sides and an area no larger than
    // its box. Otherwise findLargest and anyFits do without area pruning.
    if (!(p.X > 0 && p.Y > 0 && p.Area <= p.X * p.Y && p.Area <= p.Y * p.X)) byArea.areaBoundsFit = false;
  }
  areaOrder.resize(kept);
  byArea.count = static_cast<int>(kept);
  float shortSide = std::numeric_limits<float>::infinity();
  float longSide = shortSide;
  byArea.tailShortSide[kept] = shortSide;
  byArea.tailLongSide[kept] = longSide;
  // tailShortSide[k] and tailLongSide[k] are the smallest short side and smallest long side among
  // the parts from k to the end, with infinity past the last. A part fits only if its short side
  // fits the space's short side and its long side fits the space's long side, so when either
  // minimum is too big, no part from k onward fits.
  for (std::size_t k = kept; k-- > 0;) {
    const EnginePart& p = parts[static_cast<std::size_t>(byArea.record[k])];
    shortSide = std::min(shortSide, std::min(p.X, p.Y));
    longSide = std::min(longSide, std::max(p.X, p.Y));
    byArea.tailShortSide[k] = shortSide;
    byArea.tailLongSide[k] = longSide;
  }
}

namespace {
constexpr std::uint64_t randomStep = 0x9E3779B97F4A7C15ull;
}

std::uint64_t SheetSearch::mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t SheetSearch::nextRandom() {
  // splitmix64: the same orders for the same seed on every machine.
  return mix(randomState_ += randomStep);
}

void SheetSearch::prepareHandover(Handover& handover, int orders) const {
  const std::size_t n = order_.size();
  const auto sorts = static_cast<std::size_t>(2 * Handover::sortsPerPass);
  if (handover.sorted.size() < sorts * n) handover.sorted.resize(sorts * n);
  handover.sortsDone.store(0, std::memory_order_relaxed);
  handover.rightPart.store(Handover::noPart, std::memory_order_relaxed);
  handover.shuffles = 0;
  const int shuffles = 2 * std::max(0, orders - Handover::sortsPerPass);
  // Partners are stored in 16 bits; a few megabytes at most.
  if (shuffles == 0 || n < 2 || n > 65536 || static_cast<std::size_t>(shuffles) * (n - 1) > (std::size_t{1} << 24)) return;
  if (handover.partner.size() < static_cast<std::size_t>(shuffles) * (n - 1)) {
    handover.partner.resize(static_cast<std::size_t>(shuffles) * (n - 1));
  }
  if (!handover.state) handover.state = std::make_unique<std::atomic<std::uint8_t>[]>(2 * 150);
  for (int q = 0; q < shuffles; ++q) {
    handover.state[static_cast<std::size_t>(q)].store(Handover::notDrawn, std::memory_order_relaxed);
  }
  // Each shuffle makes n - 1 swaps with one draw each. Shuffle q therefore starts from start plus
  // q times n - 1 steps, the state the generator reaches after q shuffles drawn in turn.
  handover.length = static_cast<int>(n - 1);
  handover.start = randomState_;
  handover.shuffles = shuffles;
}

void SheetSearch::drawAhead(Handover& handover, int share, int shares) const {
  const auto length = static_cast<std::size_t>(handover.length);
  // Searcher share draws shuffles share, share + shares, and so on. The exchange from notDrawn
  // lets only one thread draw each shuffle.
  for (int q = share; q < handover.shuffles; q += shares) {
    std::uint8_t expected = Handover::notDrawn;
    std::atomic<std::uint8_t>& state = handover.state[static_cast<std::size_t>(q)];
    if (!state.compare_exchange_strong(expected, Handover::drawing, std::memory_order_relaxed)) continue;
    std::uint64_t random = handover.start + static_cast<std::uint64_t>(q) * length * randomStep;
    std::uint16_t* partner = handover.partner.data() + static_cast<std::size_t>(q) * length;
    for (std::size_t e = 0; e < length; ++e) {
      const std::uint64_t i = length + 1 - e;
      // partner[e] is a draw taken modulo n - e, the same bound the Fisher-Yates loop in reorder
      // uses for its swap at position n - 1 - e.
      partner[e] = static_cast<std::uint16_t>(mix(random += randomStep) % i);
    }
    // The release store publishes the partners to the acquire load in reorder.
    state.store(Handover::drawn, std::memory_order_release);
  }
}

// Example with minOffcut 10: a strip of 4 is refused, while one of 0.0004 rounds to 0 and passes
// as no offcut at all.
bool SheetSearch::offcutOk(float d) const { return d >= minOffcut_ || roundTo(d, 3) == 0.0; }

void SheetSearch::sortPairs(std::vector<Keyed>& items, int lo, int hi) {
  quickSortByKey(items, lo, hi, [](const Keyed& k) { return static_cast<double>(k.key); });
}

void SheetSearch::helpSort(Handover& handover) {
  int expected = Handover::offered;
  // Only a right part that is still offered can be taken; if the lead took it back first, nothing
  // happens.
  if (!handover.rightPart.compare_exchange_strong(expected, Handover::takenByHelper, std::memory_order_acq_rel)) return;
  sortPairs(*static_cast<std::vector<Keyed>*>(handover.sortItems), handover.rightLo, handover.rightHi);
  handover.rightPart.store(Handover::sortedByHelper, std::memory_order_release);
  // Wakes the lead waiting for sortedByHelper.
  handover.rightPart.notify_all();
}

template <typename KeyOf>
void SheetSearch::sortOrder(const KeyOf& keyOf) {
  // The quicksort on (key, record) pairs makes the same comparisons and
  // exchanges as on the parts themselves, so ties fall the same way.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t r = order_[i];
    keyed_[i] = Keyed{keyOf(parts_[static_cast<std::size_t>(r)]), r};
  }
  const int hi = static_cast<int>(n) - 1;
  // Orders under 512 parts, searchers that do not lead, and searchers without a handover sort
  // alone.
  if (handover_ == nullptr || !leads_ || n < 512) {
    sortPairs(keyed_, 0, hi);
  } else {
    // The first partition of the quicksort, as it makes it; the two parts
    // are then sorted apart, the right one perhaps by a waiting searcher.
    const float pivot = keyed_[static_cast<std::size_t>(hi / 2)].key;
    int i = 0;
    int j = hi;
    do {
      while (keyed_[static_cast<std::size_t>(i)].key < pivot) ++i;
      while (keyed_[static_cast<std::size_t>(j)].key > pivot) --j;
      if (i <= j) {
        std::swap(keyed_[static_cast<std::size_t>(i)], keyed_[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    Handover& handover = *handover_;
    handover.sortItems = &keyed_;
    handover.rightLo = i;
    handover.rightHi = hi;
    // Offering the right part and bumping signal wakes helpers waiting in searchSheet, so they can
    // call helpSort.
    handover.rightPart.store(Handover::offered, std::memory_order_release);
    handover.signal.fetch_add(1, std::memory_order_release);
    handover.signal.notify_all();
    // The left part is sorted here while a helper may be sorting the right one.
    if (0 < j) sortPairs(keyed_, 0, j);
    int expected = Handover::offered;
    // Taking the right part back succeeds only if no helper claimed it. Otherwise the lead waits
    // until the helper marks it sorted, so keyed_ is never read half sorted.
    if (handover.rightPart.compare_exchange_strong(expected, Handover::takenBack, std::memory_order_acq_rel)) {
      sortPairs(keyed_, i, hi);
    } else {
      for (int state = handover.rightPart.load(std::memory_order_acquire); state != Handover::sortedByHelper;
           state = handover.rightPart.load(std::memory_order_acquire)) {
        handover.rightPart.wait(state, std::memory_order_acquire);
      }
    }
    // Resetting to noPart keeps a late helpSort from claiming this range.
    handover.rightPart.store(Handover::noPart, std::memory_order_relaxed);
  }
  for (std::size_t i = 0; i < n; ++i) order_[i] = keyed_[i].record;
}

// Orders 1 to 7 re-sort the current order by a key, ascending or reversed. Each sort starts from
// the previous order, which decides ties. Any higher t shuffles the order instead.
void SheetSearch::reorder(int t, int shuffle) {
  const auto reverse = [this] { std::reverse(order_.begin(), order_.end()); };
  const auto byX = [](const EnginePart& p) { return p.X; };
  const auto byY = [](const EnginePart& p) { return p.Y; };
  const auto byArea = [](const EnginePart& p) { return p.Area; };
  const auto byNc = [](const EnginePart& p) { return static_cast<float>(p.NC); };
  switch (t) {
    case 1:
      sortOrder(byX);
      break;
    case 2:
      sortOrder(byX);
      reverse();
      break;
    case 3:
      sortOrder(byY);
      break;
    case 4:
      sortOrder(byY);
      reverse();
      break;
    case 5:
      sortOrder(byArea);
      break;
    case 6:
      sortOrder(byArea);
      reverse();
      break;
    case 7:
      sortOrder(byNc);
      break;
    default:
      // Partners drawn ahead are used only once fully drawn; otherwise this searcher draws the
      // same shuffle itself below.
      if (handover_ != nullptr && shuffle < handover_->shuffles &&
          handover_->state[static_cast<std::size_t>(shuffle)].load(std::memory_order_acquire) == Handover::drawn) {
        const auto length = static_cast<std::size_t>(handover_->length);
        const std::uint16_t* partner = handover_->partner.data() + static_cast<std::size_t>(shuffle) * length;
        // Swap e exchanges position n - 1 - e with its drawn partner, the same sequence as the
        // loop below.
        for (std::size_t e = 0; e < length; ++e) std::swap(order_[length - e], order_[partner[e]]);
        // The state moves on as if the n - 1 draws had been made here, so later draws stay in
        // step.
        randomState_ += length * randomStep;
        break;
      }
      // Fisher-Yates shuffle: each of the n - 1 steps takes one draw.
      for (std::size_t i = order_.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(nextRandom() % i);
        std::swap(order_[i - 1], order_[j]);
      }
      break;
  }
}

void SheetSearch::takeOrder(const std::int32_t* order) { std::copy_n(order, order_.size(), order_.begin()); }

void SheetSearch::collectLive() {
  // Placed parts are never free: the searches see only the others, in the same order.
  liveN_ = 0;
  for (const std::int32_t r : order_) {
    if (placed_[static_cast<std::size_t>(r)] != 0) continue;
    // livePos_ maps a record to its live slot, which findLargest and anyFits need in order to go
    // from byArea records to live parts.
    livePos_[static_cast<std::size_t>(r)] = liveN_;
    live_[static_cast<std::size_t>(liveN_++)] = freeParts_[static_cast<std::size_t>(r)];
  }
  stamp_ = 1;  // the marks were all cleared above
}

SheetSearch::Fit SheetSearch::findLargest(float availW, float availH) {
  // inIndexOrder decides between the plain scan and the area index below.
  if (inIndexOrder()) return findBestFit(0, liveN_ - 1, availW, availH);
  Fit fit;
  // A space narrower than the smallest side of every free part holds none of them.
  if (availW < minSide_ || availH < minSide_) return fit;
  // The parts by area, largest first: the first that fits has the largest
  // area, and of the parts whose area leaves the same rest the one earliest
  // in the order wins, as in the scan in index order.
  const PartsByArea& a = *byArea_;
  const float avail = availW * availH;
  int k = 0;
  // When area is a valid bound, parts larger than the space are skipped by a binary search on the
  // falling areas.
  if (a.areaBoundsFit) {
    k = static_cast<int>(std::partition_point(a.area.begin(), a.area.begin() + a.count,
                                              [avail](float area) { return area > avail; }) -
                         a.area.begin());
  }
  const float shortSide = std::min(availW, availH);
  const float longSide = std::max(availW, availH);
  float bestRest = avail;
  for (; k < a.count; ++k) {
    if (a.tailShortSide[static_cast<std::size_t>(k)] > shortSide || a.tailLongSide[static_cast<std::size_t>(k)] > longSide)
      break;  // none of the smaller parts fits either way
    const float rest = avail - a.area[static_cast<std::size_t>(k)];
    // Rests grow as areas fall. Once a fit exists, an equal rest is still checked so that an
    // earlier part of the same area can win. Before any fit, a rest not below the whole space
    // means an area of zero or less, which never counts. Example: in a 1000 by 500 space, parts of
    // area 200000 at live index 5 and then 2 both fit. Index 5 is kept, then 2 replaces it, and
    // the next smaller area ends the loop.
    if (fit.found ? rest > bestRest : !(rest < bestRest)) break;  // the rests only grow from here
    const int i = livePos_[static_cast<std::size_t>(a.record[static_cast<std::size_t>(k)])];
    const LivePart& p = live_[static_cast<std::size_t>(i)];
    // Parts already placed in this attempt carry the current stamp.
    if (p.mark == stamp_) continue;
    if (fit.found && i > fit.index) continue;
    bool turned = false;
    if (!orientation(p, availW, availH, turned)) continue;
    bestRest = rest;
    fit = turned ? Fit{p.Y, p.X, true, true, i} : Fit{p.X, p.Y, true, false, i};
  }
  return fit;
}

bool SheetSearch::anyFits(int exclude, float availW, float availH) {
  if (inIndexOrder()) {
    for (int i = 0; i < liveN_; ++i) {
      if (i == exclude || !isFree(i)) continue;
      if (findOne(i, availW, availH).found) return true;
    }
    return false;
  }
  // Whether any part fits does not depend on the order: look among the
  // smallest parts first.
  const PartsByArea& a = *byArea_;
  const float avail = availW * availH;
  // Walks from the smallest area up. When area is a valid bound, the first part larger than the
  // space ends the walk.
  for (int k = a.count; k-- > 0;) {
    const float area = a.area[static_cast<std::size_t>(k)];
    if (a.areaBoundsFit && area > avail) break;
    if (!(avail - area < avail)) continue;  // too small to count as a fit at all
    const int i = livePos_[static_cast<std::size_t>(a.record[static_cast<std::size_t>(k)])];
    if (i == exclude) continue;
    const LivePart& p = live_[static_cast<std::size_t>(i)];
    if (p.mark == stamp_) continue;
    bool turned = false;
    if (orientation(p, availW, availH, turned)) return true;
  }
  return false;
}

// Decides how thick a band is. Example for a row with H 1000, leader height 300 and kerf 4: if
// another free part fits in the W by 696 left below, the row is 300 high. Otherwise it takes all
// 1000, and the leftover room goes to its pockets.
float SheetSearch::bandSize(int exclude, bool acrossY, float w, float h, float W, float H) {
  const float probeW = acrossY ? W : W - w - k_;
  const float probeH = acrossY ? H - h - k_ : H;
  if (probeW < minSide_ || probeH < minSide_) return acrossY ? H : W;  // nothing can fit beside it
  if (anyFits(exclude, probeW, probeH)) return acrossY ? h : w;
  return acrossY ? H : W;
}

void SheetSearch::addPlacement(int index, bool turned, float x, float y) {
  // Placements beyond attemptSlots are dropped without marking the part.
  if (attempt_.count >= attemptSlots) return;
  const auto q = static_cast<std::size_t>(attempt_.count++);
  LivePart& p = live_[static_cast<std::size_t>(index)];
  attempt_.id[q] = p.Id;
  attempt_.x[q] = x;
  attempt_.y[q] = y;
  attempt_.turned[q] = turned;
  // The mark keeps the part out of this attempt's later searches. freeArea_ falls by its area,
  // which is the measure keepIfBetter compares.
  p.mark = stamp_;
  freeArea_ -= p.Area;
}

void SheetSearch::clearAttempt(const SheetPiece& sheet) {
  attempt_.count = 0;
  if (++stamp_ == 0) {  // wrapped: old marks could look current
    for (LivePart& p : live_) p.mark = 0;
    stamp_ = 1;
  }
  // Each attempt starts with the whole piece area free.
  freeArea_ = sheet.Area;
}

void SheetSearch::keepIfBetter(bool turned) {
  ++attemptsRun_;
  // Every attempt takes a number, kept or not, so the number matches its position in the sequence
  // of attempts.
  const std::int64_t number = attemptNumber_++;
  // Ties pass, so of equal attempts the last one run is kept; the engine's merge breaks ties the
  // same way by attempt number.
  if (!(freeArea_ <= bestFreeArea_)) return;
  best_.copyFrom(attempt_);
  bestFreeArea_ = freeArea_;
  bestTurned_ = turned;
  bestAttempt_ = number;
}

// Lays columns left to right across a W by H band. Each column starts with the next free part in
// live order, is as wide as bandSize decides, and leaves a pocket below its leader. Returns how
// many pockets it wrote. A refused offcut ends the band but keeps what was already placed.
int SheetSearch::fillColumns(float W, float H, float x0, float y0) {
  int count = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (W < minSide_ || H < minSide_) break;  // no part fits what is left
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float cw = bandSize(f.index, false, f.w, f.h, W, H);
    if (!offcutOk(cw - f.w) || !offcutOk(H - f.h)) return count;
    addPlacement(f.index, f.turned, x0, y0);
    pockets_[static_cast<std::size_t>(count++)] = Rect{x0, y0 + f.h + k_, cw, H - f.h - k_};
    W = W - (cw + k_);
    x0 = x0 + cw + k_;
  }
  return count;
}

// Works like fillColumns, with rows stacked top to bottom and the pocket to the right of each
// leader.
int SheetSearch::fillRows(float W, float H, float x0, float y0) {
  int count = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (W < minSide_ || H < minSide_) break;  // no part fits what is left
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float rh = bandSize(f.index, true, f.w, f.h, W, H);
    if (!offcutOk(rh - f.h) || !offcutOk(W - f.w)) return count;
    addPlacement(f.index, f.turned, x0, y0);
    pockets_[static_cast<std::size_t>(count++)] = Rect{x0 + f.w + k_, y0, W - f.w - k_, rh};
    H = H - (rh + k_);
    y0 = y0 + rh + k_;
  }
  return count;
}

// Fills each pocket greedily with the largest part that fits, stepping along x or y. A refused
// offcut stops all remaining pockets, not just this one.
void SheetSearch::fillPockets(int count, bool alongX) {
  for (int p = 0; p < count; ++p) {
    const Rect& pocket = pockets_[static_cast<std::size_t>(p)];
    // The usable pocket is reduced by the minimum offcut in each direction.
    float W = pocket.width - minOffcut_;
    float H = pocket.height - minOffcut_;
    float x = pocket.x;
    float y = pocket.y;
    if (W <= 0 || H <= 0 || x <= 0 || y <= 0) continue;
    for (;;) {
      const Fit f = findLargest(W, H);
      if (!f.found) break;
      if (!offcutOk(W - f.w) || !offcutOk(H - f.h)) return;
      addPlacement(f.index, f.turned, x, y);
      if (alongX) {
        W = W - f.w - k_;
        x = x + f.w + k_;
      } else {
        H = H - f.h - k_;
        y = y + f.h + k_;
      }
    }
  }
}

// Builds one attempt of rows down the piece. Each row is led by the next free part in live order
// and is as high as bandSize decides. The rest of the row is filled left to right with the largest
// fitting parts; each opens a sub-band below it, filled by columns in mode 0 and rows in mode 1,
// followed by its pockets.
void SheetSearch::rowsFirst(const SheetPiece& sheet, int mode) {
  const float W = sheet.UX;
  float H = sheet.UY;
  float cy = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (W < minSide_ || H < minSide_) break;  // no row leader fits what is left
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float rh = bandSize(f.index, true, f.w, f.h, W, H);
    // A refused offcut ends the whole attempt, not just this row.
    if (!offcutOk(rh - f.h) || !offcutOk(W - f.w)) break;
    addPlacement(f.index, f.turned, 0, cy);
    float px = f.w + k_;
    while (W - px > 0) {
      const Fit g = findLargest(W - px, rh);
      if (!g.found) break;
      const float bw = bandSize(g.index, false, g.w, g.h, W - px, rh);
      if (!offcutOk(bw - g.w) || !offcutOk(rh - g.h)) break;
      addPlacement(g.index, g.turned, px, cy);
      if (mode == 0) {
        fillPockets(fillColumns(bw, rh - g.h - k_, px, cy + g.h + k_), false);
      } else {
        fillPockets(fillRows(bw, rh - g.h - k_, px, cy + g.h + k_), true);
      }
      px = px + bw + k_;
    }
    H = H - (rh + k_);
    cy = cy + rh + k_;
  }
  // The attempt is scored together with the sheet's turned state, which commit needs in order to
  // transpose it back.
  keepIfBetter(sheet.Turned);
}

// Mirrors rowsFirst: columns run across the piece, each filled downwards, and the sub-band beside
// each part is filled by rows in mode 0 and columns in mode 1.
void SheetSearch::columnsFirst(const SheetPiece& sheet, int mode) {
  float W = sheet.UX;
  const float H = sheet.UY;
  float cx = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (W < minSide_ || H < minSide_) break;  // no column leader fits what is left
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float cw = bandSize(f.index, false, f.w, f.h, W, H);
    if (!offcutOk(cw - f.w) || !offcutOk(H - f.h)) break;
    addPlacement(f.index, f.turned, cx, 0);
    float py = f.h + k_;
    while (H - py > 0) {
      const Fit g = findLargest(cw, H - py);
      if (!g.found) break;
      const float bh = bandSize(g.index, true, g.w, g.h, cw, H - py);
      if (!offcutOk(bh - g.h) || !offcutOk(cw - g.w)) break;
      addPlacement(g.index, g.turned, cx, py);
      if (mode == 0) {
        fillPockets(fillRows(cw - g.w - k_, bh, cx + g.w + k_, py), true);
      } else {
        fillPockets(fillColumns(cw - g.w - k_, bh, cx + g.w + k_, py), false);
      }
      py = py + bh + k_;
    }
    W = W - (cw + k_);
    cx = cx + cw + k_;
  }
  keepIfBetter(sheet.Turned);
}

void SheetSearch::exchangeUnrotatableParts() {
  // Only the compact copies: the turned pass always ends turned back, so the
  // part records never see the exchange.
  for (EnginePart& p : parts_) {
    // A part that must not rotate keeps its real orientation on the turned sheet because its sides
    // are swapped along with the sheet's.
    if (!p.Placed && p.Rotation == 0) std::swap(p.X, p.Y);
  }
}

void SheetSearch::takeFreeParts() {
  // The parts free during a pass, as the searches read them; every order
  // takes them from here.
  liveJoint_ = 0;
  // With no free part, minSide_ stays infinite, so every fill loop stops at once.
  minSide_ = std::numeric_limits<float>::infinity();
  for (std::size_t r = 0; r < parts_.size(); ++r) {
    const EnginePart& p = parts_[r];
    placed_[r] = p.Placed ? 1 : 0;
    freeParts_[r] = LivePart{p.X, p.Y, p.Area, p.Id, 0, p.Rotation};
    if (p.Placed) continue;
    liveJoint_ += p.Rotation == 2;
    minSide_ = std::min({minSide_, p.X, p.Y});
  }
}

void SheetSearch::turnSheet(SheetPiece& sheet) {
  // A sheet that is already turned is left alone, so the parts are swapped exactly once per turn.
  if (sheet.Turned) return;
  std::swap(sheet.UX, sheet.UY);
  sheet.Turned = true;
  exchangeUnrotatableParts();
}

void SheetSearch::unturnSheet(SheetPiece& sheet) {
  if (!sheet.Turned) return;
  std::swap(sheet.UX, sheet.UY);
  sheet.Turned = false;
  exchangeUnrotatableParts();
}

void SheetSearch::attemptsOfOrder(SheetPiece& sheet, std::int64_t firstAttempt) {
  // Attempts are numbered consecutively from firstAttempt.
  attemptNumber_ = firstAttempt;
  for (int mode = 0; mode < 2; ++mode) {
    clearAttempt(sheet);
    switch (firstCut_) {
      // A forced first cut along X is rows first on the sheet as it lies and columns first on the
      // turned one, since turning exchanges the axes; along Y it is the other way round.
      case 1:
        sheet.FirstCut = 'X';
        if (sheet.Turned)
          columnsFirst(sheet, mode);
        else
          rowsFirst(sheet, mode);
        break;
      case 2:
        sheet.FirstCut = 'Y';
        if (sheet.Turned)
          rowsFirst(sheet, mode);
        else
          columnsFirst(sheet, mode);
        break;
      default:
        rowsFirst(sheet, mode);
        // Each attempt starts from an empty piece.
        clearAttempt(sheet);
        columnsFirst(sheet, mode);
        break;
    }
  }
}

bool SheetSearch::searchSheet(SheetPiece& sheet, int orders, std::atomic<std::int64_t>* nextOrder,
                              const PartsByArea& byArea, const std::atomic<bool>* stop, bool leads, Handover* handover,
                              int share, int shares) {
  const auto stopping = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  // A lead that stops tells the others, who may be waiting for a sorted order.
  const auto abandon = [leads, handover] {
    if (handover == nullptr || !leads) return false;
    handover->sortsDone.store(Handover::abandoned, std::memory_order_release);
    handover->signal.fetch_add(1, std::memory_order_release);
    handover->signal.notify_all();
    return false;
  };
  leads_ = leads;
  byArea_ = &byArea;
  handover_ = handover;
  if (handover != nullptr) drawAhead(*handover, share, shares);
  // The best is reset for every piece; a bestAttempt_ of -1 tells the engine this searcher kept
  // nothing.
  bestFreeArea_ = initialBestFreeArea;
  best_.count = 0;
  bestTurned_ = false;
  bestAttempt_ = -1;
  attemptsRun_ = 0;
  // Attempts per order: two modes, each rows first and columns first when
  // the first cut may go either way.
  const std::int64_t perOrder = firstCut_ == 0 ? 4 : 2;
  // allShuffles counts the shuffled orders of both passes, numbered from 0: first those of the
  // sheet as it lies, then the turned ones.
  const std::int64_t allShuffles = 2 * static_cast<std::int64_t>(std::max(0, orders - Handover::sortsPerPass));
  const std::size_t n = order_.size();
  for (int u = 0; u < 2; ++u) {
    sheetTurned_ = u == 1;
    if (u == 1) turnSheet(sheet);
    // Parts are snapshot after turning, so the pass sees the swapped sides of unrotatable parts.
    takeFreeParts();
    for (int t = 1; t <= orders; ++t) {
      // A stop during the turned pass lets that pass finish.
      if (u == 0 && stopping()) return abandon();
      const bool sortedOrder = t <= Handover::sortsPerPass;
      // shuffle numbers this order across both passes; it is not used for sorted orders.
      std::int64_t shuffle = static_cast<std::int64_t>(u) * (orders - Handover::sortsPerPass) + (t - Handover::sortsPerPass - 1);
      // A helper in the turned pass turns its sheet copy back before quitting, so its part copies
      // end up unswapped.
      if (!leads && u == 1 && !sortedOrder && nextOrder->load(std::memory_order_relaxed) >= allShuffles) {
        unturnSheet(sheet);
        return true;  // the others have taken the rest
      }
      // While the lead sorts, the first helper tries the sorted orders. The
      // shuffled ones go to whoever reaches them first; they are taken in
      // sequence, so one not yet taken is the next one.
      bool tried = true;
      if (nextOrder != nullptr) {
        // A shared searcher reaches shuffle s only when nextOrder is already at least s, since it
        // either took s - 1 or found it taken. The exchange therefore fails only for a shuffle
        // someone else took, so each shuffle runs exactly once.
        tried = sortedOrder ? share == 1 : nextOrder->compare_exchange_strong(shuffle, shuffle + 1);
      }
      // The index of this sorted order across both passes, which is also its slot in handover
      // sorted.
      const int sort = u * Handover::sortsPerPass + (t - 1);
      if (handover != nullptr && !leads && t <= Handover::sortsPerPass) {
        // The lead's sorted order, once it is there; meanwhile a hand with the sort.
        for (;;) {
          const int seen = handover->signal.load(std::memory_order_acquire);
          helpSort(*handover);
          const int done = handover->sortsDone.load(std::memory_order_acquire);
          // The lead abandoned the piece, so the helper stops too.
          if (done >= Handover::abandoned) return false;
          if (done > sort) break;
          handover->signal.wait(seen, std::memory_order_acquire);
        }
        takeOrder(handover->sorted.data() + static_cast<std::size_t>(sort) * n);
      } else {
        // Every searcher reorders even for orders it does not try, so its order and random state
        // stay in step with the lead's for the next order.
        reorder(t, static_cast<int>(u * (orders - Handover::sortsPerPass) + (t - Handover::sortsPerPass - 1)));
        if (handover != nullptr && leads && t <= Handover::sortsPerPass) {
          // The lead publishes each sorted order in its slot and bumps signal; helpers wait until
          // sortsDone passes their sort.
          std::copy(order_.begin(), order_.end(), handover->sorted.begin() + static_cast<std::ptrdiff_t>(sort * n));
          handover->sortsDone.store(sort + 1, std::memory_order_release);
          handover->signal.fetch_add(1, std::memory_order_release);
          handover->signal.notify_all();
        }
      }
      if (u == 0 && stopping()) return abandon();
      if (tried) {
        collectLive();
        // Attempt numbers depend only on pass and order, so they are the same whichever searcher
        // runs the order.
        attemptsOfOrder(sheet, (static_cast<std::int64_t>(u) * orders + (t - 1)) * perOrder);
      }
    }
    // Turning back restores the sheet and the part copies for the next piece.
    if (u == 1) unturnSheet(sheet);
  }
  return true;
}

}  // namespace tesselo
