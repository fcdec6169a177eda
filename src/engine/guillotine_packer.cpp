#include "engine/guillotine_packer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/numbers.h"

namespace tesselo {

namespace {

// Nested regions inside a strip; deeper rooms are left as waste.
constexpr int maxDepth = 4;
// Fills tried per sheet piece: the first two are the plain greedy fills (rows,
// columns), the others draw their choices with noise.
constexpr int attemptsPerSheet = 40;
// Least-filled sheets tried per round of emptying.
constexpr int emptyingCandidates = 4;
// Rounds of laying the least-filled sheets out again.
constexpr int repackRounds = 6;

std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

GuillotinePacker::GuillotinePacker(const MaterialJob& job) : job_(job) {
  const std::size_t kinds = job.kinds.size();
  left_.resize(kinds);
  weight_.assign(kinds, 1.0);
  trial_.resize(kinds);
  liveKinds_.reserve(kinds);
  items_.reserve(static_cast<std::size_t>(job.partCount) + 1);
  waste_.reserve(4 * static_cast<std::size_t>(job.partCount) + 4);
  best_.items.reserve(items_.capacity());
  best_.waste.reserve(waste_.capacity());
}

std::uint64_t GuillotinePacker::nextRandom() { return mix(random_ += 0x9E3779B97F4A7C15ull); }

bool GuillotinePacker::offcutOk(float d) const { return d >= job_.minOffcut || roundTo(d, 3) == 0.0; }

bool GuillotinePacker::allowed(const PartKind& kind, bool turned) const {
  switch (kind.Rotation) {
    case 0:
      return !turned;
    case 1:
      return true;
    default:
      return turned == jointTurned_;
  }
}

GuillotinePacker::Choice GuillotinePacker::pick(float maxAlong, float maxAcross, bool rows, bool leader,
                                                const Style& style) {
  Choice best;
  double bestScore = -1;
  forEachFit(maxAlong, maxAcross, rows, style, [&](int k, bool turned, float along, float across) {
    double score;
    if ((leader && style.areaFirst) || (!leader && style.itemRule == 1)) {
      score = static_cast<double>(along) * across / (static_cast<double>(maxAlong) * maxAcross);
    } else if (!leader && style.itemRule == 2) {
      score = along / static_cast<double>(maxAlong) + 0.3 * across / static_cast<double>(maxAcross);
    } else {
      // Thick parts first: a strip as thick as its leader, filled to its thickness.
      score = across / static_cast<double>(maxAcross) + 0.01 * along / static_cast<double>(maxAlong);
    }
    score *= weight_[static_cast<std::size_t>(k)];
    if (style.noise > 0) score *= 1.0 + style.noise * uniform();
    if (score > bestScore) {
      bestScore = score;
      best = Choice{k, turned, along, across};
    }
  });
  return best;
}

void GuillotinePacker::addWaste(float x, float y, float w, float h) {
  if (w > 0 && h > 0) waste_.push_back(SheetRect{x, y, w, h});
}

void GuillotinePacker::place(const Choice& c, float along, float across, float x0, float y0, bool rows) {
  const PartKind& kind = job_.kinds[static_cast<std::size_t>(c.kind)];
  items_.push_back(KindPlacement{c.kind, rows ? x0 + along : x0 + across, rows ? y0 + across : y0 + along, c.turned});
  --trial_[static_cast<std::size_t>(c.kind)];
  const double area = static_cast<double>(kind.X) * kind.Y;
  area_ += area;
  value_ += area * weight_[static_cast<std::size_t>(c.kind)];
}

// Strips across the region (rows: each as long as W, stacked down; columns:
// each as high as H, side by side), each led by one part and filled along;
// the room a part leaves in its strip is packed the same way. On the sheet
// itself each strip is tried with a few leaders and the densest is kept.
void GuillotinePacker::packRegion(float x, float y, float W, float H, bool rows, int depth, const Style& style) {
  const float L = rows ? W : H;
  const float D = rows ? H : W;
  float used = 0;
  for (;;) {
    const float rest = D - used;
    // The candidates live here: the strips tried below pick leaders of their own.
    std::array<Choice, maxLeaders> candidates{};
    int leaders = 0;
    if (rest >= minSide_ && L >= minSide_) {
      if (depth == 0 && style.leaders > 1) {
        leaders = pickLeaders(L, rest, rows, style);
        std::copy_n(leaders_.begin(), leaders, candidates.begin());
      } else {
        candidates[0] = pick(L, rest, rows, true, style);
        leaders = candidates[0].kind >= 0 ? 1 : 0;
      }
    }
    if (leaders == 0) {
      addRegionWaste(x, y, rows, 0, used, L, rest);
      return;
    }
    int chosen = 0;
    if (leaders > 1) {
      // Each leader's strip from the same random state, so the one kept is built again exactly.
      const std::uint64_t randomBefore = random_;
      double bestDensity = -1;
      for (int c = 0; c < leaders; ++c) {
        random_ = randomBefore;
        const std::size_t itemsBefore = items_.size();
        const std::size_t wasteBefore = waste_.size();
        const double areaBefore = area_;
        const double valueBefore = value_;
        fillStrip(x, y, L, used, candidates[static_cast<std::size_t>(c)], rows, depth, style);
        const double density = (value_ - valueBefore) / (candidates[static_cast<std::size_t>(c)].across + job_.kerf);
        if (density > bestDensity) {
          bestDensity = density;
          chosen = c;
        }
        for (std::size_t q = itemsBefore; q < items_.size(); ++q) ++trial_[static_cast<std::size_t>(items_[q].kind)];
        items_.resize(itemsBefore);
        waste_.resize(wasteBefore);
        area_ = areaBefore;
        value_ = valueBefore;
      }
      random_ = randomBefore;
    }
    const Choice leader = candidates[static_cast<std::size_t>(chosen)];
    fillStrip(x, y, L, used, leader, rows, depth, style);
    used += leader.across + job_.kerf;
  }
}

// One strip of the region at `used` across it, as thick as its leader.
void GuillotinePacker::fillStrip(float x, float y, float L, float used, Choice item, bool rows, int depth,
                                 const Style& style) {
  const float k = job_.kerf;
  const float t = item.across;
  float pos = 0;
  for (;;) {
    place(item, pos, used, x, y, rows);
    const float room = t - item.across - k;
    if (room >= minSide_ && item.along >= minSide_ && depth < maxDepth) {
      const bool subRows = style.subSameDirection ? rows : !rows;
      if (rows)
        packRegion(x + pos, y + used + item.across + k, item.along, room, subRows, depth + 1, style);
      else
        packRegion(x + used + item.across + k, y + pos, room, item.along, subRows, depth + 1, style);
    } else {
      addRegionWaste(x, y, rows, pos, used + item.across + k, item.along, room);
    }
    pos += item.along + k;
    const float along = L - pos;
    item = Choice{};
    if (along >= minSide_) item = pick(along, t, rows, false, style);
    if (item.kind < 0) {
      addRegionWaste(x, y, rows, pos, used, along, t);
      return;
    }
  }
}

void GuillotinePacker::addRegionWaste(float x, float y, bool rows, float along, float across, float length,
                                      float thickness) {
  if (length <= 0 || thickness <= 0) return;
  if (rows)
    addWaste(x + along, y + across, length, thickness);
  else
    addWaste(x + across, y + along, thickness, length);
}

// The best few leaders for a strip, best first, one per kind and orientation.
int GuillotinePacker::pickLeaders(float maxAlong, float maxAcross, bool rows, const Style& style) {
  const int wanted = std::min(style.leaders, static_cast<int>(leaders_.size()));
  int count = 0;
  std::array<double, maxLeaders> scores{};
  forEachFit(maxAlong, maxAcross, rows, style, [&](int k, bool turned, float along, float across) {
    double score = (across / static_cast<double>(maxAcross) + 0.01 * along / static_cast<double>(maxAlong)) *
                   weight_[static_cast<std::size_t>(k)];
    if (style.noise > 0) score *= 1.0 + style.noise * uniform();
    int at = count < wanted ? count++ : wanted;
    if (at == wanted && !(score > scores[static_cast<std::size_t>(wanted - 1)])) return;
    if (at == wanted) at = wanted - 1;
    while (at > 0 && scores[static_cast<std::size_t>(at - 1)] < score) {
      scores[static_cast<std::size_t>(at)] = scores[static_cast<std::size_t>(at - 1)];
      leaders_[static_cast<std::size_t>(at)] = leaders_[static_cast<std::size_t>(at - 1)];
      --at;
    }
    scores[static_cast<std::size_t>(at)] = score;
    leaders_[static_cast<std::size_t>(at)] = Choice{k, turned, along, across};
  });
  return count;
}

void GuillotinePacker::fillSheet(const FreeSheet& sheet, bool rows, const Style& style) {
  trial_ = left_;
  items_.clear();
  waste_.clear();
  area_ = 0;
  value_ = 0;
  packRegion(0, 0, sheet.UX, sheet.UY, rows, 0, style);
}

// Puts one piece of `kind` into the waste rectangle it fits best and cuts the
// rest of that rectangle in two along the side with the shorter leftover.
bool GuillotinePacker::insertInto(std::vector<SheetRect>& waste, int kind, std::vector<KindPlacement>& items) {
  const PartKind& p = job_.kinds[static_cast<std::size_t>(kind)];
  int bestRect = -1;
  bool bestTurned = false;
  double bestLeft = std::numeric_limits<double>::infinity();
  for (int r = 0; r < static_cast<int>(waste.size()); ++r) {
    const SheetRect& f = waste[static_cast<std::size_t>(r)];
    for (int t = 0; t < 2; ++t) {
      const bool turned = t == 1;
      if (!allowed(p, turned)) continue;
      const float w = turned ? p.Y : p.X;
      const float h = turned ? p.X : p.Y;
      if (w > f.w || h > f.h || !offcutOk(f.w - w) || !offcutOk(f.h - h)) continue;
      const double left = static_cast<double>(f.w) * f.h - static_cast<double>(w) * h;
      if (left < bestLeft) {
        bestLeft = left;
        bestRect = r;
        bestTurned = turned;
      }
    }
  }
  if (bestRect < 0) return false;
  const SheetRect f = waste[static_cast<std::size_t>(bestRect)];
  const float k = job_.kerf;
  const float w = bestTurned ? p.Y : p.X;
  const float h = bestTurned ? p.X : p.Y;
  items.push_back(KindPlacement{kind, f.x, f.y, bestTurned});
  waste.erase(waste.begin() + bestRect);
  const float rightW = f.w - w - k;
  const float belowH = f.h - h - k;
  if (f.w - w < f.h - h) {
    // Cut across the full width first: the strip beside the part is as high as the part.
    if (rightW > 0) waste.push_back(SheetRect{f.x + w + k, f.y, rightW, h});
    if (belowH > 0) waste.push_back(SheetRect{f.x, f.y + h + k, f.w, belowH});
  } else {
    if (rightW > 0) waste.push_back(SheetRect{f.x + w + k, f.y, rightW, f.h});
    if (belowH > 0) waste.push_back(SheetRect{f.x, f.y + h + k, w, belowH});
  }
  return true;
}

void GuillotinePacker::fillWasteWithRest(MaterialSolution& solution) {
  for (int k = 0; k < static_cast<int>(job_.kinds.size()); ++k) {
    while (left_[static_cast<std::size_t>(k)] > 0) {
      bool placed = false;
      for (SheetLayout& layout : solution.layouts) {
        if (insertInto(layout.waste, k, layout.items)) {
          const PartKind& p = job_.kinds[static_cast<std::size_t>(k)];
          layout.partArea += static_cast<double>(p.X) * p.Y;
          placed = true;
          break;
        }
      }
      if (!placed) break;
      --left_[static_cast<std::size_t>(k)];
    }
  }
}

// Takes the least-filled sheets one by one and moves all their parts into the
// waste of the other sheets; a sheet whose parts all find room is saved.
void GuillotinePacker::emptyLeastFilledSheets(MaterialSolution& solution) {
  std::vector<int> order;
  std::vector<int> pieces;
  for (;;) {
    const int n = static_cast<int>(solution.layouts.size());
    if (n < 2) return;
    order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return solution.layouts[static_cast<std::size_t>(a)].partArea < solution.layouts[static_cast<std::size_t>(b)].partArea;
    });
    bool emptied = false;
    for (int c = 0; c < std::min(n, emptyingCandidates) && !emptied; ++c) {
      const int victim = order[static_cast<std::size_t>(c)];
      pieces.clear();
      for (const KindPlacement& item : solution.layouts[static_cast<std::size_t>(victim)].items) pieces.push_back(item.kind);
      std::stable_sort(pieces.begin(), pieces.end(), [&](int a, int b) {
        const PartKind& p = job_.kinds[static_cast<std::size_t>(a)];
        const PartKind& q = job_.kinds[static_cast<std::size_t>(b)];
        return static_cast<double>(p.X) * p.Y > static_cast<double>(q.X) * q.Y;
      });
      std::vector<SheetLayout> trial = solution.layouts;
      bool all = true;
      for (const int kind : pieces) {
        // The fullest sheets first: room there is least likely to be wanted by another part.
        bool placed = false;
        for (int i = n - 1; i >= 0 && !placed; --i) {
          const int target = order[static_cast<std::size_t>(i)];
          if (target == victim) continue;
          SheetLayout& layout = trial[static_cast<std::size_t>(target)];
          if (insertInto(layout.waste, kind, layout.items)) {
            const PartKind& p = job_.kinds[static_cast<std::size_t>(kind)];
            layout.partArea += static_cast<double>(p.X) * p.Y;
            placed = true;
          }
        }
        if (!placed) {
          all = false;
          break;
        }
      }
      if (!all) continue;
      trial.erase(trial.begin() + victim);
      solution.layouts = std::move(trial);
      emptied = true;
    }
    if (!emptied) return;
  }
}

