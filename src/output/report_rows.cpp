/*
 * Reads a report back as table rows. On each page, every text object with visible text is filed in
 * a map keyed by its rounded top edge, so rows come out top to bottom and pages in order. Each
 * row's cells are then ordered by their left edge, and reportColumns and columnOf reuse the same
 * rounding.
 */
#include "output/report_rows.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tesselo {

namespace {

// Positions closer than half a pixel are the same edge.
double edge(double v) { return std::round(v * 2) / 2; }

}  // namespace

std::vector<ReportRow> reportRows(const ReportDocument& document) {
  std::vector<ReportRow> rows;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    std::map<double, ReportRow> byTop;
    for (const ReportObject& o : document.pages[p].objects) {
      if (o.type != ReportObjectType::Text) continue;
      std::string text = plainText(o);
      for (char& c : text) {
        if (c == '\r') c = '\n';
      }
      // Text of only spaces and line breaks is dropped, like a frame with no text.
      if (text.find_first_not_of(" \n") == std::string::npos) continue;
      // Rounded to halves: tops of 10.2 and 10.24 both become 10.0 and share a row, while 10.3
      // becomes 10.5.
      ReportRow& row = byTop[edge(o.y)];
      row.page = static_cast<int>(p);
      row.y = edge(o.y);
      // The row is as high as its tallest cell.
      row.h = std::max(row.h, o.h);
      row.cells.push_back({o.x, o.w, std::move(text), o.font.bold});
    }
    for (auto& [top, row] : byTop) {
      // Stable, so cells with the same left edge keep their order on the page.
      std::stable_sort(row.cells.begin(), row.cells.end(),
                       [](const ReportCell& a, const ReportCell& b) { return a.x < b.x; });
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::vector<double> reportColumns(const std::vector<ReportRow>& rows) {
  std::vector<double> columns;
  for (const ReportRow& row : rows) {
    for (const ReportCell& cell : row.cells) columns.push_back(edge(cell.x));
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

int columnOf(const std::vector<double>& columns, double x) {
  // The index of the first column at or after x's rounded edge; an x right of every column gives
  // columns.size().
  const auto it = std::lower_bound(columns.begin(), columns.end(), edge(x));
  return static_cast<int>(it - columns.begin());
}

}  // namespace tesselo
