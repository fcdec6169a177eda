/*
 * Builds the skeleton that every printed report shares into a ReportDocument held by reference.
 * ReportSetup::fromOptions copies the print options into a setup, and the ReportPageFrame
 * constructor titles the document. startReportPage must then run before any object is created,
 * because add throws on a document without pages. Each page recomputes the usable width W, the
 * height H and the content top Y0, and the x, y cursor drives nextCell and ensureRoom. One
 * objectCounter numbers pages and objects alike, so every name in the document is distinct.
 */
#include "output/report_page_frame.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "base/text_table.h"

namespace tesselo {

namespace {

// A new page of the report engine keeps A4.
constexpr double kDefaultPaperWidth = 21000;
// Hundredths of a millimetre, like the setup's page size: 210 by 297 mm.
constexpr double kDefaultPaperHeight = 29700;

// Diagrams print either the spacer list alone or the layout results, chosen by glassUnitListAlone.
const BiText& titleOf(const ReportSetup& setup) {
  switch (setup.kind) {
    case ReportKind::Summary: return text(TextId::SummaryReport);
    case ReportKind::Labels: return text(TextId::PrintLabels);
    case ReportKind::Storehouse: return text(TextId::PageMaterialStorehouse);
    case ReportKind::Diagrams: break;
  }
  return setup.glassUnitListAlone ? text(TextId::PrintDistance) : text(TextId::LayoutResults);
}

}  // namespace

ReportSetup ReportSetup::fromOptions(const AppOptions& options, ReportKind kind, Language language) {
  ReportSetup setup;
  setup.kind = kind;
  // Only diagrams keep a style, clamped to 1..3, so a stored 5 prints as 3; every other kind
  // prints style 1.
  setup.printStyle = kind == ReportKind::Diagrams ? std::clamp(options.printStyle, 1, 3) : 1;
  setup.orientation = options.orientation;
  setup.language = language;
  // An empty font option keeps the setup's default "Arial".
  if (!options.printFont.empty()) setup.fontName = options.printFont;
  setup.fontSize = std::clamp(options.printFontSize, AppOptions::printFontSizeMin, AppOptions::printFontSizeMax);
  setup.pageWidth = options.pageWidth;
  setup.pageHeight = options.pageHeight;
  setup.marginLeft = options.marginLeft;
  setup.marginTop = options.marginTop;
  setup.marginRight = options.marginRight;
  setup.marginBottom = options.marginBottom;
  setup.labelBarcodes = options.labelBarcodes;
  // Taken once here, so every page header of one print shows the same time.
  setup.printedAt = currentPrintTime();
  return setup;
}

std::string currentPrintTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // POSIX localtime_r fills a local tm without a shared static buffer.
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

ReportPageFrame::ReportPageFrame(ReportDocument& document, const ReportSetup& setup)
    : document_(document), setup_(setup) {
  document_.title = inLanguage(titleOf(setup_));
}

// The text up to the first space; with no space, find returns npos and the whole string comes
// back.
std::string ReportPageFrame::printDate() const { return setup_.printedAt.substr(0, setup_.printedAt.find(' ')); }

std::string ReportPageFrame::inLanguage(TextId id) const { return tesselo::text(id, setup_.language); }

// The name is the prefix plus the running counter, for example "Memo7". The returned reference
// points into the page's object vector, so it stays valid only until the next object is added: set
// its fields before creating another.
ReportObject& ReportPageFrame::add(ReportObjectType type, const char* prefix) {
  if (document_.pages.empty()) throw std::logic_error("report object before the first page");
  ReportObject& object = document_.pages.back().objects.emplace_back();
  object.type = type;
  object.name = prefix + std::to_string(objectCounter++);
  return object;
}

ReportObject& ReportPageFrame::newText(double left, double top, double width, double height, std::string content) {
  ReportObject& object = placed(ReportObjectType::Text, "Memo", left, top, width, height);
  object.text = std::move(content);
  // Style 3 ignores the setup font and uses Arial 8.
  if (setup_.printStyle == 3) {
    object.font.name = "Arial";
    object.font.size = 8;
  } else {
    object.font.name = setup_.fontName;
    object.font.size = setup_.fontSize;
  }
  return object;
}

ReportObject& ReportPageFrame::placed(ReportObjectType type, const char* prefix, double left, double top, double width,
                                      double height) {
  ReportObject& object = add(type, prefix);
  object.x = left;
  object.y = top;
  object.w = width;
  object.h = height;
  return object;
}

ReportObject& ReportPageFrame::newLine(double left, double top, double width, double height) {
  return placed(ReportObjectType::Line, "Line", left, top, width, height);
}

ReportObject& ReportPageFrame::newPicture(double left, double top, double width, double height) {
  return placed(ReportObjectType::Picture, "Mvp", left, top, width, height);
}

ReportObject& ReportPageFrame::newCell(double left, double top, double width, double height, std::string content) {
  ReportObject& object = newText(left, top, width, height, std::move(content));
  object.frame = FrameSides::all();
  object.lineColor = "silver";
  object.align = HorizontalAlign::Center;
  object.valign = VerticalAlign::Center;
  return object;
}

// Only x moves; the builder advances rows by changing y itself.
ReportObject& ReportPageFrame::nextCell(double width, double height, std::string content) {
  ReportObject& object = newCell(x, y, width, height, std::move(content));
  x += width;
  return object;
}

void ReportPageFrame::ensureRoom() {
  // Example: with H at 1000, a y of 960 starts a new page and 959 does not; on the new page the
  // cursor sits at x 5 and the content top.
  if (y + 40 >= H) {
    startReportPage();
    x = 5;
    y = Y0;
  }
}

void ReportPageFrame::startReportPage() {
  // Incremented before the header is drawn, so the first page is numbered 1.
  ++pageNumber;
  ReportPage& page = document_.pages.emplace_back();
  page.name = "Page" + std::to_string(objectCounter++);
  const bool style3 = setup_.printStyle == 3;
  const bool landscape = setup_.orientation == PageOrientation::Landscape;
  double paperW = style3 ? kDefaultPaperWidth : setup_.pageWidth;
  double paperH = style3 ? kDefaultPaperHeight : setup_.pageHeight;
  // The setup keeps the paper upright; the orientation turns it.
  if (landscape != (paperW > paperH)) std::swap(paperW, paperH);
  page.landscape = landscape;
  // Width and height are in pixels and margins in millimetres; W and H below subtract the margins
  // converted to pixels.
  page.width = paperW * kPixelsPerMillimetre / 100.0;
  page.height = paperH * kPixelsPerMillimetre / 100.0;
  if (style3) {
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 5;
  } else {
    page.marginLeft = setup_.marginLeft / 100.0;
    page.marginTop = setup_.marginTop / 100.0;
    page.marginRight = setup_.marginRight / 100.0;
    page.marginBottom = setup_.marginBottom / 100.0;
  }
  W = page.width - (page.marginLeft + page.marginRight) * kPixelsPerMillimetre;
  // Outside style 3, another 20 pixels are kept free at the bottom.
  H = page.height - (page.marginTop + page.marginBottom) * kPixelsPerMillimetre - (style3 ? 0 : 20);

  double p = 0;
  if (style3) {
    Y0 = 20;
  } else {
    p = -20;  // the header sits in the top margin when there is room for it
    // When the top margin is under 20 pixels, the header moves onto the content area at 0 and the
    // usable height loses 20 pixels. Either way, Y0 = p + 40 leaves the two 20-pixel header rows
    // above the first content, e.g. a p of -20 gives a Y0 of 20.
    if (page.marginTop * kPixelsPerMillimetre < 20) {
      p = 0;
      H -= 20;
    }
    Y0 = p + 40;
  }

  const std::string titleLine = document_.title + " ••• " + inLanguage(TextId::Tesselo3GlassUnit) + " • " +
                                inLanguage(inplace::VersionLine) + " • " + setup_.printedAt;
  // The title and the page number start at the same top. The title is centred (left in style 3)
  // and the number right-aligned, so they share the first header row.
  ReportObject& title = newText(0, p, W, 20, titleLine);
  title.font.size = 8;
  title.align = style3 ? HorizontalAlign::Left : HorizontalAlign::Center;
  title.valign = VerticalAlign::Center;

  ReportObject& number = newText(0, p, W, 50, inLanguage(TextId::PageNo) + " " + std::to_string(pageNumber));
  number.font.size = 10;
  number.font.bold = true;
  number.align = HorizontalAlign::Right;

  // The typed report headline fills the second header row, at p + 20.
  ReportObject& headline = newText(0, p + 20, W, style3 ? 25 : 20, setup_.headline);
  if (style3) {
    headline.font.size = 14;
    headline.align = HorizontalAlign::Center;
  } else {
    headline.font.size = 10;
    headline.font.bold = true;
  }
}

}  // namespace tesselo
