/*
 * Checks the sheet-diagram report built from hand-made history entries: page fitting for each
 * print style, captions, the side list, part labels, band line styles, coordinate labels and cut
 * lines. Every case goes through diagrams(), which fixes the print time and uses FixedTextMeasure
 * so that positions and texts come out the same on each run. Sheet drawings are then picked out
 * with sheetBodies(). Geometry is compared against printable sizes worked out from the page size
 * in millimetres times kPixelsPerMillimetre.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "output/diagram_report.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

namespace {

// Material names and kerfs are indexed by material number; material 0 shows up in captions as
// Float 4 and, in style three, with a common kerf of 3.00 mm.
const std::vector<std::string> kNames = {"Float 4", "Float 6"};
const std::vector<float> kKerf = {3.0f, 4.0f};

// Builds a diagrams report whose setup comes from options, then overrides the style and
// orientation. cutLines travels in ReportInput and decides whether cut lines are drawn at all.
ReportDocument diagrams(const HistoryEntry& entry, int style, PageOrientation orientation = PageOrientation::Portrait,
                        const AppOptions& options = AppOptions{}, bool cutLines = false) {
  const ReportInput input{entry, options, kNames, kKerf, cutLines};
  ReportSetup setup = ReportSetup::fromOptions(options, ReportKind::Diagrams, Language::English);
  setup.printStyle = style;
  setup.orientation = orientation;
  // A fixed print time keeps the header texts identical between runs.
  setup.printedAt = "01.02.2026 10:00:00";
  return buildDiagramReport(input, setup, FixedTextMeasure());
}

// Sheet drawings are recognised by their fill colour alone, so any other object given the same
// fill would be counted as a sheet too.
std::vector<const ReportObject*> sheetBodies(const ReportPage& page) {
  std::vector<const ReportObject*> found;
  for (const ReportObject& o : page.objects) {
    if (o.fill == "#EEEEEE") found.push_back(&o);
  }
  return found;
}

// One sheet X × Y of material 0 with one part 1000 × 500 at its corner.
HistoryEntry oneSheet(float x, float y) {
  return entryWith(1, {laidSheet(x, y, 1, 0, 1)}, {placedPart(1000, 500, 1, 0, 0, 0, 0, 1)});
}

// Builds count equal 3000 × 2000 sheets of material 0, each paired with one 1000 × 500 part whose
// arguments vary with k.
HistoryEntry sheets(int count) {
  std::vector<SheetPiece> s;
  std::vector<PartPiece> p;
  for (int k = 0; k < count; ++k) {
    s.push_back(laidSheet(3000, 2000, 1, 0, 1));
    p.push_back(placedPart(1000, 500, k + 1, 0, k, 0, 0, k + 1));
  }
  return entryWith(1, s, p);
}

}  // namespace

TEST(DiagramReport, StyleOneFitsWideSheetsToTheWidthAndTallOnesToTheHeight) {
  const ReportDocument wide = diagrams(oneSheet(3000, 1500), 1);
  ASSERT_EQ(wide.pageCount(), 1);
  // A4 portrait, 10 mm margins.
  const double W = 210 * kPixelsPerMillimetre - 20 * kPixelsPerMillimetre;
  const double H = 297 * kPixelsPerMillimetre - 20 * kPixelsPerMillimetre - 20;
  auto body = sheetBodies(wide.pages[0]);
  ASSERT_EQ(body.size(), 1u);
  // A 3000 × 1500 sheet is twice as wide as it is tall, so it takes the width less 10 px and half
  // of that as its height.
  EXPECT_NEAR(body[0]->w, W - 10, 1e-6);
  EXPECT_NEAR(body[0]->h, (W - 10) / 2, 1e-3);
  EXPECT_NEAR(body[0]->y, 20 + 5, 1e-9);

  // A 1000 × 2000 sheet is taller than it is wide, so its height is two thirds of H less 10 and
  // its width is half of that.
  const ReportDocument tall = diagrams(oneSheet(1000, 2000), 1);
  body = sheetBodies(tall.pages[0]);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_NEAR(body[0]->h, 2 * H / 3 - 10, 1e-3);
  EXPECT_NEAR(body[0]->w, (2 * H / 3 - 10) / 2, 1e-3);
}

TEST(DiagramReport, CaptionShowsTrimsOnlyWhenTheSheetHasAny) {
  HistoryEntry e = oneSheet(3000, 2000);
  SheetPiece& s = e.sheets[0][0];
  // A cut length of 12 340 prints as 12.340 m. Waste of 1 500 000 out of the 6 000 000 sheet area
  // gives 1.500 and 25.0%.
  s.CutLength = 12'340;
  s.WasteArea = 1'500'000;
  s.Note = "rush";
  const std::string plain = "Sheet No: 1 (1)  Quantity of Copies: 1  Material: Float 4  Size: 3.000 x 2.000 m.\r"
                            "  Area of Sheet: 6.000 sq.m.  Quantity of Parts: 1  Waste: 1.500 (25.0%)  "
                            "Marked Offcuts: 0.000 (0.0%)  Cut Length: 12.340 m.  Notes: rush";
  EXPECT_EQ(containing(diagrams(e, 1), "Sheet No: ").front()->text, plain);

  // The caption gains its trim line only once a trim is non-zero; TT = 15 appears as Top Trim
  // 0.015.
  s.TT = 15;
  const std::string caption = containing(diagrams(e, 2), "Sheet No: ").front()->text;
  EXPECT_NE(caption.find("\rLeft Trim: 0.000, Top Trim: 0.015, Right Trim: 0.000, Bottom Trim: 0.000  Area of Sheet"),
            std::string::npos)
      << caption;
}

// Three sheets in style two give two drawings on the first page, one on the second, and a parts
// summary on the third. The summary stays portrait even when the diagrams are landscape.
TEST(DiagramReport, StyleTwoPutsTwoDiagramsOnAPageThenAPortraitPartsSummary) {
  HistoryEntry e = sheets(3);
  e.offcuts.push_back(OffcutMark{0, 1000, 0, 2000, 500, 1, 1, 0, 0, "R1"});
  for (const PageOrientation orientation : {PageOrientation::Portrait, PageOrientation::Landscape}) {
    const ReportDocument doc = diagrams(e, 2, orientation);
    ASSERT_EQ(doc.pageCount(), 3);
    ASSERT_EQ(sheetBodies(doc.pages[0]).size(), 2u);
    EXPECT_EQ(sheetBodies(doc.pages[1]).size(), 1u);
    const auto first = sheetBodies(doc.pages[0]);
    if (orientation == PageOrientation::Landscape) {
      EXPECT_TRUE(doc.pages[0].landscape);
      // Landscape puts the pair side by side at one height; portrait stacks them at one x.
      EXPECT_EQ(first[0]->y, first[1]->y);
      EXPECT_GT(first[1]->x, first[0]->x + first[0]->w);
    } else {
      EXPECT_EQ(first[0]->x, first[1]->x);
      EXPECT_GT(first[1]->y, first[0]->y + first[0]->h);
    }
    const ReportPage& summary = doc.pages[2];
    EXPECT_FALSE(summary.landscape);
    EXPECT_TRUE(sheetBodies(summary).empty());
    // The page number runs on from the diagram pages into the summary.
    EXPECT_EQ(summary.objects[1].text, "Page No  3");
    EXPECT_EQ(withText(summary, "No in Table").size(), 1u);
    EXPECT_EQ(withText(summary, "1000 x 500").size(), 3u);  // one row per part row
    EXPECT_EQ(withText(summary, "R1").size(), 1u);
  }
}

// Style three turns the page to landscape even when Portrait is asked for, and lists the parts in
// a column in the right sixth of the printable width.
TEST(DiagramReport, StyleThreeIsLandscapeWithTheSideListAtTheRight) {
  HistoryEntry e = entryWith(1, {laidSheet(3000, 2000, 1, 0, 3)},
                             {placedPart(1000, 500, 4, 0, 0, 0, 0, 1), placedPart(1000, 500, 4, 0, 0, 1000, 0, 2),
                              placedPart(600, 400, 5, 0, 0, 2000, 0, 3), placedPart(300, 300, 7, 0, -1, -1, -1, 0),
                              placedPart(300, 300, 7, 0, -1, -1, -1, 0)});
  e.parts[0][0].Note = "4-16-4";
  e.parts[0][0].NoteG = "warm edge";
  const ReportDocument doc = diagrams(e, 3, PageOrientation::Portrait);
  ASSERT_EQ(doc.pageCount(), 1);
  const ReportPage& page = doc.pages[0];
  EXPECT_TRUE(page.landscape);
  EXPECT_EQ(page.marginLeft, 5);
  const auto list = containing(doc, "<u>Parts</u>");
  ASSERT_EQ(list.size(), 1u);
  // Part number 4 is listed once although it is placed twice. The two unplaced pieces of number 7
  // share one line with their count. A part without notes still leaves an empty silver span.
  EXPECT_EQ(list[0]->text,
            "<u>Parts</u>\r№ 4 [1000x500] <font color=silver>4-16-4 /warm edge/</font>\r№ 5 [600x400] <font "
            "color=silver></font>\r<u>Unplaced</u>\r№ 7 [300x300] - 2 <font color=silver></font>");
  // This is the printable width with 5 mm side margins; the list starts 5 px to the right of its
  // five-sixths point.
  const double W = 297 * kPixelsPerMillimetre - 10 * kPixelsPerMillimetre;
  EXPECT_NEAR(list[0]->x, 5 * W / 6 + 5, 1e-6);
  EXPECT_EQ(list[0]->font.size, 8);
  // Every text of the page is Arial, the header's own sizes aside.
  for (const ReportObject& o : page.objects) EXPECT_EQ(o.font.name, "Arial");
  const auto caption = containing(doc, "Kerf Width (common): 3.00 mm.");
  ASSERT_EQ(caption.size(), 1u);
  // The last 20 characters are exactly Quantity of Parts: 3, which counts the three placed parts
  // and not the two unplaced ones.
  EXPECT_EQ(caption[0]->text.substr(caption[0]->text.size() - 20), "Quantity of Parts: 3");
  // The drawing stays clear of the side list.
  const auto body = sheetBodies(page);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_LE(body[0]->x + body[0]->w, 5 * W / 6);
}

// A 1500 × 1000 part gets its label at size 12, a width text and an upright height text. A 20 × 20
// part keeps only its label, at a size between 4 and 14.
TEST(DiagramReport, PartLabelsShrinkToFitAndTinyPartsKeepTheirNumbers) {
  HistoryEntry e = entryWith(1, {laidSheet(3000, 2000, 1, 0, 2)},
                             {placedPart(1500, 1000, 3, 0, 0, 0, 0, 11), placedPart(20, 20, 9, 0, 0, 1500, 0, 12)});
  const ReportDocument doc = diagrams(e, 1);
  const ReportPage& page = doc.pages[0];
  const auto big = withText(page, "3-11");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0]->font.size, 12);
  EXPECT_EQ(big[0]->text, "<font color=gray>3</font>-<b>11</b>");
  EXPECT_EQ(withText(page, "1500").size(), 1u);
  const auto upward = withText(page, "1000");
  ASSERT_EQ(upward.size(), 1u);
  EXPECT_EQ(upward[0]->rotation, 90);

  const auto tiny = withText(page, "9-12");
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_GE(tiny[0]->font.size, 4);
  EXPECT_LE(tiny[0]->font.size, 14);
  EXPECT_TRUE(withText(page, "20").empty());  // no size texts for it
}

// Seven banded parts carry distinct band names, and the band lines are the lines of width 1, in
// part order. The second is dashed, the sixth double, and the seventh falls back to solid and gets
// no legend entry.
TEST(DiagramReport, SixBandNamesGetStylesTheSeventhIsSolidAndUnlisted) {
  std::vector<PartPiece> parts;
  for (int i = 0; i < 7; ++i) {
    PartPiece p = placedPart(400, 300, i + 1, 0, 0, 400.0f * static_cast<float>(i), 0, i + 1);
    p.ET = true;
    p.NameET = "band" + std::to_string(i + 1);
    parts.push_back(p);
  }
  const ReportDocument doc = diagrams(entryWith(1, {laidSheet(3000, 2000, 1, 0, 7)}, parts), 1);
  const ReportPage& page = doc.pages[0];
  std::vector<LineStyle> bandLines;
  for (const ReportObject& o : page.objects) {
    if (o.type == ReportObjectType::Line && o.lineWidth == 1) bandLines.push_back(o.lineStyle);
  }
  ASSERT_EQ(bandLines.size(), 7u);
  EXPECT_EQ(bandLines[1], LineStyle::Dash);
  EXPECT_EQ(bandLines[5], LineStyle::Double);
  EXPECT_EQ(bandLines[6], LineStyle::Solid);
  EXPECT_EQ(withText(page, "Band Type").size(), 1u);
  EXPECT_EQ(withText(page, " -  band6").size(), 1u);
  EXPECT_TRUE(withText(page, " -  band7").empty());
}

// With parts bottom up, the sheet height label sits at the drawing's top edge and the coordinate
// 0.500 at its bottom edge. Top down, the height label moves to 20 px above the bottom edge and
// the coordinate to 12 px above the drawing.
TEST(DiagramReport, BottomUpMovesTheHeightLabelUpAndTheCoordinatesDown) {
  HistoryEntry e = entryWith(1, {laidSheet(3000, 2000, 1, 0, 1)}, {placedPart(1000, 500, 1, 0, 0, 500, 1500, 1)});
  AppOptions o;
  o.partsBottomUp = true;
  const ReportDocument doc = diagrams(e, 1, PageOrientation::Portrait, o);
  const ReportPage& page = doc.pages[0];
  const ReportObject* body = sheetBodies(page)[0];
  const auto height = withText(page, "2.000");
  ASSERT_EQ(height.size(), 1u);
  EXPECT_EQ(height[0]->y, body->y);
  const auto x = withText(page, "0.500");
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(x[0]->y, body->y + body->h);

  o.partsBottomUp = false;
  const ReportDocument topDown = diagrams(entryWith(1, {laidSheet(3000, 2000, 1, 0, 1)},
                                                   {placedPart(1000, 500, 1, 0, 0, 500, 0, 1)}),
                                          1, PageOrientation::Portrait, o);
  const ReportObject* topBody = sheetBodies(topDown.pages[0])[0];
  EXPECT_EQ(withText(topDown.pages[0], "2.000")[0]->y, topBody->y + topBody->h - 20);
  EXPECT_EQ(withText(topDown.pages[0], "0.500")[0]->y, topBody->y - 12);
}

// Sheet 1 is a copy of sheet 0, which carries Copies = 2, so only one page is built. Cut lines
// appear only when the cutLines flag is set, and the copy draws none of its own.
TEST(DiagramReport, CutLinesOnlyWhileShownAndRepeatsAreNotDrawnTwice) {
  HistoryEntry e = sheets(2);
  e.sheets[0][0].CutLines.push_back(CutLine{0, 0, 1000, 500, true, true, false, true});
  e.sheets[0][1].CopyOf = 0;
  e.sheets[0][0].Copies = 2;
  auto lines = [](const ReportDocument& doc) {
    return std::count_if(doc.pages[0].objects.begin(), doc.pages[0].objects.end(),
                         [](const ReportObject& o) { return o.type == ReportObjectType::Line; });
  };
  EXPECT_EQ(lines(diagrams(e, 1)), 0);
  const ReportDocument shown = diagrams(e, 1, PageOrientation::Portrait, AppOptions{}, true);
  EXPECT_EQ(lines(shown), 3);
  EXPECT_EQ(shown.pageCount(), 1);
}
