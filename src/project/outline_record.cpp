/*
 * Converts outline segments to and from fixed 44-byte records: nine floats at offsets 0 to 32, the
 * kind byte at 36 and the outline number at 40. A list is its records laid end to end, so its byte
 * length is its segment count times outlineRecordSize. Both directions pass each coordinate
 * through normalisedCoordinate.
 */
#include "project/outline_record.h"

#include <cmath>

#include "base/binary_io.h"

namespace tesselo {
namespace {

// The nine floats take bytes 0..35 (4 * i for i = 0..8), so the kind byte comes at 36 and the
// 32-bit outline number at 40, which ends the 44-byte record.
constexpr std::size_t kKindOffset = 36;
constexpr std::size_t kOutlineOffset = 40;

// -1 marks an unused coordinate; a NaN would otherwise travel on into the drawings.
float normalisedCoordinate(float value) { return (std::isnan(value) || value == -1.0f) ? -1.0f : value; }

}  // namespace

std::string encodeOutlineSegment(const OutlineSegment& segment) {
  RecordWriter w(outlineRecordSize);
  for (std::size_t i = 0; i < segment.values.size(); ++i) w.f32(4 * i, normalisedCoordinate(segment.values[i]));
  w.u8(kKindOffset, static_cast<std::uint8_t>(segment.kind));
  w.i32(kOutlineOffset, segment.outline);
  return std::move(w.bytes());
}

OutlineSegment decodeOutlineSegment(std::string_view record) {
  const RecordReader r(record);
  OutlineSegment segment;
  for (std::size_t i = 0; i < segment.values.size(); ++i) segment.values[i] = normalisedCoordinate(r.f32(4 * i));
  segment.kind = static_cast<char>(r.u8(kKindOffset));
  segment.outline = r.i32(kOutlineOffset);
  return segment;
}

std::string encodeOutlineList(const OutlineList& list) {
  std::string bytes;
  bytes.reserve(list.size() * outlineRecordSize);
  for (const auto& segment : list) bytes += encodeOutlineSegment(segment);
  return bytes;
}

std::optional<OutlineList> decodeOutlineList(std::string_view bytes) {
  // Example: 88 bytes give two segments, but 90 bytes give nothing at all, not two segments and a
  // scrap.
  if (bytes.size() % outlineRecordSize != 0) return std::nullopt;
  OutlineList list;
  list.reserve(bytes.size() / outlineRecordSize);
  for (std::size_t at = 0; at < bytes.size(); at += outlineRecordSize) {
    list.push_back(decodeOutlineSegment(bytes.substr(at, outlineRecordSize)));
  }
  return list;
}

}  // namespace tesselo
