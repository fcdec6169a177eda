#include "layout/cut_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/numbers.h"
#include "engine/sort_parts.h"

namespace tesselo {
namespace {

// Positions are compared at three decimals: a difference that rounds to
// 0.000 is no difference.
std::int64_t r3(double difference) { return roundHalfEven(difference * 1000.0); }
bool near(double a, double b) { return r3(a - b) == 0; }
bool above(double a, double b) { return r3(a - b) > 0; }
bool below(double a, double b) { return r3(a - b) < 0; }
bool notAbove(double a, double b) { return r3(a - b) <= 0; }
bool notBelow(double a, double b) { return r3(a - b) >= 0; }

// A part or a marked offcut as the cuts see it: its rectangle on the sheet.
struct Piece {
  float px = 0;
  float py = 0;
  float w = 0;
  float h = 0;
};

// The sheet and the bound of its used area, fixed before the edge cuts.
struct Frame {
  float SX = 0;
  float SY = 0;
  float TL = 0;
  float TT = 0;
  float TR = 0;
  float TB = 0;
  float UX = 0;
  float UY = 0;
  float k = 0;
  float maxX = 0;
  float maxY = 0;
};

enum class Edge { Top, Bottom, Left, Right };

CutLine horizontalCut(float x, float y, float n, bool top) {
  CutLine c;
  c.X = x;
  c.Y = y;
  c.W = n;
  c.H = 0;
  c.TopCut = top;
  c.BottomCut = !top;
  return c;
}

CutLine verticalCut(float x, float y, float n, bool left) {
  CutLine c;
  c.X = x;
  c.Y = y;
  c.W = 0;
  c.H = n;
  c.LeftCut = left;
  c.RightCut = !left;
  return c;
}

// The cut along one edge of order[index]. It runs from the piece towards the
// far end of the sheet until a later piece straddles its line, stops at the
// bound of the used area instead of the sheet's end, and is left out when a
// cut already made on the same line starts no later and reaches no less far.
void edgeCut(const std::vector<Piece>& order, std::size_t index, Edge edge, const Frame& f,
             std::vector<CutLine>& lines) {
  const Piece& p = order[index];
  const bool horizontal = edge == Edge::Top || edge == Edge::Bottom;
  double c = 0;  // the edge line
  float at = 0;  // where the cut lies: a cut takes away the kerf before its coordinate
  switch (edge) {
    case Edge::Top:
      if (near(p.py, f.TT)) return;
      c = p.py;
      at = p.py;
      break;
    case Edge::Bottom:
      if (near(static_cast<double>(p.py) + p.h, static_cast<double>(f.SY) - f.TB)) return;
      c = static_cast<double>(p.py) + p.h;
      at = static_cast<float>(c + f.k);
      break;
    case Edge::Left:
      if (near(p.px, f.TL)) return;
      c = p.px;
      at = p.px;
      break;
    case Edge::Right:
      if (near(static_cast<double>(p.px) + p.w, static_cast<double>(f.SX) - f.TR)) return;
      c = static_cast<double>(p.px) + p.w;
      at = static_cast<float>(c + f.k);
      break;
  }
  const float a = horizontal ? p.px : p.py;
  const float E = horizontal ? f.SX : f.SY;
  const float M = horizontal ? f.maxX : f.maxY;
  const float endTrim = horizontal ? f.TR : f.TB;

  float n = static_cast<float>(static_cast<double>(E) - a);
  for (std::size_t j = index + 1; j < order.size(); ++j) {
    const Piece& q = order[j];
    const double start = horizontal ? q.py : q.px;
    const double extent = horizontal ? q.h : q.w;
    const double along = horizontal ? q.px : q.py;
    if (above(start + extent, c) && below(start, c) && above(static_cast<double>(a) + n, along)) {
      n = static_cast<float>(along - a);
      break;
    }
  }
  if (near(static_cast<double>(a) + n, E))
    n = static_cast<float>(static_cast<double>(n) - (static_cast<double>(E) - M));

  // A cut already on the line covers this one when it starts no later and
  // reaches at least as far; one that merely is as long may end short of it.
  const double reach = static_cast<double>(a) + n;
  for (const CutLine& r : lines) {
    const bool covered = horizontal ? near(r.Y, at) && notAbove(r.X, a) && notBelow(static_cast<double>(r.X) + r.W, reach)
                                    : near(r.X, at) && notAbove(r.Y, a) && notBelow(static_cast<double>(r.Y) + r.H, reach);
    if (covered) return;
  }
  if (static_cast<double>(E) - static_cast<double>(a) == static_cast<double>(n)) {
    n = static_cast<float>(static_cast<double>(n) - endTrim);
  }
  switch (edge) {
    case Edge::Top:
      lines.push_back(horizontalCut(a, at, n, true));
      break;
    case Edge::Bottom:
      lines.push_back(horizontalCut(a, at, n, false));
      break;
    case Edge::Left:
      lines.push_back(verticalCut(at, a, n, true));
      break;
    case Edge::Right:
      lines.push_back(verticalCut(at, a, n, false));
      break;
  }
}

// With the parts shown bottom-up the cuts go back to that view, all but the
// trim cuts, which lie where they lie in both views.
void mirrorForBottomUp(std::vector<CutLine>& lines, const Frame& f) {
  for (CutLine& r : lines) {
    const bool sideTrim = near(r.Y, 0) && (near(r.X, f.TL) || near(r.X, static_cast<double>(f.SX) - f.TR));
    const bool topTrim = r.TopCut && near(r.Y, f.TT) && near(r.W, f.SX);
    const bool bottomTrim = r.BottomCut && near(r.Y, static_cast<double>(f.SY) - f.TB) && near(r.W, f.SX);
    if (sideTrim || topTrim || bottomTrim) continue;
    r.Y = static_cast<float>((static_cast<double>(f.SY) - f.TB) - (static_cast<double>(r.Y) - f.TT) - r.H);
  }
}

struct Record {
  CutLine line;
  bool marked = false;
};

// One clean-up pass over the list sorted by the cut's length along one axis:
// cuts along the sheet's own edges and trims go, and of records that start at
// the same point on the same line only the last (the longest) stays. The sort
// puts equal lengths in order of the other axis so that, among cuts on one
// line from one point, the longer one is the one kept.
template <typename Removed, typename Same>
void cleanPass(std::vector<Record>& records, bool byWidth, const Removed& removed, const Same& same) {
  std::stable_sort(records.begin(), records.end(), [byWidth](const Record& x, const Record& y) {
    const float xk = byWidth ? x.line.W : x.line.H;
    const float yk = byWidth ? y.line.W : y.line.H;
    if (xk != yk) return xk < yk;
    return byWidth ? x.line.H < y.line.H : x.line.W < y.line.W;
  });
  for (std::size_t i = records.size(); i-- > 0;) {
    if (records[i].marked) continue;
    const CutLine r = records[i].line;
    if (removed(r)) {
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!records[j].marked && same(records[j].line, r)) records[j].marked = true;
    }
  }
}

void cleanUp(SheetPiece& sheet) {
  const double SX = sheet.X;
  const double SY = sheet.Y;
  const double TL = sheet.TL;
  const double TT = sheet.TT;
  std::vector<Record> records;
  records.reserve(sheet.CutLines.size());
  for (const CutLine& c : sheet.CutLines) records.push_back({c, false});

  cleanPass(
      records, true,
      [&](const CutLine& r) {
        return ((r.TopCut || r.BottomCut) && (near(r.Y, 0) || near(r.Y, TT))) ||
               (r.RightCut && near(static_cast<double>(r.X) + r.W, SX)) ||
               (r.BottomCut && near(static_cast<double>(r.Y) + r.H, SY));
      },
      [](const CutLine& x, const CutLine& r) { return near(x.X, r.X) && near(x.Y, r.Y) && near(x.W, r.W); });
  cleanPass(
      records, false, [&](const CutLine& r) { return (r.LeftCut || r.RightCut) && (near(r.X, 0) || near(r.X, TL)); },
      [](const CutLine& x, const CutLine& r) { return near(x.X, r.X) && near(x.Y, r.Y) && near(x.H, r.H); });

  sheet.CutLines.clear();
  float length = 0;
  for (const Record& r : records) {
    if (r.marked) continue;
    sheet.CutLines.push_back(r.line);
    length = static_cast<float>(static_cast<double>(length) + r.line.W + r.line.H);
  }
  sheet.CutLength = length;
}

bool qualifies(const HistoryEntry& e, std::size_t m) {
  return m < e.active.size() && e.active[m] && m < e.sheets.size() && m < e.parts.size() && !e.sheets[m].empty() &&
         !e.parts[m].empty();
}

}  // namespace

