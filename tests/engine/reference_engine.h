#pragma once
// A second, deliberately plain implementation of the placement run, used only
// by tests as the yardstick for the optimised engine: every step is written
// out literally (linear scans for membership, a growable pocket table, its own
// copy of the part quicksort), with no caches and no shortcuts, so that the
// two can be compared field by field on the same jobs.
//
// Shared conventions with the optimised engine, needed for exact agreement:
// every length and area is a 32-bit float computed left to right as written;
// the random orders come from one splitmix64 generator seeded with `seed`,
// shuffled by Fisher-Yates from the end; no stop request is ever polled.

#include <cstdint>
#include <vector>

#include "engine/layout_history.h"

namespace tesselo::testing {

void referenceEngineRun(HistoryEntry& entry, const std::vector<float>& kerfOf, int calcLevel, int firstCut,
                        float minOffcut, std::uint64_t seed);

}  // namespace tesselo::testing
