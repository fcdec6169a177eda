/*
 * Lays out each active material sheet piece by sheet piece. beginMaterial loads the material's
 * parts into one SheetSearch per thread. searchSheet runs the attempts of a piece on the lead
 * searcher alone or shares them with helper threads, then picks the winner. commit writes that
 * winner into the part and sheet records, and repeatLayout copies it onto identical pieces. Helper
 * threads start on the first shared piece, sleep on a condition variable between pieces, and are
 * joined at the end of the run or in the destructor. The lead's parts and order are the shared
 * state: helpers copy them before every shared piece, and endMaterial puts the part records into
 * the lead's last order.
 */
#include "engine/placement_engine.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/sheet_search.h"

namespace tesselo {

struct PlacementEngine::Search {
  using EnginePart = SheetSearch::EnginePart;

  // searchers[0] leads: it runs on the calling thread, keeps the parts
  // between sheet pieces and commits; the others follow it on helper threads.
  std::vector<std::unique_ptr<SheetSearch>> searchers;
  std::vector<SheetPiece> helperSheets;  // each helper's copy of the piece in hand
  // The lead's unplaced parts, largest area first. searchSheet rebuilds it before every piece,
  // sharedBy reads its count, and every searcher reads it during the piece.
  SheetSearch::PartsByArea byArea;
  // Indices of the lead's parts by falling area, set per material. sortByArea drops placed ones
  // from it in place, so it only shrinks during a material.
  std::vector<std::int32_t> areaOrder;
  std::atomic<std::int64_t> nextOrder{0};  // the next order of the piece no searcher has taken yet
  SheetSearch::Handover handover;
  // The winning attempt of the piece in hand, copied out of the winning searcher so that commit
  // reads one place whichever thread found it.
  SheetSearch::Placement best;
  float bestFreeArea = SheetSearch::initialBestFreeArea;
  bool bestTurned = false;
  bool haveBest = false;  // some attempt was kept: the piece gets the layout, even an empty one

  std::vector<std::thread> helpers;
  std::mutex mutex;  // guards what follows
  std::condition_variable wake;
  std::condition_variable done;
  std::int64_t round = 0;  // one per shared sheet piece
  // Helpers still searching the current piece; the lead waits on done until this reaches zero.
  int helpersBusy = 0;
  // Helpers whose search ended on a stop request; any one of them makes the piece count as not
  // completed.
  int helpersStopped = 0;
  bool quit = false;
  // The order count of the current round, read by each helper when it wakes.
  int sheetOrders = 0;

  SheetSearch& lead() { return *searchers[0]; }
  std::vector<EnginePart>& parts() { return searchers[0]->parts(); }
};

PlacementEngine::PlacementEngine(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                                 const std::atomic<bool>* stopRequested, std::function<void(int)> progress)
    : entry_(entry),
      kerfOf_(kerfOf),
      settings_(settings),
      stop_(stopRequested),
      progressCallback_(std::move(progress)),
      search_(std::make_unique<Search>()) {
  // A setting of 0 asks for one searcher per core. hardware_concurrency may report 0, so the clamp
  // below keeps at least 1 searcher and at most 16.
  int threads = settings_.threads > 0 ? settings_.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, 16);
  // searchers[w] belongs to thread w; index 0 is always the calling thread.
  for (int w = 0; w < threads; ++w) search_->searchers.push_back(std::make_unique<SheetSearch>());
  // Helper w uses helperSheets[w - 1], so there is one copy fewer than there are searchers.
  search_->helperSheets.resize(static_cast<std::size_t>(threads - 1));
  search_->best.resize(SheetSearch::attemptSlots);
}

PlacementEngine::~PlacementEngine() { stopHelpers(); }

// Every level other than 0 and 2, the optimal level included, gets 50 orders per pass.
int PlacementEngine::ordersPerPass(int calcLevel) {
  switch (calcLevel) {
    case 0:
      return 7;
    case 2:
      return 150;
    default:
      return 50;
  }
}

