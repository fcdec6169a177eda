/*
 * Tests readDxfOutline by writing DXF text built in memory to a per-test temporary folder and
 * reading it back. code, pair, polyline and drawing compose that text from group-code and value
 * lines. A Style chooses the padding, the line ends and the optional polyline groups, so one
 * vertex list can be written many ways. Results are checked through the record kinds, the width
 * and height, and the nine float fields of each record: fields 2 to 5 hold the end points, 6 and 7
 * an arc's centre, 8 its radius, and unused fields stay -1. Each outline appears twice, as drawn
 * and turned, between the head, separator and end records.
 */
#include "project/dxf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/numbers.h"

namespace tesselo {
namespace {

namespace fs = std::filesystem;

struct Vertex {
  Vertex(double vx, double vy, std::optional<double> b = std::nullopt) : x(vx), y(vy), bulge(b) {}
  double x;
  double y;
  std::optional<double> bulge;  // of the segment that starts here
};

// How a CAD program may write a lightweight polyline.
struct Style {
  bool padded = true;         // group codes right-aligned in three characters
  bool constantWidth = true;  // group 43 after 90 and 70
  bool elevation = false;     // groups 38 and 39 before the vertices
  bool widths = false;        // 40 and 41 after every vertex
  bool vertexIds = false;     // 91 after every vertex
  bool zeroBulges = false;    // 42 with 0 on every straight vertex
  bool extrusion = false;     // 210, 220, 230 after the vertices
  const char* lineEnd = "\n";
};

// Formats a group code, right-aligned to three characters when padded: group 8 becomes "  8" and
// 330 stays "330"; unpadded, 8 stays "8".
std::string code(int group, const Style& s) {
  std::string c = std::to_string(group);
  if (s.padded && c.size() < 3) c.insert(0, 3 - c.size(), ' ');
  return c;
}

// One group as two lines, the code and then the value, each ended by the style's line end, so CR,
// LF and CR LF files differ only here.
std::string pair(int group, const std::string& value, const Style& s) {
  return code(group, s) + s.lineEnd + value + s.lineEnd;
}

// Builds one LWPOLYLINE entity whose group 90 is the vertex count; each optional group the Style
// turns on is written at its own place, before, between or after the vertex groups.
std::string polyline(const std::vector<Vertex>& vertices, const Style& s = {}) {
  std::string t = pair(0, "LWPOLYLINE", s) + pair(5, "2A", s) + pair(330, "1F", s) + pair(100, "AcDbEntity", s) +
                  pair(8, "0", s) + pair(100, "AcDbPolyline", s) + pair(90, std::to_string(vertices.size()), s) +
                  pair(70, "1", s);
  if (s.constantWidth) t += pair(43, "0.0", s);
  if (s.elevation) t += pair(38, "0.0", s) + pair(39, "4.0", s);
  // Identifiers for group 91 count up from 1 across the vertices.
  int id = 1;
  for (const Vertex& v : vertices) {
    t += pair(10, formatShortest(v.x), s) + pair(20, formatShortest(v.y), s);
    if (s.vertexIds) t += pair(91, std::to_string(id++), s);
    if (s.widths) t += pair(40, "0.0", s) + pair(41, "0.0", s);
    // An explicit bulge is always written as given; zeroBulges only fills in the straight
    // vertices, so it must not change what the reader makes of them.
    if (v.bulge) {
      t += pair(42, formatShortest(*v.bulge), s);
    } else if (s.zeroBulges) {
      t += pair(42, "0.0", s);
    }
  }
  if (s.extrusion) t += pair(210, "0.0", s) + pair(220, "0.0", s) + pair(230, "1.0", s);
  return t;
}

// A whole drawing: a header whose points must not be read, then the entities.
std::string drawing(const std::string& entities, const Style& s = {}) {
  // The header's $EXTMAX point (600, 400) uses groups 10 and 20 as a vertex does; taking it as a
  // vertex would change the width and height the tests expect.
  return pair(0, "SECTION", s) + pair(2, "HEADER", s) + pair(9, "$EXTMAX", s) + pair(10, "600.0", s) +
         pair(20, "400.0", s) + pair(0, "ENDSEC", s) + pair(0, "SECTION", s) + pair(2, "ENTITIES", s) + entities +
         pair(0, "ENDSEC", s) + pair(0, "EOF", s);
}

// Joins the kind of every record, e.g. "b1111R1111E" for a rectangle: head, four segments,
// separator, the four turned segments and end; in these tests '1' marks a straight segment and '2'
// or '3' an arc of negative or positive bulge.
std::string kinds(const OutlineList& records) {
  std::string k;
  for (const auto& r : records) k += r.kind;
  return k;
}

class DxfReaderTest : public ::testing::Test {
 protected:
  // Each test gets its own folder named after the process id and the test, so parallel runs and
  // tests share no files; it is cleared first in case an earlier run left it, and removed again by
  // the destructor.
  DxfReaderTest() {
    folder = fs::temp_directory_path() / ("tesselo_dxf_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~DxfReaderTest() override { fs::remove_all(folder); }

  // Writes the bytes in binary mode so CR and CR LF line ends reach the reader unchanged; the
  // callback's 4242 is the outline number the tests expect on the result and on every record.
  DxfReadResult read(const std::string& bytes) {
    const fs::path path = folder / "part.dxf";
    std::ofstream(path, std::ios::binary) << bytes;
    return readDxfOutline(path, [] { return 4242; });
  }

  fs::path folder;
};

// Segment i of the outline as drawn (1-based after the "b" record).
const OutlineSegment& segment(const DxfReadResult& r, std::size_t i) { return r.records.at(i); }

// Compares two consecutive fields as a point; the fields are floats, so the expected doubles are
// narrowed before comparing.
void expectPoint(const OutlineSegment& s, int first, double x, double y) {
  EXPECT_FLOAT_EQ(s.values[first], static_cast<float>(x));
  EXPECT_FLOAT_EQ(s.values[first + 1], static_cast<float>(y));
}

// The rectangle spans 100 to 400 by 50 to 250, so moving it to the origin subtracts (100, 50) and
// leaves 300 by 200; turning maps (300, 0) to (0, 0) and (300, 200) to (200, 0).
TEST_F(DxfReaderTest, RectangleIsMovedToTheOriginAndTurned) {
  const auto r = read(drawing(polyline({{100, 50}, {400, 50}, {400, 250}, {100, 250}})));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(kinds(r.records), "b1111R1111E");
  EXPECT_DOUBLE_EQ(r.width, 300);
  EXPECT_DOUBLE_EQ(r.height, 200);
  EXPECT_EQ(r.outline, 4242);
  for (const auto& rec : r.records) EXPECT_EQ(rec.outline, 4242);

  // The head record holds the width and height in fields 0 and 1 and leaves fields 2 to 8 at -1.
  const OutlineSegment& head = r.records.front();
  EXPECT_EQ(head.values[0], 300.0f);
  EXPECT_EQ(head.values[1], 200.0f);
  for (int i = 2; i < 9; ++i) EXPECT_EQ(head.values[i], -1.0f) << i;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(r.records[5].values[i], -1.0f);   // "R"
    EXPECT_EQ(r.records[10].values[i], -1.0f);  // "E"
  }

  const double corners[5][2] = {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    const OutlineSegment& s = segment(r, 1 + i);
    expectPoint(s, 2, corners[i][0], corners[i][1]);
    expectPoint(s, 4, corners[i + 1][0], corners[i + 1][1]);
    for (int f : {0, 1, 6, 7, 8}) EXPECT_EQ(s.values[f], -1.0f) << "field " << f;
    // The turned copy: (x, y) -> (y, W - x), unused fields untouched.
    const OutlineSegment& t = segment(r, 6 + i);
    EXPECT_EQ(t.kind, s.kind);
    expectPoint(t, 2, corners[i][1], 300 - corners[i][0]);
    expectPoint(t, 4, corners[i + 1][1], 300 - corners[i + 1][0]);
    for (int f : {0, 1, 6, 7, 8}) EXPECT_EQ(t.values[f], -1.0f) << "field " << f;
  }
}

// With the first vertex at (0, 0), a last x of 0.00004 or -0.00004 rounds to 0.0000, so the last
// vertex equals the first and no closing segment is added: four segments. At 0.0001 they differ,
// and a fifth segment closes the chain.
TEST_F(DxfReaderTest, ClosingSegmentOnlyWhenTheLastVertexDiffersAtFourDecimals) {
  struct Case {
    double lastX;
    const char* kinds;
  };
  for (const Case& c : {Case{0.00004, "b1111R1111E"}, Case{-0.00004, "b1111R1111E"}, Case{0.0001, "b11111R11111E"}}) {
    const auto r = read(drawing(polyline({{0, 0}, {300, 0}, {300, 200}, {0, 200}, {c.lastX, 0}})));
    ASSERT_TRUE(r.ok()) << c.lastX;
    EXPECT_EQ(kinds(r.records), c.kinds) << c.lastX;
  }
}

TEST_F(DxfReaderTest, HalfCircleOnEitherSideOfTheChord) {
  struct Case {
    double bulge;
    char kind;
    double startY, centreY;
  };
  // Bulge 1 from (0, 0) to (100, 0) puts the arc's middle 50 below the chord, so moving minY = -50
  // to 0 leaves the chord at y = 50 and the centre at (50, 50); bulge -1 bulges upward and both
  // stay at y = 0.
  for (const Case& c : {Case{1, '3', 50, 50}, Case{-1, '2', 0, 0}}) {
    const auto r = read(drawing(polyline({{0, 0, c.bulge}, {100, 0}})));
    ASSERT_TRUE(r.ok()) << c.bulge;
    EXPECT_EQ(kinds(r.records), std::string("b") + c.kind + "1R" + c.kind + "1E");
    EXPECT_DOUBLE_EQ(r.width, 100);
    EXPECT_DOUBLE_EQ(r.height, 50);
    const OutlineSegment& arc = segment(r, 1);
    expectPoint(arc, 2, 0, c.startY);
    expectPoint(arc, 4, 100, c.startY);
    expectPoint(arc, 6, 50, c.centreY);
    // The radius is half the chord for a bulge of 1 or -1.
    EXPECT_FLOAT_EQ(arc.values[8], 50);
    // The arc is followed by the straight closing segment from (100, y) back to (0, y).
    const OutlineSegment& back = segment(r, 2);
    expectPoint(back, 2, 100, c.startY);
    expectPoint(back, 4, 0, c.startY);
    // Turned: centre (50, c) -> (c, 50), radius kept.
    const OutlineSegment& turnedArc = segment(r, 4);
    expectPoint(turnedArc, 2, c.startY, 100);
    expectPoint(turnedArc, 4, c.startY, 0);
    expectPoint(turnedArc, 6, c.centreY, 50);
    EXPECT_FLOAT_EQ(turnedArc.values[8], 50);
  }
}

// Arcs of every chord direction, both bulge signs, more and less than half a
// circle, against the definition of a bulge: the arc runs from P1 to P2
// through the point b · c / 2 to the right of the chord's midpoint (right of
// the direction P1 -> P2), counter-clockwise for b > 0. The circle through
// those three points and a dense walk along the arc give the expected centre,
// radius and bounding box.
TEST_F(DxfReaderTest, ArcsInEveryChordDirection) {
  const double chords[][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {70, 70}, {-70, 70}, {-70, -70}, {70, -70}, {30, -80}};
  const double bulges[] = {0.5, -0.5, 1, -1, 2.5, -2.5, 0.1, -7};
  const double p1x = 10, p1y = 20;
  for (const auto& d : chords) {
    for (double b : bulges) {
      SCOPED_TRACE("chord (" + std::to_string(d[0]) + ", " + std::to_string(d[1]) + ") bulge " + std::to_string(b));
      const double p2x = p1x + d[0], p2y = p1y + d[1];
      // Third point of the arc and the circle through the three points.
      const double mx = p1x + d[0] / 2 + b * d[1] / 2, my = p1y + d[1] / 2 - b * d[0] / 2;
      const double ax = p1x, ay = p1y, bx = p2x, by = p2y, cx3 = mx, cy3 = my;
      // den vanishes only for collinear points, which no non-zero bulge in the list produces.
      const double den = 2 * (ax * (by - cy3) + bx * (cy3 - ay) + cx3 * (ay - by));
      const double ux = ((ax * ax + ay * ay) * (by - cy3) + (bx * bx + by * by) * (cy3 - ay) + (cx3 * cx3 + cy3 * cy3) * (ay - by)) / den;
      const double uy = ((ax * ax + ay * ay) * (cx3 - bx) + (bx * bx + by * by) * (ax - cx3) + (cx3 * cx3 + cy3 * cy3) * (bx - ax)) / den;
      const double radius = std::hypot(ax - ux, ay - uy);
      // Walk from P1 through the third point to P2.
      const double sweep = 4 * std::atan(std::fabs(b)) * (b > 0 ? 1 : -1);
      const double a0 = std::atan2(ay - uy, ax - ux);
      // The end points seed the bounds, and the dense walk adds the arc's extremes between them.
      double minX = std::min(p1x, p2x), maxX = std::max(p1x, p2x), minY = std::min(p1y, p2y), maxY = std::max(p1y, p2y);
      const int steps = 200000;
      for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        minX = std::min(minX, ux + radius * std::cos(a));
        maxX = std::max(maxX, ux + radius * std::cos(a));
        minY = std::min(minY, uy + radius * std::sin(a));
        maxY = std::max(maxY, uy + radius * std::sin(a));
      }
      // Ending the walk on P2 shows that the sweep's sign agrees with the side of the chord the
      // third point lies on.
      ASSERT_NEAR(ux + radius * std::cos(a0 + sweep), p2x, 1e-6);
      ASSERT_NEAR(uy + radius * std::sin(a0 + sweep), p2y, 1e-6);

      const auto r = read(drawing(polyline({{p1x, p1y, b}, {p2x, p2y}})));
      ASSERT_TRUE(r.ok());
      ASSERT_EQ(kinds(r.records), std::string("b") + (b < 0 ? '2' : '3') + "1R" + (b < 0 ? '2' : '3') + "1E");
      // Tolerances grow with the radius: a flat bulge of 0.1 on a chord of 100 gives radius (50² +
      // 5²) / 10 = 252.5, so the centre may be off by about 0.0025.
      const double tolerance = 1e-3 * radius;
      EXPECT_NEAR(r.width, maxX - minX, tolerance);
      EXPECT_NEAR(r.height, maxY - minY, tolerance);
      const OutlineSegment& arc = segment(r, 1);
      // The reader moves the outline so its bounding box starts at the origin, hence minX and minY
      // are subtracted from every expected coordinate.
      EXPECT_NEAR(arc.values[2], p1x - minX, 1e-3);
      EXPECT_NEAR(arc.values[3], p1y - minY, 1e-3);
      EXPECT_NEAR(arc.values[4], p2x - minX, 1e-3);
      EXPECT_NEAR(arc.values[5], p2y - minY, 1e-3);
      EXPECT_NEAR(arc.values[6], ux - minX, 1e-3 * std::max(1.0, radius / 100));
      EXPECT_NEAR(arc.values[7], uy - minY, 1e-3 * std::max(1.0, radius / 100));
      EXPECT_NEAR(arc.values[8], radius, 1e-3 * std::max(1.0, radius / 100));
    }
  }
}

TEST_F(DxfReaderTest, PolylinesFormOneChain) {
  // The first polyline's last vertex carries the bulge of its closing arc; in
  // the chain that arc leads to the first vertex of the next polyline, and the
  // chain is closed back to the very first vertex. The line between them is
  // not read.
  const auto r = read(drawing(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100, 1}}) + pair(0, "LINE", {}) +
                              pair(8, "0", {}) + pair(10, "5", {}) + pair(20, "5", {}) +
                              polyline({{0, 300}, {300, 300}, {300, 400}})));
  ASSERT_TRUE(r.ok());
  // Three sides of the first polyline, the arc from (0, 100) to (0, 300), two sides of the second
  // polyline and the closing line from (300, 400) to (0, 0).
  EXPECT_EQ(kinds(r.records), "b1113111R1113111E");
  EXPECT_DOUBLE_EQ(r.width, 300);
  EXPECT_DOUBLE_EQ(r.height, 400);
  const double points[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 300}, {300, 300}, {300, 400}, {0, 0}};
  for (std::size_t i = 0; i < 7; ++i) {
    const OutlineSegment& s = segment(r, 1 + i);
    expectPoint(s, 2, points[i][0], points[i][1]);
    expectPoint(s, 4, points[i + 1][0], points[i + 1][1]);
  }
  // Bulge 1 on the chord from (0, 100) up to (0, 300) bulges towards +x, so the centre is the
  // chord midpoint (0, 200) with radius 100; the arc reaches x = 100, inside the width of 300.
  expectPoint(segment(r, 4), 6, 0, 200);
  EXPECT_FLOAT_EQ(segment(r, 4).values[8], 100);
}

