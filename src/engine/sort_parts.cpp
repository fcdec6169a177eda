#include "engine/sort_parts.h"

#include <utility>

namespace tesselo {

double partKey(const Detail& d, PartKey key) {
  switch (key) {
    case PartKey::X: return d.X;
    case PartKey::Y: return d.Y;
    case PartKey::Num: return d.Num;
    case PartKey::NC: return d.NC;
    case PartKey::Area: return d.Area;
    case PartKey::Sheet: return d.Sheet;
    case PartKey::PosX: return d.PosX;
    case PartKey::PosY: return d.PosY;
    case PartKey::LabelNo: return d.LabelNo;
  }
  return 0;
}

void sortParts(std::vector<Detail>& parts, int lo, int hi, PartKey key) {
  if (lo < 0 || hi >= static_cast<int>(parts.size()) || lo >= hi) return;
  // Partition around the key of the middle element, sort the left part,
  // then go round again for the right part (the second recursive call).
  while (lo < hi) {
    const double pivot = partKey(parts[static_cast<std::size_t>((lo + hi) / 2)], key);
    int i = lo;
    int j = hi;
    do {
      while (partKey(parts[static_cast<std::size_t>(i)], key) < pivot) ++i;
      while (partKey(parts[static_cast<std::size_t>(j)], key) > pivot) --j;
      if (i <= j) {
        std::swap(parts[static_cast<std::size_t>(i)], parts[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) sortParts(parts, lo, j, key);
    lo = i;
  }
}

}  // namespace tesselo
