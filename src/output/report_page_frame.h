#pragma once
// The page frame every report shares: pages of the size the print setup
// gives, a header of three lines (title with the program and the print time,
// the page number, the report headline), text objects in the report font, and
// a flow cursor for builders that fill pages line by line.

#include <string>

#include "base/bitext.h"
#include "base/text_table.h"
#include "output/report_document.h"
#include "project/app_options.h"

namespace tesselo {

enum class ReportKind { Summary = 0, Diagrams = 1, Labels = 2, Storehouse = 3 };

// What a report is built with, besides the layout itself.
struct ReportSetup {
  ReportKind kind = ReportKind::Diagrams;
  int printStyle = 1;               // 1, 2 or 3 (diagrams); the other reports use 1
  bool glassUnitListAlone = false;  // the spacer print
  bool labelsPerUnit = false;       // labels: one per glass unit of the part table, else one per placed pane
  bool labelBarcodes = false;       // labels: each carries a barcode of its numbers
  PageOrientation orientation = PageOrientation::Portrait;  // the printer's
  Language language = Language::English;
  std::string headline;   // the report headline the user typed on the diagrams page
  std::string printedAt;  // the print's date and time as the header shows it
  std::string fontName = "Arial";  // the print font
  double fontSize = 10;
  // Page size and margins in hundredths of a millimetre (as if upright).
  double pageWidth = 21000;
  double pageHeight = 29700;
  double marginLeft = 1000;
  double marginTop = 1000;
  double marginRight = 1000;
  double marginBottom = 1000;

  // The page, font and orientation of the options' print setup.
  static ReportSetup fromOptions(const AppOptions& options, ReportKind kind, Language language);
};

// "dd.MM.yyyy hh:mm:ss" of the local clock, as the page header shows the print time.
std::string currentPrintTime();

class ReportPageFrame {
 public:
  ReportPageFrame(ReportDocument& document, const ReportSetup& setup);

  const ReportSetup& setup() const { return setup_; }
  ReportDocument& document() { return document_; }

  // Appends a page and draws its header; W, H and Y0 follow the new page.
  void startReportPage();
  // A text object on the current page in the report font (Arial 8 in style 3).
  ReportObject& newText(double left, double top, double width, double height, std::string text = {});
  // A line object from (left, top) spanning (width, height); one of them is 0.
  ReportObject& newLine(double left, double top, double width, double height);
  // A picture object.
  ReportObject& newPicture(double left, double top, double width, double height);
  // A framed table cell: frame colour silver, text centred both ways.
  ReportObject& newCell(double left, double top, double width, double height, std::string text);
  // A cell at the cursor (x, y); x moves on by its width.
  ReportObject& nextCell(double width, double height, std::string text);
  // A new page with the cursor at its top when y + 40 reaches the usable height.
  void ensureRoom();
  // Pushes the cursor past the page end so that ensureRoom starts a page.
  void pushPastPageEnd() { y = H; }
  // Turns the printer: pages started from now on take this orientation.
  void setOrientation(PageOrientation orientation) { setup_.orientation = orientation; }
  // The print's date as the header shows it (the date part of the print time).
  std::string printDate() const;

  std::string inLanguage(const BiText& t) const { return t.in(setup_.language); }
  std::string inLanguage(TextId id) const;

  double W = 0;   // usable width
  double H = 0;   // usable height
  double Y0 = 0;  // top of the content area
  double x = 5;
  double y = 0;
  int pageNumber = 0;
  int objectCounter = 0;

 private:
  ReportObject& add(ReportObjectType type, const char* prefix);
  ReportObject& placed(ReportObjectType type, const char* prefix, double left, double top, double width, double height);

  ReportDocument& document_;
  ReportSetup setup_;
};

}  // namespace tesselo
