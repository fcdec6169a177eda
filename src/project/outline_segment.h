#pragma once
// One record of a part outline taken from a drawing. An outline is the run of
// records sharing one outline number: "b" (head, width and height), the
// segments, "R", the same segments turned a quarter turn, "E".

#include <array>
#include <cstdint>
#include <vector>

namespace tesselo {

struct OutlineSegment {
  // width, height, start x, start y, end x, end y, centre x, centre y, radius;
  // -1 where the kind does not use a field.
  std::array<float, 9> values{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  char kind = 'b';             // 'b', '1' line, '2' clockwise arc, '3' counter-clockwise arc, 'R', 'E'
  std::int32_t outline = 0;   // the Fold of the part it belongs to

  float& width() { return values[0]; }
  float& height() { return values[1]; }
  float& startX() { return values[2]; }
  float& startY() { return values[3]; }
  float& endX() { return values[4]; }
  float& endY() { return values[5]; }
  float& centreX() { return values[6]; }
  float& centreY() { return values[7]; }
  float& radius() { return values[8]; }

  bool operator==(const OutlineSegment&) const = default;
};

using OutlineList = std::vector<OutlineSegment>;

}  // namespace tesselo
