#pragma once
// The one sort of part arrays. Layouts depend on how ties fall, so this is
// one particular quicksort, not std::sort.

#include <utility>
#include <vector>

#include "engine/job_model.h"

namespace tesselo {

enum class PartKey { X, Y, Num, NC, Area, Sheet, PosX, PosY, LabelNo };

double partKey(const PartPiece& d, PartKey key);

// Sorts items[lo..hi] ascending by key(item): partition around the key of the
// middle element, sort the left part, then go round again for the right part.
// The engine sorts its compact copies of the parts with this same routine, so
// ties fall exactly as they do in the part arrays.
template <typename T, typename KeyOf>
void quickSortByKey(std::vector<T>& items, int lo, int hi, const KeyOf& keyOf) {
  if (lo < 0 || hi >= static_cast<int>(items.size())) return;
  while (lo < hi) {
    const double pivot = keyOf(items[static_cast<std::size_t>((lo + hi) / 2)]);
    int i = lo;
    int j = hi;
    do {
      while (keyOf(items[static_cast<std::size_t>(i)]) < pivot) ++i;
      while (keyOf(items[static_cast<std::size_t>(j)]) > pivot) --j;
      if (i <= j) {
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) quickSortByKey(items, lo, j, keyOf);
    lo = i;
  }
}

// Sorts parts[lo..hi] ascending by `key`; an empty or one-element range is left alone.
void sortParts(std::vector<PartPiece>& parts, int lo, int hi, PartKey key);

// The whole array.
inline void sortParts(std::vector<PartPiece>& parts, PartKey key) {
  sortParts(parts, 0, static_cast<int>(parts.size()) - 1, key);
}

}  // namespace tesselo
