#pragma once
// A report document read as rows of a table, for the exports that have no
// absolute positions (RTF, spreadsheet): the text objects of a page that
// share a top edge form a row, left to right; rows follow the pages top to
// bottom. Objects without text (frames, fills) and lines and pictures are left out.

#include <string>
#include <vector>

#include "output/report_document.h"

namespace tesselo {

struct ReportCell {
  double x = 0;
  double w = 0;
  std::string text;  // the visible text, tags removed; lines joined by "\n"
  bool bold = false;
};

struct ReportRow {
  int page = 0;  // 0-based
  double y = 0;
  double h = 0;
  std::vector<ReportCell> cells;
};

std::vector<ReportRow> reportRows(const ReportDocument& document);

// The distinct left edges of the cells of every row, ascending: the columns
// of a spreadsheet that keeps cells of one left edge in one column.
std::vector<double> reportColumns(const std::vector<ReportRow>& rows);
int columnOf(const std::vector<double>& columns, double x);

}  // namespace tesselo
