/*
 * Builds the summary report. buildSummaryReport runs one SummaryBuilder, which draws a grey border
 * over the page area and then writes downward through the shared ReportPageFrame cursor (x, y). It
 * writes a title, a units line and four tables: per-material totals from materialTotals, sheet
 * rows and part rows grouped by their NC number, and the marked offcuts. Each table row is a run
 * of nextCell calls followed by nextRow, which resets x to 5, moves y down and asks the frame to
 * ensure room. The frame writes into document_, which build moves out at the end, so each builder
 * is built once.
 */
#include "output/summary_report.h"

#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text_table.h"

namespace tesselo {

// Percentages carry one decimal, for example 75 becomes "75.0".
std::string formatPercent(double value) { return formatFixed(value, 1); }

std::vector<MaterialTotals> materialTotals(const HistoryEntry& entry) {
  // materialCount sets the length. A sheets or parts list shorter than that leaves zero totals for
  // the materials it does not reach.
  std::vector<MaterialTotals> totals(static_cast<std::size_t>(entry.materialCount()));
  for (std::size_t m = 0; m < totals.size(); ++m) {
    MaterialTotals& t = totals[m];
    if (m < entry.sheets.size()) {
      for (const SheetPiece& sheet : entry.sheets[m]) {
        t.sheets += sheet.Area;
        // Every piece adds to t.sheets, but only pieces in a layout with parts add to the
        // copy-weighted sums. For example, Copies 3 and OffcutArea 2.5 add 7.5 to offcuts.
        if (!sheet.InLayout || sheet.PartCount == 0) continue;
        const auto copies = static_cast<float>(sheet.Copies);
        t.offcuts += copies * sheet.OffcutArea;
        t.waste += copies * sheet.WasteArea;
        t.cutLength += copies * sheet.CutLength;
        t.usedSheets += copies * sheet.Area;
      }
    }
    if (m < entry.parts.size()) {
      for (const PartPiece& part : entry.parts[m]) {
        t.parts += part.Area;
        if (part.Placed) t.placedParts += part.Area;
      }
    }
  }
  return totals;
}

namespace {

// For each NC number the row keeps the fields of the last piece seen and counts the pieces. Copies
// of laid-out pieces go to copiesAsOffcuts when Pr is 'R', and to copiesAsSheets otherwise.
struct SheetRow {
  int material = -1;
  float X = 0, Y = 0, TL = 0, TT = 0, TR = 0, TB = 0;
  std::string note;
  int pieces = 0;
  int copiesAsSheets = 0;
  int copiesAsOffcuts = 0;
};

struct PartRow {
  int material = -1;
  float X = 0, Y = 0;
  std::string customer, order, date, note, secondNote;
  int pieces = 0;
  int placed = 0;
};

// A second note that is blank after trimming leaves the note as it is. Otherwise the second note
// is appended untrimmed between slashes, so "A" and "B" give "A /B/".
std::string withSecondNote(const std::string& note, const std::string& secondNote) {
  return trim(secondNote).empty() ? note : note + " /" + secondNote + "/";
}

class SummaryBuilder {
 public:
  SummaryBuilder(const ReportInput& input, const ReportSetup& setup)
      : in_(input), o_(input.options), f_(document_, setup) {}

  ReportDocument build() {
    f_.startReportPage();
    // The border spans the frame's width and height from Y0 at x 0 and is drawn before any
    // content.
    ReportObject& border = f_.newText(0, f_.Y0, f_.W, f_.H);
    border.frame = FrameSides::all();
    border.lineColor = "#D8D8D8";
    f_.x = 5;
    f_.y = f_.Y0;
    title(f_.inLanguage(TextId::SummaryReport), f_.W, HorizontalAlign::Center);
    f_.y += 30;
    unitsLine();
    totalsTable();
    sheetTable();
    partTable();
    offcutTable();
    return std::move(document_);
  }

