#include "project/outline_preview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tesselo {
namespace {

OutlineSegment head(float w, float h) {
  OutlineSegment s;
  s.kind = 'b';
  s.values[0] = w;
  s.values[1] = h;
  return s;
}

OutlineSegment line(float x1, float y1, float x2, float y2) {
  OutlineSegment s;
  s.kind = '1';
  s.values[2] = x1;
  s.values[3] = y1;
  s.values[4] = x2;
  s.values[5] = y2;
  return s;
}

OutlineSegment arc(char kind, float x1, float y1, float x2, float y2, float cx, float cy) {
  OutlineSegment s = line(x1, y1, x2, y2);
  s.kind = kind;
  s.values[6] = cx;
  s.values[7] = cy;
  s.values[8] = std::hypot(x1 - cx, y1 - cy);
  return s;
}

OutlineSegment marker(char kind) {
  OutlineSegment s;
  s.kind = kind;
  return s;
}

// The rectangle as the drawing import gives it, turned copy included.
OutlineList rectangle(float w, float h) {
  return {head(w, h),           line(0, 0, w, 0), line(w, 0, w, h), line(w, h, 0, h), line(0, h, 0, 0),
          marker('R'),          line(0, w, 0, 0), line(0, 0, h, 0), line(h, 0, h, w), line(h, w, 0, w),
          marker('E')};
}

TEST(OutlinePreviewTest, PictureSizeAndPlace) {
  struct Case {
    int clientWidth;
    float w, h;
    int side, width, height, left;
  };
  const Case cases[] = {
      {241, 300, 200, 221, 221, 147, 10},  // landscape: S wide
      {241, 200, 300, 221, 147, 221, 47},  // portrait: S high, centred
      {241, 2, 1, 221, 221, 111, 10},      // 110.5 rounds away from zero
      {241, 1, 2, 221, 111, 221, 65},      // (241 - 111) / 2 = 65
      {240, 100, 100, 220, 220, 220, 10},  // a square
      {400, 600, 400, 380, 380, 253, 10},  // a wider window
  };
  for (const Case& c : cases) {
    const OutlinePreview p(c.clientWidth, rectangle(c.w, c.h));
    SCOPED_TRACE(std::to_string(c.clientWidth) + ": " + std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_TRUE(p.hasOutline());
    EXPECT_EQ(p.side(), c.side);
    EXPECT_EQ(p.pictureWidth(), c.width);
    EXPECT_EQ(p.pictureHeight(), c.height);
    EXPECT_EQ(p.pictureLeft(), c.left);
    EXPECT_DOUBLE_EQ(p.scaleX(), c.width / static_cast<double>(c.w));
    EXPECT_DOUBLE_EQ(p.scaleY(), c.height / static_cast<double>(c.h));
    EXPECT_EQ(p.clientHeight(), c.height + 55);
    EXPECT_EQ(p.buttonsTop(), 12 + c.height + 10);
  }
}

TEST(OutlinePreviewTest, LinesAreMappedUpwardsAndKeptInsideThePicture) {
  const OutlinePreview p(241, rectangle(300, 200));
  // Only the outline as drawn: the turned copy after "R" is not painted.
  ASSERT_EQ(p.shapes().size(), 4u);
  const PreviewPixel corners[] = {{0, 146}, {220, 146}, {220, 0}, {0, 0}, {0, 146}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.shapes()[i].kind, PreviewShape::Kind::Line);
    EXPECT_EQ(p.shapes()[i].from, corners[i]) << i;
    EXPECT_EQ(p.shapes()[i].to, corners[i + 1]) << i;
  }
  // map() itself does not clamp.
  EXPECT_EQ(p.map(300, 0), (PreviewPixel{221, 147}));
  EXPECT_EQ(p.map(0, 200), (PreviewPixel{0, 0}));
}

TEST(OutlinePreviewTest, ArcsOnEitherSideOfTheChord) {
  // The half circles of a bulge 1 and -1 over a chord of 100, after the import's move.
  const OutlinePreview below(241, {head(100, 50), arc('3', 0, 50, 100, 50, 50, 50), line(100, 50, 0, 50), marker('R')});
  ASSERT_EQ(below.pictureHeight(), 111);  // 110.5
  ASSERT_EQ(below.shapes().size(), 2u);
  const PreviewShape& a = below.shapes()[0];
  EXPECT_EQ(a.kind, PreviewShape::Kind::Arc);
  EXPECT_EQ(a.boxTopLeft, (PreviewPixel{0, -111}));
  EXPECT_EQ(a.boxBottomRight, (PreviewPixel{221, 111}));
  EXPECT_EQ(a.from, (PreviewPixel{0, 0}));
  EXPECT_EQ(a.to, (PreviewPixel{221, 0}));
  EXPECT_FALSE(a.clockwise);
  EXPECT_DOUBLE_EQ(a.startDegrees, 180);
  EXPECT_DOUBLE_EQ(a.spanDegrees, 180);  // through 270: the lower half

  const OutlinePreview above(241, {head(100, 50), arc('2', 0, 0, 100, 0, 50, 0), line(100, 0, 0, 0)});
  const PreviewShape& b = above.shapes()[0];
  EXPECT_TRUE(b.clockwise);
  EXPECT_EQ(b.boxTopLeft, (PreviewPixel{0, 0}));
  EXPECT_EQ(b.boxBottomRight, (PreviewPixel{221, 222}));
  EXPECT_EQ(b.from, (PreviewPixel{0, 111}));
  EXPECT_DOUBLE_EQ(b.startDegrees, 180);
  EXPECT_DOUBLE_EQ(b.spanDegrees, -180);  // through 90: the upper half

  // A quarter arc clockwise from 12 o'clock to 3 o'clock.
  const OutlinePreview quarter(241, {head(10, 10), arc('2', 0, 10, 10, 0, 0, 0)});
  EXPECT_DOUBLE_EQ(quarter.shapes()[0].startDegrees, 90);
  EXPECT_DOUBLE_EQ(quarter.shapes()[0].spanDegrees, -90);
}

TEST(OutlinePreviewTest, EmptyAndDegenerateOutlines) {
  const OutlinePreview empty(241, {});
  EXPECT_FALSE(empty.hasOutline());
  EXPECT_EQ(empty.pictureWidth(), 221);
  EXPECT_EQ(empty.pictureHeight(), 221);
  EXPECT_TRUE(empty.shapes().empty());
  EXPECT_FALSE(empty.clientHeight().has_value());
  EXPECT_FALSE(empty.buttonsTop().has_value());

  // No width, no height, or values no record should hold: no division by
  // zero, a picture of at least one pixel, every pixel a plain number.
  const float nan = std::nanf("");
  const OutlineList outlines[] = {
      {head(100, 0), line(0, 0, 100, 0), line(100, 0, 0, 0)},
      {head(0, 100), line(0, 0, 0, 100)},
      {head(0, 0), line(0, 0, 0, 0), arc('3', 0, 0, 0, 0, 0, 0)},
      {head(nan, -5), line(nan, 0, 1e30f, 0), arc('2', 0, 0, 1, 1, nan, 0)},
      {marker('R')},
  };
  for (const auto& outline : outlines) {
    const OutlinePreview p(241, outline);
    EXPECT_GE(p.pictureWidth(), 1);
    EXPECT_GE(p.pictureHeight(), 1);
    EXPECT_LE(p.pictureWidth(), 221);
    EXPECT_LE(p.pictureHeight(), 221);
    EXPECT_TRUE(std::isfinite(p.scaleX()) && std::isfinite(p.scaleY()));
    for (const auto& s : p.shapes()) {
      EXPECT_TRUE(std::isfinite(s.startDegrees) && std::isfinite(s.spanDegrees));
      if (s.kind == PreviewShape::Kind::Line) {
        EXPECT_LT(s.from.x, p.pictureWidth());
        EXPECT_LT(s.from.y, p.pictureHeight());
      }
    }
  }
  // A window narrower than its margins still gets a picture.
  EXPECT_EQ(OutlinePreview(5, rectangle(300, 200)).side(), 1);
}

TEST(OutlinePreviewTest, TitleNamesTheFileWithoutItsFolder) {
  EXPECT_EQ(OutlinePreview::title("/home/anna/drawings/pane.dxf", Language::English), "AutoCad Part \"pane.dxf\"");
  EXPECT_EQ(OutlinePreview::title("C:\\Чертежи\\окно.dxf", Language::Russian), "Деталь AutoCad \"окно.dxf\"");
  EXPECT_EQ(OutlinePreview::title("pane.dxf", Language::English), "AutoCad Part \"pane.dxf\"");
}

}  // namespace
}  // namespace tesselo