// Polylines as CAD programs write them, with or without the optional
// groups, padded or not, CR LF or LF or CR: all read like the plain form.
TEST_F(DxfReaderTest, EveryWayOfWritingAPolylineReadsAlike) {
  // Two arc corners among straight sides give the kinds 1, 1, 3, 1, 3, 1, the last being the
  // closing side.
  const std::vector<Vertex> pane = {{0, 0}, {600, 0}, {600, 350, 0.4142}, {550, 400}, {50, 400, 0.4142}, {0, 350}};
  const auto plain = read(drawing(polyline(pane)));
  ASSERT_TRUE(plain.ok());
  ASSERT_EQ(kinds(plain.records), "b113131R113131E");

  struct Case {
    const char* name;
    Style style;
  };
  const Case cases[] = {
      {"no group 43", Style{.constantWidth = false}},
      {"unpadded group codes", Style{.padded = false}},
      {"vertex widths 40 and 41", Style{.widths = true}},
      {"vertex identifiers 91", Style{.vertexIds = true}},
      {"elevation and thickness", Style{.elevation = true}},
      {"extrusion after the vertices", Style{.extrusion = true}},
      {"explicit zero bulges", Style{.zeroBulges = true}},
      {"CR LF", Style{.lineEnd = "\r\n"}},
      {"CR", Style{.lineEnd = "\r"}},
      {"everything at once", Style{.padded = false, .constantWidth = false, .elevation = true, .widths = true,
                                   .vertexIds = true, .zeroBulges = true, .extrusion = true, .lineEnd = "\r\n"}},
  };
  for (const Case& c : cases) {
    // Header and entities use the same style, and every variant must give records equal, field by
    // field, to the plain reading.
    const auto r = read(drawing(polyline(pane, c.style), c.style));
    // r.line tells where the reader stopped, to locate a failure.
    ASSERT_TRUE(r.ok()) << c.name << " line " << r.line;
    EXPECT_EQ(r.records, plain.records) << c.name;
  }
}

