/*
 * Checks sortParts on vectors of PartPiece. withKeys builds pieces whose Id is their starting
 * index, sortParts orders them by a chosen PartKey over the whole vector or an index range, and
 * ids reads the resulting Id order back. Each expectation then either compares that Id order or
 * checks ascending order through partKey.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/sort_parts.h"

namespace tesselo {
namespace {

// Only X is set from the list, and Id gets the index, so after a sort ids() shows where each
// starting element ended up.
std::vector<PartPiece> withKeys(const std::vector<float>& xs) {
  std::vector<PartPiece> parts;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    PartPiece d;
    d.X = xs[i];
    d.Id = static_cast<std::int32_t>(i);
    parts.push_back(d);
  }
  return parts;
}

std::vector<int> ids(const std::vector<PartPiece>& parts) {
  std::vector<int> out;
  for (const auto& d : parts) out.push_back(d.Id);
  return out;
}

TEST(SortParts, TiesFallAsThePartitionLeavesThem) {
  // Keys 2,1,2,1: a stable sort would give ids 1,3,0,2; this quicksort
  // swaps the outer pair first and ends with 3,1,0,2.
  auto parts = withKeys({2, 1, 2, 1});
  sortParts(parts, PartKey::X);
  EXPECT_EQ(ids(parts), (std::vector<int>{3, 1, 0, 2}));
}

TEST(SortParts, EmptyAndSingleRangesAreLeftAlone) {
  std::vector<PartPiece> none;
  sortParts(none, PartKey::X);
  auto one = withKeys({5});
  sortParts(one, PartKey::X);
  EXPECT_EQ(ids(one), (std::vector<int>{0}));
  auto some = withKeys({3, 2, 1});
  // The range bounds are inclusive: (1, 1) covers one element and (2, 1) covers none, and neither
  // may move anything.
  sortParts(some, 1, 1, PartKey::X);
  sortParts(some, 2, 1, PartKey::X);
  EXPECT_EQ(ids(some), (std::vector<int>{0, 1, 2}));
  // Indices 1 and 2 hold keys 2 and 1 and get swapped, while index 0 keeps key 3 in front even
  // though it is the largest.
  sortParts(some, 1, 2, PartKey::X);  // a sub-range only
  EXPECT_EQ(ids(some), (std::vector<int>{0, 2, 1}));
}

TEST(SortParts, SortsEveryKeyAscending) {
  std::mt19937 random(7);
  std::vector<PartPiece> parts(300);
  for (auto& d : parts) {
    d.X = static_cast<float>(random() % 50);
    d.Y = static_cast<float>(random() % 50);
    d.Area = d.X * d.Y;
    d.NC = static_cast<std::uint16_t>(random() % 40);
    d.LabelNo = static_cast<std::int32_t>(random() % 1000) - 1;
    d.PosY = static_cast<float>(random() % 300) - 1.0f;
  }
  // Each key is sorted starting from the order the previous key left, so every pass begins from a
  // different arrangement; LabelNo and PosY reach down to -1.
  for (PartKey key : {PartKey::X, PartKey::Y, PartKey::Area, PartKey::NC, PartKey::LabelNo, PartKey::PosY}) {
    sortParts(parts, key);
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end(),
                               [key](const PartPiece& a, const PartPiece& b) { return partKey(a, key) < partKey(b, key); }));
  }
}

}  // namespace
}  // namespace tesselo
