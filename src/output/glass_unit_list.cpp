/*
 * Lays out the glass-unit list on report pages. build() starts a fresh page, groups the part
 * table's rows by customer or order key in order of first appearance, and hands each group to
 * group(). group() writes the group's heading from its first row, a column header, one row of
 * cells per unit and, in area mode, a totals row. Per-unit spacer figures come from
 * glassUnitFigures, and glass prices come from the material table. Every vertical move goes
 * through advance() so the page frame can break pages.
 */
#include "output/glass_unit_list.h"

#include <map>
#include <vector>

#include "base/numbers.h"
#include "base/text_table.h"
#include "output/glass_unit_figures.h"
#include "project/table_fields.h"

namespace tesselo {

namespace {

using Values = std::vector<Value>;

std::string textOf(const Values& row, int field) { return Table::toText(row[static_cast<std::size_t>(field)]); }
double numberOf(const Values& row, int field) { return Table::toFloat(row[static_cast<std::size_t>(field)]); }

// The price of a square metre: KW of the material row with this name, 0 when none.
double squareMetrePrice(const Table* materials, const std::string& name) {
  if (materials == nullptr) return 0;
  for (int i = 0; i < materials->rowCount(); ++i) {
    const Values& m = materials->rowAt(i).values;
    if (textOf(m, MaterialField::Mat) == name) return numberOf(m, MaterialField::KW);
  }
  return 0;
}

class GlassUnitList {
 public:
  GlassUnitList(ReportPageFrame& frame, const ReportTables& tables, const AppOptions& options, bool spacerColumns)
      : f_(frame), t_(tables), o_(options), spacerColumns_(spacerColumns) {}

  // pushPastPageEnd followed by ensureRoom makes the list start on a new page.
  void build() {
    f_.pushPastPageEnd();
    f_.ensureRoom();
    const Table& parts = *t_.parts;
    const int keyField = o_.partSortByCustomer ? PartField::NameE : PartField::Zakaz;
    // Groups by key in order of first appearance; each holds its rows' positions.
    std::vector<std::vector<int>> groups;
    std::map<std::string, std::size_t> groupOfKey;
    for (int i = 0; i < parts.rowCount(); ++i) {
      const std::string key = textOf(parts.rowAt(i).values, keyField);
      // emplace keeps the first index for a repeated key. For example, keys A, B, A give groups
      // [0, 2] and [1].
      const auto [at, added] = groupOfKey.emplace(key, groups.size());
      if (added) groups.emplace_back();
      groups[at->second].push_back(i);
    }
    for (const std::vector<int>& rows : groups) group(rows);
  }

 private:
  // `left` is absolute, so callers add f_.x themselves. The top is the current cursor y.
  ReportObject& text(double left, double width, double height, std::string content, double size, bool html = false) {
    ReportObject& o = f_.newText(left, f_.y, width, height, std::move(content));
    o.font.size = size;
    o.html = html;
    return o;
  }

  // `left` here is an offset from f_.x, and every cell gets a black border and a 10-point font.
  ReportObject& cell(double left, double width, double height, std::string content, bool bold = false) {
    ReportObject& o = f_.newCell(f_.x + left, f_.y, width, height, std::move(content));
    o.lineColor = "#000000";
    o.font.size = 10;
    o.font.bold = bold;
    return o;
  }