TEST_F(DxfReaderTest, DrawingWithoutPolylineSegments) {
  const Style s;
  const std::string circle = pair(0, "CIRCLE", s) + pair(8, "0", s) + pair(100, "AcDbCircle", s) + pair(10, "50", s) +
                             pair(20, "50", s) + pair(40, "25", s);
  const std::string line = pair(0, "LINE", s) + pair(8, "0", s) + pair(10, "0", s) + pair(20, "0", s) +
                           pair(11, "100", s) + pair(21, "0", s);
  struct Case {
    const char* name;
    std::string text;
    DxfReadStatus status;
  };
  // NoOutline where no outline comes out, including a polyline inside BLOCKS, which is not the
  // ENTITIES section; Flat where the points span no area: collinear, repeated or on one vertical
  // line.
  const Case cases[] = {
      {"no ENTITIES section",
       pair(0, "SECTION", s) + pair(2, "BLOCKS", s) + polyline({{0, 0}, {10, 0}, {10, 10}}) + pair(0, "ENDSEC", s) +
           pair(0, "EOF", s),
       DxfReadStatus::NoOutline},
      {"only lines and circles", drawing(line + circle), DxfReadStatus::NoOutline},
      {"one vertex", drawing(polyline({{5, 5}})), DxfReadStatus::NoOutline},
      {"an arc back onto its own start", drawing(polyline({{5, 5, 1}})), DxfReadStatus::NoOutline},
      {"empty file", "", DxfReadStatus::NoOutline},
      {"all points on one line", drawing(polyline({{0, 0}, {100, 0}, {50, 0}})), DxfReadStatus::Flat},
      {"one point twice", drawing(polyline({{5, 5}, {5, 5}})), DxfReadStatus::Flat},
      {"vertical line", drawing(polyline({{7, 0}, {7, 100}})), DxfReadStatus::Flat},
  };
  for (const Case& c : cases) {
    const auto r = read(c.text);
    EXPECT_EQ(r.status, c.status) << c.name;
    // A refused drawing returns no records at all.
    EXPECT_TRUE(r.records.empty()) << c.name;
  }
  // A missing file and a directory are both Unreadable.
  EXPECT_EQ(readDxfOutline(folder / "missing.dxf", [] { return 1; }).status, DxfReadStatus::Unreadable);
  EXPECT_EQ(readDxfOutline(folder, [] { return 1; }).status, DxfReadStatus::Unreadable);
}

