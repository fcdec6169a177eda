/*
 * Turns a ReportDocument into one self-contained HTML page. reportHtml writes a head with a fixed
 * stylesheet, then, for each report page, a relatively positioned block of the page's pixel size.
 * That block holds an absolutely positioned area shifted by the page margins. Each object of the
 * page goes to writeText, writeLine or writePicture by its type, and those place it by its own x
 * and y inside that area. Small helpers format the pixel lengths, colours, borders and escaped
 * text they need.
 */
#include "output/report_html.h"

#include <cstdio>
#include <sstream>

namespace tesselo {

namespace {

// Two decimals and the unit, so 3.5 becomes "3.50px".
std::string px(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2fpx", v);
  return buffer;
}

// Six upper-case hex digits after '#', so 255 becomes "#0000FF".
std::string hex(std::uint32_t v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", v);
  return buffer;
}

// Escapes only the four characters that end a tag or a double-quoted attribute; every other byte,
// multi-byte UTF-8 included, passes through unchanged.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// All three dash variants map to CSS "dashed", since CSS has no dash-dot border styles.
const char* borderStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Dash:
    case LineStyle::DashDot:
    case LineStyle::DashDotDot: return "dashed";
    case LineStyle::Dot: return "dotted";
    case LineStyle::Double: return "double";
    case LineStyle::Solid: break;
  }
  return "solid";
}

std::string border(const ReportObject& o, bool on) {
  if (!on) return "none";
  // CSS draws a double border as two lines only from 3px up, so a double line is widened to at
  // least 3: a lineWidth of 1 gives "3.00px double ...".
  const double width = o.lineStyle == LineStyle::Double ? std::max(3.0, o.lineWidth) : o.lineWidth;
  return px(width) + " " + borderStyle(o.lineStyle) + " " + hex(colorValue(o.lineColor));
}

std::string textHtml(const ReportObject& o) {
  std::string out;
  bool firstLine = true;
  // The lines of the text are joined by <br>. Within a line, each run is escaped, then wrapped
  // with bold innermost, underline next, and a colour span outermost when the run has a colour of
  // its own.
  for (const auto& line : textLines(o)) {
    if (!firstLine) out += "<br>";
    firstLine = false;
    for (const TextRun& run : line) {
      std::string piece = escapeHtml(run.text);
      if (run.bold) piece = "<b>" + piece + "</b>";
      if (run.underline) piece = "<u>" + piece + "</u>";
      if (!run.color.empty()) piece = "<span style=\"color:" + hex(colorValue(run.color)) + "\">" + piece + "</span>";
      out += piece;
    }
  }
  return out;
}

void writeText(std::ostringstream& out, const ReportObject& o) {
  // Only a rotation of exactly 90 is turned; any other value is drawn upright.
  const bool turned = o.rotation == 90;
  // A turned object is laid out upright in a box of swapped sides, then turned about its corner.
  const double w = turned ? o.h : o.w;
  const double h = turned ? o.w : o.h;
  // Example: an object at (10, 30) of 100 by 20 becomes a box at left 10, top 50, 20 wide and 100
  // high; turned -90 degrees about its top-left corner, it covers x 10 to 110 and y 30 to 50
  // again. Vertical alignment goes through justify-content because the .o class is a flex column.
  out << "<div class=\"o\" style=\"left:" << px(o.x) << ";top:" << px(turned ? o.y + o.h : o.y) << ";width:" << px(w)
      << ";height:" << px(h) << ";font-family:'" << escapeHtml(o.font.name) << "';font-size:" << o.font.size << "pt;"
      << (o.font.bold ? "font-weight:bold;" : "") << (o.font.italic ? "font-style:italic;" : "")
      << "color:" << hex(colorValue(o.color)) << ";"
      << "text-align:" << (o.align == HorizontalAlign::Center ? "center" : o.align == HorizontalAlign::Right ? "right" : "left")
      << ";justify-content:"
      << (o.valign == VerticalAlign::Center ? "center" : o.valign == VerticalAlign::Bottom ? "flex-end" : "flex-start")
      << ";white-space:" << (o.wordWrap ? "normal" : "nowrap") << ";";
  // An empty fill leaves the background transparent.
  if (!o.fill.empty()) out << "background:" << hex(colorValue(o.fill)) << ";";
  // Borders are written only when some side is framed; unframed sides then get "none".
  if (o.frame.any()) {
    out << "border-left:" << border(o, o.frame.left) << ";border-top:" << border(o, o.frame.top)
        << ";border-right:" << border(o, o.frame.right) << ";border-bottom:" << border(o, o.frame.bottom) << ";";
  }
  if (turned) out << "transform:rotate(-90deg);transform-origin:0 0;";
  out << "\"><span>" << textHtml(o) << "</span></div>\n";
}

// A zero width marks a vertical line, drawn as the left border of a zero-width box; any other line
// becomes the top border of a zero-height box.
void writeLine(std::ostringstream& out, const ReportObject& o) {
  const bool vertical = o.w == 0;
  out << "<div class=\"o\" style=\"left:" << px(o.x) << ";top:" << px(o.y) << ";width:" << px(vertical ? 0 : o.w)
      << ";height:" << px(vertical ? o.h : 0) << ";" << (vertical ? "border-left:" : "border-top:") << border(o, true)
      << "\"></div>\n";
}

// An SVG the size of the object. Points are written as they stand, relative to the object's
// top-left corner, and every stroke uses the object's single stroke colour.
void writePicture(std::ostringstream& out, const ReportObject& o) {
  out << "<svg class=\"o\" style=\"left:" << px(o.x) << ";top:" << px(o.y) << "\" width=\"" << o.w << "\" height=\""
      << o.h << "\">";
  for (const PictureStroke& s : o.strokes) {
    out << "<polyline fill=\"none\" stroke=\"" << hex(colorValue(o.strokeColor)) << "\" points=\"";
    for (const PicturePoint& p : s.points) out << p.x << "," << p.y << " ";
    out << "\"/>";
  }
  out << "</svg>\n";
}

}  // namespace

std::string reportHtml(const ReportDocument& document) {
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << escapeHtml(document.title)
      << "</title>\n<style>\n"
         "body{background:#808080;margin:0;padding:10px}\n"
         ".page{position:relative;background:#FFFFFF;margin:0 auto 10px auto;overflow:hidden}\n"
         ".area{position:absolute}\n"
         ".o{position:absolute;box-sizing:border-box;display:flex;flex-direction:column;overflow:visible}\n"
         "</style>\n</head>\n<body>\n";
  for (const ReportPage& page : document.pages) {
    // Page width and height are already in pixels, while the margins are millimetres and are
    // converted here.
    out << "<div class=\"page\" style=\"width:" << px(page.width) << ";height:" << px(page.height) << "\">\n"
        << "<div class=\"area\" style=\"left:" << px(page.marginLeft * kPixelsPerMillimetre)
        << ";top:" << px(page.marginTop * kPixelsPerMillimetre) << "\">\n";
    for (const ReportObject& o : page.objects) {
      // Any type other than text or line is written as a picture.
      if (o.type == ReportObjectType::Text) writeText(out, o);
      else if (o.type == ReportObjectType::Line) writeLine(out, o);
      else writePicture(out, o);
    }
    out << "</div>\n</div>\n";
  }
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace tesselo