 private:
  void title(std::string text, double width, HorizontalAlign align = HorizontalAlign::Left) {
    ReportObject& t = f_.newText(f_.x, f_.y, width, 25, std::move(text));
    t.font.size = 12;
    t.font.bold = true;
    t.align = align;
  }

  void nextRow(double height) {
    f_.x = 5;
    f_.y += height;
    f_.ensureRoom();
  }

  std::string tr(TextId id) const { return f_.inLanguage(id); }

  void unitsLine() {
    std::string line = tr(TextId::Part) + ". " + tr(TextId::UnitsOfMeasurement) + ": " + o_.partLenName + " (" +
                       o_.partAreaName + ")." + "     " + tr(TextId::Sheet) + ". " + tr(TextId::UnitsOfMeasurement) +
                       ": " + o_.sheetLenName + " (" + o_.sheetAreaName + ").";
    // The indent appears only when it is non-zero, in the general units and at the options'
    // decimals.
    if (o_.indent != 0) {
      line += "     " + tr(TextId::ValueOfIndent) + ": " + formatFixed(o_.indent, o_.decimals) + " " + o_.unitsName;
    }
    f_.newText(f_.x, f_.y, f_.W, 20, line);
  }

  void totalsTable() {
    f_.y += 30;
    f_.x = 5;
    const std::pair<double, TextId> header[] = {
        {100, TextId::NameOfMaterial},          {100, TextId::TotalAreaOfSheets},
        {120, TextId::TotalAreaOfCutSheets},    {100, TextId::TotalAreaOfParts},
        {120, TextId::TotalAreaOfPlacedParts},  {80, TextId::TotalAreaOfOffcuts},
        {80, TextId::TotalAreaOfWastes},        {110, TextId::OffcutToPlacedRatio},
        {110, TextId::PlacedPartsToSheetsRatio}, {80, TextId::TotalCutLength}};
    // Ten header cells total 1000 pixels, and the data rows below use the same widths in the same
    // order.
    for (const auto& [width, id] : header) f_.nextCell(width, 40, tr(id));
    f_.y += 40;
    f_.x = 5;
    const std::vector<MaterialTotals> totals = materialTotals(in_.entry);
    // A sheet area factor below 1 is taken as 1, so the offcut and waste areas are never divided
    // by zero.
    const double areaFactor = std::max(1, o_.sheetAreaFactor);
    for (std::size_t m = 0; m < totals.size(); ++m) {
      const MaterialTotals& t = totals[m];
      // Skipping materials with no sheet, part or used-sheet area also keeps the divisions by
      // t.sheets, t.parts and t.usedSheets from dividing by zero. For example, usedSheets 12 of
      // sheets 16 shows "(75.0%)".
      if (t.sheets == 0 || t.parts == 0 || t.usedSheets == 0) continue;
      f_.nextCell(100, 40, in_.materialName(static_cast<int>(m))).align = HorizontalAlign::Left;
      f_.nextCell(100, 40, o_.formatSheetArea(t.sheets));
      f_.nextCell(120, 40, o_.formatSheetArea(t.usedSheets) + " (" + formatPercent(t.usedSheets * 100.0 / t.sheets) + "%)");
      f_.nextCell(100, 40, o_.formatPartArea(t.parts));
      f_.nextCell(120, 40, o_.formatPartArea(t.placedParts) + " (" + formatPercent(t.placedParts * 100.0 / t.parts) + "%)");
      // Offcut and waste areas are divided by the factor here and shown at two decimals. A zero
      // offcut total gives a blank cell.
      f_.nextCell(80, 40, t.offcuts != 0 ? formatFixed(t.offcuts / areaFactor, 2) + " (" +
                                               formatPercent(t.offcuts * 100.0 / t.usedSheets) + "%)"
                                         : " ");
      f_.nextCell(80, 40, t.placedParts != 0 ? formatFixed(t.waste / areaFactor, 2) + " (" +
                                                   formatPercent(t.waste * 100.0 / t.usedSheets) + "%)"
                                             : " ");
      // Parts taken off a laid-out sheet by hand can leave nothing placed: no ratio then.
      f_.nextCell(110, 40, t.placedParts != 0 ? formatPercent(t.waste * 100.0 / t.placedParts) + "%" : "");
      // usedSheets is non-zero here because of the skip above.
      f_.nextCell(110, 40, formatPercent(t.placedParts * 100.0 / t.usedSheets) + "%");
      f_.nextCell(80, 40, t.cutLength != 0 ? o_.formatSheetLength(t.cutLength) : " ");
      nextRow(40);
    }
  }

