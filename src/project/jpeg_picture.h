#pragma once
// Reading a material's picture file: decoding a JPEG file with libjpeg and
// shrinking the result to the small square pictures the grids and menus show.

#include <filesystem>
#include <optional>

#include "project/image.h"

namespace tesselo {

// The smallest side a picture is decoded at before it is scaled to its
// final size: the largest material picture is 32 x 32.
inline constexpr int kMinDecodedSide = 32;

// The decoded picture of a JPEG file, opaque. A large picture is decoded
// at 1/2, 1/4 or 1/8 of its size (see jpegScaleDenominator), so the result
// can be smaller than the file's picture. Empty when the file cannot be
// opened or is no JPEG libjpeg can decode. A file that ends early still
// decodes: libjpeg fills the missing part in grey.
std::optional<Image> decodeJpegFile(const std::filesystem::path& file);

// The denominator d (8, 4, 2 or 1) of the reduced size 1/d at which a
// picture of width x height is decoded: the largest one that keeps both
// decoded sides (rounded up, as libjpeg does) at least `minSide`.
int jpegScaleDenominator(int width, int height, int minSide = kMinDecodedSide);

// `source` stretched to width x height (no aspect kept), every target pixel
// the area-weighted average of the source pixels it covers, so a big photo
// shrinks without aliasing. Colours are averaged weighted by alpha.
// A null source or a size below 1 gives a null image.
Image scalePicture(const Image& source, int width, int height);

}  // namespace tesselo
