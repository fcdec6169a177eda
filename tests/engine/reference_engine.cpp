// The plain placement run. Written for clarity, not speed: a part's presence
// in the attempt placement is found by scanning the attempt's Id list, counts
// are recounted from the part array every time, and the sort is a local copy
// of the one quicksort whose tie order layouts depend on.

#include "reference_engine.h"

#include <cstddef>
#include <utility>

#include "base/numbers.h"

namespace tesselo::testing {
namespace {

// Fixed capacity of an attempt. Once every slot holds an Id, addPlacement finds no empty slot and
// stores nothing.
constexpr int kSlots = 5000;  // parts in one sheet layout at most
// Larger than any sheet area here, so the first attempt on a sheet always passes keepIfBetter's <=
// test.
constexpr float kInitialBest = 1e16f;

// Result of findBestFit. w and h are the part's size as it would lie, already swapped when turned.
// index is a position in the current material's part array.
struct Fit {
  float w = 0;
  float h = 0;
  bool found = false;
  bool turned = false;
  int index = -1;
};

// A rectangle left over beside or above a band part. fillColumns and fillRows record it, and
// fillPockets fills it afterwards.
struct Pocket {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

enum class Key { X, Y, Area, NC };

// Keys are read as double, so the float sizes and the NC value compare in one type.
double keyOf(const PartPiece& d, Key key) {
  switch (key) {
    case Key::X: return d.X;
    case Key::Y: return d.Y;
    case Key::Area: return d.Area;
    case Key::NC: return d.NC;
  }
  return 0;
}

// Ascending by `key`; the pivot is the middle element's key and ties fall
// the way this exact partition scheme lets them.
void quicksort(std::vector<PartPiece>& a, int lo, int hi, Key key) {
  if (lo >= hi) return;
  // The pivot is copied by value before any swap, so swaps that move the middle element do not
  // change it.
  const double pivot = keyOf(a[static_cast<std::size_t>((lo + hi) / 2)], key);
  int i = lo;
  int j = hi;
  do {
    while (keyOf(a[static_cast<std::size_t>(i)], key) < pivot) ++i;
    while (keyOf(a[static_cast<std::size_t>(j)], key) > pivot) --j;
    // Equal keys stop both scans and get swapped. This is how the tie order arises that the header
    // says layouts depend on.
    if (i <= j) {
      std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) quicksort(a, lo, j, key);
  if (i < hi) quicksort(a, i, hi, key);
}

// An attempt's placements as parallel arrays indexed by slot. An Id of -1 marks an empty slot.
// addPlacement fills slots front to back, so the first -1 ends the list.
struct Placement {
  std::vector<std::int32_t> id = std::vector<std::int32_t>(kSlots, -1);
  std::vector<float> x = std::vector<float>(kSlots, -1.0f);
  std::vector<float> y = std::vector<float>(kSlots, -1.0f);
  std::vector<bool> turned = std::vector<bool>(kSlots, false);

  void clear() {
    for (int s = 0; s < kSlots; ++s) {
      id[static_cast<std::size_t>(s)] = -1;
      x[static_cast<std::size_t>(s)] = -1.0f;
      y[static_cast<std::size_t>(s)] = -1.0f;
      turned[static_cast<std::size_t>(s)] = false;
    }
  }
  // Number of parts: the list ends at the first empty Id.
  int count() const {
    int n = 0;
    while (n < kSlots && id[static_cast<std::size_t>(n)] != -1) ++n;
    return n;
  }
  // Slot of `partId`, or -1.
  int find(std::int32_t partId) const {
    for (int s = 0; s < kSlots; ++s) {
      const std::int32_t v = id[static_cast<std::size_t>(s)];
      // Slots after the first empty one are never used, so the scan stops there.
      if (v == -1) return -1;
      if (v == partId) return s;
    }
    return -1;
  }
};

// Holds the state for one material at a time (m_, k_, joint_) and the best attempt for the sheet
// being laid out. run visits materials, then sheets, then the two sheet orientations, then part
// orders, then fill modes.
class Reference {
 public:
  Reference(HistoryEntry& entry, const std::vector<float>& kerfOf, int calcLevel, int firstCut, float minOffcut,
            std::uint64_t seed)
      : entry_(entry), kerfOf_(kerfOf), calcLevel_(calcLevel), firstCut_(firstCut), minOffcut_(minOffcut),
        random_(seed) {}

  void run() {
    // Order 1 to 7 are fixed sorts and orders above 7 are random shuffles. Level 0, with 7 orders,
    // therefore never uses the seed.
    const int orders = calcLevel_ == 0 ? 7 : (calcLevel_ == 1 ? 50 : 150);
    for (int m = 0; m < entry_.materialCount(); ++m) {
      const auto ms = static_cast<std::size_t>(m);
      if (!entry_.active[ms] || entry_.sheets[ms].empty() || entry_.parts[ms].empty()) continue;
      m_ = m;
      // A material beyond the end of kerfOf gets a kerf of 0.
      k_ = ms < kerfOf_.size() ? kerfOf_[ms] : 0.0f;
      // joint_ is reset only here. The first rotation-2 part picked fixes one orientation for that
      // material's rotation-2 parts through all later sheets, orders and probes.
      joint_ = 0;
      for (int j = 0; j < sheetCount(); ++j) {
        SheetPiece& sheet = sheetAt(j);
        // Sheets already filled, such as repeats made by repeatLayout for an earlier sheet, are
        // skipped.
        if (sheet.InLayout) continue;
        best_.clear();
        bestFreeArea_ = kInitialBest;
        bestSheet_ = -1;
        bestTurned_ = false;
        for (int u = 0; u < 2; ++u) {
          sheetTurned_ = u == 1;
          // In the turned pass the usable sizes are swapped. Coordinates are then in the turned
          // frame, and commit maps them back.
          if (u == 1) turnSheet(sheet);
          for (int t = 1; t <= orders; ++t) {
            reorder(t);
            for (int mode = 0; mode < 2; ++mode) {
              // Each fill mode starts from an empty attempt and the sheet's whole Area as free
              // area.
              clearAttempt(sheet);
              if (firstCut_ == 1) {
                sheet.FirstCut = 'X';
                if (!sheet.Turned) rowsFirst(sheet, j, mode);
                else columnsFirst(sheet, j, mode);
              } else if (firstCut_ == 2) {
                sheet.FirstCut = 'Y';
                if (!sheet.Turned) columnsFirst(sheet, j, mode);
                else rowsFirst(sheet, j, mode);
              } else {
                // With no cut direction chosen, both strategies are tried from scratch. Each one
                // offers its own result to keepIfBetter.
                rowsFirst(sheet, j, mode);
                clearAttempt(sheet);
                columnsFirst(sheet, j, mode);
              }
            }
          }
          if (u == 1) unturnSheet(sheet);
        }
        // Writes only the single best attempt found over both orientations, every order and both
        // modes. repeatLayout then tries to reuse it on identical sheets.
        commit();
        if (bestSheet_ >= 0) repeatLayout(bestSheet_);
      }
    }
  }

 private:
  std::vector<PartPiece>& parts() { return entry_.parts[static_cast<std::size_t>(m_)]; }
  PartPiece& partAt(int i) { return parts()[static_cast<std::size_t>(i)]; }
  int partCount() { return static_cast<int>(parts().size()); }
  SheetPiece& sheetAt(int j) { return entry_.sheets[static_cast<std::size_t>(m_)][static_cast<std::size_t>(j)]; }
  int sheetCount() { return static_cast<int>(entry_.sheets[static_cast<std::size_t>(m_)].size()); }

  // One splitmix64 step, which the header names as the shared generator. The state advances by a
  // fixed increment and is then mixed.
  std::uint64_t nextRandom() {
    random_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = random_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A part is free if it is neither committed on an earlier sheet nor already in the current
  // attempt. The second check is a linear scan.
  bool isFree(int i) {
    const PartPiece& d = partAt(i);
    return !d.Placed && attempt_.find(d.Id) < 0;
  }

  // A leftover is allowed if it is at least minOffcut or rounds to zero at 3 places. With a
  // minimum of 50, 30 is refused and 0 passes.
  bool offcutOk(float d) const { return d >= minOffcut_ || roundTo(d, 3) == 0.0; }

  // Scans parts first..last and keeps the free one that fits with the smallest rest, which is the
  // largest area. A later part must strictly beat the current best, so ties keep the earlier one.
  // Example: in 1000x500, areas 200000 then 250000 give rests 300000 and 250000, so the second
  // wins. Rotation 1 uses the turned size only when the unturned one does not fit. Rotation 0
  // never turns.
  Fit findBestFit(int first, int last, float availW, float availH) {
    Fit fit;
    const float avail = availW * availH;
    float best = avail;
    for (int i = first; i <= last; ++i) {
      if (!isFree(i)) continue;
      const PartPiece& d = partAt(i);
      const float rest = avail - d.Area;
      const bool wins = rest < best;
      const bool unturnedFits = d.X <= availW && d.Y <= availH;
      const bool turnedFits = d.Y <= availW && d.X <= availH;
      auto take = [&](bool turned) {
        fit.found = true;
        fit.turned = turned;
        fit.w = turned ? d.Y : d.X;
        fit.h = turned ? d.X : d.Y;
        fit.index = i;
        best = rest;
      };
      if (d.Rotation == 1) {
        if (unturnedFits) {
          if (wins) take(false);
        } else if (turnedFits && wins) {
          take(true);
        }
      } else if (d.Rotation == 2) {
        // The first rotation-2 fit returns at once and stores its orientation in the
        // unturned-sheet frame. 1 means unturned there and 2 means turned, which is why a fit
        // found in the turned pass stores the opposite value.
        if (joint_ == 0) {
          if (unturnedFits) {
            if (wins) {
              take(false);
              joint_ = sheetTurned_ ? 2 : 1;
              return fit;
            }
          } else if (turnedFits && wins) {
            take(true);
            joint_ = sheetTurned_ ? 1 : 2;
            return fit;
          }
        } else {
          // Converts the stored orientation into the current frame. For example, joint_ 1 in the
          // turned pass means the part must be laid turned.
          const bool turned = joint_ == 1 ? sheetTurned_ : !sheetTurned_;
          if ((turned ? turnedFits : unturnedFits) && wins) take(turned);
        }
      } else {
        if (unturnedFits && wins) take(false);
      }
    }
    return fit;
  }

  // Decides a band's thickness. If any other free part would fit in the strip past this part
  // (height H-h-k across y, or width W-w-k along x), the band is only as thick as the part.
  // Otherwise it takes the whole H or W. Example: H 500, h 200, kerf 4 gives a probe height of
  // 296. Because it probes through findBestFit, it can also fix joint_.
  float bandSize(int exclude, bool acrossY, float w, float h, float W, float H) {
    for (int i = 0; i < partCount(); ++i) {
      if (i == exclude || !isFree(i)) continue;
      Fit f;
      if (acrossY) {
        const float probeH = H - h - k_;
        f = findBestFit(i, i, W, probeH);
      } else {
        const float probeW = W - w - k_;
        f = findBestFit(i, i, probeW, H);
      }
      if (f.found) return acrossY ? h : w;
    }
    return acrossY ? H : W;
  }

  // Free area drops by the part's Area whether or not it is turned. The attempt's free area is
  // therefore the sheet area minus the area of the parts placed.
  void addPlacement(int index, bool turned, float x, float y) {
    for (int s = 0; s < kSlots; ++s) {
      const auto ss = static_cast<std::size_t>(s);
      if (attempt_.id[ss] != -1) continue;
      const PartPiece& d = partAt(index);
      attempt_.id[ss] = d.Id;
      attempt_.x[ss] = x;
      attempt_.y[ss] = y;
      attempt_.turned[ss] = turned;
      freeArea_ = freeArea_ - d.Area;
      return;
    }
  }

  void clearAttempt(const SheetPiece& sheet) {
    attempt_.clear();
    freeArea_ = sheet.Area;
  }

  // The <= test lets a later attempt with equal free area replace an earlier one.
  void keepIfBetter(int sheet, bool turned) {
    if (freeArea_ <= bestFreeArea_) {
      best_ = attempt_;
      bestFreeArea_ = freeArea_;
      bestSheet_ = sheet;
      bestTurned_ = turned;
    }
  }

  // The table only grows. Entries past count may be left from earlier fills, so fillPockets reads
  // only the first count entries.
  void writePocket(int count, float x, float y, float width, float height) {
    if (static_cast<int>(pockets_.size()) <= count) pockets_.resize(static_cast<std::size_t>(count) + 1);
    pockets_[static_cast<std::size_t>(count)] = Pocket{x, y, width, height};
  }

  // Lays free parts side by side along x, in the current order, each tested only against the width
  // still left. Each column's width comes from bandSize, and the space above the part becomes
  // pocket number count. The first refused offcut ends the fill. The return value is the number of
  // pockets written.
  int fillColumns(float W, float H, float x0, float y0) {
    int count = 0;
    for (int i = 0; i < partCount(); ++i) {
      if (!isFree(i)) continue;
      const Fit f = findBestFit(i, i, W, H);
      if (!f.found) continue;
      const float cw = bandSize(f.index, false, f.w, f.h, W, H);
      if (!offcutOk(cw - f.w) || !offcutOk(H - f.h)) return count;
      addPlacement(f.index, f.turned, x0, y0);
      writePocket(count, x0, y0 + f.h + k_, cw, H - f.h - k_);
      count = count + 1;
      W = W - (cw + k_);
      x0 = x0 + cw + k_;
    }
    return count;
  }

  // Mirror of fillColumns: parts are stacked along y, each row's height comes from bandSize, and
  // the pocket lies to the right of the part.
  int fillRows(float W, float H, float x0, float y0) {
    int count = 0;
    for (int i = 0; i < partCount(); ++i) {
      if (!isFree(i)) continue;
      const Fit f = findBestFit(i, i, W, H);
      if (!f.found) continue;
      const float rh = bandSize(f.index, true, f.w, f.h, W, H);
      if (!offcutOk(rh - f.h) || !offcutOk(W - f.w)) return count;
      addPlacement(f.index, f.turned, x0, y0);
      writePocket(count, x0 + f.w + k_, y0, W - f.w - k_, rh);
      count = count + 1;
      H = H - (rh + k_);
      y0 = y0 + rh + k_;
    }
    return count;
  }

  // Each pocket is first shrunk by minOffcut in both sides, for example 300x200 with 30 becomes
  // 270x170. Pockets with no room left, or lying at x or y of 0 or less, are skipped. A pocket is
  // then filled with the largest-area parts in a line. A refused offcut ends the filling of all
  // remaining pockets.
  void fillPockets(int count, bool alongX) {
    for (int p = 0; p < count; ++p) {
      const Pocket pocket = pockets_[static_cast<std::size_t>(p)];
      float W = pocket.width - minOffcut_;
      float H = pocket.height - minOffcut_;
      float x = pocket.x;
      float y = pocket.y;
      if (W <= 0 || H <= 0 || x <= 0 || y <= 0) continue;
      for (;;) {
        const Fit f = findBestFit(0, partCount() - 1, W, H);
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

  // Cuts the usable area into rows. Each free part in order may start a row at x=0. bandSize sets
  // the row height. Best-fit parts then fill the rest of the row, each with its own column width.
  // The space above each of these parts is filled by columns (mode 0) or rows (mode 1), followed
  // by their pockets. A refused offcut on a row starter ends the whole pass.
  void rowsFirst(const SheetPiece& sheet, int j, int mode) {
    float W = sheet.UX;
    float H = sheet.UY;
    float cy = 0;
    for (int i = 0; i < partCount(); ++i) {
      if (!isFree(i)) continue;
      const Fit f = findBestFit(i, i, W, H);
      if (!f.found) continue;
      const float rh = bandSize(f.index, true, f.w, f.h, W, H);
      if (!offcutOk(rh - f.h) || !offcutOk(W - f.w)) break;
      addPlacement(f.index, f.turned, 0, cy);
      float px = f.w + k_;
      for (;;) {
        const float restW = W - px;
        // Also stops when the width left is exactly zero or negative after the kerf.
        if (!(restW > 0)) break;
        const Fit g = findBestFit(0, partCount() - 1, restW, rh);
        if (!g.found) break;
        const float bw = bandSize(g.index, false, g.w, g.h, restW, rh);
        if (!offcutOk(bw - g.w) || !offcutOk(rh - g.h)) break;
        addPlacement(g.index, g.turned, px, cy);
        const float regionH = rh - g.h - k_;
        const float regionY = cy + g.h + k_;
        if (mode == 0) {
          const int n = fillColumns(bw, regionH, px, regionY);
          fillPockets(n, false);
        } else {
          const int n = fillRows(bw, regionH, px, regionY);
          fillPockets(n, true);
        }
        px = px + bw + k_;
      }
      // The next row starts after the row height plus one kerf.
      H = H - (rh + k_);
      cy = cy + rh + k_;
    }
    keepIfBetter(j, sheet.Turned);
  }

  // Mirror of rowsFirst along x. Mode 0 fills each region inside a column with rows and mode 1
  // with columns, so mode 0 always cuts across the band in both strategies.
  void columnsFirst(const SheetPiece& sheet, int j, int mode) {
    float W = sheet.UX;
    float H = sheet.UY;
    float cx = 0;
    for (int i = 0; i < partCount(); ++i) {
      if (!isFree(i)) continue;
      const Fit f = findBestFit(i, i, W, H);
      if (!f.found) continue;
      const float cw = bandSize(f.index, false, f.w, f.h, W, H);
      if (!offcutOk(cw - f.w) || !offcutOk(H - f.h)) break;
      addPlacement(f.index, f.turned, cx, 0);
      float py = f.h + k_;
      for (;;) {
        const float restH = H - py;
        if (!(restH > 0)) break;
        const Fit g = findBestFit(0, partCount() - 1, cw, restH);
        if (!g.found) break;
        const float bh = bandSize(g.index, true, g.w, g.h, cw, restH);
        if (!offcutOk(bh - g.h) || !offcutOk(cw - g.w)) break;
        addPlacement(g.index, g.turned, cx, py);
        const float regionW = cw - g.w - k_;
        const float regionX = cx + g.w + k_;
        if (mode == 0) {
          const int n = fillRows(regionW, bh, regionX, py);
          fillPockets(n, true);
        } else {
          const int n = fillColumns(regionW, bh, regionX, py);
          fillPockets(n, false);
        }
        py = py + bh + k_;
      }
      W = W - (cw + k_);
      cx = cx + cw + k_;
    }
    keepIfBetter(j, sheet.Turned);
  }

  // Unplaced fixed parts swap their sizes so that, in the turned frame, they keep their real
  // orientation on the sheet. Running it again on unturn gives the sizes back.
  void exchangeFixedParts() {
    for (PartPiece& d : parts()) {
      if (!d.Placed && d.Rotation == 0) std::swap(d.X, d.Y);
    }
  }

  // The Turned guard keeps the swaps paired: turning twice never swaps the fixed parts twice.
  void turnSheet(SheetPiece& sheet) {
    if (sheet.Turned) return;
    std::swap(sheet.UX, sheet.UY);
    sheet.Turned = true;
    exchangeFixedParts();
  }

  void unturnSheet(SheetPiece& sheet) {
    if (!sheet.Turned) return;
    std::swap(sheet.UX, sheet.UY);
    sheet.Turned = false;
    exchangeFixedParts();
  }

  void reverseParts() {
    const int n = partCount();
    for (int i = 0; i < n / 2; ++i) std::swap(partAt(i), partAt(n - 1 - i));
  }

  // Sorts the part array itself, in place. Each sort starts from whatever order the previous order
  // left, and the quicksort is not stable, so the results depend on the order of the calls.
  // Reversing an ascending sort gives descending keys with reversed ties. Orders above 7 shuffle
  // with Fisher-Yates from the end, taking j in [0, i-1].
  void reorder(int t) {
    const int last = partCount() - 1;
    switch (t) {
      case 1: quicksort(parts(), 0, last, Key::X); break;
      case 2: quicksort(parts(), 0, last, Key::X); reverseParts(); break;
      case 3: quicksort(parts(), 0, last, Key::Y); break;
      case 4: quicksort(parts(), 0, last, Key::Y); reverseParts(); break;
      case 5: quicksort(parts(), 0, last, Key::Area); break;
      case 6: quicksort(parts(), 0, last, Key::Area); reverseParts(); break;
      case 7: quicksort(parts(), 0, last, Key::NC); break;
      default: {
        for (std::uint64_t i = static_cast<std::uint64_t>(partCount()); i > 1; --i) {
          const std::uint64_t j = nextRandom() % i;
          std::swap(parts()[static_cast<std::size_t>(i - 1)], parts()[static_cast<std::size_t>(j)]);
        }
        break;
      }
    }
  }

  // An empty best attempt writes nothing. Otherwise the sheet gets its waste and part count, and
  // each attempt part is marked placed. If the best attempt came from the turned pass, x and y
  // swap back and the turn flag inverts. Example: turned x=0, y=300 with TL 10 and TT 20 gives
  // PosX 310 and PosY 20. Rotated changes only for parts that may turn.
  void commit() {
    const int placedCount = best_.count();
    if (placedCount == 0) return;
    SheetPiece& s = sheetAt(bestSheet_);
    s.WasteArea = bestFreeArea_;
    s.PartCount = static_cast<std::uint16_t>(placedCount);
    s.InLayout = true;
    s.Copies = 1;
    for (PartPiece& d : parts()) {
      if (d.Placed) continue;
      const int q = best_.find(d.Id);
      if (q < 0) continue;
      const auto qs = static_cast<std::size_t>(q);
      d.Sheet = bestSheet_;
      d.Placed = true;
      if (d.Rotation != 0) d.Rotated = best_.turned[qs];
      if (bestTurned_) {
        if (d.Rotation != 0) d.Rotated = !best_.turned[qs];
        d.PosX = best_.y[qs] + s.TL;
        d.PosY = best_.x[qs] + s.TT;
      } else {
        d.PosX = best_.x[qs] + s.TL;
        d.PosY = best_.y[qs] + s.TT;
      }
    }
  }

  // Counts how many parts of each NC value from 1 to the largest NC lie on the chosen sheet. Each
  // other sheet with the same NC and no layout gets a repeat if enough unplaced parts of every NC
  // remain. Those parts are marked placed on it with only Sheet set. Example: 5 parts and need 2
  // give one repeat with 3 left, and then none with 1 left.
  void repeatLayout(int chosen) {
    int rows = 0;
    for (const PartPiece& d : parts()) rows = d.NC > rows ? d.NC : rows;
    std::vector<int> need(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
      for (const PartPiece& d : parts()) {
        if (d.Placed && d.Sheet == chosen && d.NC == r + 1) ++need[static_cast<std::size_t>(r)];
      }
    }
    std::vector<int> left(static_cast<std::size_t>(rows), 0);
    for (int k = 0; k < sheetCount(); ++k) {
      if (k == chosen) continue;
      SheetPiece& piece = sheetAt(k);
      if (piece.NC != sheetAt(chosen).NC || piece.InLayout) continue;
      bool enough = true;
      for (int r = 0; r < rows; ++r) {
        int n = 0;
        for (const PartPiece& d : parts()) {
          if (!d.Placed && d.NC == r + 1) ++n;
        }
        left[static_cast<std::size_t>(r)] = n;
        if (n < need[static_cast<std::size_t>(r)]) enough = false;
      }
      if (!enough) continue;
      for (int r = 0; r < rows; ++r) {
        int toMark = need[static_cast<std::size_t>(r)];
        for (PartPiece& d : parts()) {
          if (toMark == 0) break;
          if (!d.Placed && d.NC == r + 1) {
            d.Placed = true;
            d.Sheet = k;
            --toMark;
          }
        }
      }
      piece.InLayout = true;
      piece.CopyOf = chosen;
      sheetAt(chosen).Copies = sheetAt(chosen).Copies + 1;
    }
  }

  HistoryEntry& entry_;
  const std::vector<float>& kerfOf_;
  int calcLevel_;
  int firstCut_;
  float minOffcut_;
  std::uint64_t random_;

  int m_ = 0;
  float k_ = 0;
  // 0 until a rotation-2 part is picked, then 1 or 2 as described in findBestFit.
  int joint_ = 0;
  bool sheetTurned_ = false;

  // attempt_ and freeArea_ are the attempt being built. The best_ fields keep the best attempt for
  // the current sheet until commit.
  Placement attempt_;
  float freeArea_ = 0;
  Placement best_;
  float bestFreeArea_ = kInitialBest;
  int bestSheet_ = -1;
  bool bestTurned_ = false;

  std::vector<Pocket> pockets_;
};

}  // namespace

// Runs the whole job in place on entry. Parts are reordered and placements, sheets and repeats are
// written into it.
void referenceEngineRun(HistoryEntry& entry, const std::vector<float>& kerfOf, int calcLevel, int firstCut,
                        float minOffcut, std::uint64_t seed) {
  Reference(entry, kerfOf, calcLevel, firstCut, minOffcut, seed).run();
}

}  // namespace tesselo::testing
