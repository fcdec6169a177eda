#pragma once
// The stored form of an outline segment: 44 bytes, nine 32-bit floats, the
// kind character and the outline number. Used by the project outline file
// (*.spca) and by the application's own copy of the open project's outlines.

#include <optional>
#include <string>
#include <string_view>

#include "project/outline_segment.h"

namespace tesselo {

inline constexpr std::size_t outlineRecordSize = 44;

// One record. A coordinate that equals -1 or is not a number is written as
// exactly -1 (the mark of an unused coordinate).
std::string encodeOutlineSegment(const OutlineSegment& segment);

// One record of `outlineRecordSize` bytes; -1 and NaN read as exactly -1.
OutlineSegment decodeOutlineSegment(std::string_view record);

// Every segment of `list`, in list order.
std::string encodeOutlineList(const OutlineList& list);

// A whole outline file. Nothing when its size is not a whole number of
// records (a record cut short means the file is damaged).
std::optional<OutlineList> decodeOutlineList(std::string_view bytes);

}  // namespace tesselo
