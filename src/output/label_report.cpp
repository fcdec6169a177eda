/*
 * Builds label pages into a ReportDocument in one of two modes. In per-pane mode, a list of the
 * layout's labelled panes comes first, then one label per placed pane in label-number order. In
 * per-unit mode, the part table's rows give Q labels each, numbered by table row. label() places
 * labels in pairs across the page and moves the cursor down after the right one. With barcodes,
 * the texts are shrunk by fitFont using the text measure, and Code 128 bars are drawn in the right
 * column.
 */
#include "output/label_report.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text_table.h"
#include "engine/sort_parts.h"
#include "output/barcode.h"
#include "project/table_fields.h"

namespace tesselo {

namespace {

// Beside a barcode the texts keep to the left part of the label and the
// right column holds the date, the number, the bars and the organisation.
constexpr double kBarcodeColumn = 130;
// 340 − 130 − 10 leaves 200 pixels for the text block.
constexpr double kTextBlockWidth = kLabelWidth - kBarcodeColumn - 10;
constexpr double kBarsTop = 31;
constexpr double kBarsHeight = 20;
// Quiet-zone modules on each side are counted when sizing the bars, though nothing is drawn there.
constexpr double kQuietZoneModules = 10;
constexpr double kWidestModule = 2;

// For example, note "4-16-4" with NoteG "argon" gives "4-16-4 /argon/". A blank NoteG leaves the
// note alone.
std::string formulaOf(const std::string& note, const std::string& noteG) {
  return trim(noteG).empty() ? note : note + " /" + noteG + "/";
}

class LabelBuilder {
 public:
  LabelBuilder(ReportDocument& document, const ReportInput& input, const ReportSetup& setup,
               const TextMeasure& measure)
      : f_(document, setup), in_(input), measure_(measure), barcodes_(setup.labelBarcodes) {}

  // Per-unit labels go on a fresh page of the document. The pane list starts its own report page
  // at x 5 and the frame's Y0.
  void build() {
    if (f_.setup().labelsPerUnit) {
      f_.pushPastPageEnd();
      f_.ensureRoom();
      perUnit();
    } else {
      f_.startReportPage();
      f_.x = 5;
      f_.y = f_.Y0;
      paneList();
      // The labels start on a fresh page, which the first label starts: a
      // layout without placed panes prints the list alone.
      f_.pushPastPageEnd();
      perPane();
    }
  }

 private:
  void listCell(double left, double width, double height, std::string text, bool bold) {
    ReportObject& o = f_.newCell(f_.x + left, f_.y, width, height, std::move(text));
    o.font.size = 11;
    o.font.bold = bold;
  }

  void paneList() {
    listCell(0, 40, 40, "№", true);
    listCell(40, 120, 40, f_.inLanguage(TextId::GlassUnitFormula), true);
    listCell(160, 80, 40, f_.inLanguage(TextId::Width), true);
    listCell(240, 80, 40, f_.inLanguage(TextId::Height), true);
    listCell(320, 120, 40, f_.inLanguage(TextId::Customer), true);
    listCell(440, 120, 40, f_.inLanguage(TextId::OrderNo), true);
    listCell(560, 120, 40, f_.inLanguage(TextId::Notes) + " (" + f_.inLanguage(TextId::NoInTable) + ")", true);
    f_.y += 40;
    f_.ensureRoom();
    const HistoryEntry& entry = in_.entry;
    for (int m = 0; m < entry.materialCount(); ++m) {
      const auto mi = static_cast<std::size_t>(m);
      if (!entry.active[mi] || entry.sheets[mi].empty() || entry.parts[mi].empty()) continue;
      // A sorted copy, so the entry's order is untouched.
      std::vector<PartPiece> parts = entry.parts[mi];
      sortParts(parts, PartKey::LabelNo);
      for (const PartPiece& p : parts) {
        // Pieces without a positive label number are left out of the list.
        if (p.LabelNo <= 0) continue;
        listCell(0, 40, 20, std::to_string(p.LabelNo), false);
        listCell(40, 120, 20, p.Note, false);
        // Sizes in the list are rounded half to even to whole units, unlike the labels' formatted
        // lengths.
        listCell(160, 80, 20, std::to_string(roundHalfEven(p.X)), false);
        listCell(240, 80, 20, std::to_string(roundHalfEven(p.Y)), false);
        listCell(320, 120, 20, p.NameE, false);
        listCell(440, 120, 20, p.Zakaz, false);
        listCell(560, 120, 20, std::to_string(p.NC), false);
        f_.y += 20;
        f_.ensureRoom();
      }
    }
  }