void PlacementEngine::beginMaterial(int m, std::uint64_t randomState) {
  // A material beyond the end of the kerf array gets kerf 0.
  k_ = m < static_cast<int>(kerfOf_.size()) ? kerfOf_[static_cast<std::size_t>(m)] : 0.0f;
  parts_ = &entry_.parts[static_cast<std::size_t>(m)];
  sheets_ = &entry_.sheets[static_cast<std::size_t>(m)];
  // Every searcher gets the material, so each holds its own compact copy of the parts at the same
  // size; follow() later only copies values into arrays of equal length.
  for (auto& s : search_->searchers) s->beginMaterial(*parts_, k_, settings_.minOffcut, settings_.firstCut, randomState);
  std::int32_t maxId = 0;
  int maxNc = 0;
  for (const PartPiece& d : *parts_) {
    maxId = std::max(maxId, d.Id);
    maxNc = std::max(maxNc, static_cast<int>(d.NC));
  }
  SheetSearch::areaOrderOf(search_->parts(), search_->areaOrder);
  // These arrays are indexed by part Id, so they are maxId + 1 long. Stamps and commitStamp_ both
  // start at 0, and commit bumps the stamp before writing, so no entry counts as current until the
  // first commit.
  bestPosById_.assign(static_cast<std::size_t>(maxId) + 1, -1);
  bestPosStamp_.assign(static_cast<std::size_t>(maxId) + 1, 0);
  commitStamp_ = 0;
  // need_, left_ and take_ are counters indexed by a part's NC value.
  need_.assign(static_cast<std::size_t>(maxNc) + 1, 0);
  left_.assign(static_cast<std::size_t>(maxNc) + 1, 0);
  take_.assign(static_cast<std::size_t>(maxNc) + 1, 0);
  neededRows_.reserve(static_cast<std::size_t>(maxNc) + 1);
}

void PlacementEngine::endMaterial() {
  // The part array keeps the order of the last attempt.
  reordered_.clear();
  reordered_.reserve(parts_->size());
  // Record r of the lead's order moves to the next slot of the new array, so parts_ ends up in the
  // order of the last attempt. The record indices held by the engine parts refer to the old
  // positions; the next beginMaterial rebuilds them.
  for (const std::int32_t r : search_->lead().order()) reordered_.push_back(std::move((*parts_)[static_cast<std::size_t>(r)]));
  // After the swap, reordered_ holds the old array of moved-from records, and clearing it drops
  // them.
  parts_->swap(reordered_);
  reordered_.clear();
}

void PlacementEngine::commit(int sheet) {
  const SheetSearch::Placement& best = search_->best;
  // Either no attempt placed anything, or the caller passed -1 because no attempt was kept. In
  // both cases the piece stays out of the layout.
  if (best.count < 1 || sheet < 0) return;
  SheetPiece& s = (*sheets_)[static_cast<std::size_t>(sheet)];
  s.WasteArea = search_->bestFreeArea;
  s.PartCount = static_cast<std::uint16_t>(best.count);
  s.InLayout = true;
  s.Copies = 1;
  // Bumping the stamp marks every earlier bestPosById_ entry as stale without clearing the arrays.
  // An Id counts as part of this layout only when its stamp equals commitStamp_.
  ++commitStamp_;
  for (int q = 0; q < best.count; ++q) {
    const auto id = static_cast<std::size_t>(best.id[static_cast<std::size_t>(q)]);
    // Ids beyond the range sized in beginMaterial are skipped.
    if (id < bestPosById_.size()) {
      bestPosById_[id] = q;
      bestPosStamp_[id] = commitStamp_;
    }
  }
  // Each unplaced engine part whose Id is in the winning layout takes its position there; p.record
  // leads back to its part record.
  for (Search::EnginePart& p : search_->parts()) {
    if (p.Placed) continue;
    const auto id = static_cast<std::size_t>(p.Id);
    if (id >= bestPosStamp_.size() || bestPosStamp_[id] != commitStamp_) continue;
    const auto q = static_cast<std::size_t>(bestPosById_[id]);
    PartPiece& d = (*parts_)[static_cast<std::size_t>(p.record)];
    p.Placed = true;
    d.Sheet = sheet;
    d.Placed = true;
    const bool turned = best.turned[q] != 0;
    // Rotated is never changed for parts with Rotation 0.
    if (d.Rotation != 0) d.Rotated = turned;
    if (search_->bestTurned) {
      // A layout found on the turned sheet is transposed back onto the real one.
      if (d.Rotation != 0) d.Rotated = !turned;
      // Example: a part found at x 100, y 40 on the turned piece lands at PosX 40 + TL and PosY
      // 100 + TT. A part that was not turned on the turned sheet is turned on the real one, hence
      // the flip above.
      d.PosX = best.y[q] + s.TL;
      d.PosY = best.x[q] + s.TT;
    } else {
      d.PosX = best.x[q] + s.TL;
      d.PosY = best.y[q] + s.TT;
    }
  }
}

