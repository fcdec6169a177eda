/*
 * Builds summary reports from hand-made history entries and reads their tables back by text: a
 * cell's value is the object that follows a label on the same page. Covers the material totals
 * row, sheet and part rows, a layout with nothing placed, Russian headers with page breaks, the
 * page list parser and the print font.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "output/page_list.h"
#include "output/report_builder.h"
#include "output/summary_report.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

namespace {

const std::vector<std::string> kNames = {"Glass 4 mm", "Glass 6 mm"};
const std::vector<float> kKerf = {12.5f, 0.0f};

ReportDocument summaryOf(const HistoryEntry& entry, const AppOptions& options = AppOptions{},
                         Language language = Language::English) {
  const ReportInput input{entry, options, kNames, kKerf, false};
  ReportSetup setup = ReportSetup::fromOptions(options, ReportKind::Summary, language);
  setup.printedAt = "01.02.2026 10:00:00";
  return buildReport(input, setup, FixedTextMeasure());
}

// The texts of the cells that follow the first object showing `first`, `count` of them.
std::vector<std::string> rowAfter(const ReportDocument& doc, const std::string& first, int count) {
  // Searches pages in order and returns up to `count` texts after the first match. The result is
  // cut short at the page end, and no match gives an empty vector.
  for (const ReportPage& page : doc.pages) {
    for (std::size_t i = 0; i < page.objects.size(); ++i) {
      if (page.objects[i].text != first) continue;
      std::vector<std::string> row;
      for (std::size_t j = i + 1; j < page.objects.size() && static_cast<int>(row.size()) < count; ++j) {
        row.push_back(page.objects[j].text);
      }
      return row;
    }
  }
  return {};
}

// Four sheets 3000 x 2000, each cut once, carrying all eight parts 1000 x 500.
HistoryEntry fourSheets() {
  std::vector<SheetPiece> sheets;
  std::vector<PartPiece> parts;
  for (int k = 0; k < 4; ++k) {
    SheetPiece s = laidSheet(3000, 2000, 1, 0, 2);
    s.WasteArea = 5'000'000;
    s.CutLength = 10'000;
    sheets.push_back(s);
    parts.push_back(placedPart(1000, 500, 1, 0, k, 0, 0, 2 * k + 1));
    parts.push_back(placedPart(1000, 500, 1, 0, k, 1000, 0, 2 * k + 2));
  }
  return entryWith(2, sheets, parts);
}

}  // namespace

TEST(SummaryReport, MaterialTotalsRowWhenEverySheetIsUsed) {
  const ReportDocument doc = summaryOf(fourSheets());
  ASSERT_FALSE(doc.pages.empty());
  EXPECT_TRUE(doc.pages[0].landscape);
  const std::vector<std::string> row = rowAfter(doc, "Glass 4 mm", 9);
  // Sheets: 4 x 3000 x 2000 = 24,000,000, shown as 24.000. Parts: 8 x 1000 x 500 = 4,000,000,
  // shown as 4.000. Waste: 4 x 5,000,000 = 20.00, which is 83.3% of 24 and 500.0% of 4. Parts are
  // 16.7% of the sheets. Cut length: 4 x 10,000, shown as 40.000.
  const std::vector<std::string> expected = {"24.000", "24.000 (100.0%)", "4.000",  "4.000 (100.0%)", " ",
                                             "20.00 (83.3%)", "500.0%",   "16.7%", "40.000"};
  EXPECT_EQ(row, expected);
  // No offcuts: no offcut table.
  EXPECT_TRUE(withText(doc.pages.back(), "Offcuts").empty());
  const MaterialTotals t = materialTotals(fourSheets())[0];
  EXPECT_FLOAT_EQ(t.usedSheets, t.sheets);
}

TEST(SummaryReport, PlacedCellSplitsSheetsFromStoredOffcutsAndPriceComesFromTheLayout) {
  SheetPiece own = laidSheet(3000, 2000, 1, 0, 1);
  own.Copies = 2;
  SheetPiece spare = laidSheet(3000, 2000, 1, 0, 0);
  SheetPiece stored = laidSheet(800, 600, 2, 0, 1);
  stored.Pr = 'R';
  const HistoryEntry e = entryWith(
      2, {own, spare, stored}, {placedPart(500, 500, 1, 0, 0, 0, 0, 1), placedPart(500, 500, 1, 0, 2, 0, 0, 2)});
  const ReportDocument doc = summaryOf(e);
  // Sheet rows: material, NC, size, four trims, pieces, placed, price, notes.
  const auto rows = containing(doc, "3.000 x 2.000");
  ASSERT_EQ(rows.size(), 1u);
  // "2/0" counts two placements on full sheets and none on stored offcuts; the offcut row shows
  // "0/1".
  EXPECT_EQ(rowAfter(doc, "3.000 x 2.000", 7), (std::vector<std::string>{"0.000", "0.000", "0.000", "0.000", "2", "2/0", "12.50"}));
  EXPECT_EQ(rowAfter(doc, "0.800 x 0.600", 7), (std::vector<std::string>{"0.000", "0.000", "0.000", "0.000", "1", "0/1", "12.50"}));
  // Part rows are listed once per row number.
  EXPECT_EQ(rowAfter(doc, "500 x 500", 1), (std::vector<std::string>{"2 / 2"}));
}

TEST(SummaryReport, NothingPlacedOnALaidOutSheetLeavesTheRatioEmpty) {
  SheetPiece s = laidSheet(3000, 2000, 1, 0, 1);
  s.WasteArea = 6'000'000;
  PartPiece p = placedPart(500, 500, 1, 0, -1, -1, -1, 0);  // taken off the sheet by hand
  // The sheet is laid out for one part, but that part has sheet -1, so nothing is placed.
  const ReportDocument doc = summaryOf(entryWith(1, {s}, {p}));
  const std::vector<std::string> row = rowAfter(doc, "Glass 4 mm", 9);
  ASSERT_EQ(row.size(), 9u);
  EXPECT_EQ(row[5], " ");  // waste needs placed parts
  EXPECT_EQ(row[6], "");   // S waste / S placed parts with nothing placed
  EXPECT_EQ(row[7], "0.0%");
}

TEST(SummaryReport, HeaderInRussianAndLongTablesContinueOnNewPages) {
  std::vector<PartPiece> parts;
  std::vector<SheetPiece> sheets = {laidSheet(3000, 2000, 1, 0, 60)};
  // Sixty parts with distinct NC give sixty part rows, more than one page holds.
  for (int i = 0; i < 60; ++i) parts.push_back(placedPart(100, 100, i + 1, 0, 0, 0, 0, i + 1));
  AppOptions options;
  options.indent = 2.5f;
  options.decimals = 1;
  const ReportDocument doc = summaryOf(entryWith(1, sheets, parts), options, Language::Russian);
  ASSERT_GE(doc.pageCount(), 2);
  for (int i = 0; i < doc.pageCount(); ++i) {
    const ReportPage& page = doc.pages[static_cast<std::size_t>(i)];
    ASSERT_GE(page.objects.size(), 3u);
    EXPECT_EQ(page.objects[0].text,
              "Сводный отчет ••• Tesselo 3 стеклопакет • Версия 1.48, август, 2008 • 01.02.2026 10:00:00");
    EXPECT_EQ(page.objects[1].text, "Стр.  " + std::to_string(i + 1));
    EXPECT_EQ(page.objects[0].y, -20);  // in the top margin
  }
  // The part table's header row is not repeated on the next page.
  EXPECT_EQ(containing(doc, "Формула /заметки/").size(), 1u);
  EXPECT_EQ(containing(doc, "Величина отступа: 2.5 mm.").size(), 1u);
  // Rows stay above the page's usable height.
  for (const ReportPage& page : doc.pages) {
    for (const ReportObject& o : page.objects) {
      if (o.h == 20 && !o.text.empty()) {
        // The +1 with EXPECT_LT lets a row's bottom reach the bound itself.
        EXPECT_LT(o.y + o.h, 794 - 2 * 37.8 - 20 + 1);
      }
    }
  }
}

TEST(PageList, ReadsNumbersAndRanges) {
  // Ranges are clipped at the page count 10, duplicates are dropped and the result is sorted.
  // Spaces around items are allowed.
  EXPECT_EQ(parsePageList("1,3,5-12", 10), (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(parsePageList(" 2 , 2,1", 3), (std::vector<int>{1, 2}));
  // Refused inputs are empty text, non-digits, a reversed range, page 0, an empty item, an open
  // range, a range starting past the page count, and a separator other than a comma.
  for (const char* bad : {"", "a", "3-1", "0", "1,,2", "1-", "11-12", "2;3"}) {
    EXPECT_FALSE(parsePageList(bad, 10).has_value()) << bad;
  }
}

TEST(SummaryReport, TextWithoutASizeOfItsOwnTakesThePrintFont) {
  AppOptions options;
  options.printFont = "DejaVu Sans";
  options.printFontSize = 12;
  const ReportDocument doc = summaryOf(fourSheets(), options);
  ASSERT_FALSE(doc.pages.empty());
  const auto units = std::find_if(doc.pages[0].objects.begin(), doc.pages[0].objects.end(),
                                  [](const ReportObject& o) { return o.text.rfind("Part. Units", 0) == 0; });
  ASSERT_NE(units, doc.pages[0].objects.end());
  EXPECT_EQ(units->font.name, "DejaVu Sans");
  EXPECT_EQ(units->font.size, 12);
}
