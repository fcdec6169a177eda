/*
 * Tests the diagram page and the text drawn on it. DiagramLayout::pageScale picks a pixel scale
 * for a built job, sheetDiagrams and offcutControls turn sheets and offcut marks into pixel
 * rectangles at that scale, and unplacedPanel stacks the parts left off the sheets.
 * InformationText, planPartCaption and partOutlineShapes then work on the per-control data those
 * calls produce. Jobs come from JobBuilder, and put() places parts on sheets before the layout
 * calls are made.
 */
#include "layout/diagram_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../engine/job_builder.h"
#include "layout/information_text.h"
#include "layout/part_captions.h"
#include "layout/part_outline.h"

namespace tesselo {
namespace {

using testing::JobBuilder;
using testing::put;

// Material names by index: diagrams of material 0 show the first name and diagrams of material 1
// the second.
const std::vector<std::string> kNames{"Cherry", "Oak"};

TEST(DiagramLayout, OneSheetStandsInTheLeftColumnAtTheScaleOfTwoDiagrams) {
  auto e = JobBuilder().sheet(0, 3210, 2250).part(0, 500, 400).build();
  put(e, 0, 0, 0, 100, 50);
  const int clientWidth = 1000;
  // With a single sheet the scale still makes room for two diagrams side by side: 960 usable
  // pixels of the 1000-pixel client over twice the sheet length 3210.
  const float scale = DiagramLayout::pageScale(e, clientWidth, 1.0f);
  EXPECT_FLOAT_EQ(scale, 960.0f / (2.0f * 3210.0f));
  const auto diagrams = DiagramLayout::sheetDiagrams(e, scale, kNames);
  ASSERT_EQ(diagrams.size(), 1u);
  // The diagram starts at the 10-pixel margin, and its size is the sheet size times the scale,
  // truncated toward zero.
  EXPECT_EQ(diagrams[0].rect, (PixelRect{10, 10, static_cast<int>(std::trunc(3210.0 * scale)),
                                         static_cast<int>(std::trunc(2250.0 * scale))}));
  EXPECT_EQ(diagrams[0].data.materialName, "Cherry");
  ASSERT_EQ(diagrams[0].parts.size(), 1u);
  // Part rectangles do not include the diagram's 10-pixel offset. At scale 960 / 6420 ≈ 0.1495,
  // the values 100, 50, 500 and 400 truncate to 14, 7, 74 and 59.
  EXPECT_EQ(diagrams[0].parts[0].rect,
            (PixelRect{static_cast<int>(std::trunc(100.0 * scale)), static_cast<int>(std::trunc(50.0 * scale)),
                       static_cast<int>(std::trunc(500.0 * scale)), static_cast<int>(std::trunc(400.0 * scale))}));
  // Double the zoom doubles the scale.
  EXPECT_FLOAT_EQ(DiagramLayout::pageScale(e, clientWidth, 2.0f), 2 * scale);
}

TEST(DiagramLayout, ColumnsAlternateAcrossMaterialsAndRowsTakeTheTallerDiagram) {
  JobBuilder b(2);
  b.sheet(0, 1000, 500, 3).part(0, 100, 100, 3).sheet(1, 800, 900).part(1, 100, 100);
  auto e = b.build();
  for (int i = 0; i < 3; ++i) put(e, 0, i, i, 0, 0);
  put(e, 1, 0, 0, 0, 0);
  const float scale = 0.5f;
  const auto d = DiagramLayout::sheetDiagrams(e, scale, kNames);
  ASSERT_EQ(d.size(), 4u);
  // Sheets fill the columns in turn, left then right, across materials. The right column starts at
  // 520, which is the 500-pixel width of a 1000-long sheet at 0.5 plus 20.
  const int right = 500 + 20;
  EXPECT_EQ(d[0].rect.left, 10);
  EXPECT_EQ(d[1].rect.left, right);
  EXPECT_EQ(d[2].rect.left, 10);
  EXPECT_EQ(d[3].rect.left, right);
  EXPECT_EQ(d[0].rect.top, 10);
  EXPECT_EQ(d[1].rect.top, 10);
  // The second row starts below the first row's height of 250 (500 at 0.5) plus a 10-pixel gap.
  EXPECT_EQ(d[2].rect.top, 10 + 250 + 10);
  EXPECT_EQ(d[3].rect.top, 10 + 250 + 10);
  EXPECT_EQ(d[3].data.materialName, "Oak");
  // The Oak sheet's 900 at 0.5 gives 450, taller than the 250 of the diagram beside it.
  EXPECT_EQ(d[3].rect.height, 450);
}

TEST(DiagramLayout, AnEntryWithoutLaidOutSheetsShowsNothing) {
  auto e = JobBuilder().sheet(0, 1000, 500).part(0, 100, 100).build();
  // No part has been put on a sheet, so there is nothing to scale to: the scale is 0 and there are
  // no diagrams.
  EXPECT_EQ(DiagramLayout::pageScale(e, 1000, 1.0f), 0.0f);
  EXPECT_TRUE(DiagramLayout::sheetDiagrams(e, 0.0f, kNames).empty());
}

TEST(DiagramLayout, OffcutMarksFindTheirDiagramBySheetAndMaterial) {
  JobBuilder b(2);
  b.sheet(0, 1000, 500).part(0, 100, 100).sheet(1, 1000, 500).part(1, 100, 100);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  put(e, 1, 0, 0, 0, 0);
  OffcutMark r;
  r.Num = 1;
  r.Sheet = 0;
  r.PosX = 101;
  r.PosY = 0;
  r.Length = 199;
  r.Height = 45;
  r.Name = "R5";
  OffcutMark elsewhere = r;
  elsewhere.Sheet = 3;  // no such diagram: no control
  e.offcuts = {r, elsewhere};
  const auto d = DiagramLayout::sheetDiagrams(e, 0.5f, kNames);
  // Each pair is (material, sheet) for one diagram. The mark with Num 1 and Sheet 0 matches the
  // second pair, so its control carries diagram index 1.
  const auto marks = DiagramLayout::offcutControls(e, {{0, 0}, {1, 0}}, 0.5f);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].first, 1u);
  // nearest, halves to even: 50.5 -> 50, 99.5 -> 100, 22.5 -> 22
  EXPECT_EQ(marks[0].second.rect, (PixelRect{50, 0, 100, 22}));
  EXPECT_EQ(marks[0].second.data.name, "R5");
}