// Every layout takes the next free sheet of its row, in sheet order, so the
// sheets a saved layout gave up are the last ones of its row.
void GuillotinePacker::finish(MaterialSolution& solution) const {
  std::vector<char> taken(job_.sheets.size(), 0);
  for (SheetLayout& layout : solution.layouts) {
    const std::uint16_t row = job_.sheets[static_cast<std::size_t>(layout.sheetRow)].NC;
    for (int s = 0; s < static_cast<int>(job_.sheets.size()); ++s) {
      if (taken[static_cast<std::size_t>(s)] || job_.sheets[static_cast<std::size_t>(s)].NC != row) continue;
      taken[static_cast<std::size_t>(s)] = 1;
      layout.sheetRow = s;
      break;
    }
  }
  std::stable_sort(solution.layouts.begin(), solution.layouts.end(),
                   [](const SheetLayout& a, const SheetLayout& b) { return a.sheetRow < b.sheetRow; });
  solution.unplaced = 0;
  for (const int n : left_) solution.unplaced += n;
  solution.usedSheetArea = 0;
  for (const SheetLayout& layout : solution.layouts)
    solution.usedSheetArea += job_.sheets[static_cast<std::size_t>(layout.sheetRow)].Area;
  solution.complete = true;
}

MaterialSolution GuillotinePacker::construct(std::uint64_t seed, std::int64_t iteration) {
  random_ = mix(seed ^ mix(static_cast<std::uint64_t>(iteration) + 0x5851F42D4C957F2Dull));
  jointTurned_ = iteration % 2 == 1;
  MaterialSolution solution;
  solution.iteration = iteration;
  for (std::size_t k = 0; k < job_.kinds.size(); ++k) left_[k] = job_.kinds[k].count;
  std::vector<char> taken(job_.sheets.size(), 0);
  // Later iterations draw their choices with more noise.
  const float maxNoise = iteration < 2 ? 0.0f : static_cast<float>(0.02 + 0.3 * uniform());
  buildLayouts(solution.layouts, taken, iteration < 2 ? 2 : attemptsPerSheet, maxNoise);
  fillWasteWithRest(solution);
  emptyLeastFilledSheets(solution);
  repackLeastFilledSheets(solution, std::max(maxNoise, 0.1f));
  finish(solution);
  learnFrom(solution);
  return solution;
}

