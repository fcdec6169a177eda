/*
 * Draws one placed part of a cutting diagram as report objects on the current page of the
 * context's frame. drawDiagramPart scales the part's sheet position and size into a page
 * rectangle, and swaps width and height for a rotated part. A part whose PD is 'A' with a nonzero
 * Fold first gets a grey outline picture built by outlineStrokes. The framed HTML text body comes
 * next, and drawLabels fits the number and sizes into it. Last, drawBands lays the edge band lines
 * inside the same rectangle.
 */
#include "output/diagram_part_drawing.h"

#include <cmath>

#include "base/numbers.h"
#include "layout/diagram_layout.h"
#include "layout/part_outline.h"

namespace tesselo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lines and arcs of the part's outline as polylines in the picture's pixels.
std::vector<PictureStroke> outlineStrokes(const DiagramPartContext& c, const PartPiece& part, int pictureHeight) {
  // The part's control data is placed at the context's scale. The shapes come back in the
  // picture's pixel space, so the height passed here must be the picture's own rounded height.
  const PartControlData data = DiagramLayout::placedPart(part, c.scale, c.materialNames).data;
  std::vector<PictureStroke> strokes;
  for (const PreviewShape& shape : partOutlineShapes(c.outlines, data, pictureHeight, c.options.indent)) {
    PictureStroke stroke;
    if (shape.kind == PreviewShape::Kind::Line) {
      stroke.points = {{static_cast<double>(shape.from.x), static_cast<double>(shape.from.y)},
                       {static_cast<double>(shape.to.x), static_cast<double>(shape.to.y)}};
    } else {
      // Arcs are given by a bounding box: the centre and radii come from its corners, and abs
      // gives positive radii whichever corner comes first.
      const double cx = (shape.boxTopLeft.x + shape.boxBottomRight.x) / 2.0;
      const double cy = (shape.boxTopLeft.y + shape.boxBottomRight.y) / 2.0;
      const double rx = std::abs(shape.boxBottomRight.x - shape.boxTopLeft.x) / 2.0;
      const double ry = std::abs(shape.boxBottomRight.y - shape.boxTopLeft.y) / 2.0;
      // A zero span stands for a full ellipse.
      const double span = shape.spanDegrees == 0 ? 360.0 : shape.spanDegrees;
      // One segment every 5 degrees and never fewer than 4: a 90-degree arc gets 18 segments (19
      // points), a 10-degree arc 4, a full ellipse 72.
      const int steps = std::max(4, static_cast<int>(std::abs(span) / 5.0));
      for (int i = 0; i <= steps; ++i) {
        const double a = (shape.startDegrees + span * i / steps) * kPi / 180.0;
        // The sine is subtracted because picture y grows downwards, so increasing angles turn
        // counter-clockwise on the page.
        stroke.points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
      }
    }
    strokes.push_back(std::move(stroke));
  }
  return strokes;
}

struct Rect {
  double x, y, w, h;
};

// Tries three layouts in turn and stops at the first that fits. First the number in the body with
// the sizes as two separate texts, one across the top and one rotated 90 degrees. Then the number
// and sizes together on one bold line, then the number alone. Sizes run from large to small, so
// the largest fitting size wins.
void drawLabels(const DiagramPartContext& c, const PartPiece& part, const Rect& r, ReportObject& body) {
  const std::string length = c.options.formatPartLength(part.X);
  const std::string height = c.options.formatPartLength(part.Y);
  // The page rectangle already has width and height swapped for a rotated part, so then its Y
  // length lies horizontally and is the one read across.
  const std::string& across = part.Rotated ? height : length;  // reads horizontally
  const std::string& along = part.Rotated ? length : height;   // reads upwards
  ReportFont font = body.font;
  // Example: a 120 × 80 pixel rectangle takes a size when the across width plus the upward text's
  // line height plus 2 fits in 120, and the upward width plus the across line height plus 2 fits
  // in 80.
  for (int size = 12; size >= 7; --size) {
    font.size = size;
    const TextExtent horizontal = c.measure.measure(across, font);
    const TextExtent vertical = c.measure.measure(along, font);
    // The upward text lies on its side: its line height takes width.
    if (r.w >= horizontal.width + vertical.height + 2 && r.h >= vertical.width + horizontal.height + 2) {
      body.font.size = size;
      body.text = partNumberLabel(part);
      ReportObject& top = c.frame.newText(r.x, r.y, r.w, r.h, across);
      top.font.size = size;
      top.align = HorizontalAlign::Center;
      top.valign = VerticalAlign::Top;
      top.wordWrap = false;
      ReportObject& side = c.frame.newText(r.x, r.y, r.w, r.h, along);
      side.font.size = size;
      side.rotation = 90;
      side.align = HorizontalAlign::Center;
      side.valign = VerticalAlign::Top;
      side.wordWrap = false;
      return;
    }
  }
  // Too small for the sizes beside the number: one line, as large as fits the part.
  const double roomW = part.X * c.scale - 2;
  const double roomH = part.Y * c.scale - 2;
  ReportFont bold = body.font;
  bold.bold = true;
  auto fits = [&](const std::string& plain, int size) {
    bold.size = size;
    const TextExtent e = c.measure.measure(plain, bold);
    return e.width <= roomW && e.height <= roomH;
  };
  // The plain digits are measured rather than the HTML label, whose tags are not shown text.
  const std::string numbers = std::to_string(part.NC) + "-" + std::to_string(part.LabelNo);
  const std::string sizes = "(" + length + "x" + height + ")";
  for (int size = 18; size >= 7; --size) {
    if (fits(numbers + sizes, size)) {
      body.font.size = size;
      body.text = partNumberLabel(part) + sizes;
      return;
    }
  }
  body.text = partNumberLabel(part);
  // Set before the search, so a part too small even for size 4 still ends with that smallest size.
  body.font.size = 4;
  for (int size = 14; size >= 4; --size) {
    if (fits(numbers, size)) {
      body.font.size = size;
      return;
    }
  }
}

