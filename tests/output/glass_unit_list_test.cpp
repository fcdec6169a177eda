#include <gtest/gtest.h>

#include "glass_tables.h"
#include "output/glass_unit_figures.h"
#include "output/report_builder.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

namespace {

const std::vector<std::string> kNames = {"Glass 4 mm", "Glass 6 mm"};
const std::vector<float> kKerf = {0.0f, 0.0f};

// The texts of the `count` objects that follow the first object showing `first`.
std::vector<std::string> rowAfter(const ReportDocument& doc, const std::string& first, int count) {
  for (const ReportPage& page : doc.pages) {
    for (std::size_t i = 0; i < page.objects.size(); ++i) {
      if (plainText(page.objects[i]) != first) continue;
      std::vector<std::string> row;
      for (std::size_t j = i + 1; j < page.objects.size() && static_cast<int>(row.size()) < count; ++j)
        row.push_back(plainText(page.objects[j]));
      return row;
    }
  }
  return {};
}

int countOf(const ReportDocument& doc, const std::string& text) {
  int n = 0;
  for (const ReportPage& page : doc.pages) n += static_cast<int>(withText(page, text).size());
  return n;
}

class GlassUnitList : public ::testing::Test {
 protected:
  GlassUnitList() {
    g.options.frame2 = 8;
    g.options.frame3 = 6;
    g.spacer("A16", 2.5, 0.75);
    g.spacer("B12", 4.0, 1.25);
  }

  ReportDocument build(const HistoryEntry& entry, bool alone, int style = 1) {
    tables = g.view();
    const ReportInput input{entry, g.options, kNames, kKerf, false, &tables};
    ReportSetup setup = ReportSetup::fromOptions(g.options, ReportKind::Diagrams, Language::English);
    setup.printStyle = style;
    setup.glassUnitListAlone = alone;
    setup.printedAt = "01.02.2026 10:00:00";
    return buildReport(input, setup, FixedTextMeasure());
  }

  GlassTables g;
  ReportTables tables;
  HistoryEntry empty = entryWith(2, {}, {});
};

}  // namespace

