#include "layout/cut_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>

#include "engine/layout_history.h"

namespace tesselo {
namespace {

CutLine top(float x, float y, float n) { return CutLine{x, y, n, 0, false, true, false, false}; }
CutLine bottom(float x, float y, float n) { return CutLine{x, y, n, 0, false, false, false, true}; }
CutLine left(float x, float y, float n) { return CutLine{x, y, 0, n, true, false, false, false}; }
CutLine right(float x, float y, float n) { return CutLine{x, y, 0, n, false, false, true, false}; }

std::vector<CutLine> ordered(std::vector<CutLine> cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const CutLine& a, const CutLine& b) {
    return std::tie(a.X, a.Y, a.W, a.H, a.LeftCut, a.TopCut, a.RightCut, a.BottomCut) <
           std::tie(b.X, b.Y, b.W, b.H, b.LeftCut, b.TopCut, b.RightCut, b.BottomCut);
  });
  return cuts;
}

// A part as the engine placed it: size from the table, position measured from
// the top trim down.
struct PartAt {
  float x;
  float y;
  float sizeX;
  float sizeY;
  bool rotated = false;
};

struct Sheet {
  float sx;
  float sy;
  float tl = 0;
  float tt = 0;
  float tr = 0;
  float tb = 0;
};

SheetPiece makeSheet(const Sheet& g) {
  SheetPiece s;
  s.X = g.sx;
  s.Y = g.sy;
  s.TL = g.tl;
  s.TT = g.tt;
  s.TR = g.tr;
  s.TB = g.tb;
  s.UX = g.sx - g.tl - g.tr;
  s.UY = g.sy - g.tt - g.tb;
  s.Area = g.sx * g.sy;
  s.InLayout = true;
  s.Copies = 1;
  return s;
}

// With the bottom-up option the stored positions are mirrored inside the
// usable height, as the end of a run leaves them.
PartPiece placedPart(const PartAt& p, const SheetPiece& s, int sheet, bool bottomUp) {
  PartPiece d;
  d.X = p.sizeX;
  d.Y = p.sizeY;
  d.Rotated = p.rotated;
  d.Placed = true;
  d.Sheet = sheet;
  d.PosX = p.x;
  d.PosY = p.y;
  if (bottomUp) d.PosY = (s.Y - s.TB) - (p.y - s.TT) - (p.rotated ? p.sizeX : p.sizeY);
  return d;
}

struct Layout {
  LayoutHistory history;
  AppOptions options;

  Layout(const Sheet& g, const std::vector<PartAt>& parts, float kerf, bool bottomUp = false) {
    HistoryEntry& e = history.entry(0);
    e.reset(1);
    e.sheets[0].push_back(makeSheet(g));
    for (const PartAt& p : parts) e.parts[0].push_back(placedPart(p, e.sheets[0][0], 0, bottomUp));
    e.active[0] = true;
    history.kerfOf = {kerf};
    options.partsBottomUp = bottomUp;
  }

  const SheetPiece& sheet(int i = 0) { return history.shown().sheets[0][static_cast<std::size_t>(i)]; }
  void derive() { deriveCutLines(history, options); }
};

struct Example {
  const char* name;
  Sheet sheet;
  float kerf;
  bool bottomUp;
  std::vector<PartAt> parts;
  std::vector<CutLine> cuts;
  float length;
};

void PrintTo(const Example& example, std::ostream* out) { *out << example.name; }

class CutLineExamples : public ::testing::TestWithParam<Example> {};

TEST_P(CutLineExamples, DerivesTheCutsAndTheirLength) {
  const Example& ex = GetParam();
  Layout layout(ex.sheet, ex.parts, ex.kerf, ex.bottomUp);
  layout.derive();
  EXPECT_EQ(ordered(layout.sheet().CutLines), ordered(ex.cuts));
  EXPECT_FLOAT_EQ(layout.sheet().CutLength, ex.length);
  // Deriving again starts from an empty list.
  layout.derive();
  EXPECT_EQ(layout.sheet().CutLines.size(), ex.cuts.size());
  EXPECT_FLOAT_EQ(layout.sheet().CutLength, ex.length);
}