TEST_F(DxfReaderTest, DamagedDrawingsAreRefusedWhereTheyGoWrong) {
  const Style s;
  const std::string head = pair(0, "SECTION", s) + pair(2, "ENTITIES", s) + pair(0, "LWPOLYLINE", s) +
                           pair(100, "AcDbPolyline", s) + pair(90, "3", s);  // lines 1 to 10
  const std::string square = pair(10, "0", s) + pair(20, "0", s) + pair(10, "10", s) + pair(20, "0", s) +
                             pair(10, "10", s) + pair(20, "10", s);
  const std::string tail = pair(0, "ENDSEC", s) + pair(0, "EOF", s);
  struct Case {
    const char* name;
    std::string text;
    DxfReadStatus status;
    int line;
  };
  const Case cases[] = {
      {"x not a number", head + pair(10, "abc", s) + pair(20, "0", s) + tail, DxfReadStatus::Damaged, 12},
      {"comma as decimal point", head + pair(10, "1,5", s) + pair(20, "0", s) + tail, DxfReadStatus::Damaged, 12},
      {"y not a number", head + pair(10, "1", s) + pair(20, "nan", s) + tail, DxfReadStatus::Damaged, 14},
      {"infinite bulge", head + square + pair(42, "inf", s) + tail, DxfReadStatus::Damaged, 24},
      {"group code not a number", head + square + " 1O\n0\n" + tail, DxfReadStatus::Damaged, 23},
      {"value line missing at the end", head + square + " 10\n", DxfReadStatus::Damaged, 24},
      {"cut in the middle of a pair", head + pair(10, "0", s) + " 20", DxfReadStatus::Damaged, 14},
      {"polyline never ended", head + square, DxfReadStatus::Damaged, 23},
      {"section never ended", head + square + pair(0, "LINE", s) + pair(8, "0", s), DxfReadStatus::Damaged, 27},
      {"bulge before any vertex", head + pair(42, "1", s) + square + tail, DxfReadStatus::Damaged, 12},
      {"two bulges in a row", head + square + pair(42, "1", s) + pair(42, "1", s) + tail, DxfReadStatus::Damaged, 26},
      {"x without y", head + pair(10, "0", s) + pair(10, "5", s) + tail, DxfReadStatus::Damaged, 14},
      {"y without x", head + square + pair(20, "5", s) + tail, DxfReadStatus::Damaged, 24},
      {"bulge between x and y", head + pair(10, "0", s) + pair(42, "1", s) + tail, DxfReadStatus::Damaged, 14},
      {"x left without y at the end", head + square + pair(10, "0", s) + tail, DxfReadStatus::Damaged, 25},
      {"endless number", head + pair(10, "0." + std::string(70000, '0') + "1", s) + tail, DxfReadStatus::Damaged, 12},
      {"huge coordinates", head + pair(10, "-1e308", s) + pair(20, "0", s) + pair(10, "1e308", s) + pair(20, "0", s) +
           pair(10, "0", s) + pair(20, "1", s) + tail,
       DxfReadStatus::TooLarge, 0},
      {"beyond a stored float", head + pair(10, "0", s) + pair(20, "0", s) + pair(10, "1e39", s) + pair(20, "0", s) +
           pair(10, "0", s) + pair(20, "1", s) + tail,
       DxfReadStatus::TooLarge, 0},
  };
  for (const Case& c : cases) {
    const auto r = read(c.text);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_TRUE(r.records.empty()) << c.name;
  }
}

