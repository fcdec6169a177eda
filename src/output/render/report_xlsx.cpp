/*
 * Writes the report as a single worksheet with libxlsxwriter. reportRows flattens the document
 * into rows of positioned cells. reportColumns gives the column left edges, and columnOf picks
 * each cell's column. Cells that are plain numbers are stored as numbers, the rest as strings,
 * with a blank row between pages. The workbook is written under a temporary name and committed
 * only after workbook_close succeeds.
 */
#include "output/render/report_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/numbers.h"
#include "output/render/temporary_output.h"
#include "output/report_rows.h"

namespace tesselo {

namespace {

// Sheet names may not hold []:*?/\ and are at most 31 characters.
std::string sheetName(const std::string& title) {
  std::string name;
  for (const char c : title) {
    // Each character in the forbidden set is dropped; every other byte is kept as it is.
    if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) name += c;
  }
  // An empty title, or one made only of forbidden characters, becomes "Report".
  if (name.empty()) name = "Report";
  // Cut on a character boundary.
  std::size_t cut = 0, count = 0;
  while (cut < name.size() && count < 31) {
    // Continuation bytes (10xxxxxx) are stepped over, so the limit counts UTF-8 characters and
    // never splits one. For example, "é" is two bytes but counts once.
    ++cut;
    while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) ++cut;
    ++count;
  }
  return name.substr(0, cut);
}

}  // namespace

ReportWriteResult writeReportXlsx(const ReportDocument& document, const std::filesystem::path& file) {
  TemporaryOutput output(file);
  lxw_workbook* workbook = workbook_new(output.temporaryPath().c_str());
  // On this early return, the TemporaryOutput destructor removes any temporary file.
  if (workbook == nullptr) return {false, "cannot write " + file.string()};
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(document.title).c_str());
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* wrap = workbook_add_format(workbook);
  format_set_text_wrap(wrap);

  const std::vector<ReportRow> rows = reportRows(document);
  const std::vector<double> columns = reportColumns(rows);
  lxw_row_t r = 0;
  int page = -1;
  for (const ReportRow& row : rows) {
    // page starts at -1, so no blank row comes before the first page.
    if (page >= 0 && row.page != page) ++r;  // a blank row between pages
    page = row.page;
    // used is per row, so only cells of the same row push each other to the next column.
    std::set<int> used;
    for (const ReportCell& cell : row.cells) {
      int column = columnOf(columns, cell.x);
      while (used.count(column) != 0) ++column;  // two texts at one left edge keep both
      used.insert(column);
      // Bold wins over wrapping: a bold cell with a line break gets the bold format only.
      lxw_format* format = cell.bold ? bold : (cell.text.find('\n') != std::string::npos ? wrap : nullptr);
      const auto c = static_cast<lxw_col_t>(column);
      const std::string trimmed = trim(cell.text);
      const auto number = parseNumber(trimmed);
      // Plain numbers become numbers; "12.5 (3.0%)", sizes and dates stay text.
      if (number && trimmed.find_first_not_of("0123456789.-") == std::string::npos) {
        worksheet_write_number(sheet, r, c, *number, format);
      } else {
        // Strings keep the untrimmed text.
        worksheet_write_string(sheet, r, c, cell.text.c_str(), format);
      }
    }
    ++r;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Each width comes from the gap to the next left edge, and the last column assumes 100 pixels.
    // The gap is divided by 7 and clamped to 4..60, so edges at 0 and 140 give 20.
    const double next = i + 1 < columns.size() ? columns[i + 1] : columns[i] + 100;
    worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                         std::clamp((next - columns[i]) / 7.0, 4.0, 60.0), nullptr);
  }
  // workbook_close writes the file. If it fails, the destructor removes the temporary file.
  if (workbook_close(workbook) != LXW_NO_ERROR) return {false, "cannot write " + file.string()};
  return output.commit();
}

}  // namespace tesselo
