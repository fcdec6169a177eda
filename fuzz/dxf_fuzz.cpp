// Fuzz target of the DXF outline reader. Besides not crashing, a reading
// must keep its promises: a successful one gives "b", the segments, "R",
// as many turned segments, "E", all under the one number it asked for once,
// with a width and a height and finite values; a failed one gives no records
// and asks for no number.

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "project/dxf_reader.h"

namespace {

void failIf(bool condition) {
  if (condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselo;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
  int asked = 0;
  const DxfReadResult r = readDxfOutline(in, [&asked] {
    ++asked;
    return std::int32_t{4711};
  });
  if (!r.ok()) {
    failIf(!r.records.empty() || asked != 0);
    return 0;
  }
  failIf(asked != 1 || r.outline != 4711);
  failIf(!(r.width > 0) || !(r.height > 0));
  failIf(r.records.size() < 5);  // b, at least one segment, R, its turned copy, E
  failIf(r.records.front().kind != 'b' || r.records.back().kind != 'E');
  std::size_t turnAt = 0;
  int turns = 0;
  for (std::size_t i = 0; i < r.records.size(); ++i) {
    const OutlineSegment& s = r.records[i];
    failIf(s.outline != 4711);
    for (const float v : s.values) failIf(!std::isfinite(v));
    if (s.kind == 'R') {
      ++turns;
      turnAt = i;
    }
  }
  failIf(turns != 1);
  failIf(turnAt - 1 != r.records.size() - 2 - turnAt);  // as many segments on each side of "R"
  return 0;
}