TEST(DiagramLayout, UnplacedPartsLieInPilesOfOnePartNumber) {
  JobBuilder b;
  b.sheet(0, 1000, 500).part(0, 100, 100).part(0, 200, 50, 5).part(0, 60, 80, 2);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0);
  const float scale = 0.5f;
  const auto panel = DiagramLayout::unplacedPanel(e, scale, kNames);
  // Seven controls: five copies of the 200 x 50 part and two of the 60 x 80 part. The 100 x 100
  // part is on the sheet and does not appear here.
  ASSERT_EQ(panel.size(), 7u);
  for (int i = 0; i < 5; ++i) {
    // A pile stacks its copies 3 pixels apart, going down from the 5-pixel margin; 200 x 50 at
    // scale 0.5 draws as 100 x 25.
    EXPECT_EQ(panel[static_cast<std::size_t>(i)].rect, (PixelRect{5, 5 + 3 * i, 100, 25}));
    EXPECT_EQ(panel[static_cast<std::size_t>(i)].data.pileCount, 5);
    EXPECT_FALSE(panel[static_cast<std::size_t>(i)].data.onSheet);
    EXPECT_EQ(panel[static_cast<std::size_t>(i)].data.sheetIndex, -1);
  }
  // The next pile starts right of the first one: 5 + 100 + 5 = 110. The 60 x 80 part at 0.5 draws
  // as 30 x 40.
  EXPECT_EQ(panel[5].rect, (PixelRect{5 + 100 + 5, 5, 30, 40}));
  // The second copy in that pile sits 3 pixels below the first, at 5 + 3.
  EXPECT_EQ(panel[6].rect.top, 8);
  EXPECT_EQ(panel[6].data.pileCount, 2);
}

