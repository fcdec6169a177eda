/*
 * Checks the labels report: a pane-list page followed by framed labels laid out two to a row,
 * either one per placed pane or one per unit of each part row's quantity, optionally with Code 128
 * barcodes. It also checks the barcode helpers themselves. Labels are found by their exact
 * kLabelWidth × kLabelHeight size and their frame, and build() fixes the print time and text
 * measure so the layout repeats from run to run.
 */
#include <gtest/gtest.h>

#include "glass_tables.h"
#include "output/barcode.h"
#include "output/label_report.h"
#include "output/report_builder.h"
#include "report_fixture.h"

using namespace tesselo;
using namespace tesselo::testing;

namespace {

const std::vector<std::string> kNames = {"Glass 4 mm", "Glass 6 mm"};
const std::vector<float> kKerf = {0.0f, 0.0f};

// The framed label boxes of the document, page by page.
std::vector<std::vector<const ReportObject*>> labelsOf(const ReportDocument& doc) {
  std::vector<std::vector<const ReportObject*>> out;
  for (const ReportPage& page : doc.pages) {
    auto& labels = out.emplace_back();
    for (const ReportObject& o : page.objects) {
      if (o.type == ReportObjectType::Text && o.w == kLabelWidth && o.h == kLabelHeight && o.frame.any())
        labels.push_back(&o);
    }
  }
  return out;
}

class Labels : public ::testing::Test {
 protected:
  // With perUnit set, labels come from the part table, one per unit of each row's quantity,
  // instead of from the placed panes of entry.
  ReportDocument build(const HistoryEntry& entry, bool perUnit, bool barcodes = false,
                       Language language = Language::English) {
    tables = g.view();
    g.options.organisationName = "Glass Works";
    const ReportInput input{entry, g.options, kNames, kKerf, false, &tables};
    ReportSetup setup = ReportSetup::fromOptions(g.options, ReportKind::Labels, language);
    setup.orientation = PageOrientation::Landscape;  // the labels turn the printer upright
    setup.labelsPerUnit = perUnit;
    setup.labelBarcodes = barcodes;
    setup.printedAt = "01.02.2026 10:00:00";
    return buildReport(input, setup, FixedTextMeasure());
  }

  // Three placed panes and one unplaced, label numbers out of order.
  static HistoryEntry threePanes() {
    std::vector<PartPiece> parts;
    for (int label : {3, 1, 2}) {
      PartPiece p = placedPart(1000, 500, label, 0, 0, 0, 0, label);
      p.NameE = "Smith";
      p.Zakaz = "77";
      p.Note = "4-16-4";
      // Only label 2 gets a real second note. The others get blanks, which the label drops
      // together with the slashes.
      p.NoteG = label == 2 ? "bay" : "  ";
      p.DateO = "05.02.2026";
      parts.push_back(p);
    }
    // The unplaced pane has no sheet and must get no label.
    parts.push_back(placedPart(400, 300, 4, 0, -1, -1, -1, 0));
    return entryWith(2, {laidSheet(3000, 2000, 1, 0, 3)}, parts);
  }

  GlassTables g;
  ReportTables tables;
};

}  // namespace