const Example kExamples[] = {
    // The used area takes more of the height than of the length: the first
    // cut runs down the sheet; the part's own bottom and right cuts are covered.
    {"OnePartInTheCorner", {1000, 500}, 4, false, {{0, 0, 300, 200}}, {right(304, 0, 500), bottom(0, 204, 304)}, 804},
    {"TurnedPartTakesItsTurnedExtents",
     {1000, 500},
     4,
     false,
     {{0, 0, 200, 300, true}},
     {right(304, 0, 500), bottom(0, 204, 304)},
     804},
    // Top and left trim cuts go in the clean-up; bottom and right trim cuts stay.
    {"TrimsOnEverySide",
     {1000, 500, 10, 10, 10, 10},
     4,
     false,
     {{10, 10, 300, 200}},
     {bottom(0, 490, 1000), right(990, 0, 500), right(314, 10, 480), bottom(10, 214, 304)},
     2284},
    // Side by side without kerf: the first cut runs along the sheet, the left
    // cut of the second part covers the first part's right cut.
    {"TwoPartsSideBySide",
     {1000, 500},
     0,
     false,
     {{0, 0, 300, 200}, {300, 0, 300, 200}},
     {bottom(0, 200, 1000), right(600, 0, 200), left(300, 0, 200)},
     1400},
    // The narrower lower part: its top cut and its right cut end at the bound
    // of the used area, not at the sheet's end.
    {"StackedPartsOfTwoWidths",
     {1000, 500},
     0,
     false,
     {{0, 0, 400, 100}, {0, 100, 200, 100}},
     {bottom(0, 200, 1000), right(400, 0, 200), top(0, 100, 400), right(200, 100, 100)},
     1700},
    // A part straddling the line stops the first part's bottom cut at its left edge.
    {"CutStopsAtAPieceAcrossItsLine",
     {1000, 500},
     0,
     false,
     {{0, 0, 100, 100}, {200, 50, 100, 100}},
     {bottom(0, 150, 1000), right(300, 0, 150), top(200, 50, 100), bottom(0, 100, 200), left(200, 50, 100),
      right(100, 0, 150)},
     1700},
    // Bottom-up: worked out on the engine's positions, then mirrored back, so
    // the horizontal cut's kerf lies above its line.
    {"BottomUpMirrorsTheCuts",
     {1000, 500},
     4,
     true,
     {{0, 0, 300, 200}},
     {right(304, 0, 500), bottom(0, 296, 304)},
     804},
    {"BottomUpKeepsTheTrimCuts",
     {1000, 500, 10, 10, 10, 10},
     4,
     true,
     {{10, 10, 300, 200}},
     {bottom(0, 490, 1000), right(990, 0, 500), right(314, 10, 480), bottom(10, 286, 304)},
     2284},
    // A part that fills the usable height does not bound the used area along
    // x; the first cut along the sheet's bottom edge goes in the clean-up.
    {"PartSpanningTheHeight",
     {1000, 500},
     0,
     false,
     {{0, 0, 300, 500}, {300, 0, 200, 100}},
     {right(500, 0, 500), left(300, 0, 500), bottom(300, 100, 200)},
     1200},
    // The first cut down the sheet starts where the right trim cut starts:
    // of the two, the longer (the trim cut) stays.
    {"TrimCutOutlastsTheShorterFirstCut",
     {1000, 500, 0, 0, 10, 0},
     0,
     false,
     {{0, 0, 990, 200}, {0, 200, 500, 100}},
     {right(990, 0, 500), bottom(0, 300, 990), top(0, 200, 990), right(500, 200, 100)},
     2580},
};

INSTANTIATE_TEST_SUITE_P(Sheets, CutLineExamples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& param) { return std::string(param.param.name); });

TEST(CutLines, AMarkedOffcutIsCutOutLikeAPartButAloneGivesNoCuts) {
  Layout layout({1000, 500}, {{0, 0, 300, 200}}, 0);
  HistoryEntry& e = layout.history.shown();
  e.sheets[0].push_back(makeSheet({1000, 500}));
  OffcutMark withPart;
  withPart.PosX = 300;
  withPart.PosY = 0;
  withPart.Length = 200;
  withPart.Height = 200;
  withPart.Sheet = 0;
  OffcutMark alone = withPart;
  alone.Sheet = 1;
  OffcutMark otherMaterial = withPart;
  otherMaterial.Num = 3;
  otherMaterial.PosX = 600;
  e.offcuts = {withPart, alone, otherMaterial};
  e.sheets[0][1].CutLines = {top(1, 1, 1)};
  e.sheets[0][1].CutLength = 99;

  layout.derive();
  EXPECT_EQ(ordered(layout.sheet(0).CutLines), ordered({bottom(0, 200, 1000), right(500, 0, 200), left(300, 0, 200)}));
  EXPECT_FLOAT_EQ(layout.sheet(0).CutLength, 1400);
  EXPECT_TRUE(layout.sheet(1).CutLines.empty());
  EXPECT_EQ(layout.sheet(1).CutLength, 0);
}