  // Gathers the pieces of every material into one copy, without the active check the list makes,
  // and sorts them by label number. Only placed pieces get a label.
  void perPane() {
    std::vector<PartPiece> parts;
    for (const std::vector<PartPiece>& ofMaterial : in_.entry.parts) parts.insert(parts.end(), ofMaterial.begin(), ofMaterial.end());
    for (PartPiece& p : parts) p.Printed = false;
    sortParts(parts, PartKey::LabelNo);
    const AppOptions& o = in_.options;
    for (PartPiece& p : parts) {
      if (!p.Placed || p.Printed) continue;
      p.Printed = true;
      label({p.NameE, o.formatPartLength(p.X) + " x " + o.formatPartLength(p.Y), formulaOf(p.Note, p.NoteG), p.Zakaz,
             p.DateO, p.LabelNo});
    }
  }

  // Each row yields Q labels all carrying row number i + 1. A zero or negative Q yields none.
  void perUnit() {
    if (in_.tables == nullptr || in_.tables->parts == nullptr) return;
    const Table& parts = *in_.tables->parts;
    const AppOptions& o = in_.options;
    for (int i = 0; i < parts.rowCount(); ++i) {
      const auto& row = parts.rowAt(i).values;
      auto textOf = [&row](int field) { return Table::toText(row[static_cast<std::size_t>(field)]); };
      auto numberOf = [&row](int field) { return Table::toFloat(row[static_cast<std::size_t>(field)]); };
      const LabelText text{textOf(PartField::NameE),
                           o.formatPartLength(numberOf(PartField::X)) + " x " + o.formatPartLength(numberOf(PartField::Y)),
                           formulaOf(textOf(PartField::Note), textOf(PartField::NoteG)), textOf(PartField::Zakaz),
                           textOf(PartField::DateO), i + 1};
      const std::int64_t quantity = Table::toInt(row[PartField::Q]);
      for (std::int64_t k = 0; k < quantity; ++k) label(text);
    }
  }

  // One label at the cursor; the second of a pair moves the cursor down.
  void label(const LabelText& t) {
    // Room is checked only before a left label, so both halves of a pair share one row.
    if (!rightHalf_) f_.ensureRoom();
    const double left = f_.x + (rightHalf_ ? kLabelWidth : 0);
    const double top = f_.y;
    // Lines are separated by "\r" and the values are bold in HTML, so the text boxes are marked
    // html.
    const std::string lines = " " + f_.inLanguage(TextId::Customer) + ": <b>" + t.customer + "</b>\r " +
                              f_.inLanguage(TextId::Size) + ": <b>" + t.size + "</b>\r " +
                              f_.inLanguage(TextId::Formula) + ": <b>" + t.formula + " </b>\r " +
                              f_.inLanguage(TextId::OrderNo) + ": <b>" + t.order + "</b>";
    const std::string number = "  <b> № " + std::to_string(t.number) + " </b> ";
    const std::string organisation = in_.options.organisationName + " ";
    if (barcodes_) {
      labelWithBarcode(left, top, t, lines, number, organisation);
    } else {
      ReportObject& box = f_.newText(left, top, kLabelWidth, kLabelHeight, lines);
      box.frame = FrameSides::all();
      box.html = true;
      box.font.size = 10;
      overlay(left, top, kLabelWidth, 16, t.date + " ", 10, false);
      overlay(left, top + 16, kLabelWidth, 20, number, 12, true);
      overlay(left, top + 48, kLabelWidth, 16, organisation, 10, false);
    }
    // Only the right label moves the cursor down by one label height. The next pair starts below
    // it.
    if (rightHalf_) {
      f_.y += kLabelHeight;
      f_.ensureRoom();
    }
    rightHalf_ = !rightHalf_;
  }