TEST_F(DxfReaderTest, NumbersAreRoundedToFourDecimals) {
  // 0.00004 rounds to 0 and 100.00016 to 100.0002, so the width is exactly 100.0002.
  const auto r = read(drawing(polyline({{0.00004, 0}, {100.00016, 0}, {100.00016, 50}, {0.00004, 50}})));
  ASSERT_TRUE(r.ok());
  EXPECT_DOUBLE_EQ(r.width, 100.0002);
  EXPECT_DOUBLE_EQ(r.height, 50);
}

TEST_F(DxfReaderTest, BulgesThatAreNoArcs) {
  // A bulge of 0 (written, or rounded to 0) is a straight segment.
  for (const char* bulge : {"0", "0.00004", "-0.00004"}) {
    const auto r = read(drawing(polyline({{0, 0, std::stod(bulge)}, {100, 0}, {100, 50}})));
    ASSERT_TRUE(r.ok()) << bulge;
    EXPECT_EQ(kinds(r.records), "b111R111E") << bulge;
  }
  // An arc from a vertex back onto itself has no circle: it is left out and
  // the rest of the outline stays.
  const auto r = read(drawing(polyline({{0, 0, 1}, {0, 0}, {100, 0}, {0, 100}})));
  ASSERT_TRUE(r.ok());
  // Without the dropped arc the chain runs (0, 0) to (100, 0) to (0, 100) and closes back: three
  // straight segments.
  EXPECT_EQ(kinds(r.records), "b111R111E");
  expectPoint(segment(r, 1), 2, 0, 0);
  expectPoint(segment(r, 1), 4, 100, 0);
}

