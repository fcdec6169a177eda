#include "layout/rearrangement.h"

#include <gtest/gtest.h>

#include "../engine/job_builder.h"

namespace tesselo {
namespace {

using testing::JobBuilder;
using testing::put;

// Sheet `copy` repeats sheet `of`; part `index` lies on the copy without a position.
void repeat(HistoryEntry& e, int m, int copy, int of) {
  SheetPiece& b = e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(copy)];
  b.InLayout = true;
  b.CopyOf = of;
  ++e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(of)].Copies;
}

void putOnCopy(HistoryEntry& e, int m, int index, int copy) {
  PartPiece& d = e.parts[static_cast<std::size_t>(m)][static_cast<std::size_t>(index)];
  d.Placed = true;
  d.Sheet = copy;
}

OffcutMark mark(int material, int sheet, float x, float y, float w, float h) {
  OffcutMark r;
  r.Num = material;
  r.Sheet = sheet;
  r.PosX = x;
  r.PosY = y;
  r.Length = w;
  r.Height = h;
  r.Area = w * h;
  r.Copies = 1;
  r.Id = 1;
  r.Name = "R1";
  return r;
}

struct RectCase {
  const char* what;
  double px, py, kerf;
  bool found;
  float left, top, right, bottom;
};

void expectRect(const std::optional<FreeRect>& rect, const RectCase& c) {
  SCOPED_TRACE(c.what);
  ASSERT_EQ(rect.has_value(), c.found);
  if (!c.found) return;
  EXPECT_FLOAT_EQ(rect->left, c.left);
  EXPECT_FLOAT_EQ(rect->top, c.top);
  EXPECT_FLOAT_EQ(rect->right, c.right);
  EXPECT_FLOAT_EQ(rect->bottom, c.bottom);
}