  void sheetTable() {
    f_.y += 10;
    f_.ensureRoom();
    f_.x = 5;
    title(tr(TextId::MenuMaterial), 500);
    f_.y += 20;
    f_.ensureRoom();
    f_.nextCell(200, 40, tr(TextId::NameOfMaterial));
    f_.nextCell(70, 40, tr(TextId::NoInTable));
    f_.nextCell(100, 40, tr(TextId::Size));
    // The edge-trim title spans four 50-pixel sub-cells placed with newCell from the saved x, so x
    // does not move. The += 200 below steps over them by hand.
    const double trimLeft = f_.x;
    f_.newCell(trimLeft, f_.y, 200, 15, tr(TextId::EdgeTrim));
    const TextId trims[] = {TextId::TrimLeft, TextId::TrimTop, TextId::TrimRight, TextId::TrimBottom};
    for (int i = 0; i < 4; ++i) f_.newCell(trimLeft + 50 * i, f_.y + 15, 50, 25, tr(trims[i]));
    f_.x += 200;
    f_.nextCell(70, 40, tr(TextId::Quantity));
    f_.nextCell(70, 40, tr(TextId::Placed) + "\r" + f_.inLanguage(inplace::SheetsSlashOffcuts));
    f_.nextCell(100, 40, f_.inLanguage(inplace::PriceSqM));
    f_.nextCell(190, 40, tr(TextId::Notes));
    nextRow(40);

    // std::map orders the rows by NC ascending, whatever order the pieces come in.
    std::map<int, SheetRow> rows;
    for (const auto& sheets : in_.entry.sheets) {
      for (const SheetPiece& s : sheets) {
        SheetRow& row = rows[s.NC];
        row.material = s.Num;
        row.X = s.X;
        row.Y = s.Y;
        row.TL = s.TL;
        row.TT = s.TT;
        row.TR = s.TR;
        row.TB = s.TB;
        row.note = s.Note;
        ++row.pieces;
        // For example, two laid-out pieces of NC 4, one with Pr 'R' and 2 copies and one other
        // with 1 copy, show "1/2" in the placed column.
        if (s.InLayout && s.PartCount != 0) (s.Pr == 'R' ? row.copiesAsOffcuts : row.copiesAsSheets) += s.Copies;
      }
    }
    for (const auto& [nc, row] : rows) {
      f_.nextCell(200, 20, in_.materialName(row.material)).align = HorizontalAlign::Left;
      f_.nextCell(70, 20, std::to_string(nc));
      f_.nextCell(100, 20, o_.formatSheetLength(row.X) + " x " + o_.formatSheetLength(row.Y));
      for (const float trimValue : {row.TL, row.TT, row.TR, row.TB}) f_.nextCell(50, 20, o_.formatSheetLength(trimValue));
      f_.nextCell(70, 20, std::to_string(row.pieces));
      f_.nextCell(70, 20, std::to_string(row.copiesAsSheets) + "/" + std::to_string(row.copiesAsOffcuts));
      f_.nextCell(100, 20, formatFixed(in_.kerf(row.material), 2));
      f_.nextCell(190, 20, row.note);
      nextRow(20);
    }
  }