void GuillotinePacker::buildLayouts(std::vector<SheetLayout>& layouts, std::vector<char>& taken, int attempts,
                                    float maxNoise) {
  std::vector<int> need(job_.kinds.size(), 0);
  for (int s = 0; s < static_cast<int>(job_.sheets.size()); ++s) {
    if (taken[static_cast<std::size_t>(s)]) continue;
    bool anyLeft = false;
    for (const int n : left_) anyLeft = anyLeft || n > 0;
    if (!anyLeft) break;
    const FreeSheet& sheet = job_.sheets[static_cast<std::size_t>(s)];

    // The kinds that may still go onto this sheet, and their smallest side.
    liveKinds_.clear();
    minSide_ = std::numeric_limits<float>::infinity();
    for (int k = 0; k < static_cast<int>(job_.kinds.size()); ++k) {
      if (left_[static_cast<std::size_t>(k)] <= 0) continue;
      const PartKind& p = job_.kinds[static_cast<std::size_t>(k)];
      const bool fits = (allowed(p, false) && p.X <= sheet.UX && p.Y <= sheet.UY) ||
                        (allowed(p, true) && p.Y <= sheet.UX && p.X <= sheet.UY);
      if (!fits) continue;
      liveKinds_.push_back(k);
      minSide_ = std::min({minSide_, p.X, p.Y});
    }
    if (liveKinds_.empty()) continue;

    best_.items.clear();
    best_.waste.clear();
    best_.partArea = -1;
    double bestValue = -1;
    for (int a = 0; a < attempts; ++a) {
      Style style;
      bool rows = job_.firstCut == 1 || (job_.firstCut == 0 && a % 2 == 0);
      if (a >= 2) {
        style.noise = maxNoise * static_cast<float>(uniform());
        style.areaFirst = (nextRandom() & 1u) != 0;
        style.itemRule = static_cast<int>(nextRandom() % 3);
        // Now and then a fill without a random quarter of the kinds, so it finds other combinations.
        style.leaders = static_cast<int>(1 + nextRandom() % maxLeaders);
        if ((nextRandom() & 3u) == 0) style.skipMask = static_cast<std::uint32_t>(nextRandom() & nextRandom());
        style.subSameDirection = (nextRandom() & 3u) != 0;
        if (job_.firstCut == 0) rows = (nextRandom() & 1u) != 0;
      }
      fillSheet(sheet, rows, style);
      if (value_ > bestValue) {
        bestValue = value_;
        best_.items.assign(items_.begin(), items_.end());
        best_.waste.assign(waste_.begin(), waste_.end());
        best_.partArea = area_;
      }
    }
    if (best_.items.empty()) continue;

    std::fill(need.begin(), need.end(), 0);
    for (const KindPlacement& item : best_.items) ++need[static_cast<std::size_t>(item.kind)];
    // The sheet and every later free sheet of its row while enough parts remain.
    for (int r = s; r < static_cast<int>(job_.sheets.size()); ++r) {
      if (taken[static_cast<std::size_t>(r)] || job_.sheets[static_cast<std::size_t>(r)].NC != sheet.NC) continue;
      bool enough = true;
      for (std::size_t k = 0; k < need.size() && enough; ++k) enough = left_[k] >= need[k];
      if (!enough) break;
      for (std::size_t k = 0; k < need.size(); ++k) left_[k] -= need[k];
      taken[static_cast<std::size_t>(r)] = 1;
      SheetLayout layout = best_;
      layout.sheetRow = r;
      layouts.push_back(std::move(layout));
    }
  }
}