TEST(RearrangementFreeRect, StripsAndEdgeBandsAroundOnePart) {
  auto e = JobBuilder().sheet(0, 1000, 500).part(0, 200, 100).build();
  put(e, 0, 0, 0, 0, 0);
  const RectCase cases[] = {
      {"beside the part: the full-height strip to its right", 500, 300, 0, true, 200, 0, 1000, 500},
      {"below the part: the full-width strip under it", 100, 300, 0, true, 0, 100, 1000, 500},
      {"on the line of the bottom edge, far along it", 900, 101, 0, false, 0, 0, 0, 0},
      {"within 2 mm of the right edge's line", 201.5, 400, 0, false, 0, 0, 0, 0},
      {"inside the kerf band of the bottom edge", 500, 106, 5, false, 0, 0, 0, 0},
      {"just beyond the kerf band", 500, 108, 5, true, 205, 0, 1000, 500},
      {"inside the part", 100, 50, 0, false, 0, 0, 0, 0},
      {"in no trim but off the sheet", 1200, 300, 0, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) expectRect(findFreeRect(e, {0, 0}, c.px, c.py, c.kerf), c);
}

TEST(RearrangementFreeRect, CornersAreCutSoTheLargerPartRemains) {
  // Sheet 1000 x 1000; the point (100, 400) has a part above it in its column
  // and one to its right in its row, so its rectangle is (0, 100)-(600, 1000)
  // before the corners of a third part are cut away.
  struct Case {
    const char* what;
    float x, y, w, h;
    float right, bottom;
  };
  const Case cases[] = {
      {"the horizontal cut keeps more", 300, 600, 100, 100, 600, 600},
      {"the vertical cut keeps more", 450, 200, 100, 100, 450, 1000},
      {"equal areas take the vertical cut", 300, 550, 50, 50, 300, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = JobBuilder().sheet(0, 1000, 1000).part(0, 200, 100).part(0, 100, 400).part(0, c.w, c.h).build();
    put(e, 0, 0, 0, 0, 0);
    put(e, 0, 1, 0, 600, 300);
    put(e, 0, 2, 0, c.x, c.y);
    const auto rect = findFreeRect(e, {0, 0}, 100, 400, 0);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->left, 0);
    EXPECT_FLOAT_EQ(rect->top, 100);
    EXPECT_FLOAT_EQ(rect->right, c.right);
    EXPECT_FLOAT_EQ(rect->bottom, c.bottom);
  }
}

TEST(RearrangementFreeRect, TrimsOffcutsAndOtherMaterials) {
  auto e = JobBuilder(2).sheet(0, 1000, 500, 1, 10, 20, 30, 40).part(0, 200, 100).sheet(1, 1000, 500).part(1, 10, 10).build();
  // No part: the usable area; a point in the trims has none.
  expectRect(findFreeRect(e, {0, 0}, 500, 300, 0), {"usable area", 0, 0, 0, true, 10, 20, 970, 460});
  expectRect(findFreeRect(e, {0, 0}, 5, 300, 0), {"in the left trim", 0, 0, 0, false, 0, 0, 0, 0});
  // A mark of the other material on the sheet with the same index is no obstacle here.
  e.offcuts.push_back(mark(1, 0, 10, 20, 200, 100));
  expectRect(findFreeRect(e, {0, 0}, 500, 300, 0), {"other material's mark", 0, 0, 0, true, 10, 20, 970, 460});
  // A mark of this sheet is one, even when no part lies on the sheet any more.
  e.offcuts.push_back(mark(0, 0, 10, 20, 200, 100));
  expectRect(findFreeRect(e, {0, 0}, 500, 300, 0), {"own mark", 0, 0, 0, true, 210, 20, 970, 460});
  expectRect(findFreeRect(e, {0, 0}, 100, 50, 0), {"inside the mark", 0, 0, 0, false, 0, 0, 0, 0});
  EXPECT_FALSE(findFreeRect(e, {0, 5}, 500, 300, 0).has_value());
  EXPECT_FALSE(findFreeRect(e, {7, 0}, 500, 300, 0).has_value());
}

TEST(RearrangementPixels, DiagramSizeTrimmedAreaAndDragImage) {
  auto e = JobBuilder().sheet(0, 1001, 499, 1, 10, 0, 0, 0).part(0, 1, 1).build();
  const SheetPiece& s = e.sheets[0][0];
  EXPECT_EQ(diagramSize(s, 0.5f).width, 500);   // trunc(500.5)
  EXPECT_EQ(diagramSize(s, 0.5f).height, 249);  // trunc(249.5)
  EXPECT_FALSE(insideTrimmedArea(s, 0.5f, {5, 100}));  // on the trim line: 10 x 0.5
  EXPECT_TRUE(insideTrimmedArea(s, 0.5f, {6, 100}));
  EXPECT_FALSE(insideTrimmedArea(s, 0.5f, {499, 0}));
  EXPECT_TRUE(insideTrimmedArea(s, 0.5f, {499, 1}));
  EXPECT_FALSE(insideTrimmedArea(s, 0.5f, {500, 1}));

  struct Case {
    int w, h, iw, ih;
  };
  for (const Case c : {Case{100, 50, 64, 32}, Case{50, 100, 32, 64}, Case{3, 2, 64, 43}, Case{128, 1, 64, 1},
                       Case{0, 0, 64, 64}, Case{10, 0, 64, 6}}) {
    const PixelSize size = dragImageSize({c.w, c.h});
    EXPECT_EQ(size.width, c.iw) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.ih) << c.w << "x" << c.h;
  }
}

class RearrangementDrag : public ::testing::Test {
 protected:
  // Material 0: sheet 0 (1000 x 500) carries A (200 x 100, Id 0) at the corner
  // and B (100 x 100, Id 1) below it; part C (Id 2) of row 3 lies unplaced.
  // Material 1 has a sheet of its own.
  RearrangementDrag() {
    entry = JobBuilder(2)
                .sheet(0, 1000, 500)
                .part(0, 200, 100)
                .part(0, 100, 100)
                .part(0, 300, 50, 1, 1)
                .sheet(1, 1000, 500)
                .part(1, 10, 10)
                .build();
    put(entry, 0, 0, 0, 0, 0);
    put(entry, 0, 1, 0, 0, 100);
    put(entry, 1, 0, 0, 0, 0);
  }

  DraggedControl sheetControl(int id, int number) const {
    DraggedControl c;
    c.tag = id;
    c.material = 0;
    c.partNumber = number;
    c.place = ControlPlace::SheetDiagram;
    c.count = entry.sheets[0][0].Copies;
    c.sheetNumber = 1;
    return c;
  }

  DraggedControl panelControl(int id, int number, int pile) const {
    DraggedControl c;
    c.tag = id;
    c.material = 0;
    c.partNumber = number;
    c.place = ControlPlace::UnplacedPanel;
    c.count = pile;
    c.sheetNumber = 0;
    return c;
  }

  HistoryEntry entry;
};