TEST(CutLines, AnEarlierCutOnTheLineThatEndsShortCoversNothing) {
  // Both low parts start their top cut at y = 100; each cut is 150 long, but
  // the first ends at x = 150, far left of the second part.
  Layout layout({1000, 1000}, {{0, 100, 100, 100}, {150, 0, 100, 300}, {300, 100, 100, 100}, {450, 0, 100, 300}}, 0);
  layout.derive();
  const auto& cuts = layout.sheet().CutLines;
  EXPECT_NE(std::find(cuts.begin(), cuts.end(), top(0, 100, 150)), cuts.end());
  EXPECT_NE(std::find(cuts.begin(), cuts.end(), top(300, 100, 150)), cuts.end());
}

TEST(CutLines, OnlyPlacedPartsOfTheSheetCount) {
  Layout layout({1000, 500}, {{0, 0, 300, 200}}, 4);
  HistoryEntry& e = layout.history.shown();
  e.sheets[0].push_back(makeSheet({1000, 500}));
  PartPiece unplaced = e.parts[0][0];
  unplaced.Placed = false;
  unplaced.PosX = 500;
  PartPiece elsewhere = e.parts[0][0];
  elsewhere.Sheet = 1;
  elsewhere.PosY = 250;
  e.parts[0].push_back(unplaced);
  e.parts[0].push_back(elsewhere);
  layout.derive();
  EXPECT_FLOAT_EQ(layout.sheet(0).CutLength, 804);
  EXPECT_EQ(ordered(layout.sheet(1).CutLines), ordered({right(304, 0, 500), bottom(0, 454, 304), top(0, 250, 304)}));
  EXPECT_FLOAT_EQ(layout.sheet(1).CutLength, 1108);
}

TEST(CutLines, ARepeatTakesTheLinesOfThePieceItRepeats) {
  Layout layout({1000, 500, 10, 10, 10, 10}, {{10, 10, 300, 200}}, 4);
  HistoryEntry& e = layout.history.shown();
  SheetPiece repeat = makeSheet({1000, 500, 10, 10, 10, 10});
  repeat.CopyOf = 0;
  repeat.Copies = 0;
  e.sheets[0].push_back(repeat);
  e.sheets[0][0].Copies = 2;
  PartPiece copy = e.parts[0][0];
  copy.Sheet = 1;
  copy.PosX = -1;
  copy.PosY = -1;
  e.parts[0].push_back(copy);
  layout.derive();
  EXPECT_EQ(layout.sheet(1).CutLines, layout.sheet(0).CutLines);
  EXPECT_FLOAT_EQ(layout.sheet(1).CutLength, 2284);
}

TEST(CutLines, WorksOnTheShownEntryAndItsQualifyingMaterialsOnly) {
  LayoutHistory history;
  AppOptions options;
  history.kerfOf = {4, 4, 4};
  HistoryEntry& shown = history.entry(7);
  shown.reset(3);
  for (std::size_t m = 0; m < 3; ++m) {
    shown.sheets[m].push_back(makeSheet({1000, 500}));
    shown.sheets[m][0].CutLines = {top(1, 2, 3)};
    shown.sheets[m][0].CutLength = 3;
    shown.parts[m].push_back(placedPart({0, 0, 300, 200}, shown.sheets[m][0], 0, false));
  }
  shown.active = {true, false, true};
  history.entry(0) = shown;
  history.shownMark = 7;

  deriveCutLines(history, options);
  EXPECT_FLOAT_EQ(shown.sheets[0][0].CutLength, 804);
  EXPECT_FLOAT_EQ(shown.sheets[1][0].CutLength, 3);  // not active: left as it was
  EXPECT_FLOAT_EQ(shown.sheets[2][0].CutLength, 804);
  EXPECT_FLOAT_EQ(history.entry(0).sheets[0][0].CutLength, 3);

  // An entry without a material array has nothing to derive.
  history.shownMark = 8;
  deriveCutLines(history, options);
  EXPECT_EQ(history.entry(8).materialCount(), 0);
}

TEST(CutLines, KerfOfTheMaterialWidensTheFirstCut) {
  // kerf 2.5 on material 1: the bound of the used area moves by it.
  LayoutHistory history;
  AppOptions options;
  HistoryEntry& e = history.entry(0);
  e.reset(2);
  e.sheets[1].push_back(makeSheet({1000, 500}));
  e.parts[1].push_back(placedPart({0, 0, 300, 200}, e.sheets[1][0], 0, false));
  e.active = {false, true};
  history.kerfOf = {7, 2.5f};
  deriveCutLines(history, options);
  EXPECT_EQ(ordered(e.sheets[1][0].CutLines), ordered({right(302.5f, 0, 500), bottom(0, 202.5f, 302.5f)}));
  EXPECT_FLOAT_EQ(e.sheets[1][0].CutLength, 802.5f);
}

}  // namespace
}  // namespace tesselo
