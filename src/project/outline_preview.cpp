#include "project/outline_preview.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text_table.h"

namespace tesselo {
namespace {

// Nearest whole pixel, halves away from zero; absurd values are held to a
// range every painter accepts.
int roundAway(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

// A length from a record that can size the picture: finite and positive, else 0.
double usableLength(float value) {
  const double v = static_cast<double>(value);
  return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

}  // namespace

double degreesOf(double dy, double dx) {
  const double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return std::isfinite(a) ? a : 0.0;
}

// [0, 360)
double wrapDegrees(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0.0) a += 360.0;
  return std::isfinite(a) ? a : 0.0;
}

OutlinePreview::OutlinePreview(int clientWidth, const OutlineList& segments) {
  side_ = std::max(1, clientWidth - sideMargin);
  pictureWidth_ = side_;
  pictureHeight_ = side_;
  pictureLeft_ = (clientWidth - pictureWidth_) / 2;
  if (segments.empty()) return;
  hasOutline_ = true;

  // An outline without width or height (a damaged record) still gets a
  // picture of at least one pixel each way, and no division by zero.
  const double w = usableLength(segments.front().values[0]);
  const double h = usableLength(segments.front().values[1]);
  if (w >= h) {
    pictureWidth_ = side_;
    pictureHeight_ = w > 0.0 ? roundAway(side_ * h / w) : 0;
  } else {
    pictureWidth_ = roundAway(side_ * w / h);
    pictureHeight_ = side_;
  }
  pictureWidth_ = std::max(1, pictureWidth_);
  pictureHeight_ = std::max(1, pictureHeight_);
  scaleX_ = w > 0.0 ? pictureWidth_ / w : 0.0;
  scaleY_ = h > 0.0 ? pictureHeight_ / h : 0.0;
  pictureLeft_ = (clientWidth - pictureWidth_) / 2;

  for (std::size_t i = 1; i < segments.size() && segments[i].kind != 'R'; ++i) addShape(segments[i]);
}

PreviewPixel OutlinePreview::map(double x, double y) const {
  return PreviewPixel{roundAway(x * scaleX_), roundAway(pictureHeight_ - y * scaleY_)};
}

void OutlinePreview::addShape(const OutlineSegment& segment) {
  const auto& v = segment.values;
  const double sx = v[2], sy = v[3], ex = v[4], ey = v[5];
  PreviewShape shape;
  if (segment.kind == '1') {
    shape.kind = PreviewShape::Kind::Line;
    // The far edges of the outline would fall just outside the picture.
    auto inside = [this](PreviewPixel p) {
      if (p.x >= pictureWidth_) p.x = pictureWidth_ - 1;
      if (p.y >= pictureHeight_) p.y = pictureHeight_ - 1;
      return p;
    };
    shape.from = inside(map(sx, sy));
    shape.to = inside(map(ex, ey));
    shapes_.push_back(shape);
    return;
  }
  if (segment.kind != '2' && segment.kind != '3') return;
  const double cx = v[6], cy = v[7], r = v[8];
  shape.kind = PreviewShape::Kind::Arc;
  shape.boxTopLeft = map(cx - r, cy + r);
  shape.boxBottomRight = map(cx + r, cy - r);
  shape.from = map(sx, sy);
  shape.to = map(ex, ey);
  shape.clockwise = segment.kind == '2';
  // The outline's y runs upwards like the screen's angles do, so the
  // outline's angles are the screen's; they are also the angles on the
  // mapped ellipse when the two scales differ.
  const double start = degreesOf(sy - cy, sx - cx);
  const double end = degreesOf(ey - cy, ex - cx);
  shape.startDegrees = start;
  shape.spanDegrees = shape.clockwise ? -wrapDegrees(start - end) : wrapDegrees(end - start);
  shapes_.push_back(shape);
}

std::optional<int> OutlinePreview::clientHeight() const {
  if (!hasOutline_) return std::nullopt;
  return pictureHeight_ + heightBelow;
}

std::optional<int> OutlinePreview::buttonsTop() const {
  if (!hasOutline_) return std::nullopt;
  return pictureTop + pictureHeight_ + buttonsGap;
}

std::string OutlinePreview::title(std::string_view drawingPath, Language language) {
  return text(TextId::AutoCadPart, language) + " \"" + fileName(drawingPath) + "\"";
}

std::string OutlinePreview::fileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tesselo