  void partTable() {
    f_.y += 10;
    f_.x = 5;
    f_.ensureRoom();
    title(tr(TextId::Parts), 500);
    f_.y += 25;
    f_.ensureRoom();
    f_.nextCell(200, 30, tr(TextId::NameOfMaterial));
    f_.nextCell(80, 30, tr(TextId::NoInTable));
    f_.nextCell(100, 30, tr(TextId::Size));
    f_.nextCell(75, 30, tr(TextId::Quantity) + " /  " + tr(TextId::Placed));
    f_.nextCell(70, 30, tr(TextId::OrderNo));
    f_.nextCell(150, 30, tr(TextId::Customer));
    f_.nextCell(80, 30, tr(TextId::ShippingDate));
    f_.nextCell(245, 30, tr(TextId::FormulaNotes));
    nextRow(30);

    // As for sheets, each NC keeps the last piece's size, customer, order, date and notes. placed
    // counts the pieces that have Placed set.
    std::map<int, PartRow> rows;
    for (const auto& parts : in_.entry.parts) {
      for (const PartPiece& p : parts) {
        PartRow& row = rows[p.NC];
        row.material = p.Num;
        row.X = p.X;
        row.Y = p.Y;
        row.customer = p.NameE;
        row.order = p.Zakaz;
        row.date = p.DateO;
        row.note = p.Note;
        row.secondNote = p.NoteG;
        ++row.pieces;
        if (p.Placed) ++row.placed;
      }
    }
    for (const auto& [nc, row] : rows) {
      f_.nextCell(200, 20, in_.materialName(row.material)).align = HorizontalAlign::Left;
      f_.nextCell(80, 20, std::to_string(nc));
      // Part sizes use the part length units, while the sheet table uses the sheet units.
      f_.nextCell(100, 20, o_.formatPartLength(row.X) + " x " + o_.formatPartLength(row.Y));
      f_.nextCell(75, 20, std::to_string(row.pieces) + " / " + std::to_string(row.placed));
      f_.nextCell(70, 20, row.order);
      f_.nextCell(150, 20, row.customer);
      f_.nextCell(80, 20, row.date);
      f_.nextCell(245, 20, withSecondNote(row.note, row.secondNote));
      nextRow(20);
    }
  }

  void offcutTable() {
    // With no marked offcuts, both the table and its title are left out.
    if (in_.entry.offcuts.empty()) return;
    std::vector<OffcutMark> offcuts = in_.entry.offcuts;
    // stable_sort works on a copy: it groups the offcuts by material, keeps their entry order
    // within each material and leaves the entry unchanged.
    std::stable_sort(offcuts.begin(), offcuts.end(), [](const OffcutMark& a, const OffcutMark& b) { return a.Num < b.Num; });
    f_.y += 10;
    title(tr(TextId::Offcuts), 500);
    f_.y += 25;
    f_.x = 5;
    f_.ensureRoom();
    f_.nextCell(200, 30, tr(TextId::NameOfMaterial));
    f_.nextCell(260, 30, tr(TextId::Size));
    f_.nextCell(250, 30, tr(TextId::Quantity));
    f_.nextCell(290, 30, tr(TextId::Notes));
    nextRow(30);
    for (const OffcutMark& r : offcuts) {
      f_.nextCell(200, 20, in_.materialName(r.Num)).align = HorizontalAlign::Left;
      f_.nextCell(260, 20, o_.formatPartLength(r.Length) + " x " + o_.formatPartLength(r.Height));
      f_.nextCell(250, 20, std::to_string(r.Copies));
      f_.nextCell(290, 20, r.Name);
      nextRow(20);
    }
  }

  const ReportInput& in_;
  const AppOptions& o_;
  ReportDocument document_;
  // f_ is built with a reference to document_, which relies on document_ being declared, and so
  // constructed, before f_.
  ReportPageFrame f_;
};

}  // namespace

ReportDocument buildSummaryReport(const ReportInput& input, const ReportSetup& setup) {
  return SummaryBuilder(input, setup).build();
}

}  // namespace tesselo
