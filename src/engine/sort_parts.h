#pragma once
// The one sort of part arrays. Layouts depend on how ties fall, so this is
// one particular quicksort, not std::sort.

#include <vector>

#include "engine/job_model.h"

namespace tesselo {

enum class PartKey { X, Y, Num, NC, Area, Sheet, PosX, PosY, LabelNo };

double partKey(const Detail& d, PartKey key);

// Sorts parts[lo..hi] ascending by `key`; an empty or one-element range is left alone.
void sortParts(std::vector<Detail>& parts, int lo, int hi, PartKey key);

// The whole array.
inline void sortParts(std::vector<Detail>& parts, PartKey key) {
  sortParts(parts, 0, static_cast<int>(parts.size()) - 1, key);
}

}  // namespace tesselo
