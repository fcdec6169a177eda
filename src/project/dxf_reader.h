#pragma once
// Part outlines from DXF drawings. The lightweight polylines of the drawing's
// ENTITIES section are read as one chain of vertices and bulges (every
// polyline continues the chain of the one before), the chain is closed back
// to its first vertex, and the straight and circular segments become an
// outline in the part's own frame: origin at the lower left corner of the
// bounding box, y upwards. Other entities are not read.
//
// The records of an outline: "b" (width, height), the segments, "R", the
// same segments turned a quarter turn clockwise ((x, y) -> (y, W - x)), "E";
// all with the same outline number and -1 in every field a kind does not use.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>

#include "project/outline_segment.h"

namespace tesselo {

enum class DxfReadStatus {
  Ok,
  Unreadable,  // the file cannot be opened or read
  Damaged,     // a group code or number that is not one, a pair or the section cut short,
               // a bulge without the vertex it belongs to, a vertex without its x or y
  NoOutline,   // no ENTITIES section, no polyline, or not a single segment
  Flat,        // the outline has no width or no height: no part can be cut from it
  TooLarge,    // more vertices and bulges than maxDxfElements, or sizes a stored record cannot hold
};

// Vertices plus bulges a drawing may hold. The chain grows as needed up to
// this; an outline is redrawn on every diagram and printed page, and a
// drawing beyond this is no glass part.
inline constexpr std::size_t maxDxfElements = 20000;

struct DxfReadResult {
  DxfReadStatus status = DxfReadStatus::Ok;
  int line = 0;            // 1-based line where the reading stopped (Damaged, or TooLarge by count); else 0
  OutlineList records;     // "b", segments, "R", turned segments, "E"; empty on failure
  double width = 0.0;      // W, bounding box of the outline
  double height = 0.0;     // H
  std::int32_t outline = 0;  // K, the outline number of every record

  bool ok() const { return status == DxfReadStatus::Ok; }
};

// Gives the outline number of a successful reading; called once, and only on success.
using OutlineNumberSource = std::function<std::int32_t()>;

// Reads the drawing at `path`. Lines may end with CR LF, LF or CR.
DxfReadResult readDxfOutline(const std::filesystem::path& path, const OutlineNumberSource& nextNumber);

// The same from an open stream (read in binary mode).
DxfReadResult readDxfOutline(std::istream& in, const OutlineNumberSource& nextNumber);

}  // namespace tesselo
