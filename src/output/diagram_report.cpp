/*
 * Builds the cutting-diagram report through one builder that owns the document and its main page
 * frame. build walks each active material's laid-out sheets and starts a page when the per-page
 * count is zero. prepareRegion lays out the frames and fitted size for each sheet, and drawSheet
 * adds the sheet, its labels, cut lines, caption, style boxes and parts. Style 2 then adds a
 * portrait parts summary, and every style may end with the glass-unit list. These later frames
 * continue the main frame's page number and object counter.
 */
#include "output/diagram_report.h"

#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text_table.h"
#include "output/diagram_part_drawing.h"
#include "output/edge_band_styles.h"
#include "output/glass_unit_list.h"

namespace tesselo {

// A sheet at least as wide as it is tall is fitted to the width first, and a taller one to the
// height first. If the result overflows the other limit, it is refitted to that limit. Sizes of
// zero or less give an all-zero fit. Example: 2800 × 2070 into 500 × 300 first gives scale
// 500/2800 ≈ 0.179 and height ≈ 370. That exceeds 300, so the scale becomes 300/2070 ≈ 0.145 and
// the width ≈ 406.
DiagramFit fitDiagram(float sheetX, float sheetY, double maxW, double maxH) {
  DiagramFit fit;
  if (sheetX <= 0 || sheetY <= 0) return fit;
  if (sheetX >= sheetY) {
    fit.w = maxW;
    fit.scale = static_cast<float>(fit.w / sheetX);
    fit.h = sheetY * fit.scale;
    if (fit.h > maxH) {
      fit.h = maxH;
      fit.scale = static_cast<float>(fit.h / sheetY);
      fit.w = sheetX * fit.scale;
    }
  } else {
    fit.h = maxH;
    fit.scale = static_cast<float>(fit.h / sheetY);
    fit.w = sheetX * fit.scale;
    if (fit.w > maxW) {
      fit.w = maxW;
      fit.scale = static_cast<float>(fit.w / sheetX);
      fit.h = sheetY * fit.scale;
    }
  }
  return fit;
}

namespace {

constexpr double kCaptionRoom = 40;  // two caption lines of 8 points

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// Where one diagram goes: its drawing origin and size, its caption area and
// the boxes of its style.
struct DiagramRegion {
  // Drawing origin on the page; the fitted sheet and its parts are drawn from here.
  double x0 = 0, y0 = 0;
  DiagramFit fit;
  // The width and height limits given to fitDiagram, which also size the caption box; style 3
  // leaves them zero.
  double fitW = 0, fitH = 0;
  Box caption;
  // Set when the caption goes to the right of the drawing, where it is printed rotated 90 degrees.
  bool captionBeside = false;
  Box info;      // style 1
  Box sideList;  // style 3
};

// Escapes the three HTML special characters one character at a time, so note text cannot break the
// side list's HTML.
std::string escapeTags(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// Example: note "Door" with second note "oak" gives "Door /oak/"; a blank or all-space second note
// leaves the note as it is.
std::string withSecondNote(const std::string& note, const std::string& secondNote) {
  return trim(secondNote).empty() ? note : note + " /" + secondNote + "/";
}

class DiagramReportBuilder {
 public:
  // setup_ is adjusted before f_ is built from it, which holds because the members are declared in
  // that order.
  DiagramReportBuilder(const ReportInput& input, const ReportSetup& setup, const TextMeasure& measure)
      : in_(input), o_(input.options), measure_(measure), setup_(adjusted(setup)), f_(document_, setup_),
        bands_(EdgeBandStyles::scan(input.entry)) {}

  ReportDocument build() {
    // With glassUnitListAlone set, only the glass-unit list is built.
    if (setup_.glassUnitListAlone) {
      appendGlassUnitList(f_.pageNumber, f_.objectCounter, true);
      return std::move(document_);
    }
    const HistoryEntry& e = in_.entry;
    // Counts diagrams on the current page; a new page starts whenever it is zero.
    int onPage = 0;
    for (int m = 0; m < e.materialCount(); ++m) {
      const auto mi = static_cast<std::size_t>(m);
      if (!e.active[mi] || mi >= e.sheets.size() || mi >= e.parts.size() || e.sheets[mi].empty() || e.parts[mi].empty())
        continue;
      for (std::size_t k = 0; k < e.sheets[mi].size(); ++k) {
        const SheetPiece& sheet = e.sheets[mi][k];
        // Skips sheets outside the layout, sheets without parts and copies of another sheet; a
        // sheet's copies show through its Copies figure in the caption and info box.
        if (!sheet.InLayout || sheet.PartCount == 0 || sheet.CopyOf >= 0) continue;
        if (onPage == 0) f_.startReportPage();
        const DiagramRegion region = prepareRegion(sheet, onPage);
        drawSheet(m, static_cast<int>(k), region);
        ++onPage;
        // Style 1 puts one diagram on a page, style 2 two and style 3 one. The count resets after
        // every diagram for styles 1 and 3, and after the second for style 2.
        if (style() == 3 || onPage == style()) onPage = 0;
      }
    }
    if (style() == 2) {
      // The parts summary prints upright whatever the diagrams did.
      ReportSetup upright = setup_;
      upright.orientation = PageOrientation::Portrait;
      // A separate frame on the same document that continues the diagram pages' page number and
      // object counter.
      ReportPageFrame summary(document_, upright);
      summary.pageNumber = f_.pageNumber;
      summary.objectCounter = f_.objectCounter;
      summary.startReportPage();
      partsSummaryPage(summary);
      appendGlassUnitList(summary.pageNumber, summary.objectCounter, false);
    } else {
      appendGlassUnitList(f_.pageNumber, f_.objectCounter, false);
    }
    return std::move(document_);
  }

  // The glass-unit list prints upright after whatever came before; a part
  // table without rows adds nothing after diagrams.
  void appendGlassUnitList(int pageNumber, int objectCounter, bool alone) {
    if (in_.tables == nullptr || in_.tables->parts == nullptr) return;
    // Only a list printed alone still prints when the part table is empty.
    if (!alone && in_.tables->parts->isEmpty()) return;
    // A fresh frame turned portrait, numbering on from the counters it is given.
    ReportPageFrame list(document_, setup_);
    list.setOrientation(PageOrientation::Portrait);
    list.pageNumber = pageNumber;
    list.objectCounter = objectCounter;
    buildGlassUnitList(list, *in_.tables, in_.options, alone);
  }

 private:
  static ReportSetup adjusted(ReportSetup setup) {
    // Example: print style 0 becomes 1 and 5 becomes 3.
    setup.printStyle = std::clamp(setup.printStyle, 1, 3);
    if (setup.printStyle == 3) setup.orientation = PageOrientation::Landscape;
    return setup;
  }
  int style() const { return setup_.printStyle; }
  bool landscape() const { return setup_.orientation == PageOrientation::Landscape; }
  std::string tr(TextId id) const { return f_.inLanguage(id); }

  // A framed text with no content, used only as a light grey border.
  void regionFrame(double x, double y, double w, double h) {
    ReportObject& frame = f_.newText(x, y, w, h);
    frame.frame = FrameSides::all();
    frame.lineColor = "#D8D8D8";
  }

  // Draws the region frames for the sheet's style and place on the page, and works out where the
  // drawing and its caption go. Style 3 returns early with its own fixed layout and no caption
  // box. The other styles fit the sheet into their region less margins, then put the caption on
  // the side with more free space.
  DiagramRegion prepareRegion(const SheetPiece& sheet, int onPage) {
    const double W = f_.W, H = f_.H, Y0 = f_.Y0;
    DiagramRegion r;
    Box area;  // the region's frame, for the free space around the drawing
    if (style() == 3) {
      regionFrame(0, 0, W, H);
      // The caption takes the band under the page header; drawing and side list start below it.
      const double top = 80;
      r.x0 = 5;
      r.y0 = top;
      if (sheet.X >= sheet.Y) {
        // A huge height limit lets the width decide; if the drawing then gets taller than the room
        // left, it is refitted by height.
        r.fit = fitDiagram(sheet.X, sheet.Y, W - W / 5.5, 1e12);
        if (r.fit.h > H - top - 40) r.fit = fitDiagram(sheet.X, sheet.Y, 1e12, H - top - 40);
      } else {
        r.fit = fitDiagram(sheet.X, sheet.Y, 1e12, H - top - 40);
      }
      r.sideList = {5 * W / 6, top, W / 6, H - top - 40};
      return r;
    }
    if (style() == 1) {
      // Style 1 gives the drawing two thirds of the page and the info box the rest: on the left
      // and right in landscape, top and bottom in portrait.
      if (landscape()) {
        area = {0, Y0, 2 * W / 3, H};
        regionFrame(area.x, area.y, area.w, area.h);
        r.info = {2 * W / 3 + 5, Y0, W / 3 - 5, H};
        regionFrame(r.info.x, r.info.y, r.info.w, r.info.h);
        r.fitW = 2 * W / 3 - 10;
        r.fitH = H - 10;
      } else {
        area = {0, Y0, W, 2 * H / 3};
        regionFrame(area.x, area.y, area.w, area.h);
        r.info = {0, Y0 + 2 * H / 3 + 5, W, H / 3};
        regionFrame(r.info.x, r.info.y, r.info.w, r.info.h);
        // A dotted left edge at half width splits the portrait info box into the two columns that
        // InfoFlow fills.
        ReportObject& divider = f_.newText(W / 2, Y0 + 2 * H / 3 + 5, W / 2, H / 3);
        divider.frame.left = true;
        divider.lineStyle = LineStyle::Dot;
        r.fitW = W - 10;
        r.fitH = 2 * H / 3 - 10;
      }
    } else if (landscape()) {
      // Style 2 puts a page's first diagram in the left or upper half and the second in the right
      // or lower half.
      area = {onPage == 0 ? 0 : W / 2, Y0, W / 2, H};
      regionFrame(area.x, area.y, area.w, area.h);
      r.fitW = W / 2 - 20;
      r.fitH = H - 10;
    } else {
      area = {0, onPage == 0 ? Y0 : Y0 + H / 2, W, H / 2};
      regionFrame(area.x, area.y, area.w, area.h);
      r.fitW = W - 10;
      r.fitH = H / 2 - 20;
    }
    r.x0 = area.x + 5;
    r.y0 = area.y + 5;
    r.fit = fitDiagram(sheet.X, sheet.Y, r.fitW, r.fitH);
    // Free space measured inside the region, so that the caption of a lower
    // or right-hand diagram stays inside its own frame.
    double freeRight = area.w - (r.fit.w + 10);
    // r.y0 - area.y is the 5-pixel inset, and 10 more pixels are kept as a margin.
    double freeBelow = area.h - (r.y0 - area.y + r.fit.h + 10);
    // A caption under the drawing needs two lines of room inside its own
    // frame, or the next diagram's drawing would cover it.
    if (freeBelow >= freeRight && freeBelow < kCaptionRoom) {
      r.fit = fitDiagram(sheet.X, sheet.Y, r.fitW, area.h - 15 - kCaptionRoom);
      freeRight = area.w - (r.fit.w + 10);
      freeBelow = area.h - (r.y0 - area.y + r.fit.h + 10);
    }
    // The caption goes below, 100 high across the fit width, when there is at least as much room
    // below as to the right. Otherwise it goes to the right, 150 wide along the fit height.
    if (freeBelow >= freeRight) {
      r.caption = {r.x0, r.y0 + r.fit.h + 5, r.fitW - 5, 150 - 50};
    } else {
      r.captionBeside = true;
      r.caption = {r.x0 + r.fit.w + 5, r.y0, 150, r.fitH - 5};
    }
    return r;
  }

  // Draws one sheet in its region: a grey framed background with the sheet length below and the
  // height rotated at the right. Then come the edge coordinates, the optional cut lines and the
  // caption, followed by the style's info box, the parts and the style 3 side list.
  void drawSheet(int m, int k, const DiagramRegion& r) {
    const HistoryEntry& e = in_.entry;
    const SheetPiece& sheet = e.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
    const double x0 = r.x0, y0 = r.y0, w = r.fit.w, h = r.fit.h;
    const float s = r.fit.scale;

    ReportObject& body = f_.newText(x0, y0, w, h);
    body.fill = "#EEEEEE";
    body.frame = FrameSides::all();

    ReportObject& length = f_.newText(x0, y0 + h, w, 20, o_.formatSheetLength(sheet.X));
    length.font.size = 6;
    length.align = HorizontalAlign::Right;
    // Its top is at the drawing's top when partsBottomUp is set, otherwise 20 pixels above the
    // drawing's bottom.
    ReportObject& height = f_.newText(x0 + w, o_.partsBottomUp ? y0 : y0 + h - 20, 30, h, o_.formatSheetLength(sheet.Y));
    height.font.size = 6;
    height.align = HorizontalAlign::Right;
    height.rotation = 90;

    std::vector<const PartPiece*> placed;
    for (const PartPiece& p : e.parts[static_cast<std::size_t>(m)]) {
      // A part belongs to this sheet when it is placed, its Sheet is k and its Num is m.
      if (p.Placed && p.Sheet == k && p.Num == m) placed.push_back(&p);
    }
    edgeCoordinates(sheet, placed, x0, y0, h, s);
    if (in_.cutLinesShown) cutLines(sheet, x0, y0, s);

    caption(m, k, r);
    if (style() == 1) infoBox(m, k, r.info, placed);
    // The parts are drawn after the caption and info box, on the same frame, at the sheet's origin
    // and scale.
    const DiagramPartContext context{f_, measure_, o_, bands_, e.outlines, in_.materialNames, x0, y0, s};
    for (const PartPiece* p : placed) drawDiagramPart(context, *p);
    if (style() == 3) sideList(m, r.sideList, placed);
  }

  // Labels the coordinates of parts touching the sheet's trimmed edges. Positions are compared
  // with the trims at three decimals, so tiny float differences still count as touching.
  void edgeCoordinates(const SheetPiece& sheet, const std::vector<const PartPiece*>& placed, double x0, double y0,
                       double h, float s) {
    auto label = [this](double left, double top, double width, double height, double value) -> ReportObject& {
      ReportObject& t = f_.newText(left, top, width, height, o_.formatSheetLength(value));
      t.font.size = 7;
      t.color = "#808080";
      t.wordWrap = false;
      return t;
    };
    for (const PartPiece* p : placed) {
      // For a part on the left trim, its y is written rotated, left of the drawing. It is measured
      // from the bottom when partsBottomUp is set: sheet Y 2070 and PosY 500 give 1570.
      if (roundTo(p->PosX - sheet.TL, 3) == 0) {
        ReportObject& t = label(x0 - 50, y0 + p->PosY * s, 50, 50, o_.partsBottomUp ? sheet.Y - p->PosY : p->PosY);
        t.rotation = 90;
        t.align = HorizontalAlign::Right;
        t.valign = VerticalAlign::Bottom;
      }
      // The part's height as laid, which is its X when rotated.
      const float alongY = p->Rotated ? p->X : p->Y;
      // Top-down, parts touching the top trim get their x above the drawing; bottom-up, parts
      // whose lower edge meets the bottom trim get it below.
      if (!o_.partsBottomUp && roundTo(p->PosY - sheet.TT, 3) == 0) {
        label(x0 + p->PosX * s - 5, y0 - 12, 50, 12, p->PosX);
      } else if (o_.partsBottomUp && roundTo(sheet.Y - p->PosY - alongY - sheet.TB, 3) == 0) {
        label(x0 + p->PosX * s - 5, y0 + h, 50, 12, p->PosX);
      }
    }
  }

  // Each cut rectangle draws only its flagged sides, scaled and offset like the parts.
  void cutLines(const SheetPiece& sheet, double x0, double y0, float s) {
    for (const CutLine& c : sheet.CutLines) {
      const double x = x0 + c.X * s, y = y0 + c.Y * s, w = c.W * s, h = c.H * s;
      if (c.LeftCut) f_.newLine(x, y, 0, h);
      if (c.TopCut) f_.newLine(x, y, w, 0);
      if (c.RightCut) f_.newLine(x + w, y, 0, h);
      if (c.BottomCut) f_.newLine(x, y + h, w, 0);
    }
  }

  std::string trimsText(const SheetPiece& sheet) const {
    // The trims line is left out when the four trims add up to zero at three decimals.
    if (roundTo(static_cast<double>(sheet.TL) + sheet.TT + sheet.TR + sheet.TB, 3) == 0) return {};
    return tr(TextId::TrimLeft) + ": " + o_.formatSheetLength(sheet.TL) + ", " + tr(TextId::TrimTop) + ": " +
           o_.formatSheetLength(sheet.TT) + ", " + tr(TextId::TrimRight) + ": " + o_.formatSheetLength(sheet.TR) +
           ", " + tr(TextId::TrimBottom) + ": " + o_.formatSheetLength(sheet.TB);
  }

  // Percent of part in whole, with 0 when whole is zero; e.g. 0.5 of 5 gives 10.
  std::string share(float part, float whole) const {
    return formatPercent(whole != 0 ? part * 100.0 / whole : 0.0);
  }

  // Builds the sheet's caption in two lines split at a carriage return, with the sheet number
  // shown as NC followed by k + 1 in brackets. Style 3 prints the usable size UX × UY and the kerf
  // in a fixed band near the page top. The other styles print the sheet size and trims in the
  // region's caption box, rotated when it lies beside the drawing.
  void caption(int m, int k, const DiagramRegion& r) {
    const SheetPiece& sheet = in_.entry.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
    const std::string head = tr(TextId::SheetNo) + ": " + std::to_string(sheet.NC) + " (" + std::to_string(k + 1) +
                             ")  " + tr(TextId::QuantityOfCopies) + ": " + std::to_string(sheet.Copies) + "  " +
                             tr(TextId::MenuMaterial) + ": " + in_.materialName(m) + "  " + tr(TextId::Size) + ": ";
    const std::string area = tr(TextId::AreaOfSheet) + ": " + o_.formatSheetArea(sheet.Area) + " " + o_.sheetAreaName;
    const std::string parts = tr(TextId::QuantityOfParts) + std::to_string(sheet.PartCount);
    const std::string rest = tr(TextId::Waste) + ": " + o_.formatSheetArea(sheet.WasteArea) + " (" +
                             share(sheet.WasteArea, sheet.Area) + "%)" + "  " + tr(TextId::MarkedOffcuts) +
                             o_.formatSheetArea(sheet.OffcutArea) + " (" + share(sheet.OffcutArea, sheet.Area) + "%)" +
                             "  " + tr(TextId::CutLength) + ": " + o_.formatSheetLength(sheet.CutLength) + " " +
                             o_.sheetLenName + "  " + tr(TextId::Notes) + ": " + sheet.Note;
    if (style() == 3) {
      const std::string text = head + o_.formatSheetLength(sheet.UX) + " x " + o_.formatSheetLength(sheet.UY) + " " +
                               o_.sheetLenName + "   " + tr(TextId::CommonKerfWidth) + ": " +
                               formatFixed(in_.kerf(m), 2) + " " + o_.unitsName + "  " + tr(TextId::Notes) + ": " +
                               sheet.Note + "\r" + area + "  " + rest + "  " + parts;
      ReportObject& c = f_.newText(10, 40, f_.W - 10, 30, text);
      c.font.name = "Arial";
      c.font.size = 9;
      return;
    }
    const std::string text = head + o_.formatSheetLength(sheet.X) + " x " + o_.formatSheetLength(sheet.Y) + " " +
                             o_.sheetLenName + "\r" + trimsText(sheet) + "  " + area + "  " + parts + "  " + rest;
    ReportObject& c = f_.newText(r.caption.x, r.caption.y, r.caption.w, r.caption.h, text);
    c.font.size = 8;
    if (r.captionBeside) c.rotation = 90;
  }

  // The flow of lines in the information box: one column on landscape pages,
  // two on portrait pages.
  struct InfoFlow {
    DiagramReportBuilder& b;
    Box box;
    bool twoColumns;
    double x, y;
    int column = 0;

    // In two columns each line takes half the page width, otherwise the box width, less 10 pixels.
    double lineWidth() const { return twoColumns ? b.f_.W / 2 - 10 : box.w - 10; }
    ReportObject& line(std::string text) {
      ReportObject& t = b.f_.newText(x, y, lineWidth(), 20, std::move(text));
      t.font.size = 10;
      t.valign = VerticalAlign::Center;
      t.wordWrap = false;
      advance();
      return t;
    }
    // Moves from the left to the right column when there are two; otherwise returns to the left
    // edge 20 pixels lower.
    void advance() {
      if (twoColumns && column == 0) {
        column = 1;
        x += b.f_.W / 2;
      } else {
        column = 0;
        x = box.x + 5;
        y += 20;
      }
    }
    // A title always starts a fresh row: in two columns it first completes a half-filled row, and
    // in one column it adds a 10-pixel gap. It spans the box width and leaves the flow in the left
    // column.
    void title(std::string text) {
      if (twoColumns) {
        if (column == 1) advance();
      } else {
        y += 10;
      }
      ReportObject& t = b.f_.newText(x, y, twoColumns ? box.w - 10 : lineWidth(), 20, std::move(text));
      t.font.size = 10;
      t.font.bold = true;
      t.wordWrap = false;
      column = 0;
      y += 20;
    }
  };

  // Fills the style 1 info box with a title and the range of the sheet's label numbers. One line
  // per part number follows, then the sheet's offcuts and a legend of the band styles.
  void infoBox(int m, int k, const Box& info, const std::vector<const PartPiece*>& placed) {
    const SheetPiece& sheet = in_.entry.sheets[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
    ReportObject& title = f_.newText(info.x + 5, info.y, info.w, info.h, tr(TextId::Parts));
    title.font.size = 10;
    title.font.bold = true;
    if (!placed.empty()) {
      int low = placed.front()->LabelNo, high = low;
      for (const PartPiece* p : placed) {
        low = std::min(low, p->LabelNo);
        high = std::max(high, p->LabelNo);
      }
      // The lowest to highest LabelNo of the sheet's parts, right-aligned 270 pixels below the box
      // top.
      ReportObject& range = f_.newText(info.x + 5, info.y + 270, info.w, info.h,
                                       tr(TextId::PartsAllocated) + " " + std::to_string(low) + " - " +
                                           std::to_string(high) + "    ");
      range.font.size = 12;
      range.font.bold = true;
      range.align = HorizontalAlign::Right;
    }
    InfoFlow flow{*this, info, !landscape(), info.x + 5, info.y + 20};
    std::vector<int> order;
    std::map<int, int> counts;
    std::map<int, const PartPiece*> firstOf;
    for (const PartPiece* p : placed) {
      // The map's default 0 marks each NC's first part, which fixes the order of first appearance
      // and supplies the sizes and notes printed.
      if (counts[p->NC]++ == 0) {
        order.push_back(p->NC);
        firstOf[p->NC] = p;
      }
    }
    for (const int nc : order) {
      const PartPiece& p = *firstOf[nc];
      const int n = counts[nc];
      // The bracketed count is multiplied by the sheet's copies: 3 parts on a sheet with Copies 2
      // show 3 (6).
      flow.line(tr(TextId::NumberSign) + std::to_string(nc) + " " + o_.formatPartLength(p.X) + "x" +
                o_.formatPartLength(p.Y) + " " + tr(TextId::QuantityShort) + ": " + std::to_string(n) + " (" +
                std::to_string(n * sheet.Copies) + ")  " + withSecondNote(p.Note, p.NoteG));
    }
    bool offcutTitle = false;
    // Only offcuts marked on this sheet and material are listed, and their title prints once,
    // before the first.
    for (const OffcutMark& r : in_.entry.offcuts) {
      if (r.Sheet != k || r.Num != m) continue;
      if (!offcutTitle) flow.title(tr(TextId::Offcuts));
      offcutTitle = true;
      flow.line(tr(TextId::NumberSign) + r.Name + "   " + o_.formatPartLength(r.Length) + "x" +
                o_.formatPartLength(r.Height) + "  (" + std::to_string(sheet.Copies) + ")");
    }
    if (!bands_.names().empty()) {
      flow.title(tr(TextId::BandType));
      for (const std::string& name : bands_.names()) {
        // A 50-pixel sample line in the band's style, 10 pixels down so it sits mid-line.
        ReportObject& sample = f_.newLine(flow.x, flow.y + 10, 50, 0);
        sample.lineColor = "gray";
        sample.lineWidth = 2;
        sample.lineStyle = bands_.styleOf(name);
        // line() advances the flow, so the left edge is kept to shift the text 50 pixels right,
        // past the sample.
        const double left = flow.x;
        ReportObject& t = flow.line(" -  " + name);
        t.x = left + 50;
        t.w -= 50;
      }
    }
  }

  // Builds the style 3 side list as one HTML text. It shows the sheet's placed parts per NC in
  // order of first appearance, then the material's unplaced parts per NC in ascending order with
  // their counts. Notes are escaped because they go into HTML.
  void sideList(int m, const Box& area, const std::vector<const PartPiece*>& placed) {
    struct Entry {
      int nc;
      float x, y;
      int count;
      std::string text;
    };
    std::vector<Entry> entries;
    for (const PartPiece* p : placed) {
      auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.nc == p->NC; });
      if (it != entries.end()) {
        ++it->count;
      } else {
        entries.push_back({p->NC, p->X, p->Y, 1, withSecondNote(p->Note, p->NoteG)});
      }
    }
    std::string text = "<u>" + tr(TextId::Parts) + "</u>";
    for (const Entry& e : entries) {
      text += "\r№ " + std::to_string(e.nc) + " [" + o_.formatPartLength(e.x) + "x" + o_.formatPartLength(e.y) + "]" +
              " <font color=silver>" + escapeTags(e.text) + "</font>";
    }
    std::map<int, Entry> unplaced;
    for (const PartPiece& p : in_.entry.parts[static_cast<std::size_t>(m)]) {
      if (p.Placed) continue;
      // try_emplace keeps the first part's sizes and note, and the count starts at 0 so every part
      // is counted, the first included.
      auto [it, fresh] = unplaced.try_emplace(p.NC, Entry{p.NC, p.X, p.Y, 0, withSecondNote(p.Note, p.NoteG)});
      ++it->second.count;
    }
    if (!unplaced.empty()) {
      text += "\r" + f_.inLanguage(inplace::UnplacedHeading);
      for (const auto& [nc, e] : unplaced) {
        text += "\r№ " + std::to_string(nc) + " [" + o_.formatPartLength(e.x) + "x" + o_.formatPartLength(e.y) + "]" +
                " - " + std::to_string(e.count) + " <font color=silver>" + escapeTags(e.text) + "</font>";
      }
    }
    ReportObject& list = f_.newText(area.x + 5, area.y + 5, area.w - 10, area.h - 10, text);
    list.font.name = "Arial";
    list.font.size = 8;
    list.html = true;
    list.wordWrap = false;
  }

  // Fills the style 2 summary page: one row per part number across all active materials in
  // ascending NC, then a table of every offcut mark. nextCell places cells left to right, and
  // nextRow returns to the left margin, moves down and checks the page for room.
  void partsSummaryPage(ReportPageFrame& page) {
    struct Row {
      int material = -1;
      float x = 0, y = 0;
      std::string text;
      int pieces = 0, placed = 0;
    };
    std::map<int, Row> rows;
    const HistoryEntry& e = in_.entry;
    for (int m = 0; m < e.materialCount(); ++m) {
      const auto mi = static_cast<std::size_t>(m);
      if (!e.active[mi] || mi >= e.parts.size()) continue;
      for (const PartPiece& p : e.parts[mi]) {
        // A row takes its material, size and note from the last part seen with that NC, while
        // pieces and placed count every such part.
        Row& row = rows[p.NC];
        row.material = m;
        row.x = p.X;
        row.y = p.Y;
        row.text = withSecondNote(p.Note, p.NoteG);
        ++row.pieces;
        if (p.Placed) ++row.placed;
      }
    }
    page.x = 5;
    page.y = page.Y0;
    page.ensureRoom();
    auto title = [&](TextId id) {
      ReportObject& t = page.newText(page.x, page.y, page.W / 2, 20, page.inLanguage(id));
      t.font.size = 10;
      t.font.bold = true;
      page.y += 20;
    };
    auto nextRow = [&](double height) {
      page.x = 5;
      page.y += height;
      page.ensureRoom();
    };
    title(TextId::Parts);
    const std::pair<double, TextId> header[] = {{75, TextId::NoInTable}, {85, TextId::NameOfMaterial},
                                                {100, TextId::Size},     {85, TextId::Quantity},
                                                {85, TextId::Placed},    {100, TextId::Notes}};
    for (const auto& [width, id] : header) page.nextCell(width, 40, page.inLanguage(id));
    nextRow(40);
    for (const auto& [nc, row] : rows) {
      page.nextCell(75, 20, std::to_string(nc));
      page.nextCell(85, 20, in_.materialName(row.material));
      page.nextCell(100, 20, o_.formatPartLength(row.x) + " x " + o_.formatPartLength(row.y));
      page.nextCell(85, 20, std::to_string(row.pieces));
      page.nextCell(85, 20, std::to_string(row.placed));
      page.nextCell(100, 20, row.text);
      nextRow(20);
    }
    // A 10-pixel gap before the offcuts title.
    page.y += 10;
    title(TextId::Offcuts);
    page.ensureRoom();
    page.nextCell(195, 40, page.inLanguage(TextId::NameOfMaterial));
    page.nextCell(130, 40, page.inLanguage(TextId::Size));
    page.nextCell(205, 40, page.inLanguage(TextId::Notes));
    nextRow(40);
    for (const OffcutMark& r : e.offcuts) {
      page.nextCell(195, 20, in_.materialName(r.Num));
      page.nextCell(130, 20, o_.formatPartLength(r.Length) + " x " + o_.formatPartLength(r.Height));
      page.nextCell(205, 20, r.Name);
      nextRow(20);
    }
  }

  // Declaration order matters: setup_ and document_ come before f_, which the constructor builds
  // from both.
  const ReportInput& in_;
  const AppOptions& o_;
  const TextMeasure& measure_;
  ReportSetup setup_;
  ReportDocument document_;
  ReportPageFrame f_;
  EdgeBandStyles bands_;
};

}  // namespace

ReportDocument buildDiagramReport(const ReportInput& input, const ReportSetup& setup, const TextMeasure& measure) {
  // The document is moved out of a builder made for this one report.
  return DiagramReportBuilder(input, setup, measure).build();
}

}  // namespace tesselo
