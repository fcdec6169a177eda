/*
 * Turns the outline records of a part into preview lines and arcs in the pixels of its part
 * control. The records carrying the part's outline id are gathered in list order. After the first
 * record, the unturned outline runs up to the "R" record, and the turned one runs from after "R"
 * up to "E". Each point is shifted by the indent when the part uses it, then scaled, then flipped
 * so y grows downward from the control's top.
 */
#include "layout/part_outline.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace tesselo {

namespace {

// Non-finite values become 0, and the rest are clamped to ±1e9 so the rounded result fits in an
// int.
int pixels(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(roundHalfEven(std::clamp(value, -1e9, 1e9)));
}

}  // namespace

std::vector<PreviewShape> partOutlineShapes(const OutlineList& outlines, const PartControlData& part, int controlHeight,
                                            float indent) {
  std::vector<PreviewShape> shapes;
  if (part.kindMark != 'A' || part.outlineId == 0) return shapes;
  std::vector<const OutlineSegment*> own;
  for (const OutlineSegment& s : outlines) {
    if (s.outline == part.outlineId) own.push_back(&s);
  }
  const double d = part.useIndent ? static_cast<double>(indent) : 0.0;
  const double scale = part.scale;
  // Outline y runs upward from the control's bottom edge.
  const auto at = [&](double x, double y) {
    return PreviewPixel{pixels((x + d) * scale), controlHeight - pixels((y + d) * scale)};
  };

  std::size_t i = 1;  // the first record only gives the outline's size
  if (part.rotated) {
    while (i < own.size() && own[i]->kind != 'R') ++i;
    // Steps past the "R" record; when there is no "R", the index ends beyond the list and nothing
    // is drawn.
    ++i;
  }
  const char stop = part.rotated ? 'E' : 'R';
  for (; i < own.size() && own[i]->kind != stop; ++i) {
    const OutlineSegment& s = *own[i];
    const auto& v = s.values;
    PreviewShape shape;
    shape.from = at(v[2], v[3]);
    shape.to = at(v[4], v[5]);
    if (s.kind == '1') {
      shapes.push_back(shape);
    } else if (s.kind == '2' || s.kind == '3') {
      const double cx = v[6], cy = v[7], r = v[8];
      shape.kind = PreviewShape::Kind::Arc;
      shape.boxTopLeft = at(cx - r, cy + r);
      shape.boxBottomRight = at(cx + r, cy - r);
      shape.clockwise = s.kind == '2';
      // y runs upward in the outline as angles do on the screen, so the angles carry over.
      const double start = degreesOf(v[3] - cy, v[2] - cx);
      const double end = degreesOf(v[5] - cy, v[4] - cx);
      shape.startDegrees = start;
      shape.spanDegrees = shape.clockwise ? -wrapDegrees(start - end) : wrapDegrees(end - start);
      shapes.push_back(shape);
    }
  }
  return shapes;
}

}  // namespace tesselo