TEST_F(Labels, PerPaneListThenTwoLabelsARowTheOddOneLeft) {
  const ReportDocument doc = build(threePanes(), false);
  // Page one is the portrait pane list; page two holds the three labels.
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_FALSE(doc.pages[0].landscape);
  EXPECT_NE(doc.pages[0].objects[0].text.find("Print Labels"), std::string::npos);
  // The pane list: one row per placed pane in label order.
  const std::vector<std::string> page1 = texts(doc.pages[0]);
  const auto at = [&page1](const std::string& t) { return std::find(page1.begin(), page1.end(), t) - page1.begin(); };
  // Rows follow the label numbers 1, 2, 3, not the order 3, 1, 2 in which the panes were given.
  EXPECT_LT(at("Notes (No in Table)"), at("1"));
  EXPECT_LT(at("1"), at("2"));
  EXPECT_LT(at("2"), at("3"));

  const auto labels = labelsOf(doc);
  EXPECT_TRUE(labels[0].empty());
  ASSERT_EQ(labels[1].size(), 3u);  // the unplaced pane gets none
  const ReportObject& first = *labels[1][0];
  const ReportObject& second = *labels[1][1];
  const ReportObject& third = *labels[1][2];
  EXPECT_EQ(second.x, first.x + kLabelWidth);
  EXPECT_EQ(second.y, first.y);
  // The odd third label starts the next row at the left; the right half stays empty.
  EXPECT_EQ(third.x, first.x);
  EXPECT_EQ(third.y, first.y + kLabelHeight);
  EXPECT_EQ(plainText(first), " Customer: Smith\n Size: 1000 x 500\n Formula: 4-16-4 \n Order No: 77");
  EXPECT_EQ(plainText(second), " Customer: Smith\n Size: 1000 x 500\n Formula: 4-16-4 /bay/ \n Order No: 77");
  EXPECT_EQ(withText(doc.pages[1], "   № 1  ").size(), 1u);
  // Every label carries the order date and the organisation name from options.
  EXPECT_EQ(withText(doc.pages[1], "05.02.2026 ").size(), 3u);
  EXPECT_EQ(withText(doc.pages[1], "Glass Works ").size(), 3u);
}

TEST_F(Labels, WithoutPlacedPanesThePaneListPrintsAlone) {
  // With no placed panes there are no labels, so the pane list is the whole document.
  const ReportDocument doc = build(entryWith(2, {}, {}), false);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(withText(doc.pages[0], "Notes (No in Table)").size(), 1u);
  EXPECT_EQ(build(entryWith(2, {}, {}), true).pages.size(), 1u);  // per unit: the page the labels would start
}

TEST_F(Labels, PerUnitGivesQLabelsWithTheRecordNumber) {
  // The quantities are 1, 3 and 0. Record numbers 1 and 2 give one and three labels, and the
  // zero-quantity row gives none.
  g.part("4-16-4", 1200, 800, 1, "Smith", "5");
  g.part("4-12-4-12-4", 900, 600, 3, "Jones", "6");
  g.part("4", 500, 500, 0, "Jones", "6");
  const ReportDocument doc = build(entryWith(2, {}, {}), true, false, Language::Russian);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto labels = labelsOf(doc)[0];
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(withText(doc.pages[0], "   № 1  ").size(), 1u);
  EXPECT_EQ(withText(doc.pages[0], "   № 2  ").size(), 3u);
  EXPECT_TRUE(withText(doc.pages[0], "   № 3  ").empty());
  // The second row's first label continues the alternation: right half.
  EXPECT_EQ(labels[1]->x, labels[0]->x + kLabelWidth);
  EXPECT_EQ(labels[2]->x, labels[0]->x);
  // The Russian build switches every caption on the label.
  EXPECT_EQ(plainText(*labels[3]), " Заказчик: Jones\n Размер: 900 x 600\n Формула: 4-12-4-12-4 \n № заказа: 6");
}

TEST_F(Labels, ManyLabelsFlowOverPages) {
  // 41 labels do not fit on one page; each label must end by y = 1123, and none may be lost.
  g.part("4-16-4", 1200, 800, 41, "Smith", "5");
  const ReportDocument doc = build(entryWith(2, {}, {}), true);
  ASSERT_GE(doc.pages.size(), 2u);
  std::size_t total = 0;
  for (const auto& page : labelsOf(doc)) {
    total += page.size();
    for (const ReportObject* o : page) EXPECT_LE(o->y + o->h, 1123);
  }
  EXPECT_EQ(total, 41u);
}