TEST_F(GlassUnitList, SpacerFiguresFollowThePaneCount) {
  struct Case {
    const char* formula;
    double x, y, q;
    const char* spacer1;
    const char* spacer2;
    double d, length, perMetre, corner;
    int corners;
    double cost;
    int panes, edge;
  };
  const Case cases[] = {
      // Two panes, 1000 x 500, Q = 2, frames 8: 2 x (2 x 984 + 2 x 484) / 1000 m.
      {"4-16-4", 1000, 500, 2, "A16", "", 16, 5.872, 2.5, 0.75, 4, 5.872 * 2.5 + 4 * 0.75, 2, 4},
      // Three panes take both spacers' prices and eight corners; frames 6.
      {"4-12-4-12-4", 1000, 500, 1, "A16", "B12", 12, 5.904, 6.5, 2.0, 8, 5.904 * 6.5 + 8 * 2.0, 3, 6},
      // A spacer name without a row prices 0, the length and corners stay.
      {"4-16-4", 1000, 500, 1, "Missing", "", 16, 2.936, 0, 0, 4, 0, 2, 4},
      // No "-" or an odd count: one pane, no spacer.
      {"6", 1000, 500, 3, "A16", "", 16, 0, 0, 0, 0, 0, 1, 2},
      {"4-16", 1000, 500, 3, "A16", "", 16, 0, 0, 0, 0, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    const GlassUnitFigures f =
        glassUnitFigures(c.formula, c.x, c.y, c.q, c.spacer1, c.spacer2, g.options, &g.tables.spacerTable);
    EXPECT_DOUBLE_EQ(f.frameDeduction, c.d);
    EXPECT_NEAR(f.spacerLength, c.length, 1e-9);
    EXPECT_DOUBLE_EQ(f.pricePerMetre, c.perMetre);
    EXPECT_DOUBLE_EQ(f.cornerPrice, c.corner);
    EXPECT_EQ(f.corners, c.corners);
    EXPECT_NEAR(f.spacerCost, c.cost, 1e-9);
    EXPECT_EQ(f.panes, c.panes);
    EXPECT_EQ(f.edgeFactor, c.edge);
  }
}

TEST_F(GlassUnitList, CostColumnAndGroupTotals) {
  g.glassPrice(50);
  g.part("4-16-4", 1000, 500, 2, "Smith", "101", "A16");
  g.part("4", 600, 400, 1, "Smith", "101");
  const ReportDocument doc = build(empty, true);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_FALSE(doc.pages[0].landscape);
  EXPECT_NE(doc.pages[0].objects[0].text.find("Print Distance"), std::string::npos);
  // The spacer print shows frame sizes and the spacer cost.
  EXPECT_EQ(rowAfter(doc, "1(1)", 8),
            (std::vector<std::string>{"4-16-4", "1000", "500", "2", "984", "484", "17.68", ""}));

  const ReportDocument appended = build(entryWith(2, {laidSheet(3000, 2000, 1, 0, 1)},
                                                  {placedPart(1000, 500, 1, 0, 0, 0, 0, 1)}),
                                        false);
  ASSERT_GE(appended.pages.size(), 2u);
  // Glass 2 x 50 x 1.000 sq.m. plus the spacer 17.68; a single pane has no spacer.
  EXPECT_EQ(rowAfter(appended, "1(1)", 7),
            (std::vector<std::string>{"4-16-4", "1000", "500", "2", "0.500", "1.000", "117.68"}));
  EXPECT_EQ(rowAfter(appended, "2(2)", 7),
            (std::vector<std::string>{"4", "600", "400", "1", "0.240", "0.240", "12.00"}));
  // Edge sums X × Q × e and Y × Q × e, quantities, areas and costs of the group.
  EXPECT_EQ(rowAfter(appended, "Summary", 6), (std::vector<std::string>{"9200", "4800", "3", "", "1.240", "129.68"}));
  EXPECT_EQ(countOf(appended, "Cost"), 1);
  EXPECT_EQ(countOf(appended, "Customer:  Smith"), 1);
}

TEST_F(GlassUnitList, EqualKeysApartFormOneGroupWhereTheKeyFirstOccurs) {
  g.part("4-16-4", 1000, 500, 1, "Smith", "101", "A16");
  g.part("4-16-4", 800, 500, 1, "Jones", "202", "A16");
  g.part("4-16-4", 700, 500, 1, "Smith", "101", "A16");
  const ReportDocument doc = build(empty, false);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(countOf(doc, "Summary"), 2);
  const std::vector<std::string> order = texts(doc.pages[0]);
  const auto at = [&order](const std::string& t) { return std::find(order.begin(), order.end(), t) - order.begin(); };
  // Group 101 holds rows 1 and 3, then group 202 row 2.
  EXPECT_LT(at("1(1)"), at("2(3)"));
  EXPECT_LT(at("2(3)"), at("1(2)"));

  // Sorted by customer, the key is the customer.
  g.options.partSortByCustomer = true;
  g.part("4-16-4", 600, 500, 1, "Jones", "303", "A16");
  EXPECT_EQ(countOf(build(empty, false), "Summary"), 2);
}

TEST_F(GlassUnitList, FollowsTheDiagramsOnUprightPagesAndFlowsOverPages) {
  for (int i = 0; i < 60; ++i) g.part("4-16-4", 1000 + i, 500, 1, "Smith", "101", "A16");
  const HistoryEntry entry = entryWith(2, {laidSheet(3000, 2000, 1, 0, 1)}, {placedPart(1000, 500, 1, 0, 0, 0, 0, 1)});
  const ReportDocument doc = build(entry, false, 3);
  ASSERT_GE(doc.pages.size(), 3u);
  EXPECT_TRUE(doc.pages[0].landscape);
  EXPECT_FALSE(doc.pages[1].landscape);
  EXPECT_TRUE(withText(doc.pages[0], "1(1)").empty());
  EXPECT_EQ(withText(doc.pages[1], "1(1)").size(), 1u);
  EXPECT_EQ(countOf(doc, "60(60)"), 1);
  // Page numbers run on across the diagrams and the list.
  EXPECT_EQ(withText(doc.pages[2], "Page No  3").size(), 1u);

  // Without part rows nothing follows the diagrams.
  g.tables.partTable.clear();
  EXPECT_EQ(build(entry, false, 3).pages.size(), 1u);
}