TEST_F(DxfReaderTest, LongPolylinesUpToTheLimit) {
  // A circle of many short chords: the chain grows as far as the limit and
  // refuses the drawing beyond it.
  auto circle = [](std::size_t count) {
    std::vector<Vertex> v;
    for (std::size_t i = 0; i < count; ++i) {
      const double a = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
      // Vertices are already rounded to four decimals, the precision the reader keeps.
      v.push_back({roundTo(1000 * std::cos(a), 4), roundTo(1000 * std::sin(a), 4)});
    }
    return v;
  };
  const auto fits = read(drawing(polyline(circle(maxDxfElements))));
  ASSERT_TRUE(fits.ok());
  // n vertices give n segments with the closing one, each stored twice, plus the b, R and E
  // records: 2n + 3.
  EXPECT_EQ(fits.records.size(), 2 * maxDxfElements + 3);
  EXPECT_NEAR(fits.width, 2000, 0.001);
  // One vertex more is refused as TooLarge.
  EXPECT_EQ(read(drawing(polyline(circle(maxDxfElements + 1)))).status, DxfReadStatus::TooLarge);
}

TEST_F(DxfReaderTest, DemoDrawing) {
  const auto r = readDxfOutline(fs::path(TESSELO_EXAMPLES) / "demo.dxf", [] { return 77; });
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status) << " line " << r.line;
  EXPECT_DOUBLE_EQ(r.width, 600);
  EXPECT_DOUBLE_EQ(r.height, 400);
  EXPECT_EQ(kinds(r.records), "b1131R1131E");
  // The third segment is an arch from (600, 100) to (0, 100) around (300, 100) with radius 300, a
  // half circle over the full width that reaches the height of 400.
  const OutlineSegment& arch = segment(r, 3);
  expectPoint(arch, 2, 600, 100);
  expectPoint(arch, 4, 0, 100);
  expectPoint(arch, 6, 300, 100);
  EXPECT_FLOAT_EQ(arch.values[8], 300);
}

}  // namespace
}  // namespace tesselo