// Lays the parts of the few least-filled sheets out again, together, on as
// many free sheets as they need, with more fills per sheet; kept when that
// saves a sheet (or places a part that had no room).
void GuillotinePacker::repackLeastFilledSheets(MaterialSolution& solution, float maxNoise) {
  std::vector<int> order;
  for (int round = 0; round < repackRounds; ++round) {
    const int n = static_cast<int>(solution.layouts.size());
    const int count = std::min(n, 2 + round % 3);
    if (count < 2) return;
    order.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return solution.layouts[static_cast<std::size_t>(a)].partArea < solution.layouts[static_cast<std::size_t>(b)].partArea;
    });
    std::vector<char> chosen(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < count; ++c) chosen[static_cast<std::size_t>(order[static_cast<std::size_t>(c)])] = 1;

    const std::vector<int> leftBefore = left_;
    int unplacedBefore = 0;
    for (const int v : left_) unplacedBefore += v;
    MaterialSolution trial;
    std::vector<char> taken(job_.sheets.size(), 0);
    for (int i = 0; i < n; ++i) {
      const SheetLayout& layout = solution.layouts[static_cast<std::size_t>(i)];
      if (chosen[static_cast<std::size_t>(i)]) {
        for (const KindPlacement& item : layout.items) ++left_[static_cast<std::size_t>(item.kind)];
      } else {
        taken[static_cast<std::size_t>(layout.sheetRow)] = 1;
        trial.layouts.push_back(layout);
      }
    }
    buildLayouts(trial.layouts, taken, 2 * attemptsPerSheet, maxNoise);
    fillWasteWithRest(trial);
    emptyLeastFilledSheets(trial);
    int unplaced = 0;
    for (const int v : left_) unplaced += v;
    if (unplaced < unplacedBefore || (unplaced == unplacedBefore && trial.layouts.size() < solution.layouts.size())) {
      solution.layouts = std::move(trial.layouts);
    } else {
      left_ = leftBefore;
    }
  }
}

// A kind's weight moves towards the waste its parts brought: the sheet area
// over the part area of the sheets they went to; parts left over weigh more.
void GuillotinePacker::learnFrom(const MaterialSolution& solution) {
  constexpr double rate = 0.3;
  std::vector<double> sum(job_.kinds.size(), 0.0);
  std::vector<int> pieces(job_.kinds.size(), 0);
  for (const SheetLayout& layout : solution.layouts) {
    const FreeSheet& sheet = job_.sheets[static_cast<std::size_t>(layout.sheetRow)];
    const double ratio = static_cast<double>(sheet.UX) * sheet.UY / std::max(layout.partArea, 1.0);
    for (const KindPlacement& item : layout.items) {
      sum[static_cast<std::size_t>(item.kind)] += ratio;
      ++pieces[static_cast<std::size_t>(item.kind)];
    }
  }
  for (std::size_t k = 0; k < job_.kinds.size(); ++k) {
    double target = pieces[k] > 0 ? sum[k] / pieces[k] : weight_[k];
    if (left_[k] > 0) target *= 1.5;
    weight_[k] = (1 - rate) * weight_[k] + rate * target;
  }
}

}  // namespace tesselo