void PlacementEngine::reportProgress() {
  // The counter runs across all materials of the run; engineRun resets it to 0.
  ++progress_;
  if (progressCallback_) progressCallback_(progress_);
}

// Counts per NC how many parts the chosen piece holds (need_). Then, for every other piece with
// the same NC that is not yet in the layout, it moves that many unplaced parts of each NC onto it,
// in the lead's order. Example: the chosen piece holds 3 parts of NC 2 and 1 of NC 5, and 7 and 2
// of them are left. The first copy leaves 4 and 1, the second leaves 1 and 0, and the third ends
// the loop because 1 < 3.
void PlacementEngine::repeatLayout(int chosen) {
  std::vector<SheetPiece>& sheets = *sheets_;
  std::vector<Search::EnginePart>& parts = search_->parts();
  const std::vector<std::int32_t>& order = search_->lead().order();
  std::fill(need_.begin(), need_.end(), 0);
  neededRows_.clear();
  for (const Search::EnginePart& p : parts) {
    // need_[NC]++ == 0 holds only for a row's first part, so each NC enters neededRows_ once.
    if (p.Placed && (*parts_)[static_cast<std::size_t>(p.record)].Sheet == chosen && need_[p.NC]++ == 0) {
      neededRows_.push_back(p.NC);
    }
  }
  const std::uint16_t chosenRow = sheets[static_cast<std::size_t>(chosen)].NC;
  bool counted = false;
  for (int k = 0; k < static_cast<int>(sheets.size()); ++k) {
    SheetPiece& piece = sheets[static_cast<std::size_t>(k)];
    if (k == chosen || piece.NC != chosenRow || piece.InLayout) continue;
    if (!counted) {
      // What is left changes only when a piece repeats the layout, and then by `need`.
      std::fill(left_.begin(), left_.end(), 0);
      for (const Search::EnginePart& p : parts) {
        if (!p.Placed) ++left_[p.NC];
      }
      counted = true;
    }
    bool enough = true;
    for (const std::uint16_t r : neededRows_) enough = enough && left_[r] >= need_[r];
    if (!enough) break;  // nothing changed, so no later piece has enough either
    // With no needed rows, no parts move and the check above always passes.
    if (!neededRows_.empty()) {
      for (const std::uint16_t r : neededRows_) take_[r] = need_[r];
      // Walking the lead's order means copies take parts in the sequence the last attempt saw
      // them.
      for (const std::int32_t r : order) {
        Search::EnginePart& p = parts[static_cast<std::size_t>(r)];
        if (!p.Placed && take_[p.NC] > 0) {
          --take_[p.NC];
          p.Placed = true;
          PartPiece& d = (*parts_)[static_cast<std::size_t>(p.record)];
          d.Placed = true;
          d.Sheet = k;
        }
      }
      for (const std::uint16_t r : neededRows_) left_[r] -= need_[r];
    }
    piece.InLayout = true;
    // A copy only points at the chosen piece; the chosen piece's Copies count rises by one for
    // each copy.
    piece.CopyOf = chosen;
    ++sheets[static_cast<std::size_t>(chosen)].Copies;
    reportProgress();
  }
}

bool PlacementEngine::engineRun() {
  const int orders = ordersPerPass(settings_.calcLevel);
  // Progress and the shared-piece count start over on every run.
  progress_ = 0;
  piecesShared_ = 0;
  // One generator for the random orders of the whole run.
  std::uint64_t random = settings_.seed;
  bool completed = true;
  for (int m = 0; m < entry_.materialCount() && completed; ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry_.active[ms] || entry_.sheets[ms].empty() || entry_.parts[ms].empty()) continue;
    beginMaterial(m, random);
    completed = layOutMaterial(orders);
    // The next material starts from the random state the lead left, so each material's random
    // orders depend on the materials before it.
    random = search_->lead().randomState();
    endMaterial();
  }
  // Helpers are joined once the run ends, also after a stop.
  stopHelpers();
  return completed;
}

