#include "project/dxf_reader.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <istream>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/numbers.h"

namespace tesselo {
namespace {

// A DXF line holds at most a few hundred characters; anything far longer is
// damage, and is kept only in part so that a file without line ends cannot
// fill the memory.
constexpr std::size_t kMaxLineLength = 65536;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Lines of a text stream, ended by CR LF, LF or CR.
class LineSource {
 public:
  explicit LineSource(std::istream& in) : buffer_(in.rdbuf()) {}

  // The next line without its end; false at the end of the input.
  bool next(std::string& line) {
    line.clear();
    overlong_ = false;
    if (buffer_ == nullptr) return false;
    using Traits = std::char_traits<char>;
    Traits::int_type c = buffer_->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return false;
    ++number_;
    while (!Traits::eq_int_type(c, Traits::eof()) && c != '\n' && c != '\r') {
      if (line.size() < kMaxLineLength) {
        line.push_back(Traits::to_char_type(c));
      } else {
        overlong_ = true;
      }
      c = buffer_->sbumpc();
    }
    if (c == '\r' && buffer_->sgetc() == '\n') buffer_->sbumpc();
    return true;
  }

  // Whether the line read last was cut to kMaxLineLength.
  bool overlong() const { return overlong_; }
  // 1-based number of the line read last.
  int number() const { return number_; }

