/*
 * Checks that a built diagram report comes back unchanged from encodeReportFile and then
 * parseReportFile. It checks that parseReportFile refuses damaged or foreign text. It also checks
 * that reportRows groups text objects into rows and columns, which reportRtf then writes out.
 */
#include <gtest/gtest.h>

#include "output/diagram_report.h"
#include "output/report_file.h"
#include "output/report_rows.h"
#include "output/report_rtf.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

namespace {

// A diagram report with tags, turned texts, band lines and a drawn outline.
ReportDocument sampleReport() {
  PartPiece drawn = placedPart(800, 600, 2, 0, 0, 1000, 0, 2);
  drawn.PD = 'A';
  drawn.Fold = 1;
  PartPiece banded = placedPart(1000, 500, 1, 0, 0, 0, 0, 1);
  banded.EL = true;
  // NameEL holds a tab and Note holds a newline, a backslash and braces. The file text uses tabs
  // and newlines as separators, as the damaged cases below show, so these values test that
  // encoding keeps such characters inside one field.
  banded.NameEL = "PVC\t2";
  banded.Note = "line one\nline two \\ {x}";
  HistoryEntry e = entryWith(1, {laidSheet(3000, 2000, 1, 0, 2)}, {banded, drawn});
  OutlineSegment head;
  head.outline = 1;
  OutlineSegment line;
  line.kind = '1';
  line.outline = 1;
  line.values = {-1, -1, 0, 0, 800, 600, -1, -1, -1};
  OutlineSegment turn;
  turn.kind = 'R';
  turn.outline = 1;
  e.outlines = {head, line, turn};
  const std::vector<std::string> names = {"Float"};
  const std::vector<float> kerf = {2};
  const AppOptions options;
  const ReportInput input{e, options, names, kerf, false};
  ReportSetup setup;
  setup.printedAt = "01.02.2026 10:00:00";
  return buildDiagramReport(input, setup, FixedTextMeasure());
}

}  // namespace

TEST(ReportFile, SavedReportReadsBackUnchanged) {
  const ReportDocument doc = sampleReport();
  // Both checks come before the round trip so that the equality also covers escaped text and a
  // picture's stroke list, not an empty document.
  ASSERT_FALSE(containing(doc, "line one").empty());
  bool picture = false;
  for (const ReportObject& o : doc.pages[0].objects) picture = picture || (o.type == ReportObjectType::Picture && !o.strokes.empty());
  ASSERT_TRUE(picture);
  const auto back = parseReportFile(encodeReportFile(doc));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, doc);
}

TEST(ReportFile, DamagedOrForeignFilesAreRefused) {
  const std::string good = encodeReportFile(sampleReport());
  std::string unknownVersion = good;
  // Overwrites the character right after the first tab, where the version sits, with 9.
  unknownVersion.replace(good.find('\t') + 1, 1, "9");
  std::string badNumber = good;
  // The string "\nobject\t" is 8 characters long, so +8 lands on the first field of the first
  // object line.
  badNumber.replace(badNumber.find("\nobject\t") + 8, 1, "7");  // no such object type
  // Each case must give no value and never a partial document: empty text, a cut at half length, a
  // cut one character short, an extra page line after the end, an unknown version, an unknown
  // object type, and foreign markup.
  const std::string cases[] = {"",
                               good.substr(0, good.size() / 2),
                               good.substr(0, good.size() - 1),
                               good + "page\tP\t1\t1\t0\t0\t0\t0\t0\n",
                               unknownVersion,
                               badNumber,
                               "<FastReport/>\n"};
  for (const std::string& text : cases) EXPECT_FALSE(parseReportFile(text).has_value()) << text.substr(0, 40);
}

TEST(ReportRows, CellsOfOneTopEdgeFormARowLeftToRight) {
  ReportDocument doc;
  doc.pages.resize(2);
  auto add = [&](std::size_t page, double x, double y, const std::string& text) {
    ReportObject o;
    o.x = x;
    o.y = y;
    o.w = 50;
    o.h = 20;
    o.text = text;
    doc.pages[page].objects.push_back(o);
  };
  add(0, 100, 40, "b");
  add(0, 0, 40, "a");
  add(0, 0, 20, "top");
  add(0, 0, 60, " ");  // frames without text are no cells
  add(1, 50, 0, "second page");
  // On page 0, y 20 gives the row "top" and y 40 gives "a" then "b", sorted by x. The blank frame
  // at y 60 is dropped, and page 1 adds a third row. The left edges 0, 100 and 50 come out sorted
  // and without repeats as the columns.
  const std::vector<ReportRow> rows = reportRows(doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cells[0].text, "top");
  ASSERT_EQ(rows[1].cells.size(), 2u);
  EXPECT_EQ(rows[1].cells[0].text, "a");
  EXPECT_EQ(rows[1].cells[1].text, "b");
  EXPECT_EQ(rows[2].page, 1);
  EXPECT_EQ(reportColumns(rows), (std::vector<double>{0, 50, 100}));
  // RTF keeps every row and writes letters beyond ASCII as Unicode.
  doc.pages[1].objects[0].text = "Лист";
  const std::string rtf = reportRtf(doc);
  EXPECT_NE(rtf.find("\\u1051?\\u1080?\\u1089?\\u1090?"), std::string::npos);
  EXPECT_NE(rtf.find("\\sect"), std::string::npos);
}