  void group(const std::vector<int>& rows) {
    // The heading takes customer, order and shipping date from the group's first row only.
    const Values& first = t_.parts->rowAt(rows.front()).values;
    const double x = f_.x;
    text(x, 350, 20, "<b>" + f_.inLanguage(TextId::Customer) + ":  </b>" + textOf(first, PartField::NameE), 12, true);
    text(x + 550, 250, 30, "<b>" + f_.inLanguage(TextId::OrderNo2) + ":  </b>" + textOf(first, PartField::Zakaz), 12,
         true);
    advance(25);
    text(x + 550, 250, 20, f_.printDate(), 12);
    advance(25);
    text(x, 400, 20, f_.inLanguage(TextId::ShippingDate), 12);
    text(x + 550, 250, 20, textOf(first, PartField::DateO), 12);
    advance(35);
    header();

    double sumX = 0, sumY = 0, sumQ = 0, sumArea = 0, sumCost = 0;
    int number = 0;
    for (const int position : rows) {
      const Values& row = t_.parts->rowAt(position).values;
      const double X = numberOf(row, PartField::X);
      const double Y = numberOf(row, PartField::Y);
      const double Q = numberOf(row, PartField::Q);
      const GlassUnitFigures fig =
          glassUnitFigures(textOf(row, PartField::Note), X, Y, Q, textOf(row, PartField::Dist1),
                           textOf(row, PartField::Dist2), o_, t_.spacers);
      // The running number within the group, then the 1-based table row in parentheses, for
      // example "3(7)".
      cell(0, 50, 20, std::to_string(++number) + "(" + std::to_string(position + 1) + ")");
      cell(50, 90, 20, textOf(row, PartField::Note));
      if (spacerColumns_) {
        cell(140, 70, 20, textOf(row, PartField::X));
        cell(210, 70, 20, textOf(row, PartField::Y));
        cell(280, 70, 20, textOf(row, PartField::Q));
        // Frame sizes subtract the full deduction d, which already covers both sides.
        cell(350, 70, 20, o_.formatPartLength(X - fig.frameDeduction));
        cell(420, 70, 20, o_.formatPartLength(Y - fig.frameDeduction));
        cell(490, 80, 20, formatFixed(fig.spacerCost, 2));
        cell(570, 110, 20, textOf(row, PartField::NoteG));
      } else {
        // Areas are rounded to 3 decimals before use. X 1000, Y 500, Q 2 gives a unit area of 0.5
        // and a total of 1.0. With two panes, glassArea is 1.0, so at a price of 30 the cost is 2
        // × 30 × 1.0 plus the spacer cost.
        const double unitArea = roundTo(X * Y / 1000000.0, 3);
        const double totalArea = roundTo(Q * unitArea, 3);
        const double glassArea = roundTo(X * Y * fig.panes / 1000000.0, 3);
        const double cost = Q * squareMetrePrice(t_.materials, textOf(row, PartField::Name)) * glassArea + fig.spacerCost;
        cell(140, 100, 20, textOf(row, PartField::X));
        cell(240, 100, 20, textOf(row, PartField::Y));
        cell(340, 70, 20, textOf(row, PartField::Q));
        cell(410, 90, 20, formatFixed(unitArea, 3));
        cell(500, 90, 20, formatFixed(totalArea, 3));
        cell(590, 90, 20, formatFixed(cost, 2));
        // The width and height totals are edge lengths weighted by the edge factor e, not sums of
        // sizes.
        sumX += X * Q * fig.edgeFactor;
        sumY += Y * Q * fig.edgeFactor;
        sumQ += Q;
        sumArea += Q * unitArea;
        sumCost += cost;
      }
      advance(20);
    }
    // Only the area mode has a totals row.
    if (!spacerColumns_) {
      cell(50, 90, 20, f_.inLanguage(TextId::Summary));
      cell(140, 100, 20, formatFixed(sumX, o_.decimals));
      cell(240, 100, 20, formatFixed(sumY, o_.decimals));
      cell(340, 70, 20, formatShortest(sumQ));
      cell(410, 90, 20, std::string());
      cell(500, 90, 20, formatFixed(sumArea, 3));
      cell(590, 90, 20, formatFixed(sumCost, 2));
    }
    // Moving 50 down, back 10, drawing a 2-pixel silver bar and moving 10 more leaves the next
    // group 50 below the last row.
    advance(50);
    f_.y -= 10;
    ReportObject& separator = f_.newText(f_.x, f_.y, 680, 2);
    separator.fill = "silver";
    advance(10);
  }

  void header() {
    cell(0, 50, 40, "№", true);
    cell(50, 90, 40, f_.inLanguage(TextId::GlassUnitFormula), true);
    if (spacerColumns_) {
      cell(140, 70, 40, f_.inLanguage(TextId::Width), true);
      cell(210, 70, 40, f_.inLanguage(TextId::Height), true);
      cell(280, 70, 40, f_.inLanguage(TextId::QuantityShort), true);
      cell(350, 70, 40, f_.inLanguage(TextId::FrameWidth), true);
      cell(420, 70, 40, f_.inLanguage(TextId::FrameHeight), true);
      cell(490, 80, 40, f_.inLanguage(inplace::Cost), true);
      cell(570, 110, 40, f_.inLanguage(TextId::Notes), true);
    } else {
      cell(140, 100, 40, f_.inLanguage(TextId::Width), true);
      cell(240, 100, 40, f_.inLanguage(TextId::Height), true);
      cell(340, 70, 40, f_.inLanguage(TextId::QuantityShort), true);
      cell(410, 90, 40, f_.inLanguage(TextId::GlassUnitArea), true);
      cell(500, 90, 40, f_.inLanguage(TextId::TotalArea), true);
      cell(590, 90, 40, f_.inLanguage(inplace::Cost), true);
    }
    advance(40);
  }

  // Every move is followed by ensureRoom, so the frame can act when the cursor nears the page end.
  void advance(double dy) {
    f_.y += dy;
    f_.ensureRoom();
  }

  ReportPageFrame& f_;
  const ReportTables& t_;
  const AppOptions& o_;
  bool spacerColumns_;
};

}  // namespace

void buildGlassUnitList(ReportPageFrame& frame, const ReportTables& tables, const AppOptions& options,
                        bool spacerColumns) {
  // Without a part table nothing is added, not even the fresh page.
  if (tables.parts == nullptr) return;
  GlassUnitList(frame, tables, options, spacerColumns).build();
}

}  // namespace tesselo