  ReportObject& overlay(double left, double top, double width, double height, const std::string& text, double size,
                        bool html) {
    ReportObject& o = f_.newText(left, top, width, height, text);
    o.align = HorizontalAlign::Right;
    o.font.size = size;
    o.html = html;
    return o;
  }

  // The largest size from `size` down to 5 points at which every line of
  // `object` (measured bold, the widest it can be) fits its box; 5 when none does.
  void fitFont(ReportObject& object, double size) {
    const std::vector<std::vector<TextRun>> lines = textLines(object);
    for (; size > 5; size -= 0.5) {
      ReportFont font = object.font;
      font.size = size;
      font.bold = true;
      double widest = 0;
      double height = 0;
      for (const auto& line : lines) {
        std::string plain;
        for (const TextRun& run : line) plain += run.text;
        const TextExtent e = measure_.measure(plain, font);
        widest = std::max(widest, e.width);
        height += e.height;
      }
      if (widest + 2 <= object.w && height <= object.h) break;
    }
    object.font.size = size;
  }

  void labelWithBarcode(double left, double top, const LabelText& t, const std::string& lines,
                        const std::string& number, const std::string& organisation) {
    ReportObject& box = f_.newText(left, top, kLabelWidth, kLabelHeight);
    box.frame = FrameSides::all();
    // No wrapping, so each line must fit the 200-pixel width by font size alone, and fitFont
    // checks exactly that.
    ReportObject& block = f_.newText(left, top, kTextBlockWidth, kLabelHeight, lines);
    block.html = true;
    block.wordWrap = false;
    block.valign = VerticalAlign::Center;
    fitFont(block, 10);

    // The right column's left edge: 130 pixels in from the label's right edge.
    const double column = left + kLabelWidth - kBarcodeColumn;
    fitFont(overlay(column, top, kBarcodeColumn, 13, t.date + " ", 8, false), 8);
    fitFont(overlay(column, top + 13, kBarcodeColumn, 17, number, 11, true), 11);
    fitFont(overlay(column, top + kBarsTop + kBarsHeight, kBarcodeColumn, kLabelHeight - kBarsTop - kBarsHeight,
                    organisation, 8, false),
            8);

    const std::optional<Barcode> code = code128(labelBarcodeText(t.number, t.order));
    // When no barcode can be made, the label keeps its texts without bars.
    if (!code) return;
    const double room = kBarcodeColumn - 4;
    // The module width is capped at 2. With room 126 and 68 modules, 126 / (68 + 20) ≈ 1.43 is
    // used. With 40 modules, 126 / 60 = 2.1 is capped to 2.
    const double module = std::min(kWidestModule, room / (code->modules + 2 * kQuietZoneModules));
    // Centres the bars in the 126-pixel room, which begins 2 pixels into the column.
    const double start = column + 2 + (room - code->modules * module) / 2;
    for (const BarcodeBar& bar : code->bars) {
      // Each bar is a zero-width vertical line at its centre whose pen width is the bar's width in
      // modules times the module width.
      ReportObject& line = f_.newLine(start + (bar.left + bar.width / 2) * module, top + kBarsTop, 0, kBarsHeight);
      line.lineWidth = bar.width * module;
    }
  }

  ReportPageFrame f_;
  const ReportInput& in_;
  const TextMeasure& measure_;
  bool barcodes_;
  bool rightHalf_ = false;
};

}  // namespace

ReportDocument buildLabels(const ReportInput& input, const ReportSetup& setup, const TextMeasure& measure) {
  ReportDocument document;
  LabelBuilder(document, input, setup, measure).build();
  return document;
}

}  // namespace tesselo