void deriveSheetCutLines(SheetPiece& sheet, int sheetIndex, const std::vector<PartPiece>& parts,
                         const std::vector<OffcutMark>& offcuts, float kerf, bool partsBottomUp) {
  sheet.CutLines.clear();
  sheet.CutLength = 0;

  std::vector<Piece> pieces;
  for (const PartPiece& d : parts) {
    if (!d.Placed || d.Sheet != sheetIndex) continue;
    pieces.push_back(d.Rotated ? Piece{d.PosX, d.PosY, d.Y, d.X} : Piece{d.PosX, d.PosY, d.X, d.Y});
  }
  // Offcuts alone are no reason to cut a sheet.
  if (pieces.empty()) return;
  for (const OffcutMark& r : offcuts) {
    if (r.Sheet == sheetIndex && r.Num == static_cast<std::int32_t>(sheet.Num)) {
      pieces.push_back(Piece{r.PosX, r.PosY, r.Length, r.Height});
    }
  }

  Frame f;
  f.SX = sheet.X;
  f.SY = sheet.Y;
  f.TL = sheet.TL;
  f.TT = sheet.TT;
  f.TR = sheet.TR;
  f.TB = sheet.TB;
  f.UX = static_cast<float>(static_cast<double>(f.SX) - f.TL - f.TR);
  f.UY = static_cast<float>(static_cast<double>(f.SY) - f.TT - f.TB);
  f.k = kerf;

  // The cuts are worked out on the positions as the engine placed them,
  // measured from the top trim down.
  if (partsBottomUp) {
    for (Piece& p : pieces) {
      p.py = static_cast<float>((static_cast<double>(f.SY) - f.TB) - (static_cast<double>(p.py) - f.TT) - p.h);
    }
  }

  // The used area ends where the pieces end, kerf included; a piece that
  // spans the whole usable height (length) does not bound it along x (y).
  for (const Piece& p : pieces) {
    if (!near(p.h, f.UY)) f.maxX = std::max(f.maxX, static_cast<float>(static_cast<double>(p.px) + p.w + f.k));
    if (!near(p.w, f.UX)) f.maxY = std::max(f.maxY, static_cast<float>(static_cast<double>(p.py) + p.h + f.k));
  }

  std::vector<CutLine>& lines = sheet.CutLines;
  if (f.TT != 0) lines.push_back(horizontalCut(0, f.TT, f.SX, true));
  if (f.TB != 0) lines.push_back(horizontalCut(0, static_cast<float>(static_cast<double>(f.SY) - f.TB), f.SX, false));
  if (f.TL != 0) lines.push_back(verticalCut(f.TL, 0, f.SY, true));
  if (f.TR != 0) lines.push_back(verticalCut(static_cast<float>(static_cast<double>(f.SX) - f.TR), 0, f.SY, false));

  // The first cut separates the used area from the rest along the direction
  // in which it takes the smaller share of the sheet.
  if (static_cast<double>(f.maxY) / f.UY > static_cast<double>(f.maxX) / f.UX) {
    if (!near(f.maxY, 0)) lines.push_back(verticalCut(f.maxX, f.TT, f.UY, false));
    if (!near(f.maxX, 0)) {
      lines.push_back(horizontalCut(f.TL, f.maxY, static_cast<float>(static_cast<double>(f.maxX) - f.TL), false));
    }
  } else {
    if (!near(f.maxX, 0)) lines.push_back(horizontalCut(f.TL, f.maxY, f.UX, false));
    if (!near(f.maxY, 0)) {
      lines.push_back(verticalCut(f.maxX, f.TT, static_cast<float>(static_cast<double>(f.maxY) - f.TT), false));
    }
  }

  const int last = static_cast<int>(pieces.size()) - 1;
  quickSortByKey(pieces, 0, last, [](const Piece& p) { return static_cast<double>(p.px); });
  for (std::size_t i = 0; i < pieces.size(); ++i) edgeCut(pieces, i, Edge::Top, f, lines);
  for (std::size_t i = 0; i < pieces.size(); ++i) edgeCut(pieces, i, Edge::Bottom, f, lines);
  quickSortByKey(pieces, 0, last, [](const Piece& p) { return static_cast<double>(p.py); });
  for (std::size_t i = 0; i < pieces.size(); ++i) edgeCut(pieces, i, Edge::Left, f, lines);
  for (std::size_t i = 0; i < pieces.size(); ++i) edgeCut(pieces, i, Edge::Right, f, lines);

  if (partsBottomUp) mirrorForBottomUp(lines, f);
  cleanUp(sheet);
}

void deriveCutLines(LayoutHistory& history, const AppOptions& options) {
  HistoryEntry& e = history.shown();
  for (std::size_t m = 0; m < e.active.size(); ++m) {
    if (!qualifies(e, m)) continue;
    std::vector<SheetPiece>& sheets = e.sheets[m];
    const int count = static_cast<int>(sheets.size());
    const float kerf = history.kerf(static_cast<int>(m));
    for (int i = 0; i < count; ++i) {
      SheetPiece& s = sheets[static_cast<std::size_t>(i)];
      deriveSheetCutLines(s, i, e.parts[m], e.offcuts, kerf, options.partsBottomUp);
    }
    // A repeat is cut exactly like the piece it repeats; its parts carry no
    // positions of their own to derive anything from.
    for (int i = 0; i < count; ++i) {
      SheetPiece& s = sheets[static_cast<std::size_t>(i)];
      if (!s.isRepeat() || s.CopyOf >= count || s.CopyOf == i) continue;
      const SheetPiece& original = sheets[static_cast<std::size_t>(s.CopyOf)];
      s.CutLines = original.CutLines;
      s.CutLength = original.CutLength;
    }
  }
}

}  // namespace tesselo