 private:
  std::streambuf* buffer_;
  int number_ = 0;
  bool overlong_ = false;
};

// One position of the chain: a vertex or the bulge of the segment that
// starts at the vertex before it.
struct Element {
  bool isBulge = false;
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;
};

struct Segment {
  char kind = '1';
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
  double cx = 0.0, cy = 0.0;  // arcs: centre
  double sweep = 0.0;         // arcs: included angle, radians
};

struct Failure {
  DxfReadStatus status = DxfReadStatus::Damaged;
  int line = 0;
};

// A coordinate or bulge: "." as decimal point, rounded to 4 decimals.
std::optional<double> readNumber(const std::string& line, bool overlong) {
  if (overlong) return std::nullopt;
  const auto value = parseNumber(line);
  if (!value) return std::nullopt;
  return roundTo(*value, 4);
}

// The groups of one lightweight polyline, as code / value pairs, up to the
// group 0 that starts the next entity. Vertices (10, 20) and bulges (42) go
// to the chain; every other group (counts, flags, widths, elevation,
// thickness, vertex identifiers, extrusion) is skipped with its value. The
// value line of the closing group 0 is left for the caller.
std::optional<Failure> readPolyline(LineSource& source, std::vector<Element>& chain) {
  std::string codeLine;
  std::string valueLine;
  bool haveX = false;
  double x = 0.0;
  for (;;) {
    if (!source.next(codeLine)) return Failure{DxfReadStatus::Damaged, source.number() + 1};
    const auto group = source.overlong() ? std::nullopt : parseInteger(codeLine);
    if (!group) return Failure{DxfReadStatus::Damaged, source.number()};
    if (*group == 0) {
      if (haveX) return Failure{DxfReadStatus::Damaged, source.number()};
      return std::nullopt;
    }
    if (!source.next(valueLine)) return Failure{DxfReadStatus::Damaged, source.number() + 1};
    const bool overlong = source.overlong();
    const int line = source.number();
    switch (*group) {
      case 10: {
        const auto value = readNumber(valueLine, overlong);
        if (haveX || !value) return Failure{DxfReadStatus::Damaged, line};
        x = *value;
        haveX = true;
        break;
      }
      case 20: {
        const auto value = readNumber(valueLine, overlong);
        if (!haveX || !value) return Failure{DxfReadStatus::Damaged, line};
        if (chain.size() >= maxDxfElements) return Failure{DxfReadStatus::TooLarge, line};
        chain.push_back(Element{false, x, *value, 0.0});
        haveX = false;
        break;
      }
      case 42: {
        const auto value = readNumber(valueLine, overlong);
        // A bulge belongs to the vertex just read; one without it cannot be placed.
        if (haveX || !value || chain.empty() || chain.back().isBulge) return Failure{DxfReadStatus::Damaged, line};
        if (chain.size() >= maxDxfElements) return Failure{DxfReadStatus::TooLarge, line};
        chain.push_back(Element{true, 0.0, 0.0, *value});
        break;
      }
      default:
        break;
    }
  }
}

// Every polyline of the ENTITIES section, one after another into one chain.
// Outside the polylines the file is read line by line, so stray lines there
// do not upset the reading.
std::optional<Failure> readChain(std::istream& in, std::vector<Element>& chain) {
  LineSource source(in);
  std::string line;
  bool inEntities = false;
  while (source.next(line)) {
    if (source.overlong()) continue;
    const std::string text = trim(line);
    if (!inEntities) {
      inEntities = text == "ENTITIES";
      continue;
    }
    if (text == "ENDSEC") return std::nullopt;
    if (text == "AcDbPolyline") {
      if (auto failure = readPolyline(source, chain)) return failure;
    }
  }
  // Without ENTITIES there is nothing to read; a section without its end
  // was cut short, and polylines may be missing from the chain.
  if (!inEntities) return Failure{DxfReadStatus::NoOutline, 0};
  return Failure{DxfReadStatus::Damaged, source.number() + 1};
}

// The outline is closed back to its first vertex unless its last vertex
// already is that vertex (to 4 decimals). The first element is always a vertex.
void closeChain(std::vector<Element>& chain) {
  if (chain.empty()) return;
  const Element first = chain.front();
  const Element& last = chain.back();
  if (last.isBulge || roundTo(last.x - first.x, 4) != 0.0 || roundTo(last.y - first.y, 4) != 0.0) chain.push_back(first);
}

// The arc from `a` to `z` with bulge b (b != 0, a != z): the included angle
// is 4 atan|b|, the centre lies on the chord's perpendicular bisector, left
// of the direction a -> z for |b| < 1 and b > 0, right of it for |b| > 1.
// (1/b - b) / 4 is (c/2) / tan(θ/2) over the chord length c, signed; it has
// no rounding noise at |b| = 1 and does not overflow for huge bulges.
Segment arcSegment(const Element& a, const Element& z, double b) {
  Segment s;
  s.kind = b < 0 ? '2' : '3';
  s.sx = a.x;
  s.sy = a.y;
  s.ex = z.x;
  s.ey = z.y;
  const double dx = z.x - a.x;
  const double dy = z.y - a.y;
  const double k = (1.0 / b - b) / 4.0;
  s.cx = (a.x + z.x) / 2.0 - k * dy;
  s.cy = (a.y + z.y) / 2.0 + k * dx;
  s.sweep = 4.0 * std::atan(std::fabs(b));
  return s;
}

// Straight segments between neighbouring vertices, arcs across a bulge.
// A bulge of 0 is a straight segment (that is what a CAD program means by
// it); an arc whose ends coincide has no circle and is left out.
std::vector<Segment> segmentsOf(const std::vector<Element>& chain) {
  std::vector<Segment> segments;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const Element& a = chain[i];
    if (a.isBulge) continue;
    const Element& next = chain[i + 1];
    if (!next.isBulge) {
      segments.push_back(Segment{'1', a.x, a.y, next.x, next.y});
      continue;
    }
    if (i + 2 >= chain.size() || chain[i + 2].isBulge) break;  // the chain ends here
    const Element& z = chain[i + 2];
    if (next.bulge == 0.0) {
      segments.push_back(Segment{'1', a.x, a.y, z.x, z.y});
    } else if (a.x != z.x || a.y != z.y) {
      segments.push_back(arcSegment(a, z, next.bulge));
    }
  }
  return segments;
}

// [0, 2π)
double wrapAngle(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a;
}

struct Extents {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  bool empty = true;

  void add(double x, double y) {
    if (empty) {
      minX = maxX = x;
      minY = maxY = y;
      empty = false;
      return;
    }
    minX = std::fmin(minX, x);
    maxX = std::fmax(maxX, x);
    minY = std::fmin(minY, y);
    maxY = std::fmax(maxY, y);
  }
};

// Start and end points of every segment and, for an arc, those of the four
// points where its circle meets the axes through its centre that the arc
// passes on its way from start to end in its own direction.
Extents extentsOf(const std::vector<Segment>& segments) {
  Extents e;
  for (const Segment& s : segments) {
    e.add(s.sx, s.sy);
    e.add(s.ex, s.ey);
    if (s.kind == '1') continue;
    const double r = std::hypot(s.sx - s.cx, s.sy - s.cy);
    const double start = std::atan2(s.sy - s.cy, s.sx - s.cx);
    const bool counterClockwise = s.kind == '3';
    const double axisX[4] = {s.cx + r, s.cx, s.cx - r, s.cx};
    const double axisY[4] = {s.cy, s.cy + r, s.cy, s.cy - r};
    for (int k = 0; k < 4; ++k) {
      const double axis = k * std::numbers::pi / 2.0;
      const double travelled = counterClockwise ? wrapAngle(axis - start) : wrapAngle(start - axis);
      if (travelled <= s.sweep) e.add(axisX[k], axisY[k]);
    }
  }
  return e;
}

// A value a stored record (32-bit float) can hold.
bool fitsRecord(double v) { return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX); }