TEST_F(RearrangementDrag, StartTellsWhereThePartComesFrom) {
  DraggedControl c = sheetControl(1, 2);
  c.count = 3;
  DragState d = startDrag(c);
  EXPECT_EQ(d.source, DragSource::Sheet);
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.part, 1);
  d = startDrag(panelControl(2, 3, 5));
  EXPECT_EQ(d.source, DragSource::Panel);
  EXPECT_EQ(d.count, 5);
  c.place = ControlPlace::Elsewhere;
  d = startDrag(c);
  EXPECT_EQ(d.source, DragSource::None);
  EXPECT_EQ(d.count, 1);
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 0}, 0, {600, 300}, 1.0f));
}

TEST_F(RearrangementDrag, APartDroppedOnItsOwnSheetTakesTheCornerOfTheFreeRectangle) {
  for (const bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp);
    HistoryEntry e = entry;
    const float waste = e.sheets[0][0].WasteArea;
    const DraggedControl c = sheetControl(1, 2);
    DragState d = startDrag(c);
    // At half scale the pixel (300, 150) is the point (600, 300).
    ASSERT_TRUE(dragOverSheet(d, e, {0, 0}, 0, {300, 150}, 0.5f));
    EXPECT_FLOAT_EQ(d.dropLeft, 200);
    EXPECT_FLOAT_EQ(d.dropTop, 0);
    EXPECT_FLOAT_EQ(d.dropHeight, 500);
    const DropResult r = endDrag(e, d, c, DropTarget::SheetDiagram, 0, bottomUp);
    EXPECT_EQ(r.outcome, DropOutcome::Moved);
    const PartPiece& b = e.parts[0][1];
    EXPECT_TRUE(b.Placed);
    EXPECT_EQ(b.Sheet, 0);
    EXPECT_FLOAT_EQ(b.PosX, 200);
    EXPECT_FLOAT_EQ(b.PosY, bottomUp ? 400 : 0);
    EXPECT_EQ(e.sheets[0][0].PartCount, 2);
    EXPECT_FLOAT_EQ(e.sheets[0][0].WasteArea, waste);
  }
}

TEST_F(RearrangementDrag, RefusedDrops) {
  DragState d = startDrag(sheetControl(1, 2));
  // Another material's sheet.
  EXPECT_FALSE(dragOverSheet(d, entry, {1, 0}, 0, {600, 300}, 1.0f));
  // Onto the other part, on an edge line, and into a space too small.
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 0}, 0, {100, 50}, 1.0f));
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 0}, 0, {600, 100}, 1.0f));
  entry.parts[0][2].Placed = false;
  put(entry, 0, 2, 0, 260, 0);  // leaves a strip 60 mm wide between A and C
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 0}, 0, {230, 300}, 1.0f));
  // Offcut and sheet-part controls refuse, the panel takes a sheet part back.
  EXPECT_FALSE(acceptsDrag(DropTarget::SheetPart));
  EXPECT_FALSE(acceptsDrag(DropTarget::Offcut));
  EXPECT_FALSE(acceptsDrag(DropTarget::Other));
  EXPECT_TRUE(acceptsDrag(DropTarget::PanelPart));
  EXPECT_TRUE(acceptsDrag(DropTarget::PanelBackground));
}

TEST_F(RearrangementDrag, CopiesMustMatch) {
  // Sheet 0 now stands for two sheets: sheet 1 of the same row repeats it.
  entry = JobBuilder(2).sheet(0, 1000, 500, 2).sheet(0, 1000, 500).part(0, 200, 100, 2).part(0, 100, 100).build();
  put(entry, 0, 0, 0, 0, 0);
  repeat(entry, 0, 1, 0);
  putOnCopy(entry, 0, 1, 1);
  put(entry, 0, 2, 2, 0, 0);  // sheet 2 (another row) with copies 1
  DraggedControl fromPair = sheetControl(0, 1);
  fromPair.count = 2;
  DragState d = startDrag(fromPair);
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 2}, 0, {600, 300}, 1.0f));
  EXPECT_TRUE(dragOverSheet(d, entry, {0, 0}, 0, {600, 300}, 1.0f));
  DraggedControl single = sheetControl(2, 2);
  single.count = 1;
  single.sheetNumber = 2;
  DragState s = startDrag(single);
  EXPECT_FALSE(dragOverSheet(s, entry, {0, 0}, 0, {600, 300}, 1.0f));
}

