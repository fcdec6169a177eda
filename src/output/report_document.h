#pragma once
// A prepared report: pages holding text, line and picture objects at absolute
// positions. Positions and sizes are page pixels at 96 per inch, measured from
// the top left corner of the page's printable area (inside the margins); an
// object may reach into the margins with negative coordinates. The builders
// fill it, the render layer paints it on screen, paper or PDF and the writers
// turn it into other formats; nothing here knows how it will be drawn.

#include <cstdint>
#include <string>
#include <vector>

namespace tesselo {

inline constexpr double kPixelsPerMillimetre = 3.77953;

enum class ReportObjectType { Text, Line, Picture };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };
// The frame and line styles in the order the band styles use them.
enum class LineStyle { Solid = 0, Dash, Dot, DashDot, DashDotDot, Double };

struct ReportFont {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const ReportFont&) const = default;
};

// Which sides of a text object carry a frame line.
struct FrameSides {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;

  static FrameSides all() { return {true, true, true, true}; }
  bool any() const { return left || top || right || bottom; }
  bool operator==(const FrameSides&) const = default;
};

struct PicturePoint {
  double x = 0;
  double y = 0;
  bool operator==(const PicturePoint&) const = default;
};

// A picture is drawn from polylines in its own pixels (origin at its top left).
struct PictureStroke {
  std::vector<PicturePoint> points;
  bool operator==(const PictureStroke&) const = default;
};

struct ReportObject {
  ReportObjectType type = ReportObjectType::Text;
  std::string name;  // unique within the report: prefix and running number
  double x = 0;
  double y = 0;
  double w = 0;  // a line: its extent along x (0 for a vertical line)
  double h = 0;  // a line: its extent along y (0 for a horizontal line)

  // Text objects.
  std::string text;  // "\r" or "\n" break lines; with `html` the tags <b>, <u>, <font color=...>
  bool html = false;
  ReportFont font;
  std::string color = "#000000";  // text colour
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign valign = VerticalAlign::Top;
  bool wordWrap = true;
  int rotation = 0;  // 0 or 90 (text reads upwards)
  std::string fill;  // background colour, empty for none
  FrameSides frame;

  // Frames of text objects and line objects.
  double lineWidth = 0.5;
  std::string lineColor = "#000000";
  LineStyle lineStyle = LineStyle::Solid;

  // Picture objects.
  std::string strokeColor = "#808080";
  std::vector<PictureStroke> strokes;

  bool operator==(const ReportObject&) const = default;
};

struct ReportPage {
  std::string name;
  double width = 0;   // whole sheet of paper, pixels
  double height = 0;
  double marginLeft = 0;  // millimetres
  double marginTop = 0;
  double marginRight = 0;
  double marginBottom = 0;
  bool landscape = false;
  std::vector<ReportObject> objects;

  bool operator==(const ReportPage&) const = default;
};

struct ReportDocument {
  std::string title;
  std::vector<ReportPage> pages;

  int pageCount() const { return static_cast<int>(pages.size()); }
  bool operator==(const ReportDocument&) const = default;
};

// The visible text of a text object: tags removed, "&lt;" "&gt;" "&amp;" read
// back, line breaks kept. Plain objects are returned as they are.
std::string plainText(const ReportObject& object);

// One piece of a tagged line with its own look.
struct TextRun {
  std::string text;
  bool bold = false;
  bool underline = false;
  std::string color;  // empty: the object's colour
};

// The lines of a text object as runs: line breaks ("\r\n", "\r", "\n", "<br>")
// split lines; in tagged text <b>, <u> and <font color=...> change the look
// until their closing tag. Unknown tags are dropped.
std::vector<std::vector<TextRun>> textLines(const ReportObject& object);

// A colour name or "#RRGGBB" as 0xRRGGBB; names known: black, white, gray/grey,
// silver, red, green, blue, navy, maroon; anything else is black.
std::uint32_t colorValue(const std::string& color);

}  // namespace tesselo