struct RecordValues {
  std::array<double, 9> v{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The record of a segment whose points are (sx, sy), (ex, ey) and, for an
// arc, the centre (cx, cy); its radius comes from its own start and centre.
RecordValues segmentValues(const Segment& s) {
  RecordValues r;
  r.v[2] = s.sx;
  r.v[3] = s.sy;
  r.v[4] = s.ex;
  r.v[5] = s.ey;
  if (s.kind != '1') {
    r.v[6] = s.cx;
    r.v[7] = s.cy;
    r.v[8] = std::hypot(s.sx - s.cx, s.sy - s.cy);
  }
  return r;
}

// The segment turned a quarter turn clockwise within an outline W wide.
Segment turned(const Segment& s, double width) {
  Segment t = s;
  t.sx = s.sy;
  t.sy = width - s.sx;
  t.ex = s.ey;
  t.ey = width - s.ex;
  t.cx = s.cy;
  t.cy = width - s.cx;
  return t;
}

DxfReadResult failed(DxfReadStatus status, int line = 0) {
  DxfReadResult result;
  result.status = status;
  result.line = line;
  return result;
}

}  // namespace

DxfReadResult readDxfOutline(std::istream& in, const OutlineNumberSource& nextNumber) {
  std::vector<Element> chain;
  if (auto failure = readChain(in, chain)) return failed(failure->status, failure->line);

  closeChain(chain);
  std::vector<Segment> segments = segmentsOf(chain);
  if (segments.empty()) return failed(DxfReadStatus::NoOutline);

  const Extents extents = extentsOf(segments);
  const double width = extents.maxX - extents.minX;
  const double height = extents.maxY - extents.minY;
  if (!fitsRecord(width) || !fitsRecord(height)) return failed(DxfReadStatus::TooLarge);
  if (roundTo(width, 4) == 0.0 || roundTo(height, 4) == 0.0) return failed(DxfReadStatus::Flat);

  for (Segment& s : segments) {
    s.sx -= extents.minX;
    s.ex -= extents.minX;
    s.cx -= extents.minX;
    s.sy -= extents.minY;
    s.ey -= extents.minY;
    s.cy -= extents.minY;
  }

  // Every value first, so that nothing is drawn or handed out for an outline
  // a record cannot hold.
  std::vector<std::pair<char, RecordValues>> rows;
  rows.reserve(2 * segments.size() + 3);
  RecordValues head;
  head.v[0] = width;
  head.v[1] = height;
  rows.emplace_back('b', head);
  for (const Segment& s : segments) rows.emplace_back(s.kind, segmentValues(s));
  rows.emplace_back('R', RecordValues{});
  for (const Segment& s : segments) rows.emplace_back(s.kind, segmentValues(turned(s, width)));
  rows.emplace_back('E', RecordValues{});
  for (const auto& row : rows) {
    for (double v : row.second.v) {
      if (!fitsRecord(v)) return failed(DxfReadStatus::TooLarge);
    }
  }

  DxfReadResult result;
  result.width = width;
  result.height = height;
  result.outline = nextNumber ? nextNumber() : 1;  // without a source every outline is number 1
  result.records.reserve(rows.size());
  for (const auto& [kind, values] : rows) {
    OutlineSegment record;
    record.kind = kind;
    record.outline = result.outline;
    for (std::size_t i = 0; i < values.v.size(); ++i) record.values[i] = static_cast<float>(values.v[i]);
    result.records.push_back(record);
  }
  return result;
}

DxfReadResult readDxfOutline(const std::filesystem::path& path, const OutlineNumberSource& nextNumber) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return failed(DxfReadStatus::Unreadable);
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed(DxfReadStatus::Unreadable);
  return readDxfOutline(in, nextNumber);
}

}  // namespace tesselo
