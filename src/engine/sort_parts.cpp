/*
 * Reads the field a PartKey names from a part as a double and sorts part ranges by it with the
 * shared quickSortByKey.
 */
#include "engine/sort_parts.h"

namespace tesselo {

double partKey(const PartPiece& d, PartKey key) {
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
  // Reached only by a value outside the named keys; every part then sorts as 0.
  return 0;
}

void sortParts(std::vector<PartPiece>& parts, int lo, int hi, PartKey key) {
  quickSortByKey(parts, lo, hi, [key](const PartPiece& d) { return partKey(d, key); });
}

}  // namespace tesselo