bool PlacementEngine::layOutMaterial(int orders) {
  for (int j = 0; j < static_cast<int>(sheets_->size()); ++j) {
    if (stopping()) return false;
    SheetPiece& sheet = (*sheets_)[static_cast<std::size_t>(j)];
    // These pieces were marked by repeatLayout as copies of an earlier piece.
    if (sheet.InLayout) continue;
    if (!searchSheet(sheet, orders)) return false;
    // Without a kept attempt, -1 makes commit do nothing and skips the copies, but the piece still
    // counts toward progress.
    const int chosen = search_->haveBest ? j : -1;
    commit(chosen);
    reportProgress();
    if (chosen >= 0) repeatLayout(chosen);
  }
  return true;
}

bool PlacementEngine::sharedBy(const SheetPiece& sheet) const {
  // With fewer than two searchers or fewer than 8 unplaced parts, the piece stays on the lead
  // alone.
  if (search_->searchers.size() < 2 || search_->byArea.count < 8) return false;  // too little to share
  const SheetSearch& lead = *search_->searchers[0];
  if (lead.jointState() != 0) return true;
  // Until a joint-turning part settles the common orientation, the attempts
  // must run one after another, unless no such part fits this piece at all
  // (every space an attempt asks about lies inside the piece then).
  if (k_ < 0 || settings_.minOffcut < 0) return false;
  for (const Search::EnginePart& p : lead.parts()) {
    if (p.Placed || p.Rotation != 2) continue;
    // A free part with Rotation 2 that fits inside the usable size either way round keeps the
    // attempts sequential.
    if ((p.X <= sheet.UX && p.Y <= sheet.UY) || (p.Y <= sheet.UX && p.X <= sheet.UY)) return false;
  }
  return true;
}

bool PlacementEngine::searchSheet(SheetPiece& sheet, int orders) {
  Search& search = *search_;
  SheetSearch& lead = search.lead();
  // byArea must be rebuilt first: sharedBy reads its count, and every searcher reads it during the
  // piece.
  SheetSearch::sortByArea(lead.parts(), search.areaOrder, search.byArea);
  bool completed = true;
  const bool shared = sharedBy(sheet);
  if (!shared) {
    completed = lead.searchSheet(sheet, orders, nullptr, search.byArea, stop_);
  } else {
    // Helpers start on the first shared piece only and are reused after that.
    if (search.helpers.empty()) startHelpers();
    ++piecesShared_;
    const int shares = static_cast<int>(search.searchers.size());
    for (int w = 1; w < shares; ++w) {
      // Each helper starts from the lead's parts, order and random state. It searches a copy of
      // the piece's geometry because searchSheet turns the sheet it is given.
      search.searchers[static_cast<std::size_t>(w)]->follow(lead);
      SheetPiece& copy = search.helperSheets[static_cast<std::size_t>(w - 1)];
      copy.X = sheet.X;
      copy.Y = sheet.Y;
      copy.UX = sheet.UX;
      copy.UY = sheet.UY;
      copy.Area = sheet.Area;
      copy.Turned = sheet.Turned;
      copy.FirstCut = sheet.FirstCut;
    }
    // Shuffled orders are handed out from 0 for every piece. prepareHandover runs before the wake,
    // so helpers find the handover already reset.
    search.nextOrder.store(0);
    lead.prepareHandover(search.handover, orders);
    {
      const std::lock_guard<std::mutex> lock(search.mutex);
      search.sheetOrders = orders;
      search.helpersBusy = shares - 1;
      search.helpersStopped = 0;
      // Raising round under the lock is what wakes each helper waiting in helperLoop for a round
      // it has not yet seen.
      ++search.round;
    }
    search.wake.notify_all();
    // The lead runs as share 0 and is the one that leads the sort handover.
    completed = lead.searchSheet(sheet, orders, &search.nextOrder, search.byArea, stop_, true, &search.handover, 0, shares);
    std::unique_lock<std::mutex> lock(search.mutex);
    // Waits until every helper has finished this piece, so no searcher's result or handover state
    // is read while it is still being written.
    search.done.wait(lock, [&search] { return search.helpersBusy == 0; });
    if (search.helpersStopped > 0) completed = false;
    // Every attempt records the forced first cut on the piece; the helpers
    // recorded it on their copies.
    for (int w = 1; w < shares && settings_.firstCut != 0; ++w) {
      if (search.searchers[static_cast<std::size_t>(w)]->attemptsRun() > 0) sheet.FirstCut = settings_.firstCut == 1 ? 'X' : 'Y';
    }
  }
  if (!completed) return false;
  // The attempts one after another keep the last of those that leave the
  // least waste: so does the merge, by attempt number.
  const SheetSearch* winner = nullptr;
  for (const auto& s : search.searchers) {
    // Example: the lead kept attempt 12 with free area 5000, and a helper kept attempt 30 with the
    // same free area. The helper wins, because attempt 30 would have replaced attempt 12 had they
    // run in order.
    if (s->bestAttempt() >= 0 &&
        (winner == nullptr || s->bestFreeArea() < winner->bestFreeArea() ||
         (s->bestFreeArea() == winner->bestFreeArea() && s->bestAttempt() > winner->bestAttempt()))) {
      winner = s.get();
    }
    if (!shared) break;  // the others hold an older piece's attempts
  }
  // The winner is copied so the searchers can move on to the next piece. With no winner, best
  // stays empty and haveBest is false.
  search.best.count = 0;
  search.bestFreeArea = SheetSearch::initialBestFreeArea;
  search.bestTurned = false;
  search.haveBest = winner != nullptr;
  if (winner != nullptr) {
    search.best.copyFrom(winner->best());
    search.bestFreeArea = winner->bestFreeArea();
    search.bestTurned = winner->bestTurned();
  }
  return true;
}

