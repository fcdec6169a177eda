/*
 * Builds storehouse lists from GlassTables pieces. It checks page breaks, the page header repeated
 * on each page, and the column row printed only on the first page.
 */
#include <gtest/gtest.h>

#include "glass_tables.h"
#include "output/report_builder.h"
#include "output/storehouse_list.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

TEST(StorehouseList, LongerThanAPageRepeatsThePageHeaderNotTheColumns) {
  GlassTables g;
  // Sixty pieces of 1001..1060 x 500, with quantity i and note Ri, are enough to need a second
  // page.
  for (int i = 1; i <= 60; ++i) g.stored(1000 + i, 500, i, "R" + std::to_string(i));
  ReportSetup setup = ReportSetup::fromOptions(g.options, ReportKind::Storehouse, Language::Russian);
  setup.printedAt = "01.02.2026 10:00:00";
  const ReportTables tables = g.view();
  const ReportDocument doc = buildStorehouseList(tables, setup);
  ASSERT_EQ(doc.pages.size(), 2u);
  for (std::size_t p = 0; p < doc.pages.size(); ++p) {
    const ReportPage& page = doc.pages[p];
    EXPECT_FALSE(page.landscape);
    EXPECT_EQ(page.marginLeft, 0);
    const ReportObject& header = page.objects[0];
    EXPECT_EQ(header.text, "Склад материалов ••• Tesselo 3 стеклопакет • Версия 1.48, август, 2008 • 01.02.2026 10:00:00");
    EXPECT_TRUE(header.font.italic);
    EXPECT_EQ(header.x, 75);
    EXPECT_EQ(header.y, 25);
    EXPECT_EQ(page.objects[1].text, "Стр.  " + std::to_string(p + 1));
    EXPECT_EQ(page.objects[2].text, "Glass 4 mm");
    EXPECT_EQ(withText(page, "Количество").size(), p == 0 ? 1u : 0u);
  }
  // Rows keep their running number, sizes, quantity and note; each row's
  // bottom stays above the page's limit.
  std::size_t rows = 0;
  for (const ReportPage& page : doc.pages) {
    for (const ReportObject& o : page.objects) {
      // The first cell of each data row sits at x 75 in a frame. The column header "No" has the
      // same place, so it is excluded.
      if (o.x == 75 && o.frame.any() && o.text != "No") {
        ++rows;
        EXPECT_LE(o.y + o.h, page.height - 25);
      }
    }
  }
  EXPECT_EQ(rows, 60u);
  const std::vector<std::string> last = texts(doc.pages[1]);
  const auto at = std::find(last.begin(), last.end(), "60");
  ASSERT_NE(at, last.end());
  // The last row's cells in order are number, X, Y, quantity and note.
  EXPECT_EQ(std::vector<std::string>(at, at + 5), (std::vector<std::string>{"60", "1060", "500", "60", "R60"}));
  EXPECT_EQ(doc.pages[0].objects[3].text, "No");
  // The second page goes on with the rows right under its header.
  EXPECT_EQ(doc.pages[1].objects[3].y, 80);
  EXPECT_NE(doc.pages[1].objects[3].text, "No");
}

TEST(StorehouseList, AnEmptyStorehouseGivesOnePageWithTheColumns) {
  GlassTables g;
  ReportSetup setup = ReportSetup::fromOptions(g.options, ReportKind::Storehouse, Language::English);
  const ReportTables tables = g.view();
  // With no pieces, the builder still makes one page carrying the column headers.
  const ReportDocument doc = buildStorehouseList(tables, setup);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(withText(doc.pages[0], "Quantity").size(), 1u);
  EXPECT_EQ(withText(doc.pages[0], "Notes").size(), 1u);
}