TEST_F(Labels, BarcodeKeepsTheLabelSizeAndOverlapsNothing) {
  // A long customer name and order number check that the texts still fit beside the bars at the
  // size chosen for them.
  g.part("4-16-4", 1200, 800, 2, "A customer with a rather long name", "ORD-2024/117");
  const ReportDocument plain = build(entryWith(2, {}, {}), true);
  const ReportDocument coded = build(entryWith(2, {}, {}), true, true);
  ASSERT_EQ(labelsOf(coded)[0].size(), 2u);
  // Adding the barcode does not move the label.
  EXPECT_EQ(labelsOf(plain)[0][0]->x, labelsOf(coded)[0][0]->x);

  // The first label's own objects: the frame, the texts and the bars.
  const ReportPage& page = coded.pages[0];
  const ReportObject& frame = *labelsOf(coded)[0][0];
  std::vector<const ReportObject*> texts;
  std::vector<const ReportObject*> bars;
  for (const ReportObject& o : page.objects) {
    // Objects whose top-left corner lies inside the first label's frame belong to that label:
    // lines are bars, and non-empty texts are the label's texts.
    if (&o == &frame || o.x < frame.x || o.x >= frame.x + kLabelWidth || o.y < frame.y || o.y >= frame.y + kLabelHeight)
      continue;
    if (o.type == ReportObjectType::Line) bars.push_back(&o);
    else if (!o.text.empty()) texts.push_back(&o);
  }
  ASSERT_EQ(texts.size(), 4u);
  ASSERT_GT(bars.size(), 10u);
  const FixedTextMeasure measure;
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  for (const ReportObject* t : texts) {
    // Every line of a text fits its box at the size chosen.
    double height = 0;
    for (const auto& line : textLines(*t)) {
      std::string s;
      for (const TextRun& run : line) s += run.text;
      ReportFont bold = t->font;
      bold.bold = true;
      const TextExtent e = measure.measure(s, bold);
      // Each line must leave 2 px spare when measured in bold, and the heights of all lines
      // together must fit the box.
      EXPECT_LE(e.width + 2, t->w) << s;
      height += e.height;
    }
    EXPECT_LE(height, t->h) << t->text;
    boxes.push_back({t->x, t->y, t->x + t->w, t->y + t->h});
  }
  double left = 1e9, right = 0;
  for (const ReportObject* b : bars) {
    // A bar is a line of the given width centred on x, so its ink spans x ± lineWidth / 2; all
    // bars share one top.
    left = std::min(left, b->x - b->lineWidth / 2);
    right = std::max(right, b->x + b->lineWidth / 2);
    EXPECT_EQ(b->y, bars[0]->y);
  }
  boxes.push_back({left, bars[0]->y, right, bars[0]->y + bars[0]->h});
  for (const Box& b : boxes) {
    EXPECT_GE(b.left, frame.x);
    EXPECT_LE(b.right, frame.x + kLabelWidth);
    EXPECT_GE(b.top, frame.y);
    EXPECT_LE(b.bottom, frame.y + kLabelHeight);
  }
  // No two boxes, whether texts or the bar block, may overlap, though touching edges are allowed.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const bool apart = boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                         boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top;
      EXPECT_TRUE(apart) << "boxes " << i << " and " << j << " overlap";
    }
  }
}

TEST(Barcode, CarriesTheLabelAndOrderNumbers) {
  // The order number is trimmed and joined after a slash; an empty order leaves the label number
  // alone.
  EXPECT_EQ(labelBarcodeText(17, " 2024-117 "), "17/2024-117");
  EXPECT_EQ(labelBarcodeText(17, ""), "17");
  EXPECT_EQ(labelBarcodeText(17, "Заказ 5"), "17");  // Code 128 carries no Cyrillic
  const std::optional<Barcode> code = code128("17/2024-117");
  ASSERT_TRUE(code.has_value());
  // Start, data and check symbols of 11 modules each, the stop symbol 13.
  EXPECT_EQ(static_cast<int>(code->modules - 13) % 11, 0);
  double dark = 0;
  // Each bar is 1 to 4 modules wide, and the bars together cover less than the full width, which
  // leaves room for the spaces.
  for (const BarcodeBar& bar : code->bars) {
    EXPECT_GE(bar.width, 1.0);
    EXPECT_LE(bar.width, 4.0);
    dark += bar.width;
  }
  EXPECT_LT(dark, code->modules);
  // Empty text, and text that Code 128 cannot carry, give no barcode.
  EXPECT_FALSE(code128("").has_value());
  EXPECT_FALSE(code128("Заказ").has_value());
}
