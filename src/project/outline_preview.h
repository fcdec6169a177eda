#pragma once
// The geometry of the part outline preview window: the size and place of the
// picture for a given client width, the pixel of every outline point and the
// lines and arcs to paint, the window's title, client height and button row.
// The window itself only paints what this class has worked out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitext.h"
#include "project/outline_segment.h"

namespace tesselo {

struct PreviewPixel {
  int x = 0;
  int y = 0;
  bool operator==(const PreviewPixel&) const = default;
};

// One line or arc, in pixels of the picture (origin at its top left corner).
struct PreviewShape {
  enum class Kind { Line, Arc };
  Kind kind = Kind::Line;
  PreviewPixel from;  // start point
  PreviewPixel to;    // end point
  // Arcs: the bounding square of the circle, mapped like every point (so its
  // sides follow the two scales), and the direction on the screen.
  PreviewPixel boxTopLeft;
  PreviewPixel boxBottomRight;
  bool clockwise = false;
  // Arcs: the same arc as angles on the circle, in degrees, 0 at three
  // o'clock, counter-clockwise on the screen positive; the span is negative
  // for a clockwise arc and 0 when its ends coincide.
  double startDegrees = 0.0;
  double spanDegrees = 0.0;
};

// The angle of (dx, dy) in degrees, 0 at three o'clock, counter-clockwise
// positive with y upward; 0 when it cannot be computed.
double degreesOf(double dy, double dx);
// An angle brought into [0, 360).
double wrapDegrees(double angle);

class OutlinePreview {
 public:
  static constexpr int designedClientWidth = 241;
  static constexpr int sideMargin = 20;    // client width minus the picture's largest side
  static constexpr int pictureTop = 12;    // the picture's top edge in the client area
  static constexpr int heightBelow = 55;   // client height beyond the picture's height
  static constexpr int buttonsGap = 10;    // from the picture's bottom to the buttons

  // The preview of `segments` ("b" first, then the outline up to "R") in a
  // window whose client area is `clientWidth` pixels wide.
  OutlinePreview(int clientWidth, const OutlineList& segments);

  // False for an empty outline list: the picture is an empty square and the
  // window keeps its title and size.
  bool hasOutline() const { return hasOutline_; }

  int side() const { return side_; }                    // S
  int pictureWidth() const { return pictureWidth_; }
  int pictureHeight() const { return pictureHeight_; }
  int pictureLeft() const { return pictureLeft_; }
  double scaleX() const { return scaleX_; }             // pixels per unit of length
  double scaleY() const { return scaleY_; }

  // The picture pixel of an outline point; y runs upwards in the outline.
  PreviewPixel map(double x, double y) const;

  // What to paint, in record order.
  const std::vector<PreviewShape>& shapes() const { return shapes_; }

  // The window's client height and the buttons' top edge; nothing for an empty outline.
  std::optional<int> clientHeight() const;
  std::optional<int> buttonsTop() const;

  // The window title for the drawing at `drawingPath`.
  static std::string title(std::string_view drawingPath, Language language);
  // The file name without its folder; "/" and "\" both end a folder name, so
  // paths stored on either system read the same.
  static std::string fileName(std::string_view path);

 private:
  void addShape(const OutlineSegment& segment);

  bool hasOutline_ = false;
  int side_ = 0;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int pictureLeft_ = 0;
  double scaleX_ = 0.0;
  double scaleY_ = 0.0;
  std::vector<PreviewShape> shapes_;
};

}  // namespace tesselo