void PlacementEngine::startHelpers() {
  Search& search = *search_;
  search.quit = false;
  const std::int64_t round = search.round;  // only this thread moves it on
  for (int w = 1; w < static_cast<int>(search.searchers.size()); ++w) {
    // Each helper gets its share index w and the current round, so it waits for the next increment
    // before searching.
    search.helpers.emplace_back([this, w, round] { helperLoop(w, round); });
  }
}

void PlacementEngine::stopHelpers() {
  Search& search = *search_;
  if (search.helpers.empty()) return;
  {
    // quit is set under the mutex so that no helper can check its wait condition between the
    // change and the notify and then sleep through it.
    const std::lock_guard<std::mutex> lock(search.mutex);
    search.quit = true;
  }
  search.wake.notify_all();
  for (std::thread& t : search.helpers) t.join();
  // Clearing the list lets a later shared piece start fresh helpers, and makes a second call
  // return at once.
  search.helpers.clear();
}

void PlacementEngine::helperLoop(int share, std::int64_t seen) {
  Search& search = *search_;
  SheetSearch& searcher = *search.searchers[static_cast<std::size_t>(share)];
  SheetPiece& sheet = search.helperSheets[static_cast<std::size_t>(share - 1)];
  const int shares = static_cast<int>(search.searchers.size());
  for (;;) {
    int orders = 0;
    {
      std::unique_lock<std::mutex> lock(search.mutex);
      // A helper wakes for a new round or for quit; quit wins even when a round is pending.
      search.wake.wait(lock, [&] { return search.quit || search.round != seen; });
      if (search.quit) return;
      seen = search.round;
      orders = search.sheetOrders;
    }
    // Runs outside the lock. The helper uses its own searcher and sheet copy, and shares only
    // nextOrder, byArea and the handover.
    const bool completed =
        searcher.searchSheet(sheet, orders, &search.nextOrder, search.byArea, stop_, false, &search.handover, share, shares);
    {
      const std::lock_guard<std::mutex> lock(search.mutex);
      --search.helpersBusy;
      if (!completed) ++search.helpersStopped;
    }
    // One notify is enough because only the lead waits on done.
    search.done.notify_one();
  }
}

}  // namespace tesselo
