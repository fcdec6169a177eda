#include "engine/placement_engine.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "engine/sort_parts.h"

namespace tesselo {

PlacementEngine::PlacementEngine(HistoryEntry& entry, const std::vector<float>& kerfOf, EngineSettings settings,
                                 const std::atomic<bool>* stopRequested, std::function<void(int)> progress)
    : entry_(entry),
      kerfOf_(kerfOf),
      settings_(settings),
      stop_(stopRequested),
      progressCallback_(std::move(progress)),
      randomState_(settings.seed) {
  attempt_.resize(attemptSlots);
  best_.resize(attemptSlots);
}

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

std::uint64_t PlacementEngine::nextRandom() {
  // splitmix64: the same orders for the same seed on every machine.
  std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool PlacementEngine::offcutOk(float d) const { return d >= settings_.minOffcut || roundTo(d, 3) == 0.0; }

void PlacementEngine::beginMaterial(int m) {
  k_ = m < static_cast<int>(kerfOf_.size()) ? kerfOf_[static_cast<std::size_t>(m)] : 0.0f;
  parts_ = &entry_.parts[static_cast<std::size_t>(m)];
  sheets_ = &entry_.sheets[static_cast<std::size_t>(m)];
  n_ = static_cast<int>(parts_->size());
  jointState_ = 0;
  ep_.resize(static_cast<std::size_t>(n_));
  live_.resize(static_cast<std::size_t>(n_));
  liveN_ = 0;
  std::int32_t maxId = 0;
  int maxNc = 0;
  for (int i = 0; i < n_; ++i) {
    const PartPiece& d = (*parts_)[static_cast<std::size_t>(i)];
    ep_[static_cast<std::size_t>(i)] = EnginePart{d.X, d.Y, d.Area, d.Id, i, d.NC, d.Rotation, d.Placed};
    maxId = std::max(maxId, d.Id);
    maxNc = std::max(maxNc, static_cast<int>(d.NC));
  }
  stamp_ = 1;
  // A band stage starts at most one pocket per part it places.
  pockets_.resize(static_cast<std::size_t>(n_) + 1);
  bestPosById_.assign(static_cast<std::size_t>(maxId) + 1, -1);
  bestPosStamp_.assign(static_cast<std::size_t>(maxId) + 1, 0);
  commitStamp_ = 0;
  need_.assign(static_cast<std::size_t>(maxNc) + 1, 0);
  left_.assign(static_cast<std::size_t>(maxNc) + 1, 0);
}

void PlacementEngine::endMaterial() {
  // The part array keeps the order of the last attempt.
  reordered_.clear();
  reordered_.reserve(parts_->size());
  for (const EnginePart& p : ep_) reordered_.push_back(std::move(record(p)));
  parts_->swap(reordered_);
  reordered_.clear();
}

void PlacementEngine::reorder(int t) {
  const auto reverse = [this] {
    const std::size_t n = ep_.size();
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(ep_[i], ep_[n - 1 - i]);
  };
  const auto byX = [](const EnginePart& p) { return static_cast<double>(p.X); };
  const auto byY = [](const EnginePart& p) { return static_cast<double>(p.Y); };
  const auto byArea = [](const EnginePart& p) { return static_cast<double>(p.Area); };
  const auto byNc = [](const EnginePart& p) { return static_cast<double>(p.NC); };
  const int hi = n_ - 1;
  switch (t) {
    case 1:
      quickSortByKey(ep_, 0, hi, byX);
      break;
    case 2:
      quickSortByKey(ep_, 0, hi, byX);
      reverse();
      break;
    case 3:
      quickSortByKey(ep_, 0, hi, byY);
      break;
    case 4:
      quickSortByKey(ep_, 0, hi, byY);
      reverse();
      break;
    case 5:
      quickSortByKey(ep_, 0, hi, byArea);
      break;
    case 6:
      quickSortByKey(ep_, 0, hi, byArea);
      reverse();
      break;
    case 7:
      quickSortByKey(ep_, 0, hi, byNc);
      break;
    default:
      for (std::size_t i = ep_.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(nextRandom() % i);
        std::swap(ep_[i - 1], ep_[j]);
      }
      break;
  }
  // Placed parts are never free: the searches see only the others, in the same order.
  liveN_ = 0;
  minSide_ = std::numeric_limits<float>::infinity();
  for (const EnginePart& p : ep_) {
    if (p.Placed) continue;
    live_[static_cast<std::size_t>(liveN_++)] = LivePart{p.X, p.Y, p.Area, p.Id, 0, p.Rotation};
    minSide_ = std::min({minSide_, p.X, p.Y});
  }
}

float PlacementEngine::bandSize(int exclude, bool acrossY, float w, float h, float W, float H) {
  const float probeW = acrossY ? W : W - w - k_;
  const float probeH = acrossY ? H - h - k_ : H;
  if (probeW < minSide_ || probeH < minSide_) return acrossY ? H : W;  // nothing can fit beside it
  for (int i = 0; i < liveN_; ++i) {
    if (i == exclude || !isFree(i)) continue;
    if (findOne(i, probeW, probeH).found) return acrossY ? h : w;
  }
  return acrossY ? H : W;
}

void PlacementEngine::addPlacement(int index, bool turned, float x, float y) {
  if (attempt_.count >= attemptSlots) return;
  const auto q = static_cast<std::size_t>(attempt_.count++);
  LivePart& p = live_[static_cast<std::size_t>(index)];
  attempt_.id[q] = p.Id;
  attempt_.x[q] = x;
  attempt_.y[q] = y;
  attempt_.turned[q] = turned;
  p.mark = stamp_;
  freeArea_ -= p.Area;
}

void PlacementEngine::clearAttempt(const SheetPiece& sheet) {
  attempt_.count = 0;
  if (++stamp_ == 0) {  // wrapped: old marks could look current
    for (LivePart& p : live_) p.mark = 0;
    stamp_ = 1;
  }
  freeArea_ = sheet.Area;
}

void PlacementEngine::keepIfBetter(int sheet, bool turned) {
  if (!(freeArea_ <= bestFreeArea_)) return;
  const auto n = static_cast<std::size_t>(attempt_.count);
  std::copy_n(attempt_.id.begin(), n, best_.id.begin());
  std::copy_n(attempt_.x.begin(), n, best_.x.begin());
  std::copy_n(attempt_.y.begin(), n, best_.y.begin());
  std::copy_n(attempt_.turned.begin(), n, best_.turned.begin());
  best_.count = attempt_.count;
  bestFreeArea_ = freeArea_;
  bestSheet_ = sheet;
  bestTurned_ = turned;
}

int PlacementEngine::fillColumns(float W, float H, float x0, float y0) {
  int count = 0;
  for (int i = 0; i < liveN_; ++i) {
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

int PlacementEngine::fillRows(float W, float H, float x0, float y0) {
  int count = 0;
  for (int i = 0; i < liveN_; ++i) {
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

void PlacementEngine::fillPockets(int count, bool alongX) {
  for (int p = 0; p < count; ++p) {
    const Rect& pocket = pockets_[static_cast<std::size_t>(p)];
    float W = pocket.width - settings_.minOffcut;
    float H = pocket.height - settings_.minOffcut;
    float x = pocket.x;
    float y = pocket.y;
    if (W <= 0 || H <= 0 || x <= 0 || y <= 0) continue;
    for (;;) {
      const Fit f = findBestFit(0, liveN_ - 1, W, H);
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

void PlacementEngine::rowsFirst(const SheetPiece& sheet, int j, int mode) {
  const float W = sheet.UX;
  float H = sheet.UY;
  float cy = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float rh = bandSize(f.index, true, f.w, f.h, W, H);
    if (!offcutOk(rh - f.h) || !offcutOk(W - f.w)) break;
    addPlacement(f.index, f.turned, 0, cy);
    float px = f.w + k_;
    while (W - px > 0) {
      const Fit g = findBestFit(0, liveN_ - 1, W - px, rh);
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
  keepIfBetter(j, sheet.Turned);
}

void PlacementEngine::columnsFirst(const SheetPiece& sheet, int j, int mode) {
  float W = sheet.UX;
  const float H = sheet.UY;
  float cx = 0;
  for (int i = 0; i < liveN_; ++i) {
    if (!isFree(i)) continue;
    const Fit f = findOne(i, W, H);
    if (!f.found) continue;
    const float cw = bandSize(f.index, false, f.w, f.h, W, H);
    if (!offcutOk(cw - f.w) || !offcutOk(H - f.h)) break;
    addPlacement(f.index, f.turned, cx, 0);
    float py = f.h + k_;
    while (H - py > 0) {
      const Fit g = findBestFit(0, liveN_ - 1, cw, H - py);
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
  keepIfBetter(j, sheet.Turned);
}

void PlacementEngine::exchangeUnrotatableParts() {
  // Only the compact copies: the turned pass always ends turned back, so the
  // part records never see the exchange.
  for (EnginePart& p : ep_) {
    if (!p.Placed && p.Rotation == 0) std::swap(p.X, p.Y);
  }
}

void PlacementEngine::turnSheet(SheetPiece& sheet) {
  if (sheet.Turned) return;
  std::swap(sheet.UX, sheet.UY);
  sheet.Turned = true;
  exchangeUnrotatableParts();
}

void PlacementEngine::unturnSheet(SheetPiece& sheet) {
  if (!sheet.Turned) return;
  std::swap(sheet.UX, sheet.UY);
  sheet.Turned = false;
  exchangeUnrotatableParts();
}

void PlacementEngine::commit() {
  if (best_.count < 1 || bestSheet_ < 0) return;
  SheetPiece& s = (*sheets_)[static_cast<std::size_t>(bestSheet_)];
  s.WasteArea = bestFreeArea_;
  s.PartCount = static_cast<std::uint16_t>(best_.count);
  s.InLayout = true;
  s.Copies = 1;
  ++commitStamp_;
  for (int q = 0; q < best_.count; ++q) {
    const auto id = static_cast<std::size_t>(best_.id[static_cast<std::size_t>(q)]);
    if (id < bestPosById_.size()) {
      bestPosById_[id] = q;
      bestPosStamp_[id] = commitStamp_;
    }
  }
  for (EnginePart& p : ep_) {
    if (p.Placed) continue;
    const auto id = static_cast<std::size_t>(p.Id);
    if (id >= bestPosStamp_.size() || bestPosStamp_[id] != commitStamp_) continue;
    const auto q = static_cast<std::size_t>(bestPosById_[id]);
    PartPiece& d = record(p);
    p.Placed = true;
    d.Sheet = bestSheet_;
    d.Placed = true;
    const bool turned = best_.turned[q] != 0;
    if (d.Rotation != 0) d.Rotated = turned;
    if (bestTurned_) {
      // A layout found on the turned sheet is transposed back onto the real one.
      if (d.Rotation != 0) d.Rotated = !turned;
      d.PosX = best_.y[q] + s.TL;
      d.PosY = best_.x[q] + s.TT;
    } else {
      d.PosX = best_.x[q] + s.TL;
      d.PosY = best_.y[q] + s.TT;
    }
  }
}

void PlacementEngine::reportProgress() {
  ++progress_;
  if (progressCallback_) progressCallback_(progress_);
}

void PlacementEngine::repeatLayout(int chosen) {
  std::vector<SheetPiece>& sheets = *sheets_;
  std::fill(need_.begin(), need_.end(), 0);
  for (const EnginePart& p : ep_) {
    if (p.Placed && record(p).Sheet == chosen) ++need_[p.NC];
  }
  const std::uint16_t chosenRow = sheets[static_cast<std::size_t>(chosen)].NC;
  for (int k = 0; k < static_cast<int>(sheets.size()); ++k) {
    SheetPiece& piece = sheets[static_cast<std::size_t>(k)];
    if (k == chosen || piece.NC != chosenRow || piece.InLayout) continue;
    std::fill(left_.begin(), left_.end(), 0);
    for (const EnginePart& p : ep_) {
      if (!p.Placed) ++left_[p.NC];
    }
    bool enough = true;
    for (std::size_t r = 0; r < need_.size() && enough; ++r) enough = left_[r] >= need_[r];
    if (!enough) continue;
    left_ = need_;  // now: how many of each row are still to be taken, in array order
    for (EnginePart& p : ep_) {
      if (!p.Placed && left_[p.NC] > 0) {
        --left_[p.NC];
        p.Placed = true;
        PartPiece& d = record(p);
        d.Placed = true;
        d.Sheet = k;
      }
    }
    piece.InLayout = true;
    piece.CopyOf = chosen;
    ++sheets[static_cast<std::size_t>(chosen)].Copies;
    reportProgress();
  }
}

bool PlacementEngine::engineRun() {
  const int orders = ordersPerPass(settings_.calcLevel);
  progress_ = 0;
  for (int m = 0; m < entry_.materialCount(); ++m) {
    const auto ms = static_cast<std::size_t>(m);
    if (!entry_.active[ms] || entry_.sheets[ms].empty() || entry_.parts[ms].empty()) continue;
    beginMaterial(m);
    if (!layOutMaterial(orders)) {
      endMaterial();
      return false;
    }
    endMaterial();
  }
  return true;
}

bool PlacementEngine::layOutMaterial(int orders) {
  for (int j = 0; j < static_cast<int>(sheets_->size()); ++j) {
    if (stopping()) return false;
    SheetPiece& sheet = (*sheets_)[static_cast<std::size_t>(j)];
    if (sheet.InLayout) continue;
    bestFreeArea_ = initialBestFreeArea;
    best_.count = 0;
    bestSheet_ = -1;
    bestTurned_ = false;
    for (int u = 0; u < 2; ++u) {
      sheetTurned_ = u == 1;
      if (u == 1) turnSheet(sheet);
      for (int t = 1; t <= orders; ++t) {
        // A stop during the turned pass lets that pass finish.
        if (u == 0 && stopping()) return false;
        reorder(t);
        if (u == 0 && stopping()) return false;
        for (int mode = 0; mode < 2; ++mode) {
          clearAttempt(sheet);
          switch (settings_.firstCut) {
            case 1:
              sheet.FirstCut = 'X';
              if (sheet.Turned)
                columnsFirst(sheet, j, mode);
              else
                rowsFirst(sheet, j, mode);
              break;
            case 2:
              sheet.FirstCut = 'Y';
              if (sheet.Turned)
                rowsFirst(sheet, j, mode);
              else
                columnsFirst(sheet, j, mode);
              break;
            default:
              rowsFirst(sheet, j, mode);
              clearAttempt(sheet);
              columnsFirst(sheet, j, mode);
              break;
          }
        }
      }
      if (u == 1) unturnSheet(sheet);
    }
    commit();
    reportProgress();
    if (bestSheet_ >= 0) repeatLayout(bestSheet_);
  }
  return true;
}

}  // namespace tesselo