void drawBands(const DiagramPartContext& c, const PartPiece& part, const Rect& r) {
  enum Side { LeftSide, TopSide, RightSide, BottomSide };
  struct Band {
    bool on;
    const std::string* name;
    Side unturned;
    Side turned;
  };
  // Each band maps to the page side it lies on unrotated and rotated: turning moves the part's
  // left edge to the bottom, top to left, right to top and bottom to right.
  const Band bands[] = {{part.EL, &part.NameEL, LeftSide, BottomSide},
                        {part.ET, &part.NameET, TopSide, LeftSide},
                        {part.ER, &part.NameER, RightSide, TopSide},
                        {part.EB, &part.NameEB, BottomSide, RightSide}};
  for (const Band& band : bands) {
    if (!band.on || trim(*band.name).empty()) continue;
    ReportObject* line = nullptr;
    switch (part.Rotated ? band.turned : band.unturned) {
      case LeftSide: line = &c.frame.newLine(r.x + 3, r.y + 3, 0, r.h - 6); break;
      case TopSide: line = &c.frame.newLine(r.x + 3, r.y + 3, r.w - 6, 0); break;
      case RightSide: line = &c.frame.newLine(r.x + r.w - 3, r.y + 3, 0, r.h - 6); break;
      case BottomSide: line = &c.frame.newLine(r.x + 3, r.y + r.h - 3, r.w - 6, 0); break;
    }
    line->lineColor = "#808080";
    line->lineWidth = 1;
    line->lineStyle = c.bands.styleOf(*band.name);
  }
}

}  // namespace

// HTML markup for text objects with html set; e.g. NC 3 and LabelNo 17 give a grey 3, a dash and a
// bold 17.
std::string partNumberLabel(const PartPiece& part) {
  return "<font color=gray>" + std::to_string(part.NC) + "</font>-<b>" + std::to_string(part.LabelNo) + "</b>";
}

void drawDiagramPart(const DiagramPartContext& c, const PartPiece& part) {
  // Example: a 600 × 400 part at scale 0.5 covers 300 × 200 pixels, or 200 × 300 when rotated.
  double w = part.X * c.scale;
  double h = part.Y * c.scale;
  if (part.Rotated) std::swap(w, h);
  const Rect r{c.x0 + part.PosX * c.scale, c.y0 + part.PosY * c.scale, w, h};
  // Only parts with PD 'A' and a nonzero Fold get the outline picture; all others are plain framed
  // rectangles.
  const bool drawn = part.PD == 'A' && part.Fold != 0;
  if (drawn) {
    // The picture takes whole-pixel sizes, and its strokes are computed for that same rounded
    // height.
    ReportObject& picture = c.frame.newPicture(r.x, r.y, std::round(w), std::round(h));
    picture.strokes = outlineStrokes(c, part, static_cast<int>(std::round(h)));
    picture.strokeColor = "#808080";
  }
  ReportObject& body = c.frame.newText(r.x, r.y, r.w, r.h);
  body.html = true;
  body.frame = FrameSides::all();
  body.fill = drawn ? std::string() : "#FFFFFF";  // the outline shows through
  body.align = HorizontalAlign::Center;
  body.valign = VerticalAlign::Center;
  body.wordWrap = false;
  // The labels may add objects: keep the page's objects stable by indexing.
  const std::size_t bodyIndex = c.frame.document().pages.back().objects.size() - 1;
  ReportObject copy = body;
  drawLabels(c, part, r, copy);
  c.frame.document().pages.back().objects[bodyIndex] = std::move(copy);
  drawBands(c, part, r);
}

}  // namespace tesselo