TEST(DiagramLayout, UnplacedPartsKeepTheirOrientationExceptJointOnes) {
  JobBuilder b;
  b.sheet(0, 1000, 500).part(0, 100, 50, 2, 2).part(0, 300, 40, 1, 1);
  auto e = b.build();
  put(e, 0, 0, 0, 0, 0, /*rotated=*/true);
  const auto panel = DiagramLayout::unplacedPanel(e, 1.0f, kNames);
  // Two controls: the one unplaced copy of the first part and the single second part, each in its
  // own pile.
  ASSERT_EQ(panel.size(), 2u);
  // The joint part follows the placed one: turned.
  EXPECT_EQ(panel[0].rect, (PixelRect{5, 5, 50, 100}));
  EXPECT_TRUE(panel[0].data.rotated);
  // The turning part is drawn as it is; its pile is as wide as its longer side.
  EXPECT_EQ(panel[1].rect, (PixelRect{5 + 100 + 5, 5, 300, 40}));
  EXPECT_FALSE(panel[1].data.rotated);
  // Nothing unplaced: an empty panel.
  auto full = JobBuilder().sheet(0, 1000, 500).part(0, 100, 50).build();
  put(full, 0, 0, 0, 0, 0);
  EXPECT_TRUE(DiagramLayout::unplacedPanel(full, 1.0f, kNames).empty());
}

TEST(InformationText, SheetPartAndOffcutLines) {
  // Lengths are shown in metres with sheetLenDecimals and areas in square metres with
  // sheetAreaDecimals. So 3210 gives 3.21, 12346 gives 12.35, 1444600 gives 1.445, and the
  // percentages get one decimal.
  SheetDiagramData s;
  s.sheetNumber = 3;
  s.x = 3210;
  s.y = 2250;
  s.materialName = "Cherry";
  s.partCount = 4;
  s.copies = 2;
  s.area = 3210.0f * 2250.0f;
  s.waste = 1444600;
  s.wastePercent = 20;
  s.marked = 722250;
  s.markedPercent = 10;
  s.cutLength = 12346;
  s.note = "edge";
  AppOptions o;
  o.sheetLenDecimals = 2;
  o.sheetAreaDecimals = 3;
  const auto sheet = InformationText::forSheet(s, o, Language::English);
  EXPECT_EQ(sheet.caption, "Sheet");
  const std::vector<std::string> expected{" ",
                                          "Sheet No 3",
                                          "Size: 3.21 x 2.25 m.",
                                          "Material: Cherry",
                                          "Quantity of Parts: 4",
                                          "Quantity of Copies: 2",
                                          "Waste: 1.445 (20.0%)",
                                          "Marked Offcuts: 0.722 (10.0%)",
                                          "Cut Length: 12.35 m.",
                                          "Notes: edge"};
  EXPECT_EQ(sheet.lines, expected);

  PartControlData p;
  p.partNumber = 12;
  p.x = 500;
  p.y = 300;
  p.rotated = true;
  p.kindMark = 'A';
  p.onSheet = true;
  p.note = "n";
  // A part that lies on a sheet gets seven lines of its own followed by nine more built from the
  // sheet data s. Index 7, the first of those nine, is the sheet number line.
  const auto part = InformationText::forPart(p, &s, o, Language::Russian);
  EXPECT_EQ(part.caption, "Деталь");
  ASSERT_EQ(part.lines.size(), 7u + 9u);
  EXPECT_EQ(part.lines[1], "Деталь №12 (AutoCad)");
  EXPECT_EQ(part.lines[2], "Размер: 500 x 300 mm.");
  EXPECT_EQ(part.lines[3], "Развернута");
  EXPECT_EQ(part.lines[4], "Заметки: n");
  EXPECT_EQ(part.lines[7], "Лист № 3");

  p.onSheet = false;
  p.kindMark = 'L';
  p.rotated = false;
  p.pileCount = 5;
  p.materialName = "Oak";
  // For a part off the sheet and without sheet data, the lines end with its material and pile
  // count instead of the sheet lines.
  const auto loose = InformationText::forPart(p, nullptr, o, Language::English);
  const std::vector<std::string> looseLines{
      " ", "Part No 12", "Size: 500 x 300 mm.", "Not Rotated", "Material: Oak", "Quantity of Parts: 5", "Notes: n"};
  EXPECT_EQ(loose.lines, looseLines);

  OffcutControlData r;
  r.length = 400;
  r.height = 120.5f;
  r.name = "R77";
  const auto offcut = InformationText::forOffcut(r, s, o, Language::English);
  EXPECT_EQ(offcut.caption, "Offcut");
  EXPECT_EQ(offcut.lines[1], "Size: 400 x 120 mm.");  // part lengths with 0 decimals, halves to even
  EXPECT_EQ(offcut.lines[2], "R77");
  EXPECT_EQ(offcut.lines[5], "Sheet No 3");
}

// Every character 6 pixels wide, 10 high.
TextExtent fixedWidth(const std::string& t) { return {static_cast<int>(t.size()) * 6, 10}; }