TEST_F(RearrangementDrag, APileFillsASheetAndItsCopies) {
  // Sheet 0 stands for three sheets (1 and 2 repeat it); four unplaced pieces of row 2.
  entry = JobBuilder().sheet(0, 1000, 500, 3).part(0, 200, 100, 3).part(0, 50, 50, 4).build();
  put(entry, 0, 0, 0, 0, 0);
  repeat(entry, 0, 1, 0);
  repeat(entry, 0, 2, 0);
  putOnCopy(entry, 0, 1, 1);
  putOnCopy(entry, 0, 2, 2);
  const float waste = entry.sheets[0][0].WasteArea;
  DragState small = startDrag(panelControl(4, 2, 2));
  EXPECT_FALSE(dragOverSheet(small, entry, {0, 0}, 0, {600, 300}, 1.0f));
  const DraggedControl c = panelControl(4, 2, 3);
  DragState d = startDrag(c);
  ASSERT_TRUE(dragOverSheet(d, entry, {0, 0}, 0, {600, 300}, 1.0f));
  const DropResult r = endDrag(entry, d, c, DropTarget::SheetDiagram, 0, false);
  EXPECT_EQ(r.outcome, DropOutcome::PlacedFromPanel);
  const auto& parts = entry.parts[0];
  EXPECT_EQ(parts[static_cast<std::size_t>(r.placedPart)].Id, 4);
  EXPECT_EQ(parts[4].Sheet, 0);
  EXPECT_FLOAT_EQ(parts[4].PosX, 200);
  std::vector<int> sheetsOfRow2;
  for (const PartPiece& p : parts)
    if (p.NC == 2 && p.Placed) sheetsOfRow2.push_back(p.Sheet);
  std::sort(sheetsOfRow2.begin(), sheetsOfRow2.end());
  EXPECT_EQ(sheetsOfRow2, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(entry.sheets[0][0].PartCount, 2);
  EXPECT_EQ(entry.sheets[0][1].PartCount, 0);  // copies stay hidden behind their source
  EXPECT_FLOAT_EQ(entry.sheets[0][0].WasteArea, waste - 2500);

  // Back to the panel: the piece leaves the sheet and one piece leaves each copy.
  entry.parts[0][4].Rotated = false;
  entry.parts[0][5].Rotated = true;
  DraggedControl back = sheetControl(4, 2);
  back.count = 3;
  DragState b = startDrag(back);
  EXPECT_EQ(endDrag(entry, b, back, DropTarget::PanelPart, -1, false).outcome, DropOutcome::ReturnedToPanel);
  int placed = 0;
  for (const PartPiece& p : entry.parts[0]) placed += p.NC == 2 && p.Placed;
  EXPECT_EQ(placed, 0);
  EXPECT_FALSE(entry.parts[0][5].Rotated);  // a copy's piece takes the orientation of the one taken off
  EXPECT_FLOAT_EQ(entry.sheets[0][0].WasteArea, waste);
}

TEST_F(RearrangementDrag, ReturningToThePanelBackgroundOrAPanelPart) {
  for (const DropTarget target : {DropTarget::PanelBackground, DropTarget::PanelPart}) {
    HistoryEntry e = entry;
    const DraggedControl c = sheetControl(0, 1);
    const DragState d = startDrag(c);
    const DropResult r = endDrag(e, d, c, target, -1, false);
    EXPECT_EQ(r.outcome, DropOutcome::ReturnedToPanel);
    EXPECT_EQ(r.fromSheet, 0);
    EXPECT_FALSE(e.parts[0][0].Placed);
    EXPECT_EQ(e.sheets[0][0].PartCount, 1);
    EXPECT_FLOAT_EQ(e.sheets[0][0].WasteArea, 500000 - 10000);
  }
  // The last part leaves: the sheet drops out of the layout and the next rebuild no longer shows it.
  HistoryEntry e = entry;
  ASSERT_TRUE(removeFromSheet(e, 0, 1, 1, 0).has_value());
  ASSERT_TRUE(removeFromSheet(e, 0, 1, 2, 1).has_value());
  EXPECT_FALSE(e.sheets[0][0].InLayout);
  EXPECT_EQ(shownSheets(e), (std::vector<SheetRef>{{1, 0}}));
}

TEST_F(RearrangementDrag, AMissingPartChangesNothing) {
  HistoryEntry e = entry;
  DraggedControl c = sheetControl(1, 2);
  c.sheetNumber = 9;  // no sheet of that number carries it
  const DragState d = startDrag(c);
  EXPECT_EQ(endDrag(e, d, c, DropTarget::SheetDiagram, 0, false).outcome, DropOutcome::Nothing);
  EXPECT_TRUE(e.parts[0][1].Placed);
  EXPECT_EQ(e.sheets[0][0].PartCount, 2);
  // A part already on a sheet is not put on another one a second time.
  EXPECT_FALSE(placeOnSheet(e, 0, 1, false, 0, d, false).has_value());
  EXPECT_EQ(e.sheets[0][0].PartCount, 2);
  EXPECT_FALSE(placeOnSheet(e, 0, 77, false, 0, d, false).has_value());
}

TEST_F(RearrangementDrag, APartThatMayTurnLandsAsItsControlShowsIt) {
  // C (300 x 50, may turn) came off a sheet where it lay turned; the panel
  // shows it unturned. The strip between A and the part put at x 260 is 60 mm
  // wide: only a turned C would fit there, and C lands unturned.
  put(entry, 0, 2, 0, 260, 0);
  ASSERT_TRUE(removeFromSheet(entry, 0, 1, 3, 2).has_value());
  entry.parts[0][2].Rotated = true;
  PartPiece extra = entry.parts[0][0];
  extra.Id = 3;
  extra.NC = 4;
  entry.parts[0].push_back(extra);
  put(entry, 0, 3, 0, 260, 0);
  const DraggedControl c = panelControl(2, 3, 1);
  DragState d = startDrag(c);
  EXPECT_FALSE(dragOverSheet(d, entry, {0, 0}, 0, {230, 300}, 1.0f));
  ASSERT_TRUE(dragOverSheet(d, entry, {0, 0}, 0, {600, 300}, 1.0f));
  endDrag(entry, d, c, DropTarget::SheetDiagram, 0, false);
  EXPECT_TRUE(entry.parts[0][2].Placed);
  EXPECT_FALSE(entry.parts[0][2].Rotated);
}

TEST_F(RearrangementDrag, OnlyRuleOneTurns) {
  entry.parts[0][0].Rotation = 0;
  entry.parts[0][1].Rotation = 2;
  EXPECT_FALSE(turnPart(entry, 0, 0, false).has_value());
  EXPECT_FALSE(turnPart(entry, 0, 1, false).has_value());
  EXPECT_FALSE(entry.parts[0][0].Rotated);
  EXPECT_FALSE(entry.parts[0][1].Rotated);
  // Rule 1, in the panel and then on a sheet.
  EXPECT_EQ(turnPart(entry, 0, 2, false), std::optional<bool>(true));
  EXPECT_TRUE(entry.parts[0][2].Rotated);
  EXPECT_EQ(turnPart(entry, 0, 2, true), std::optional<bool>(false));
  EXPECT_FALSE(entry.parts[0][2].Rotated);
  put(entry, 0, 2, 0, 500, 0);
  EXPECT_EQ(turnPart(entry, 0, 2, false), std::optional<bool>(true));
  EXPECT_TRUE(entry.parts[0][2].Rotated);
}

TEST_F(RearrangementDrag, EmptyingASheetFreesItsPartsCopiesAndMarks) {
  entry = JobBuilder(2).sheet(0, 1000, 500, 2).part(0, 200, 100, 2, 1).sheet(1, 1000, 500).part(1, 10, 10).build();
  put(entry, 0, 0, 0, 0, 0, true);
  repeat(entry, 0, 1, 0);
  putOnCopy(entry, 0, 1, 1);
  entry.parts[0][1].Rotated = true;
  put(entry, 1, 0, 0, 0, 0);
  entry.offcuts = {mark(0, 0, 300, 0, 100, 100), mark(1, 0, 300, 0, 100, 100), mark(0, 0, 500, 0, 100, 100)};
  SheetPiece& s = entry.sheets[0][0];
  s.OffcutArea = 20000;
  s.WasteArea -= 20000;
  ASSERT_TRUE(emptySheet(entry, {0, 0}));
  EXPECT_EQ(s.PartCount, 0);
  EXPECT_FALSE(s.InLayout);
  EXPECT_FLOAT_EQ(s.WasteArea, s.Area);
  EXPECT_FLOAT_EQ(s.OffcutArea, 0);
  for (const PartPiece& d : entry.parts[0]) {
    EXPECT_FALSE(d.Placed);
    EXPECT_FALSE(d.Rotated);
  }
  ASSERT_EQ(entry.offcuts.size(), 1u);
  EXPECT_EQ(entry.offcuts[0].Num, 1);
  EXPECT_TRUE(entry.parts[1][0].Placed);
  EXPECT_FALSE(emptySheet(entry, {0, 9}));
}

}  // namespace
}  // namespace tesselo