TEST(PartCaptions, NumberSizesAndFit) {
  AppOptions o;
  PartControlData p;
  p.partNumber = 12;
  p.sequenceNumber = 3;
  p.x = 500;
  p.y = 300;
  // With 6 x 10 characters in a 100 x 60 box, the bare number "12" is 12 by 10 pixels. It is
  // centred at 50 - 6 and 30 - 5, although the text shown is "12-3".
  auto plan = planPartCaption(p, 100, 60, o, fixedWidth);
  ASSERT_TRUE(plan.showCentre);
  EXPECT_EQ(plan.centreText, "12-3");
  EXPECT_EQ(plan.centreAt.x, 50 - 6);  // placed by the bare number
  EXPECT_EQ(plan.centreAt.y, 30 - 5);
  ASSERT_TRUE(plan.showSizes);
  EXPECT_EQ(plan.topText, "500");
  // "500" is 18 pixels wide and ends 3 pixels short of the right edge: 100 - 18 - 3 = 79.
  EXPECT_EQ(plan.topAt.x, 100 - 18 - 3);
  EXPECT_EQ(plan.sideText, "300");
  // 57 leaves the same 3-pixel gap below, measured from the height 60.
  EXPECT_EQ(plan.sideAt.y, 57);

  // A turned part: its Y along the top, the number turned and 10 lower.
  p.rotated = true;
  plan = planPartCaption(p, 100, 60, o, fixedWidth);
  EXPECT_EQ(plan.topText, "300");
  EXPECT_EQ(plan.sideText, "500");
  EXPECT_TRUE(plan.centreTurned);
  EXPECT_EQ(plan.centreAt.y, 35);

  // Too low for three lines of text: the number alone.
  plan = planPartCaption(p, 100, 30, o, fixedWidth);
  EXPECT_TRUE(plan.showCentre);
  EXPECT_FALSE(plan.showSizes);
  // Narrower than its number: nothing at all.
  plan = planPartCaption(p, 12, 60, o, fixedWidth);
  EXPECT_FALSE(plan.showCentre);
  EXPECT_FALSE(plan.showSizes);
}

TEST(PartOutline, UnturnedPartsDrawUpToRAndTurnedOnesAfterIt) {
  auto segment = [](char kind, float sx, float sy, float ex, float ey) {
    OutlineSegment s;
    s.kind = kind;
    s.outline = 7;
    s.values = {-1, -1, sx, sy, ex, ey, -1, -1, -1};
    return s;
  };
  OutlineSegment other = segment('1', 0, 0, 1, 1);
  other.outline = 8;
  const OutlineList outlines{segment('b', 0, 0, 0, 0),   other,
                             segment('1', 0, 0, 100, 0), segment('1', 100, 0, 100, 50),
                             segment('R', 0, 0, 0, 0),   segment('1', 0, 0, 50, 0),
                             segment('E', 0, 0, 0, 0)};
  PartControlData p;
  p.kindMark = 'A';
  p.outlineId = 7;
  p.scale = 0.5f;
  // The list holds outline 7 with an 'R' entry splitting its segments, plus one segment of outline
  // 8 that is not drawn. y is flipped against the height 40, so the point (100, 50) at scale 0.5
  // becomes (50, 40 - 25) = (50, 15).
  auto shapes = partOutlineShapes(outlines, p, 40, 10);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1].from, (PreviewPixel{50, 40}));
  EXPECT_EQ(shapes[1].to, (PreviewPixel{50, 15}));  // y upward from the bottom edge
  p.useIndent = true;
  shapes = partOutlineShapes(outlines, p, 40, 10);
  // With the indent, the 10 scaled by 0.5 moves the start point (0, 0) 5 right and 5 up, to (5,
  // 35).
  EXPECT_EQ(shapes[0].from, (PreviewPixel{5, 35}));
  p.rotated = true;
  p.useIndent = false;
  shapes = partOutlineShapes(outlines, p, 40, 10);
  ASSERT_EQ(shapes.size(), 1u);
  // Turned, only the segment after 'R' is drawn: its end (50, 0) at 0.5 becomes (25, 40).
  EXPECT_EQ(shapes[0].to, (PreviewPixel{25, 40}));
  p.kindMark = 'L';
  // A part whose kindMark is 'L' gets no outline shapes at all.
  EXPECT_TRUE(partOutlineShapes(outlines, p, 40, 10).empty());
}

}  // namespace
}  // namespace tesselo
